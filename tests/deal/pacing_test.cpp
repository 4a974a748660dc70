// SPDX-License-Identifier: MIT
#include "deal/pacing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "support/fake_platform.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// ---------------------------------------------------------------- frameDelay

struct DelayCase {
    const char* text;
    std::int32_t ms;
};

const DelayCase kDelayCases[] = {
    {" 1", 10},
    {"1", 10},
    {" 5", 50},
    {"10", 100},
    {"20", 200},
    {"50", 500},
    {"2.5", 25},
    {"0.25", 2},   // 2.5 goes to the even 2
    {"0.75", 8},   // 7.5 goes to the even 8
    {"1.25", 12},  // 12.5 goes to the even 12
    {"0.15", 2},   // 1.5 goes to 2
    {"0.05", 0},   // 0.5 goes to 0
    {"-5", -50},
    {"-0.25", -2},
    {"0", 0},
    {"", 0},
    {"abc", 0},
    {"7x", 70},
    {"1 0", 100},  // blanks are dropped wherever they stand
    {"214748364.7", kMax},
    {"214748364.75", kMax},   // 2147483647.5 rounds to 2^31: one past the top
    {"-214748364.8", kMin},   // exactly the bottom of the range
    {"-214748364.85", kMin},  // -2147483648.5 rounds to the even -2^31
    {"-214748364.95", kMin},
    {"1e300", kMax},
    {"-1e300", kMin},
    {"1e999", kMax},  // reads as infinity
    {"-1e999", kMin},
};

TEST(FrameDelay, TenTimesTheLeadingNumberRoundedHalfToEvenAndSaturated)
{
    for (const DelayCase& c : kDelayCases) {
        EXPECT_EQ(deal::frameDelay(c.text), c.ms) << "speed text \"" << c.text << "\"";
    }
}

// --------------------------------------------------------------------- pause

// Logs every reading of the counter and every pass of event processing.
class LoggingPlatform : public testsupport::FakePlatform {
public:
    struct Step {
        bool isReading;      // else a pass of event processing
        std::uint32_t tick;  // the reading, or the clock when the pass began
    };
    std::vector<Step> log;

    std::uint32_t tickCount() override
    {
        const std::uint32_t t = FakePlatform::tickCount();
        log.push_back({true, t});
        return t;
    }
    void processEvents(std::optional<std::uint32_t> wakeAt) override
    {
        log.push_back({false, now});
        FakePlatform::processEvents(wakeAt);
    }
};

TEST(Pause, ZeroOrLessReturnsAtOnceWithOneReadingAndNoEvents)
{
    for (const std::int32_t ms : {0, -1, -50, kMin}) {
        testsupport::FakePlatform platform;
        platform.soon([] { FAIL() << "no event may be processed"; });
        deal::pause(platform, ms);
        EXPECT_EQ(platform.passes, 0) << "ms " << ms;
        EXPECT_EQ(platform.tickReads, 1) << "ms " << ms;
        EXPECT_EQ(platform.now, 1000u) << "ms " << ms;
    }
}

struct PauseCase {
    const char* name;
    std::uint32_t start;
    std::int32_t ms;
    std::vector<std::uint32_t> eventsAfter;  // ms after the start at which an event arrives
    std::uint32_t handlerCost;               // how long each event's handler runs
};

const PauseCase kPauseCases[] = {
    {"quiet wait", 1000, 10, {}, 0},
    {"one millisecond", 1000, 1, {}, 0},
    {"events meanwhile", 1000, 10, {3, 6}, 0},
    {"event at the deadline", 1000, 10, {10}, 0},
    {"handler outlasts the delay", 1000, 10, {2}, 50},
    {"slow handlers", 1000, 100, {0, 40}, 30},
    {"start just before the wrap", 0xFFFFFFFAu, 10, {}, 0},
    {"events across the wrap", 0xFFFFFFFAu, 10, {5, 7}, 0},
    {"handler across the wrap", 0xFFFFFFFEu, 3, {1}, 20},
    {"longest delay", 5, kMax, {}, 0},
};

