// SPDX-License-Identifier: MIT
#include "web/web_platform.h"

#include <emscripten.h>

#include <cstdlib>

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
    // Unwinds every handler at once; the page catches the exit and stays ended.
    emscripten_force_exit(0);
    std::abort();
}

}  // namespace web
