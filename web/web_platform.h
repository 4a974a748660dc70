// SPDX-License-Identifier: MIT
// The platform services in a web page: the tick counter from the page's
// clock, event processing that yields to the browser until its deadline or
// the next queued input event, and the end of the program.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "scene/clock_seeded_random.h"
#include "scene/platform.h"

namespace web {

class WebPlatform final : public scene::Platform {
public:
    // `dispatch` takes one queued input event into the handlers and returns
    // false when none is queued; `paint` brings the canvases up to date.
    WebPlatform(std::function<bool()> dispatch, std::function<void()> paint);

    void processEvents(std::optional<std::uint32_t> wakeAt) override;
    std::uint32_t tickCount() override;
    void randomize() override;
    float nextRandom() override;
    [[noreturn]] void endProgram() override;

private:
    std::function<bool()> dispatch_;
    std::function<void()> paint_;
    scene::ClockSeededRandom random_;
};

}  // namespace web
