// SPDX-License-Identifier: MIT
#include "web/web_platform.h"

#include <cstdint>

#include "web/bridge.h"

namespace web {

WebPlatform::WebPlatform(std::function<bool()> dispatch, std::function<void()> paint)
    : dispatch_(std::move(dispatch)), paint_(std::move(paint))
{
}

void WebPlatform::processEvents(std::optional<std::uint32_t> wakeAt)
{
    if (!ichiji_has_event()) {
        // What the handlers changed is shown while the page waits.
        paint_();
        ichiji_wait(wakeAt ? static_cast<double>(*wakeAt) : -1.0);
    }
    while (dispatch_()) {
    }
    paint_();
}

std::uint32_t WebPlatform::tickCount()
{
    return ichiji_ticks();
}

void WebPlatform::randomize()
{
    random_.seedFromClock();
}

float WebPlatform::nextRandom()
{
    return random_.next();
}

void WebPlatform::endProgram()
{
    ichiji_ended();
    // The page never wakes an ended program: every handler stays suspended
    // here, and nothing is thrown that a browser would report as an error.
    for (;;) {
        ichiji_wait(-1.0);
    }
}

}  // namespace web
