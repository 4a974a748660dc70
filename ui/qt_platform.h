// SPDX-License-Identifier: MIT
// The platform services on Qt: event processing that blocks in the toolkit's
// wait until an event arrives or a deadline passes (a deal then uses almost
// no processor time), a millisecond tick counter from the steady clock, a
// Mersenne Twister seeded from the time of day, and ending the process.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "scene/platform.h"
#include "ui/clock_seeded_random.h"

namespace ui {

class QtPlatform final : public scene::Platform {
public:
    // What ending the program does. The default flushes stdout and stderr and
    // ends the process at once with status 0 (std::_Exit: no destructor, no
    // handler further out runs). Tests may pass their own; it must not return.
    using ExitAction = std::function<void()>;

    // Needs a QCoreApplication to exist before processEvents is called.
    explicit QtPlatform(ExitAction exitAction = {});

    // With `wakeAt` still ahead: a precise single-shot timer is armed for the
    // time left until the tick counter reaches it (rounded up to whole ms),
    // one pass of event processing waits for the next event, then the timer
    // is dropped. With `wakeAt` reached or passed: one pass that never
    // blocks. Without `wakeAt`: one pass that blocks until an event arrives.
    // Posted events (repaints) are delivered in every pass.
    void processEvents(std::optional<std::uint32_t> wakeAt) override;

    // Milliseconds of the steady clock, truncated to 32 bits.
    std::uint32_t tickCount() override;

    void randomize() override;

    // 24 random bits times 2^-24: evenly spread over [0, 1), never 1.
    float nextRandom() override;

    [[noreturn]] void endProgram() override;

    // Whole milliseconds a timer must run so that it fires no earlier than
    // the moment the tick counter reaches `wakeAt`, from a steady-clock
    // reading of `nowNanoseconds`; 0 when that moment has come.
    static std::int64_t msUntil(std::uint32_t wakeAt, std::int64_t nowNanoseconds);

private:
    ClockSeededRandom random_;
    ExitAction exit_;
};

}  // namespace ui
