// SPDX-License-Identifier: MIT
// A platform for widget tests: Qt's events are processed for real (widgets
// paint, clicks arrive), but the clock is virtual: a wait moves it straight
// to its deadline, so a whole deal runs in moments. Random numbers come from
// a fixed seed; a hook runs in every pass (to press Next, say).
#pragma once

#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>

#include "scene/platform.h"

namespace uitest {

class ScriptedQtPlatform final : public scene::Platform {
public:
    std::uint32_t now = 1000;
    long passes = 0;
    // Passes beyond this abort the test program: a wait that never ends.
    long passLimit = 2'000'000;
    std::function<void()> onPass;

    void processEvents(std::optional<std::uint32_t> wakeAt) override
    {
        if (++passes > passLimit) {
            std::fprintf(stderr, "event processing never ends\n");
            std::abort();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (onPass) onPass();
        if (wakeAt && static_cast<std::int32_t>(*wakeAt - now) > 0) now = *wakeAt;
    }
    std::uint32_t tickCount() override { return now; }
    void randomize() override { random_.seed(20240601u); }
    float nextRandom() override { return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f); }
    [[noreturn]] void endProgram() override
    {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(0);
    }

private:
    std::mt19937 random_;
};

}  // namespace uitest