TEST(Pause, ReturnsAfterThePassFollowingTheFirstReadingThatReachesTheDelay)
{
    for (const PauseCase& c : kPauseCases) {
        SCOPED_TRACE(c.name);
        LoggingPlatform platform;
        platform.now = c.start;
        for (const std::uint32_t after : c.eventsAfter) {
            platform.at(c.start + after, [&platform, &c] { platform.now += c.handlerCost; });
        }

        deal::pause(platform, c.ms);

        const auto elapsed = [&c](std::uint32_t reading) {
            return static_cast<std::int32_t>(reading - c.start);
        };
        const std::vector<LoggingPlatform::Step>& log = platform.log;
        ASSERT_GE(log.size(), 3u);
        // The start reading, then pairs of a reading and a pass.
        EXPECT_TRUE(log[0].isReading);
        EXPECT_EQ(log[0].tick, c.start);
        ASSERT_EQ(log.size() % 2, 1u);
        for (std::size_t k = 1; k < log.size(); k += 2) {
            EXPECT_TRUE(log[k].isReading) << "step " << k;
            EXPECT_FALSE(log[k + 1].isReading) << "step " << k + 1;
        }
        // Only the last reading has reached the delay: the wait goes on
        // until then and not a pass longer.
        for (std::size_t k = 1; k + 2 < log.size(); k += 2) {
            EXPECT_LT(elapsed(log[k].tick), c.ms) << "reading " << k;
        }
        EXPECT_GE(elapsed(log[log.size() - 2].tick), c.ms);
        // Every pass may sleep until the deadline, which wraps with the counter.
        for (const std::optional<std::uint32_t>& wakeAt : platform.wakeAts) {
            EXPECT_EQ(wakeAt, std::optional<std::uint32_t>(c.start + static_cast<std::uint32_t>(c.ms)));
        }
    }
}

TEST(Pause, PassCountsOfABlockingWait)
{
    // A wait that can sleep needs one pass to sleep and one after the reading
    // that shows the deadline has come; each event adds one.
    testsupport::FakePlatform quiet;
    deal::pause(quiet, 100);
    EXPECT_EQ(quiet.passes, 2);
    EXPECT_EQ(quiet.now, 1100u);

    testsupport::FakePlatform busy;
    busy.at(1030, [] {});
    busy.at(1060, [] {});
    deal::pause(busy, 100);
    EXPECT_EQ(busy.passes, 4);
    EXPECT_EQ(busy.now, 1100u);
}

// ---------------------------------------------------------------- pauseFrame

struct TextChange {
    std::uint32_t after;  // ms after the frame's start
    const char* text;
};

struct FrameCase {
    const char* name;
    std::uint32_t start;  // the counter when the frame starts
    const char* text;     // the speed text then
    std::vector<TextChange> changes;
    std::uint32_t endsAfter;  // the clock when the frame returns, minus its start
};

const FrameCase kFrameCases[] = {
    {"unchanged", 1000, "10", {}, 100},
    {"an event that leaves the text", 1000, "10", {{30, "10"}}, 100},
    {"larger", 1000, "10", {{30, "50"}}, 500},
    {"smaller, still ahead", 1000, "50", {{30, "10"}}, 100},
    {"smaller, already passed: ends at once", 1000, "10", {{30, "1"}}, 30},
    {"a slip corrected", 1000, "99999", {{2000, "1"}}, 2000},
    {"a slip made, then deleted a digit at a time",
     1000,
     "10",
     {{20, "99999"}, {1500, "9999"}, {1600, "999"}, {1700, "99"}, {1800, "9"}},
     1700},
    {"emptied mid-typing", 1000, "10", {{20, ""}, {40, "5"}}, 20},
    {"no number mid-typing", 1000, "10", {{20, "abc"}}, 20},
    {"on the way to another number", 1000, "5", {{10, "50"}, {20, "500"}, {30, "50"}, {35, "5"}}, 50},
    {"changed and changed back", 1000, "10", {{20, "100"}, {40, "10"}}, 100},
    {"across the counter's wrap", 0xFFFFFFC0u, "10", {{30, "50"}}, 500},
};

