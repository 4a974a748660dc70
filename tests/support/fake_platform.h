// SPDX-License-Identifier: MIT
// A scripted stand-in for the platform services: a clock that moves only when
// events are processed, a queue of scripted random numbers, and events
// scheduled at ticks or run on every pass of event processing.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "scene/platform.h"

namespace testsupport {

// Thrown by endProgram(): unwinds the handlers to the test, as the real
// program ends without resuming them.
struct ProgramEnded {};

class FakePlatform : public scene::Platform {
public:
    // --- scripted inputs ---
    std::uint32_t now = 1000;   // the tick counter
    std::deque<float> randoms;  // nextRandom() takes from the front
    // Time one pass of event processing takes (added after its actions ran).
    std::uint32_t passCost = 0;
    // Called at the start of every pass, before scheduled actions; may act.
    std::function<void()> onPass;
    // More passes than this without the test ending fails it (a hang).
    long passLimit = 5'000'000;

    // Runs `action` in the first pass whose clock has reached `tick`. A
    // blocking wait wakes for it: the clock jumps to `tick` if it lies
    // before the wait's own deadline.
    void at(std::uint32_t tick, std::function<void()> action)
    {
        scheduled_.push_back({tick, std::move(action)});
    }
    // Runs `action` in the next pass of event processing.
    void soon(std::function<void()> action) { at(now, std::move(action)); }

    // --- what the code under test did ---
    long passes = 0;
    long tickReads = 0;
    int randomizeCalls = 0;
    bool ended = false;
    std::vector<std::optional<std::uint32_t>> wakeAts;  // argument of every pass

    // --- Platform ---
    void processEvents(std::optional<std::uint32_t> wakeAt) override
    {
        if (++passes > passLimit) throw std::runtime_error("event processing never ends");
        wakeAts.push_back(wakeAt);
        if (onPass) onPass();
        const std::optional<std::uint32_t> next = nextScheduled();
        if (next && (!wakeAt || reached(*wakeAt, *next))) {
            if (!reached(now, *next)) now = *next;
        } else if (wakeAt) {
            if (!reached(now, *wakeAt)) now = *wakeAt;
        } else if (!onPass) {
            throw std::runtime_error("waiting for an event that nothing will send");
        }
        runDue();
        now += passCost;
    }

    std::uint32_t tickCount() override
    {
        ++tickReads;
        return now;
    }

    void randomize() override { ++randomizeCalls; }

    float nextRandom() override
    {
        if (randoms.empty()) throw std::runtime_error("no scripted random number left");
        const float r = randoms.front();
        randoms.pop_front();
        return r;
    }

    [[noreturn]] void endProgram() override
    {
        ended = true;
        throw ProgramEnded{};
    }

private:
    struct Scheduled {
        std::uint32_t tick;
        std::function<void()> action;
    };

    // Whether the clock `clock` has reached `tick` (across the wrap).
    static bool reached(std::uint32_t clock, std::uint32_t tick)
    {
        return static_cast<std::int32_t>(clock - tick) >= 0;
    }

    std::optional<std::uint32_t> nextScheduled() const
    {
        std::optional<std::uint32_t> best;
        for (const Scheduled& s : scheduled_) {
            if (!best || static_cast<std::int32_t>(s.tick - *best) < 0) best = s.tick;
        }
        return best;
    }

    void runDue()
    {
        // Actions may schedule more; run in tick order, each once.
        for (;;) {
            auto due = scheduled_.end();
            for (auto it = scheduled_.begin(); it != scheduled_.end(); ++it) {
                if (reached(now, it->tick) &&
                    (due == scheduled_.end() || static_cast<std::int32_t>(it->tick - due->tick) < 0)) {
                    due = it;
                }
            }
            if (due == scheduled_.end()) return;
            std::function<void()> action = std::move(due->action);
            scheduled_.erase(due);
            action();
        }
    }

    std::vector<Scheduled> scheduled_;
};

}  // namespace testsupport
