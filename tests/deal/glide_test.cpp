// SPDX-License-Identifier: MIT
#include "deal/glide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "frame_recorder.h"
#include "scene/palette.h"
#include "support/fake_platform.h"

namespace {

using deal::Pace;
using scene::Deal;

// ------------------------------------------------------------ step arithmetic

struct StepCase {
    float dx;
    int n;
    float step;
};

TEST(GlideStep, IsTheNegatedDistanceOverNRoundedToSinglePrecision)
{
    // dx is the sweet's left minus the target's, so a target further left gives a negative step. A
    // tenth of 11521 - 3120 = 8401 is stored as 840.0999756, slightly too small, and a tenth of
    // 8402 as 840.2000122, slightly too large. Those errors decide whether a glide gets its last
    // frame.
    const StepCase cases[] = {
        {11520.0f, 10, -1152.0f},
        {11521.0f - 3120.0f, 10, -840.0999755859375f},
        {11522.0f - 3120.0f, 10, -840.2000122070312f},
        {11520.0f - 12000.0f, 3, 160.0f},
        {0.0f, 10, 0.0f},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(deal::glideStep(c.dx, c.n), c.step) << "dx " << c.dx << ", n " << c.n;
    }
}

TEST(GlideGoesOn, ANegativeStepRunsDownToTheEndAndAnyOtherUpToIt)
{
    // The end itself still counts as inside in both directions. A zero step is treated as upward,
    // so at its end this condition stays true however many frames have run; the zero-distance
    // cases below check that such a glide still stops after N + 1 frames.
    EXPECT_TRUE(deal::glideGoesOn(600.0f, 600.0f, -1152.0f));
    EXPECT_FALSE(deal::glideGoesOn(599.9f, 600.0f, -1152.0f));
    EXPECT_TRUE(deal::glideGoesOn(12000.0f, 12000.0f, 160.0f));
    EXPECT_FALSE(deal::glideGoesOn(12160.0f, 12000.0f, 160.0f));
    EXPECT_TRUE(deal::glideGoesOn(12000.0f, 12000.0f, 0.0f));
}

// --------------------------------------------------------------------- glide

constexpr float kUnchecked = NAN;

// Places are those seen while a frame waits. The top takes a step before the first frame and the
// left does not: from 12120, 3240 in ten steps, the first frame is at 12120, 3144 and the eleventh
// at 600, 2184, which is 3240 - 11 * 96. An empty list of lefts or tops is not compared, so such a
// case relies on the count and the last places.
struct GlideCase {
    const char* name;
    float left, top;  // where sweet 0 stands
    const char* target;
    std::int16_t targetIndex;
    int n;
    float e;
    // What the glide shows:
    int frames;
    // NaN is unequal to everything, itself included, so the test has to recognise it with isnan
    // and not by comparison.
    float lastLeft;            // kUnchecked: not checked
    float lastTop;             // kUnchecked: not checked
    std::vector<float> lefts;  // every frame, when given
    std::vector<float> tops;
};

// clang-format off
const GlideCase kGlideCases[] = {
    {"three-each sweet 0 to its dish",
     12120, 3240, "Shape1", 0, 10, 0,
     11, 600, 2184,
     {12120, 10968, 9816, 8664, 7512, 6360, 5208, 4056, 2904, 1752, 600},
     {3144, 3048, 2952, 2856, 2760, 2664, 2568, 2472, 2376, 2280, 2184}},
    {"five-each sweet 0 to its dish",
     12120, 3240, "Shape1", 15, 10, 350,
     11, 600, 7211,
     {},
     {3601, 3962, 4323, 4684, 5045, 5406, 5767, 6128, 6489, 6850, 7211}},
    {"11521 to the ellipsis: the counter ends just short of the end",
     11521, 4200, "Label2", 0, 10, 0,
     11, 3120.00048828125f, kUnchecked, {}, {}},
    {"11522 to the ellipsis: the counter ends just beyond the end",
     11522, 4200, "Label2", 0, 10, 0,
     10, 3960.198486328125f, kUnchecked, {}, {}},
    {"13518 to dish 6 in sevenths",
     13518, 4000, "Shape1", 6, 7, 0,
     8, 4560.00146484375f, kUnchecked, {}, {}},
    {"13519 to dish 6 in sevenths",
     13519, 4000, "Shape1", 6, 7, 0,
     7, kUnchecked, kUnchecked, {}, {}},
    {"rightwards to the last leftover marker",
     11520, 4380, "Shape2", 19, 3, 0,
     4, 12000, 1580,
     {11520, 11680, 11840, 12000},
     {3680, 2980, 2280, 1580}},
    {"zero distance to a leftover marker",
     12000, 4380, "Shape2", 19, 3, 0,
     4, 12000, 1580,
     {12000, 12000, 12000, 12000},
     {3680, 2980, 2280, 1580}},
    {"zero distance to a five-each dish",
     11760, 3000, "Shape1", 30, 5, 350,
     6, 11760, 7620,
     {11760, 11760, 11760, 11760, 11760, 11760},
     {3770, 4540, 5310, 6080, 6850, 7620}},
    // A distance so small that no addition moves the counter.
    {"a counter that cannot move",
     12000.0009765625f, 4380, "Shape2", 19, 3, 0,
     4, 12000.0009765625f, 1580,
     {},
     {3680, 2980, 2280, 1580}},
};
// clang-format on

TEST(GlideFrames, CountLeftsAndTops)
{
    for (const GlideCase& c : kGlideCases) {
        SCOPED_TRACE(c.name);
        scene::Scene s;
        testsupport::FakePlatform p;
        p.passLimit = 100000;  // a glide that never ends fails, not hangs
        scene::Object& sweet = s.image3(0);
        sweet.setLeft(c.left);
        sweet.setTop(c.top);
        scene::Object* target = s.find(c.target, c.targetIndex);
        ASSERT_NE(target, nullptr);
        // Taken as a copy before the glide, so that the check at the end compares against the
        // target's box as it was.
        const scene::Rect targetBox = target->box();

        std::vector<dealtest::Frame> frames;
        {
            // The recorder detaches itself from the scene and the platform when this block ends.
            // Its frames are copied out first because they go with it.
            dealtest::FrameRecorder recorder(s, p);
            deal::glide(s, p, sweet, *target, c.n, c.e, Pace::SpeedBox);
            frames = recorder.frames;
        }

        // Ends the test on a wrong count, because the checks below index frames by the length of
        // the expected lists.
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.frames));
        if (!std::isnan(c.lastLeft)) {
            EXPECT_EQ(frames.back().left, c.lastLeft);
        }
        if (!std::isnan(c.lastTop)) {
            EXPECT_EQ(frames.back().top, c.lastTop);
        }
        for (std::size_t k = 0; k < c.lefts.size(); ++k)
            EXPECT_EQ(frames[k].left, c.lefts[k]) << "frame " << k;
        for (std::size_t k = 0; k < c.tops.size(); ++k) EXPECT_EQ(frames[k].top, c.tops[k]) << "frame " << k;
        // The counter starts at the sweet's own left, so the first frame shows no horizontal step
        // yet.
        EXPECT_EQ(frames.front().left, c.left);
        for (const dealtest::Frame& f : frames) {
            EXPECT_TRUE(f.visible);
            EXPECT_EQ(f.ms, 100);  // speed text "10"
        }
        // Back home and hidden; the target untouched.
        EXPECT_EQ(sweet.left(), c.left);
        EXPECT_EQ(sweet.top(), c.top);
        EXPECT_FALSE(sweet.visible());
        EXPECT_EQ(target->box(), targetBox);
    }
}

