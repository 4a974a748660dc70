// SPDX-License-Identifier: MIT
// The services the lesson needs from its surroundings. Logic reads time,
// randomness and events only through this interface, so tests can script
// every one of them.
#pragma once

#include <cstdint>
#include <optional>

namespace scene {

class Platform {
public:
    virtual ~Platform() = default;

    // Handles every pending input event and repaint, running their handlers
    // to completion (they may call this again: calls nest), then returns.
    // When nothing is pending it blocks in the toolkit's wait until an event
    // arrives or, when `wakeAt` is given, until the tick counter reaches it;
    // with no `wakeAt` it waits for the next event however long it takes.
    virtual void processEvents(std::optional<std::uint32_t> wakeAt) = 0;

    // Milliseconds since an arbitrary start, wrapping after 2^32 ms.
    virtual std::uint32_t tickCount() = 0;

    // Seeds the random generator from the current time of day.
    virtual void randomize() = 0;

    // The next random number, evenly spread over [0, 1); never 1.
    virtual float nextRandom() = 0;

    // Ends the program at once with status 0: no handler runs afterwards and
    // no handler further out resumes. Never returns.
    [[noreturn]] virtual void endProgram() = 0;
};

}  // namespace scene
