// SPDX-License-Identifier: MIT
#include "ui/qt_platform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace ui {

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;

std::int64_t steadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void flushAndExit()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

QtPlatform::QtPlatform(ExitAction exitAction)
    : exit_(exitAction ? std::move(exitAction) : ExitAction(flushAndExit))
{
}

std::int64_t QtPlatform::msUntil(std::uint32_t wakeAt, std::int64_t nowNanoseconds)
{
    const std::int64_t nowMs = nowNanoseconds / kNsPerMs;
    const auto ticksLeft = static_cast<std::int32_t>(wakeAt - static_cast<std::uint32_t>(nowMs));
    if (ticksLeft <= 0) return 0;
    // The counter reads wakeAt from the start of that millisecond on.
    const std::int64_t leftNs = (nowMs + ticksLeft) * kNsPerMs - nowNanoseconds;
    return (leftNs + kNsPerMs - 1) / kNsPerMs;
}

void QtPlatform::processEvents(std::optional<std::uint32_t> wakeAt)
{
    if (!wakeAt) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return;
    }
    const std::int64_t ms = msUntil(*wakeAt, steadyNanoseconds());
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // A coarse timer may fire early and leave the wait blocked: keep it precise.
    // A local timer per pass, so that nested passes each keep their own.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(static_cast<int>(std::min<std::int64_t>(ms, INT_MAX)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake.stop();
}

std::uint32_t QtPlatform::tickCount()
{
    return static_cast<std::uint32_t>(steadyNanoseconds() / kNsPerMs);
}

void QtPlatform::randomize()
{
    random_.seedFromClock();
}

float QtPlatform::nextRandom()
{
    return random_.next();
}

void QtPlatform::endProgram()
{
    std::fflush(stdout);
    std::fflush(stderr);
    exit_();
    // An exit action that returns has broken its contract.
    std::abort();
}

}  // namespace ui