// Sweet 0 at its designed place, a scripted platform, speed text "10".
class Glide : public ::testing::Test {
protected:
    Glide() { platform.passLimit = 100000; }

    scene::Scene scene;
    testsupport::FakePlatform platform;
};

TEST_F(Glide, ASpeedChangeReachesTheFrameThatWaitsAndTheFramesAfterIt)
{
    dealtest::FrameRecorder recorder(scene, platform);
    recorder.onEachPass = [&] {
        if (recorder.frames.size() == 4) scene.combo1.setText("50");
    };
    deal::glide(scene, platform, scene.image3(0), scene.shape1(0), 10, 0, Pace::SpeedBox);

    ASSERT_EQ(recorder.frames.size(), 11u);
    for (std::size_t k = 0; k < 11; ++k) EXPECT_EQ(recorder.frames[k].ms, k < 3 ? 100 : 500) << k;
    // The change stretches the waiting frame to 500 ms in all, measured from its start, and not to
    // 100 plus 500. The starts confirm on the clock what the recorded deadlines say.
    for (std::size_t k = 0; k + 1 < 11; ++k) {
        EXPECT_EQ(recorder.frames[k + 1].start - recorder.frames[k].start, k < 3 ? 100u : 500u) << k;
    }
}

TEST_F(Glide, ASlipInTheSpeedBoxHoldsAFrameOnlyUntilItIsCorrected)
{
    // "99999" typed while frame 3 waits, corrected to "1" two seconds later:
    // that frame ends then, and the rest run at 10 ms.
    dealtest::FrameRecorder recorder(scene, platform);
    std::uint32_t slipAt = 0;
    recorder.onEachPass = [&] {
        // slipAt is also the flag that keeps the slip from being typed again on the later passes
        // of the same frame.
        if (recorder.frames.size() == 4 && slipAt == 0) {
            slipAt = platform.now;
            scene.combo1.setText("99999");
            platform.at(slipAt + 2000, [&] { scene.combo1.setText("1"); });
        }
    };
    deal::glide(scene, platform, scene.image3(0), scene.shape1(0), 10, 0, Pace::SpeedBox);

    ASSERT_EQ(recorder.frames.size(), 11u);
    EXPECT_EQ(recorder.frames[4].start, slipAt + 2000) << "the frame after the slip ends on the correction";
    for (std::size_t k = 4; k < 11; ++k) EXPECT_EQ(recorder.frames[k].ms, 10) << k;
    // Frames 4 to 10 are seven frames of 10 ms, so the glide ends 2070 ms after the slip.
    EXPECT_EQ(platform.now, slipAt + 2000 + 7 * 10);
}

