// SPDX-License-Identifier: MIT
// The platform services on Qt: event processing that blocks in the toolkit's
// wait until an event arrives or a deadline passes (a deal then uses almost
// no processor time), a millisecond tick counter from the steady clock, a
// Mersenne Twister seeded from the time of day, and ending the process.
// The deadline is a kernel timer of nanosecond resolution (a timerfd watched
// by the event loop), so a wait ends within tens of microseconds of it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "scene/clock_seeded_random.h"
#include "scene/platform.h"

namespace ui {

class DeadlineTimer;
class EventWatch;

class QtPlatform final : public scene::Platform {
public:
    // What ending the program does. The default flushes stdout and stderr and
    // ends the process at once with status 0 (std::_Exit: no destructor, no
    // handler further out runs). Tests may pass their own; it must not return.
    using ExitAction = std::function<void()>;

    // Needs a QCoreApplication to exist before processEvents is called.
    explicit QtPlatform(ExitAction exitAction = {});
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // With `wakeAt` still ahead: the kernel timer is set to the moment the
    // tick counter reaches it, pending repaints are delivered and the pass
    // waits for the next event other than a repaint (the timer's expiry is
    // one), then the timer goes back to what an enclosing pass had set. With
    // `wakeAt` reached or passed: one pass that never blocks. Without
    // `wakeAt`: one pass that blocks until an event arrives. Posted events
    // (repaints) are delivered in every pass.
    // Where no timerfd can be made, a precise Qt timer of whole ms serves.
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

    // The steady-clock reading in nanoseconds at which the tick counter
    // first reads `wakeAt`, from a reading of `nowNanoseconds`; nullopt when
    // that moment has come.
    static std::optional<std::int64_t> deadlineNanoseconds(std::uint32_t wakeAt, std::int64_t nowNanoseconds);

    // Whether waits end on the kernel timer (false: on whole-ms Qt timers).
    bool hasPreciseTimer();

private:
    scene::ClockSeededRandom random_;
    // Toolkit passes until the timer expires, an event other than a repaint
    // is delivered, or the steady clock reaches `deadline` (nanoseconds).
    void waitForEventOrTimer(std::int64_t deadline);

    ExitAction exit_;
    std::unique_ptr<DeadlineTimer> timer_;  // made at the first wait
    std::unique_ptr<EventWatch> watch_;     // made at the first wait
};

}  // namespace ui