TEST(PauseFrame, AChangedTextMovesTheDeadlineToTheStartPlusTheNewDelay)
{
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        scene::Scene scene;
        scene.combo1.setText(c.text);
        testsupport::FakePlatform platform;
        platform.now = c.start;
        const std::uint32_t start = c.start;
        for (const TextChange& change : c.changes) {
            platform.at(start + change.after, [&scene, &change] { scene.combo1.setText(change.text); });
        }

        // Each pass may sleep until the deadline of the text it starts with.
        platform.onPass = [&] {
            const auto delay = static_cast<std::uint32_t>(deal::frameDelay(scene.combo1.text()));
            EXPECT_EQ(platform.wakeAts.back(), std::optional<std::uint32_t>(start + delay))
                << "pass " << platform.passes;
        };

        deal::pauseFrame(platform, scene.combo1);

        EXPECT_EQ(platform.now - start, c.endsAfter);
    }
}

TEST(PauseFrame, AnUnchangedTextWaitsExactlyAsPause)
{
    for (const char* text : {"10", "1", "0.25", "0", "", "-5", "abc"}) {
        scene::Scene scene;
        scene.combo1.setText(text);
        LoggingPlatform byText;
        LoggingPlatform byDelay;
        for (LoggingPlatform* p : {&byText, &byDelay}) {
            p->at(1003, [] {});
            p->at(1050, [] {});
        }
        deal::pauseFrame(byText, scene.combo1);
        deal::pause(byDelay, deal::frameDelay(text));
        EXPECT_EQ(byText.now, byDelay.now) << text;
        EXPECT_EQ(byText.wakeAts, byDelay.wakeAts) << text;
        ASSERT_EQ(byText.log.size(), byDelay.log.size()) << text;
        for (std::size_t k = 0; k < byText.log.size(); ++k) {
            EXPECT_EQ(byText.log[k].isReading, byDelay.log[k].isReading) << text << " step " << k;
            EXPECT_EQ(byText.log[k].tick, byDelay.log[k].tick) << text << " step " << k;
        }
    }
}

// --------------------------------------------------------------- waitForNext

class WaitForNext : public ::testing::Test {
protected:
    WaitForNext()
    {
        scene.command6.onClick = [this] { deal::command6Click(scene, vars); };
        scene.command6.setEnabled(false);
    }

    scene::Scene scene;
    scene::FormVariables vars;
    testsupport::FakePlatform platform;
};

TEST_F(WaitForNext, EnablesNextUntilItIsPressedThenDisablesItAndClearsTheFlag)
{
    std::vector<bool> enabledInPass;
    platform.onPass = [&] {
        enabledInPass.push_back(scene.command6.enabled());
        if (platform.passes == 3) {
            EXPECT_TRUE(scene.command6.userClick());
        }
    };

    deal::waitForNext(scene, vars, platform);

    EXPECT_EQ(enabledInPass, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(scene.command6.enabled());
    EXPECT_EQ(vars.nextPressed, 0);
    // It waits for an event however long that takes: no deadline.
    for (const std::optional<std::uint32_t>& wakeAt : platform.wakeAts) EXPECT_FALSE(wakeAt);
}

TEST_F(WaitForNext, OtherEventsDoNotEndTheWait)
{
    int others = 0;
    platform.at(5000, [&] { ++others; });
    platform.at(9000, [&] { ++others; });
    platform.at(20000, [&] { EXPECT_TRUE(scene.command6.userClick()); });

    deal::waitForNext(scene, vars, platform);

    EXPECT_EQ(others, 2);
    EXPECT_EQ(platform.now, 20000u);
    EXPECT_EQ(platform.passes, 3);
    EXPECT_EQ(vars.nextPressed, 0);
}

TEST_F(WaitForNext, ASecondClickInThePassOfTheFirstFindsNextDisabled)
{
    platform.soon([&] {
        EXPECT_TRUE(scene.command6.userClick());
        EXPECT_FALSE(scene.command6.userClick());
        EXPECT_EQ(vars.nextPressed, 1);
    });
    deal::waitForNext(scene, vars, platform);
    EXPECT_EQ(platform.passes, 1);
    EXPECT_EQ(vars.nextPressed, 0);
}

TEST_F(WaitForNext, QuitDuringTheWaitEndsIt)
{
    platform.at(3000, [&] { platform.endProgram(); });
    EXPECT_THROW(deal::waitForNext(scene, vars, platform), testsupport::ProgramEnded);
    EXPECT_TRUE(scene.command6.enabled());  // nothing after the quit ran
}

}  // namespace