TEST_F(Glide, TheFixedPaceIgnoresTheSpeedBox)
{
    scene.combo1.setText("50");
    dealtest::FrameRecorder recorder(scene, platform);
    // At the box's pace each frame would take 500 ms. The way from 12120 to 3120 divides into
    // exact steps of 900, hence the 11 frames below.
    deal::glide(scene, platform, scene.image3(0), scene.label2(0), 10, 0, Pace::Fixed10ms);

    ASSERT_EQ(recorder.frames.size(), 11u);
    for (const dealtest::Frame& f : recorder.frames) EXPECT_EQ(f.ms, 10);
}

TEST(GlidePace, ASpeedOfZeroOrLessRunsEveryFrameWithoutProcessingEvents)
{
    // Empty text and text that is no number have to act like "0", not fall back to a default
    // speed.
    for (const char* text : {"0", "", "-5", "abc"}) {
        scene::Scene s;
        testsupport::FakePlatform p;
        s.combo1.setText(text);
        deal::glide(s, p, s.image3(0), s.shape1(0), 10, 0, Pace::SpeedBox);
        // A recorder would see nothing here, since it records only during event passes. The number
        // of clock readings shows instead that the 11 frames ran.
        EXPECT_EQ(p.passes, 0) << text;
        EXPECT_EQ(p.tickReads, 11) << text;  // one reading per frame
        EXPECT_EQ(s.image3(0).left(), 12120) << text;
        EXPECT_FALSE(s.image3(0).visible()) << text;
    }
}

