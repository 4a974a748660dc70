// SPDX-License-Identifier: MIT
#include "web/web_platform.h"

#include <cstdint>

// Provided by the page (library.js).
extern "C" {
// Milliseconds of the page's clock, wrapping after 2^32.
std::uint32_t ichiji_ticks();
// Whether an input event waits in the page's queue.
int ichiji_has_event();
// Yields to the browser until the tick counter reaches `wakeAt` (any value
// below zero: no deadline) or an input event is queued.
void ichiji_wait(double wakeAt);
// Shows the page's ended state.
void ichiji_ended();
}

namespace web {

WebPlatform::WebPlatform(std::function<bool()> dispatch, std::function<void()> paint)
    : dispatch_(std::move(dispatch)), paint_(std::move(paint))
{
}

void WebPlatform::processEvents(std::optional<std::uint32_t> wakeAt)
{
    if (ichiji_has_event() == 0) {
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
