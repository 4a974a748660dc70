// SPDX-License-Identifier: MIT
// The platform services on Qt: blocking event waits that end at the
// deadline, repaints in every pass, the tick counter, random numbers and
// ending the process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <optional>

#include "ui/qt_platform.h"

namespace {

using ui::QtPlatform;

// Runs QtPlatform against the real clock and the real Qt event loop, after checking its deadline
// arithmetic on fixed tables. The waiting tests first drain pending events, then read the tick
// counter, derive a wake time from it and pass that to processEvents, because a leftover event
// could end a pass early. Wake times are 32-bit millisecond counts that wrap, so order is judged
// by the signed difference and elapsed time by the unsigned one. Repaint tests share a platform
// and a shown widget through a fixture. The last tests cover random numbers and the ways
// endProgram can finish.
struct WaitCase {
    std::uint32_t wakeAt;
    std::int64_t nowNs;
    std::int64_t ms;
};

TEST(QtPlatformWait, TimerRunsUntilTheCounterReachesTheDeadline)
{
    constexpr std::int64_t kMs = 1'000'000;
    // Rounding up matters: at 1000.3 ms a wait for 1010 has 9.7 ms left, and 9 ms would end before
    // the tick. In the wrap row the counter reads 4294967291, and 5 minus that, modulo 2^32, is
    // 10.
    const WaitCase cases[] = {
        {1010, 1000 * kMs, 10},            // on a millisecond boundary
        {1010, 1000 * kMs + 300'000, 10},  // 9.7 ms left: rounded up
        {1010, 1009 * kMs + 999'999, 1},   // a nanosecond before the tick
        {1010, 1010 * kMs, 0},             // reached
        {1010, 1010 * kMs + 500'000, 0},
        {999, 1000 * kMs, 0},                              // passed
        {5, (std::int64_t{1} << 32) * kMs - 5 * kMs, 10},  // across the counter's wrap
        {7, (std::int64_t{1} << 32) * kMs + 7 * kMs, 0},
    };
    for (const WaitCase& c : cases) {
        EXPECT_EQ(QtPlatform::msUntil(c.wakeAt, c.nowNs), c.ms) << c.wakeAt << " at " << c.nowNs << " ns";
    }
}

TEST(QtPlatformWait, DeadlineIsTheStartOfTheMillisecondTheCounterReaches)
{
    constexpr std::int64_t kMs = 1'000'000;
    struct Case {
        std::uint32_t wakeAt;
        std::int64_t nowNs;
        // Empty when the wake time is reached or passed, so a caller can tell "do not wait" from a
        // real deadline.
        std::optional<std::int64_t> deadlineNs;
    };
    const Case cases[] = {
        {1010, 1000 * kMs, 1010 * kMs},
        {1010, 1000 * kMs + 300'000, 1010 * kMs},
        {1010, 1009 * kMs + 999'999, 1010 * kMs},
        {1010, 1010 * kMs, std::nullopt},
        {999, 1000 * kMs, std::nullopt},
        // Across the counter's wrap the deadline lies past 2^32 ms.
        {5, (std::int64_t{1} << 32) * kMs - 5 * kMs, ((std::int64_t{1} << 32) + 5) * kMs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QtPlatform::deadlineNanoseconds(c.wakeAt, c.nowNs), c.deadlineNs)
            << c.wakeAt << " at " << c.nowNs << " ns";
    }
}

TEST(QtPlatformWait, WaitsOnTheKernelTimer)
{
    QtPlatform platform;
    EXPECT_TRUE(platform.hasPreciseTimer());
}

// Runs until nothing is pending, so that a test's pass meets only its own events.
void drainEvents()
{
    // Handlers may post further events, so one round may not be enough; the fixed count keeps a
    // source that renews itself from hanging the test.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TEST(QtPlatformWait, BlocksUntilTheDeadlineInsteadOfSpinning)
{
    QtPlatform platform;
    drainEvents();
    const std::uint32_t start = platform.tickCount();
    const std::uint32_t wakeAt = start + 30;
    int passes = 0;
    // The signed difference stays negative while the wake time is ahead, even over the wrap: a
    // counter at 4294967291 and a wake time of 5 give -10.
    while (static_cast<std::int32_t>(platform.tickCount() - wakeAt) < 0) {
        platform.processEvents(wakeAt);
        ++passes;
        // A few early returns for stray events are tolerated; a pass that does not block would use
        // up 50 rounds long before 30 ms are over.
        ASSERT_LT(passes, 50) << "the wait spins instead of blocking";
    }
    EXPECT_GE(platform.tickCount() - start, 30u);
}

TEST(QtPlatformWait, OnePassWithADeadlineReturnsNotBeforeIt)
{
    QtPlatform platform;
    drainEvents();
    const std::uint32_t start = platform.tickCount();
    platform.processEvents(start + 20);
    EXPECT_GE(platform.tickCount() - start, 20u);
}

TEST(QtPlatformWait, AQuietPassEndsNotBeforeTheNanosecondOfItsDeadline)
{
    QtPlatform platform;
    drainEvents();
    const auto steadyNs = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    // Odd lengths, so that some deadlines fall within the last stretch slept.
    for (const std::uint32_t ms : {1u, 2u, 3u, 7u, 10u, 1u, 2u}) {
        const std::int64_t now = steadyNs();
        // Built from steady_clock instead of tickCount, so this holds only while the platform
        // counts the same clock's milliseconds. With now at 5,300,000 ns and ms at 2, the wake
        // time is 7 and the deadline 7,000,000 ns, a wait of 1.7 ms.
        const std::uint32_t wakeAt = static_cast<std::uint32_t>(now / 1'000'000) + ms;
        const std::optional<std::int64_t> deadline = QtPlatform::deadlineNanoseconds(wakeAt, now);
        ASSERT_TRUE(deadline.has_value());
        platform.processEvents(wakeAt);
        EXPECT_GE(steadyNs(), *deadline) << ms << " ms";
    }
}

TEST(QtPlatformWait, PassedDeadlineNeverBlocks)
{
    QtPlatform platform;
    drainEvents();
    bool safetyFired = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] { safetyFired = true; });
    // If a pass did block, this timer would wake it after ten seconds and set the flag, giving a
    // failure instead of a hang.
    safety.start(10'000);
    platform.processEvents(platform.tickCount() - 5);
    // A wake time equal to the current tick counts as reached.
    platform.processEvents(platform.tickCount());
    EXPECT_FALSE(safetyFired);
}

TEST(QtPlatformWait, WithoutDeadlineWaitsForTheNextEvent)
{
    QtPlatform platform;
    drainEvents();
    bool fired = false;
    QTimer::singleShot(15, [&] { fired = true; });
    int passes = 0;
    while (!fired && passes < 10) {
        platform.processEvents(std::nullopt);
        ++passes;
    }
    EXPECT_TRUE(fired);
    // A pass that returned without blocking would burn through its ten tries before the 15 ms
    // timer fired.
    EXPECT_LE(passes, 3);
}

TEST(QtPlatformWait, AnEventWakesAWaitWithAFarDeadlineAtOnce)
{
    QtPlatform platform;
    drainEvents();
    bool fired = false;
    QTimer::singleShot(5, [&] { fired = true; });
    const std::uint32_t start = platform.tickCount();
    while (!fired && platform.tickCount() - start < 5000) platform.processEvents(start + 60'000);
    EXPECT_TRUE(fired);
    // The limit lies far from both the 5 ms event and the 60 s deadline, so a slow machine passes
    // and a missed event does not.
    EXPECT_LT(platform.tickCount() - start, 5000u) << "the wait slept through the event";
}

TEST(QtPlatformWait, ANestedWaitLeavesTheOuterOneItsDeadline)
{
    QtPlatform platform;
    drainEvents();
    const std::uint32_t start = platform.tickCount();
    bool innerDone = false;
    // The handler's own wait ends first; the outer pass then still returns
    // only once the outer deadline has come or an event arrives.
    QTimer::singleShot(0, [&] {
        // Re-enters processEvents on the same platform while the outer pass is still on the stack.
        platform.processEvents(platform.tickCount() + 5);
        innerDone = true;
    });
    while (!innerDone) platform.processEvents(start + 10'000);
    int passes = 0;
    while (static_cast<std::int32_t>(platform.tickCount() - (start + 40)) < 0) {
        platform.processEvents(start + 40);
        ASSERT_LT(++passes, 50) << "the timer was left firing";
    }
    EXPECT_GE(platform.tickCount() - start, 40u);
}

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A shown widget that counts its paints, with nothing pending.
class RepaintWait : public ::testing::Test {
protected:
    RepaintWait()
    {
        widget.resize(100, 100);
        widget.show();
        // Draining after show() lets the first paints happen here, so they do not count towards a
        // test's own repaint.
        drainEvents();
    }

    QtPlatform platform;
    PaintCounter widget;
};

TEST_F(RepaintWait, RepaintsWaitingAtTheStartOfAPassAreDrawnInIt)
{
    const int before = widget.paints;
    widget.update();
    const std::uint32_t start = platform.tickCount();
    platform.processEvents(start + 30);
    EXPECT_GT(widget.paints, before);
    // A repaint is no event the caller waits for: the pass goes on waiting.
    EXPECT_GE(platform.tickCount() - start, 30u);
    widget.update();
    // Reading the count after update() is fine, since update() only schedules a paint.
    const int again = widget.paints;
    // The deadline is already past, so this pass must draw without waiting.
    platform.processEvents(platform.tickCount() - 1);
    EXPECT_GT(widget.paints, again);
}

TEST_F(RepaintWait, AnEventPostedBesideARepaintEndsTheWaitAtOnce)
{
    const int before = widget.paints;
    bool called = false;
    widget.update();
    // A queued call is an event the caller waits for, unlike the repaint requested beside it, and
    // runs only once the loop delivers it.
    QMetaObject::invokeMethod(
        &widget, [&] { called = true; }, Qt::QueuedConnection);
    const std::uint32_t start = platform.tickCount();
    while (!called && platform.tickCount() - start < 5000) platform.processEvents(start + 60'000);
    EXPECT_TRUE(called);
    EXPECT_GT(widget.paints, before);
    EXPECT_LT(platform.tickCount() - start, 5000u) << "the wait slept through the queued call";
}

TEST(QtPlatformClock, NeverGoesBackwards)
{
    QtPlatform platform;
    std::uint32_t last = platform.tickCount();
    for (int i = 0; i < 10'000; ++i) {
        const std::uint32_t now = platform.tickCount();
        // Equal readings are allowed, as many calls fall within one millisecond.
        ASSERT_GE(static_cast<std::int32_t>(now - last), 0);
        last = now;
    }
}

TEST(QtPlatformRandom, StaysInTheHalfOpenUnitInterval)
{
    QtPlatform platform;
    platform.randomize();
    float lo = 1, hi = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const float r = platform.nextRandom();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    // With a million even draws, missing the lowest thousandth has a chance of about e^-1000.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(QtPlatformRandom, EachValueIsAWholeMultipleOfTwoToTheMinus24)
{
    QtPlatform platform;
    for (int i = 0; i < 1000; ++i) {
        // Multiplying by 2^24 changes only the float's exponent, so no rounding can hide a stray
        // fraction: 0.5 becomes exactly 8388608.
        const float scaled = platform.nextRandom() * 16777216.0f;
        ASSERT_EQ(scaled, std::floor(scaled));
    }
}

TEST(QtPlatformEndDeathTest, EndsTheProcessAtOnceWithStatusZero)
{
    // In this style the child process runs the test again from its start, including the platform's
    // construction.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QtPlatform platform;
    EXPECT_EXIT(platform.endProgram(), ::testing::ExitedWithCode(0), "");
}

TEST(QtPlatformEndDeathTest, AnExitActionThatReturnsAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QtPlatform platform([] {});
    EXPECT_DEATH(platform.endProgram(), "");
}

TEST(QtPlatformEnd, RunsTheGivenExitAction)
{
    struct Ended {};
    int calls = 0;
    QtPlatform platform([&] {
        ++calls;
        // Throwing leaves endProgram without returning into it, which would abort the test
        // process.
        throw Ended{};
    });
    EXPECT_THROW(platform.endProgram(), Ended);
    EXPECT_EQ(calls, 1);
}

}  // namespace