TEST_F(Glide, BuildsEachVerticalStepOnTheTopItReadsBack)
{
    // A handler that moves the sweet between frames moves the rest of the
    // path; moving the target changes nothing, since it is read only once.
    dealtest::FrameRecorder recorder(scene, platform);
    bool moved = false;
    recorder.onEachPass = [&] {
        // The third frame shows 3240 - 3 * 96 = 2952. Moving the sweet during its wait makes the
        // next step start from 3952.
        if (recorder.frames.size() == 3 && !moved) {
            moved = true;
            scene.image3(0).setTop(scene.image3(0).top() + 1000);
            scene.shape1(0).setLeft(5000);
            scene.shape1(0).setTop(9000);
        }
    };
    deal::glide(scene, platform, scene.image3(0), scene.shape1(0), 10, 0, Pace::SpeedBox);

    ASSERT_EQ(recorder.frames.size(), 11u);
    EXPECT_EQ(recorder.frames[2].top, 2952);
    EXPECT_EQ(recorder.frames[3].top, 3856);  // 2952 + 1000 - 96
    // The shift carries through to the end: the undisturbed last top, 2184, plus 1000. The left
    // still ends on 600 although the target has moved to 5000.
    EXPECT_EQ(recorder.frames[10].top, 3184);
    EXPECT_EQ(recorder.frames[10].left, 600);
    // Home is the place from before the first step, so the shift made on the way is dropped.
    EXPECT_EQ(scene.image3(0).top(), 3240);
}

// ------------------------------------------------------------- post actions

TEST(PostAction, FillsTheDishShowsTheMarkerOrDoesNothing)
{
    scene::Scene s;
    // Hidden first, so that finding it visible below shows the action did it.
    s.shape2(4).setVisible(false);
    deal::applyPostAction(deal::PostAction::FillDish, s.shape1(7));
    deal::applyPostAction(deal::PostAction::ShowLeftoverMarker, s.shape2(4));
    deal::applyPostAction(deal::PostAction::None, s.shape1(8));
    EXPECT_EQ(s.shape1(7).fillColor(), scene::paletteColor(scene::palette::kRed));
    EXPECT_TRUE(s.shape2(4).visible());
    EXPECT_EQ(s.shape1(8).fillColor(), scene::paletteColor(scene::palette::kWhite));
}

// --------------------------------------------------------- number-line marker

struct MarkerCase {
    Deal deal;
    // Passed in double and rounded once when stored: 3620 + 145.65 * 46 = 10319.9 becomes
    // 10319.900390625. Summing the steps in single precision could end on a neighbouring value.
    double x;
    float stored;
    float tickTop, tickBottom, barHeight;
};

TEST(MoveNumberLineMarker, StoresXInSinglePrecisionAndKeepsTheBarLevel)
{
    const MarkerCase cases[] = {
        {Deal::ThreeEach, 4560.08, 4560.080078125f, 1320, 1800, 1530},
        {Deal::ThreeEach, 2520 + 72.86 * 1, 2592.860107421875f, 1320, 1800, 1530},
        {Deal::ThreeEach, 12240, 12240, 1320, 1800, 1530},
        {Deal::FiveEach, 3620 + 145.65 * 46, 10319.900390625f, 8040, 8520, 8250},
        {Deal::FiveEach, 12357, 12357, 8040, 8520, 8250},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.x);
        scene::Scene s;
        scene::numberLineBar(s, c.deal).setY2(0);  // whatever it held, the bar ends level
        deal::moveNumberLineMarker(s, c.deal, c.x);
        const scene::Object& tick = scene::numberLineMarker(s, c.deal);
        const scene::Object& bar = scene::numberLineBar(s, c.deal);
        EXPECT_EQ(tick.x1(), c.stored);
        EXPECT_EQ(tick.x2(), c.stored);
        EXPECT_EQ(tick.y1(), c.tickTop);
        EXPECT_EQ(tick.y2(), c.tickBottom);
        // The bar keeps its left end at 600 and its right end follows the tick, so the two must
        // hold the same stored value.
        EXPECT_EQ(bar.x1(), 600);
        EXPECT_EQ(bar.x2(), c.stored);
        EXPECT_EQ(bar.y1(), c.barHeight);
        EXPECT_EQ(bar.y2(), c.barHeight);
        // The other line's marker stays where the layout put it.
        const Deal other = c.deal == Deal::ThreeEach ? Deal::FiveEach : Deal::ThreeEach;
        EXPECT_EQ(scene::numberLineMarker(s, other).x1(), 600);
    }
}

}  // namespace
