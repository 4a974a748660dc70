// SPDX-License-Identifier: MIT
#include "deal/deals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "deal/glide.h"
#include "deal/pacing.h"
#include "flow/lesson_controls.h"
#include "frame_recorder.h"
#include "scene/lesson_parts.h"
#include "scene/palette.h"
#include "support/fake_platform.h"

namespace {

const scene::Color kRed = scene::paletteColor(scene::palette::kRed);
const scene::Color kWhite = scene::paletteColor(scene::palette::kWhite);

using scene::Deal;

// A lesson screen ready for a deal: the pile complete, the deal buttons, Next,
// Quit, Initial screen and the number-line boxes wired to their handlers,
// Next and Correspondence disabled, the leftover markers hidden.
class Deals : public ::testing::Test {
protected:
    Deals()
    {
        // Caps the event passes, so a deal whose wait or glide does not finish ends as a failure
        // rather than hanging the run.
        platform.passLimit = 200000;
        // These later sweets have to be created first, because the loops below index the whole
        // pile.
        for (int i = scene::kDesignedSweets; i < scene::kSweets; ++i)
            scene.createElement(scene.image3, static_cast<std::int16_t>(i));
        for (int i = 0; i < scene::kSweets; ++i) {
            scene::Object& sweet = scene.image3(i);
            // Sweets 0 to 5 keep their designed places, whose frame counts are exact. The others
            // are scattered by index, left within 11520 to 13519 and top within 2500 to 5499, so
            // each run gets the same pile. Sweet 8, for example, stands at 11520 + 3112 % 2000 =
            // 12632 and 2500 + 4904 % 3000 = 4404.
            if (i >= 6) {
                sweet.setLeft(static_cast<float>(11520 + (i * 389) % 2000));
                sweet.setTop(static_cast<float>(2500 + (i * 613) % 3000));
            }
            sweet.setVisible(true);
        }
        // Places whose glides the rounding rule or a zero distance decides.
        scene.image3(6).setLeft(11521);   // 11 frames into Label2(0)
        // The distance to 3120 is 8402, and a tenth of it is stored as 840.2000122. After nine
        // steps the counter is at about 3960.1985; a tenth would take it to about 3119.9985, just
        // past the end, so no eleventh frame is drawn. From 11521 the counter lands just short of
        // the end instead and gets one.
        scene.image3(7).setLeft(11522);   // 10 frames into Label2(0)
        scene.image3(34).setLeft(13518);  // 8 frames onto Shape1(6)
        scene.image3(60).setLeft(11520);  // on Shape2(17)'s left
        scene.image3(61).setLeft(11760);  // on Shape2(18)'s and Shape1(30)'s left
        scene.image3(62).setLeft(12000);  // on Shape2(19)'s and Shape1(31)'s left
        for (int i = 0; i < scene::kSweets; ++i) {
            pileLeft[static_cast<std::size_t>(i)] = scene.image3(i).left();
            pileTop[static_cast<std::size_t>(i)] = scene.image3(i).top();
        }
        // Hidden at the start, so that a visible marker later proves its leftover was dealt.
        for (scene::Object* marker : scene.shape2.elements()) marker->setVisible(false);
        scene.command6.setEnabled(false);
        scene.command7.setEnabled(false);

        scene.command2.onClick = [this] { flow::command2Click(platform); };
        scene.command3.onClick = [this] { deal::command3Click(scene, vars, platform); };
        scene.command4.onClick = [this] { deal::command4Click(scene, vars, platform); };
        scene.command5.onClick = [this] { flow::command5Click(scene); };
        scene.command6.onClick = [this] { deal::command6Click(scene, vars); };
        scene.check1.onClick = [this] { flow::check1Click(scene); };
        scene.check2.onClick = [this] { flow::check2Click(scene); };
    }

    // Presses Next on the third pass of every wait for it.
    // `alsoEachPass` runs first, on every pass.
    void pressNextInWaits(dealtest::FrameRecorder& recorder, std::function<void()> alsoEachPass = {})
    {
        // An empty wakeAts entry means the pass has no deadline, which tells the wait for Next
        // from a frame's timed wait. waitPasses_ goes up only when Next is enabled too, because
        // the increment stands last in the condition. Clicking on the third pass shows that the
        // wait holds through two passes without a click. The callback runs before the click, so it
        // still sees the wait as the deal left it.
        recorder.onEachPass = [this, also = std::move(alsoEachPass)] {
            if (also) also();
            if (!platform.wakeAts.back() && scene.command6.enabled() && ++waitPasses_ % 3 == 0) {
                EXPECT_TRUE(scene.command6.userClick());
            }
        };
    }

    // Call this from inside an event pass, since it reads the last wakeAts entry. Quit and Initial
    // screen must stay usable during a deal, because both are clicked in the middle of one by
    // tests below.
    void expectRunning(Deal which)
    {
        EXPECT_FALSE(scene.command1.enabled());
        EXPECT_FALSE(scene.command3.enabled());
        EXPECT_FALSE(scene.command4.enabled());
        EXPECT_FALSE(scene.check1.enabled());
        EXPECT_FALSE(scene.check2.enabled());
        EXPECT_TRUE(scene.command5.enabled());
        EXPECT_TRUE(scene.command2.enabled());
        if (which == Deal::FiveEach) {
            EXPECT_FALSE(scene.command7.enabled());
        }
        // Next only in its wait, which has no deadline.
        if (platform.wakeAts.back()) {
            EXPECT_FALSE(scene.command6.enabled());
        }
    }

    // Both deal buttons stay disabled after a deal, so a test that runs a second one on the same
    // scene has to enable them by hand first. command7 tells the two deals apart: only five each
    // leaves it enabled.
    void expectAfter(Deal which)
    {
        EXPECT_TRUE(scene.command1.enabled());
        EXPECT_FALSE(scene.command3.enabled());
        EXPECT_FALSE(scene.command4.enabled());
        EXPECT_TRUE(scene.check1.enabled());
        EXPECT_TRUE(scene.check2.enabled());
        EXPECT_FALSE(scene.command6.enabled());
        EXPECT_EQ(scene.command7.enabled(), which == Deal::FiveEach);
        EXPECT_EQ(vars.nextPressed, 0);
    }

    // Every sweet at its pile place: those before `firstDealt` shown, the
    // dealt ones hidden.
    void expectSweetsHome(int firstDealt)
    {
        for (int i = 0; i < scene::kSweets; ++i) {
            const scene::Object& sweet = scene.image3(i);
            EXPECT_EQ(sweet.left(), pileLeft[static_cast<std::size_t>(i)]) << "sweet " << i;
            EXPECT_EQ(sweet.top(), pileTop[static_cast<std::size_t>(i)]) << "sweet " << i;
            EXPECT_EQ(sweet.visible(), i < firstDealt) << "sweet " << i;
        }
    }

    void expectAllMarkersShown()
    {
        for (const scene::Object* marker : scene.shape2.elements())
            EXPECT_TRUE(marker->visible()) << marker->label();
    }

    scene::Scene scene;
    scene::FormVariables vars;
    testsupport::FakePlatform platform;
    std::array<float, scene::kSweets> pileLeft{};
    std::array<float, scene::kSweets> pileTop{};

private:
    // Kept for the whole test, not per wait. A wait that ends on its third pass leaves a multiple
    // of three, so a later wait is also clicked on its third pass.
    long waitPasses_ = 0;
};

// Whether `dish` is one the deal fills.
bool dealtOnto(Deal deal, const scene::Object& dish)
{
    return scene::partsOf(deal).dishes.contains(dish.index());
}

// Both ends of the sweet range and of the count are inclusive. A glide in N steps shows N or N + 1
// frames, depending on which side of the end the rounded counter lands, so scattered sweets are
// given a range instead of one number.
void expectFramesBetween(const dealtest::FrameRecorder& r, int first, int last, int fewest, int most)
{
    for (int i = first; i <= last; ++i) {
        const int frames = r.framesOf(i);
        EXPECT_GE(frames, fewest) << "sweet " << i;
        EXPECT_LE(frames, most) << "sweet " << i;
    }
}

// ------------------------------------------------------------ three each

TEST_F(Deals, ThreeEachDealsEverySweetAndStopsOnceForNext)
{
    scene.check1.setValue(1);
    dealtest::FrameRecorder recorder(scene, platform);
    // The pile and the marker as the wait for Next finds them.
    std::optional<std::array<bool, scene::kSweets>> visibleInWait;
    float markerInWait = 0;
    pressNextInWaits(recorder, [&] {
        expectRunning(Deal::ThreeEach);
        // Takes the snapshot on the first pass of the wait only. Next is clicked on the third, so
        // the values are from before the deal resumes.
        if (!platform.wakeAts.back() && !visibleInWait) {
            EXPECT_TRUE(scene.command6.enabled());
            std::array<bool, scene::kSweets> visible{};
            for (int i = 0; i < scene::kSweets; ++i)
                visible[static_cast<std::size_t>(i)] = scene.image3(i).visible();
            visibleInWait = visible;
            markerInWait = scene::numberLineMarker(scene, Deal::ThreeEach).x1();
        }
    });

    ASSERT_TRUE(scene.command3.userClick());

    ASSERT_TRUE(visibleInWait);
    EXPECT_EQ(recorder.untimedPasses, 3);
    // Sweets 0 to 42 are dealt and hidden by then; the 20 leftovers, 43 to 62, are still in the
    // pile.
    for (int i = 0; i < scene::kSweets; ++i)
        EXPECT_EQ((*visibleInWait)[static_cast<std::size_t>(i)], i >= 43) << i;
    EXPECT_EQ(markerInWait, 7440);

    // Frames: designed places are multiples of 10 from their dishes; the
    // rounding rule decides the rest; a zero distance shows N + 1 frames.
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(recorder.framesOf(i), 11) << "sweet " << i;
    EXPECT_EQ(recorder.framesOf(7), 10);
    expectFramesBetween(recorder, 8, 33, 10, 11);
    EXPECT_EQ(recorder.framesOf(34), 8);
    // These sweets glide in 7 steps and the leftovers below in 3, hence 7 or 8 frames here and 3
    // or 4 there.
    expectFramesBetween(recorder, 35, 42, 7, 8);
    expectFramesBetween(recorder, 43, 59, 3, 4);
    for (int i = 60; i <= 62; ++i) EXPECT_EQ(recorder.framesOf(i), 4) << "sweet " << i;
    for (const dealtest::Frame& f : recorder.frames) {
        // Sweets 6 to 33 run at the fixed 10 ms; the others follow the speed box, whose text "10"
        // gives 100 ms.
        EXPECT_EQ(f.ms, f.sweet >= 6 && f.sweet <= 33 ? 10 : 100) << "sweet " << f.sweet;
        EXPECT_TRUE(f.visible);
    }
    const std::vector<dealtest::Frame> zero = recorder.framesFor(61);
    for (const dealtest::Frame& f : zero) EXPECT_EQ(f.left, 11760);

    // The marker after chosen sweets, as stored.
    const std::pair<int, float> marks[] = {{0, 920},
                                           {5, 2520},
                                           {6, 2592.860107421875f},
                                           {24, 3904.340087890625f},
                                           {33, 4560.080078125f},
                                           {34, 4880},
                                           {42, 7440},
                                           {43, 7680},
                                           {62, 12240}};
    // The marks advance from 600 by 320 a sweet through sweet 5, by 72.86 through 33, by 320 from
    // 4560 through 42, and by 240 for the leftovers. Sweet 24 is the 19th of its phase: 2520 + 19
    // * 72.86 = 3904.34. An empty optional is unequal to a float, so a marker that did not move
    // fails here too.
    for (const auto& [sweet, x] : marks)
        EXPECT_EQ(recorder.threeEachMarker[static_cast<std::size_t>(sweet)], x) << sweet;
    for (int i = 0; i < scene::kSweets; ++i)
        EXPECT_TRUE(recorder.threeEachMarker[static_cast<std::size_t>(i)]) << i;
    for (int i = 0; i < scene::kSweets; ++i)
        EXPECT_FALSE(recorder.fiveEachMarker[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(scene::numberLineMarker(scene, Deal::ThreeEach).x1(), 12240);
    EXPECT_EQ(scene::numberLineMarker(scene, Deal::ThreeEach).x2(), 12240);
    EXPECT_EQ(scene::numberLineBar(scene, Deal::ThreeEach).x1(), 600);
    EXPECT_EQ(scene::numberLineBar(scene, Deal::ThreeEach).x2(), 12240);
    EXPECT_EQ(scene::numberLineBar(scene, Deal::ThreeEach).y2(), 1530);

    for (const scene::Object* d : scene.shape1.elements())
        EXPECT_EQ(d->fillColor(), dealtOnto(Deal::ThreeEach, *d) ? kRed : kWhite) << d->label();
    expectAllMarkersShown();
    expectSweetsHome(0);
    expectAfter(Deal::ThreeEach);
}

TEST_F(Deals, ThreeEachWithTheBoxUntickedLeavesTheMarkerAlone)
{
    dealtest::FrameRecorder recorder(scene, platform);
    pressNextInWaits(recorder);
    ASSERT_TRUE(scene.command3.userClick());
    for (int i = 0; i < scene::kSweets; ++i)
        EXPECT_FALSE(recorder.threeEachMarker[static_cast<std::size_t>(i)]) << i;
    // With the box unticked, the tick and the bar still have the ends they had before the deal.
    EXPECT_EQ(scene::numberLineMarker(scene, Deal::ThreeEach).x1(), 600);
    EXPECT_EQ(scene::numberLineBar(scene, Deal::ThreeEach).x2(), 615);
    expectAfter(Deal::ThreeEach);
}

TEST_F(Deals, ASpeedChangeReachesTheWaitingFrameButNotTheEllipsisPhase)
{
    dealtest::FrameRecorder recorder(scene, platform);
    // The fourth frame is already waiting at 100 ms when the text changes, and its deadline moves
    // with the text. That is why frame 3 reads 500 ms and only frames 0 to 2 read 100.
    pressNextInWaits(recorder, [&] {
        if (recorder.frames.size() == 4) scene.combo1.setText("50");
    });
    ASSERT_TRUE(scene.command3.userClick());

    const std::vector<dealtest::Frame> first = recorder.framesFor(0);
    ASSERT_EQ(first.size(), 11u);
    for (std::size_t k = 0; k < first.size(); ++k) EXPECT_EQ(first[k].ms, k < 3 ? 100 : 500) << k;
    for (const dealtest::Frame& f : recorder.frames) {
        if (f.sweet == 0) continue;
        EXPECT_EQ(f.ms, f.sweet >= 6 && f.sweet <= 33 ? 10 : 500) << "sweet " << f.sweet;
    }
}

TEST_F(Deals, ASlipOf99999CorrectedTo1FinishesTheDealInSeconds)
{
    for (const Deal which : {Deal::ThreeEach, Deal::FiveEach}) {
        SCOPED_TRACE(which == Deal::ThreeEach ? "three each" : "five each");
        // The first round leaves "1" in the box, so it is set back to give both rounds 100 ms a
        // frame at the start.
        scene.combo1.setText("10");
        dealtest::FrameRecorder recorder(scene, platform);
        std::uint32_t correctedAt = 0;
        pressNextInWaits(recorder, [&] {
            // Both deals show 11 frames for each of the sweets 0 to 2, so the 30th frame falls in
            // sweet 2, at the speed box's pace. At 10 ms a unit, "99999" asks for 999,990 ms,
            // nearly 17 minutes, which the correction cuts short. correctedAt also serves as the
            // flag that lets the slip happen only once a round.
            if (recorder.frames.size() == 30 && correctedAt == 0) {
                scene.combo1.setText("99999");
                correctedAt = platform.now + 3000;
                platform.at(correctedAt, [&] { scene.combo1.setText("1"); });
            }
        });
        // The first round ends with both deal buttons disabled, and a disabled one could not start
        // the second.
        scene.command3.setEnabled(true);
        scene.command4.setEnabled(true);
        ASSERT_TRUE((which == Deal::ThreeEach ? scene.command3 : scene.command4).userClick());
        ASSERT_NE(correctedAt, 0u);
        // Every frame after the correction waits 10 ms (the ellipsis phase
        // too), the frames before it at most 100 ms.
        std::uint32_t longest = 0;
        // Frame 30 is the first to start after the slip. Its start less that of frame 29 is the
        // time the held frame waited, 3000 ms, and no later gap may be longer.
        for (std::size_t k = 30; k < recorder.frames.size(); ++k) {
            EXPECT_EQ(recorder.frames[k].ms, 10) << "frame " << k;
            longest = std::max(longest, recorder.frames[k].start - recorder.frames[k - 1].start);
        }
        EXPECT_EQ(longest, 3000u) << "only the frame that waited when the slip came ends on the correction";
        // Five each shows at most 56 * 11 + 7 * 6 = 658 frames, which take 6.58 s at 10 ms, so the
        // limit of 10 s holds for the whole deal.
        EXPECT_LT(platform.now - correctedAt, 10'000u) << "the deal ends within seconds of the correction";
        expectAfter(which);
    }
}

TEST_F(Deals, ASpeedOfZeroProcessesEventsOnlyInTheEllipsisPhaseAndTheWait)
{
    scene.combo1.setText("0");
    dealtest::FrameRecorder recorder(scene, platform);
    pressNextInWaits(recorder);
    ASSERT_TRUE(scene.command3.userClick());

    ASSERT_FALSE(recorder.frames.empty());
    // At speed 0 the glides that follow the box make no event passes, so the recorder sees none of
    // their frames. Only the sweets of the fixed pace, 6 to 33, can appear.
    for (const dealtest::Frame& f : recorder.frames) {
        EXPECT_GE(f.sweet, 6);
        EXPECT_LE(f.sweet, 33);
    }
    EXPECT_EQ(recorder.untimedPasses, 3);
    for (const scene::Object* d : scene.shape1.elements()) {
        if (dealtOnto(Deal::ThreeEach, *d)) {
            EXPECT_EQ(d->fillColor(), kRed) << d->label();
        }
    }
    expectAllMarkersShown();
    expectSweetsHome(0);
    expectAfter(Deal::ThreeEach);
}

// ------------------------------------------------------------- five each

TEST_F(Deals, FiveEachDealsEverySweetWithoutStoppingAndKeepsTheThreeEachResult)
{
    // A kept three-each result beside the deal.
    for (scene::Object* d : scene.shape1.elements()) {
        if (dealtOnto(Deal::ThreeEach, *d)) d->setFillColor(kRed);
    }
    for (scene::Object* marker : scene.shape2.elements()) marker->setVisible(true);
    // Puts the three-each marker at its final place, where five each has to leave it. The
    // five-each marker starts at its own final place too, so the first mark below, 920, shows that
    // a new run takes the line back to its beginning.
    deal::moveNumberLineMarker(scene, Deal::ThreeEach, 12240);
    deal::moveNumberLineMarker(scene, Deal::FiveEach, 12357);  // an earlier run
    scene.check1.setValue(1);
    scene.check2.setValue(1);

    dealtest::FrameRecorder recorder(scene, platform);
    recorder.onEachPass = [&] { expectRunning(Deal::FiveEach); };
    ASSERT_TRUE(scene.command4.userClick());

    // If the deal did wait, nothing in this test would press Next.
    EXPECT_EQ(recorder.untimedPasses, 0);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(recorder.framesOf(i), 11) << "sweet " << i;
    expectFramesBetween(recorder, 6, 55, 10, 11);
    expectFramesBetween(recorder, 56, 60, 5, 6);
    // Sweets 61 and 62 stand on the left edges of their dishes, and a zero distance in 5 steps
    // shows 6 frames.
    EXPECT_EQ(recorder.framesOf(61), 6);
    EXPECT_EQ(recorder.framesOf(62), 6);
    for (const dealtest::Frame& f : recorder.frames) {
        EXPECT_EQ(f.ms, f.sweet >= 10 && f.sweet <= 55 ? 10 : 100) << "sweet " << f.sweet;
    }
    // The first frame of sweet 0 is already one vertical step down.
    const std::vector<dealtest::Frame> first = recorder.framesFor(0);
    // Each step is 361 down: 3240 + 361 = 3601, and the 11th frame ends on 3240 + 11 * 361 = 7211.
    EXPECT_EQ(first.front().top, 3601);
    EXPECT_EQ(first.back().top, 7211);

    const std::pair<int, float> marks[] = {{0, 920},
                                           {9, 3620},
                                           {10, 3765.64990234375f},
                                           {42, 8426.4501953125f},  // single-precision sums give ...449
                                           {55, 10319.900390625f},
                                           {56, 10611},
                                           {62, 12357}};
    // The marks advance from 920 by 300 a sweet through sweet 9, by 145.65 through 55, then by 291
    // from 10320. Sweet 42 is the 33rd of the middle phase: 3620 + 33 * 145.65 = 8426.45, worked
    // as one product and rounded once when stored.
    for (const auto& [sweet, x] : marks)
        EXPECT_EQ(recorder.fiveEachMarker[static_cast<std::size_t>(sweet)], x) << sweet;
    for (int i = 0; i < scene::kSweets; ++i)
        EXPECT_TRUE(recorder.fiveEachMarker[static_cast<std::size_t>(i)]) << i;
    for (int i = 0; i < scene::kSweets; ++i)
        EXPECT_FALSE(recorder.threeEachMarker[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(scene::numberLineMarker(scene, Deal::FiveEach).x1(), 12357);
    EXPECT_EQ(scene::numberLineBar(scene, Deal::FiveEach).x2(), 12357);
    EXPECT_EQ(scene::numberLineBar(scene, Deal::FiveEach).y2(), 8250);
    EXPECT_EQ(scene::numberLineMarker(scene, Deal::ThreeEach).x1(), 12240);

    for (const scene::Object* d : scene.shape1.elements()) {
        const bool dealt = dealtOnto(Deal::ThreeEach, *d) || dealtOnto(Deal::FiveEach, *d);
        EXPECT_EQ(d->fillColor(), dealt ? kRed : kWhite) << d->label();
    }
    expectAllMarkersShown();
    expectSweetsHome(0);
    expectAfter(Deal::FiveEach);
}

// ------------------------------------------------------------ nested quit

struct QuitCase {
    Deal which;
    int sweet;  // Quit in this sweet's fifth frame
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// QuitCase. Without it a failure would show the case as raw bytes.
void PrintTo(const QuitCase& c, std::ostream* os)
{
    *os << scene::dealName(c.which) << ", sweet " << c.sweet;
}

class QuitDuringAGlide : public Deals, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDuringAGlide, DrawsNoFurtherFrameAndRunsNothingOfTheDeal)
{
    const QuitCase& c = GetParam();
    dealtest::FrameRecorder recorder(scene, platform);
    std::size_t framesAtQuit = 0;
    long changesAtQuit = 0;
    long passesAtQuit = 0;
    recorder.onEachPass = [&] {
        // framesAtQuit is both the saved count and the flag that stops a second click. The counts
        // are taken before the click because Quit leaves by an exception, which passes through
        // this callback and the running deal to the outer click, so a statement after it would not
        // run.
        if (framesAtQuit == 0 && recorder.lastMoved() == c.sweet && recorder.framesOf(c.sweet) == 5) {
            framesAtQuit = recorder.frames.size();
            changesAtQuit = recorder.changes;
            passesAtQuit = platform.passes;
            scene.command2.userClick();
        }
    };
    scene::Object& button = c.which == Deal::ThreeEach ? scene.command3 : scene.command4;
    EXPECT_THROW(button.userClick(), testsupport::ProgramEnded);

    EXPECT_TRUE(platform.ended);
    ASSERT_GT(framesAtQuit, 0u);
    EXPECT_EQ(recorder.frames.size(), framesAtQuit);
    EXPECT_EQ(recorder.changes, changesAtQuit) << "nothing changed after Quit";
    EXPECT_EQ(platform.passes, passesAtQuit) << "no events were processed after Quit";
    const dealtest::Frame& last = recorder.frames.back();
    EXPECT_EQ(last.sweet, c.sweet);
    // The sweet stays where the last frame put it; no post action, no enables.
    EXPECT_EQ(scene.image3(c.sweet).left(), last.left);
    EXPECT_EQ(scene.image3(c.sweet).top(), last.top);
    EXPECT_TRUE(scene.image3(c.sweet).visible());
    // Sweet 2 goes to dish 2 and sweet 58 to dish 58 - 31 = 27. Sweet 20 is in the ellipsis phase
    // and fills no dish; dish 20, which is checked for it, belongs to five each and stays white in
    // this deal.
    const int dish = c.which == Deal::ThreeEach ? c.sweet : c.sweet - 31;
    EXPECT_EQ(scene.shape1(dish).fillColor(), kWhite);
    EXPECT_FALSE(scene.command1.enabled());
    EXPECT_FALSE(scene.check1.enabled());
}

INSTANTIATE_TEST_SUITE_P(Deals, QuitDuringAGlide,
                         ::testing::Values(QuitCase{Deal::ThreeEach, 2}, QuitCase{Deal::ThreeEach, 20},
                                           QuitCase{Deal::FiveEach, 58}));

TEST_F(Deals, QuitDuringTheWaitForNextEndsTheDeal)
{
    dealtest::FrameRecorder recorder(scene, platform);
    recorder.onEachPass = [&] {
        // Quits on the first pass of the wait, which is why one untimed pass is counted below.
        if (!platform.wakeAts.back()) scene.command2.userClick();
    };
    EXPECT_THROW(scene.command3.userClick(), testsupport::ProgramEnded);
    EXPECT_EQ(recorder.untimedPasses, 1);
    EXPECT_EQ(recorder.framesOf(43), 0);
    EXPECT_TRUE(scene.image3(43).visible());
    for (const scene::Object* m : scene.shape2.elements())
        EXPECT_FALSE(m->visible()) << "no leftover was dealt";
}

// ---------------------------------------------------- nested Initial screen

struct ResetCase {
    // Also turned into the test's name with only its letters and digits kept, so two cases must
    // still differ after that.
    const char* name;
    Deal which;
    int sweet;  // Initial screen in the second frame of this sweet; 43 with
                // the three-each deal: in the wait for Next instead
    bool inNextWait;
};

void PrintTo(const ResetCase& c, std::ostream* os)
{
    *os << c.name;
}

// The wait case carries sweet 43, the first one not yet dealt at that point, so the expectations
// written for a sweet in flight hold for it as well.
const ResetCase kResetCases[] = {
    {"three-each, the first sweet", Deal::ThreeEach, 0, false},
    {"three-each, sweet 3 of the first phase", Deal::ThreeEach, 3, false},
    {"three-each, sweet 20 of the ellipsis phase", Deal::ThreeEach, 20, false},
    {"three-each, sweet 38 of the third phase", Deal::ThreeEach, 38, false},
    {"three-each, sweet 40 of the third phase", Deal::ThreeEach, 40, false},
    {"three-each, in the wait for Next", Deal::ThreeEach, 43, true},
    {"three-each, sweet 50 of the leftovers", Deal::ThreeEach, 50, false},
    {"three-each, the last sweet", Deal::ThreeEach, 62, false},
    {"five-each, the first sweet", Deal::FiveEach, 0, false},
    {"five-each, sweet 4 of the first phase", Deal::FiveEach, 4, false},
    {"five-each, sweet 20 of the ellipsis phase", Deal::FiveEach, 20, false},
    {"five-each, sweet 30 of the ellipsis phase", Deal::FiveEach, 30, false},
    {"five-each, sweet 58 of the last phase", Deal::FiveEach, 58, false},
    {"five-each, the last sweet", Deal::FiveEach, 62, false},
};

// The dish sweet i fills, or -1.
int dishOf(Deal which, int i)
{
    // Sweets 34 to 42 go on with dishes 6 to 14; sweet 36, for example, fills 36 - 28 = 8. Those
    // of the ellipsis, 6 to 33, and the leftovers from 43 on have no dish.
    if (which == Deal::ThreeEach) {
        if (i <= 5) return i;
        if (i >= 34 && i <= 42) return i - 28;
        return -1;
    }
    // Five each uses dishes 15 to 31: sweets 0 to 9 take 15 to 24 and sweets 56 to 62 take 25 to
    // 31. The sweets between them fill none.
    if (i <= 9) return i + 15;
    if (i >= 56) return i - 31;
    return -1;
}

class InitialScreenDuringADeal : public Deals, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(InitialScreenDuringADeal, ResetsTheSceneAndTheDealGoesOn)
{
    const ResetCase& c = GetParam();
    scene.check1.setValue(1);
    scene.check2.setValue(1);
    dealtest::FrameRecorder recorder(scene, platform);
    bool reset = false;
    pressNextInWaits(recorder, [&] {
        if (reset) return;
        const bool now = c.inNextWait ? !platform.wakeAts.back()
                                      : recorder.lastMoved() == c.sweet && recorder.framesOf(c.sweet) == 2;
        if (now) {
            reset = true;
            EXPECT_TRUE(scene.command5.userClick());
        }
    });
    scene::Object& button = c.which == Deal::ThreeEach ? scene.command3 : scene.command4;
    ASSERT_TRUE(button.userClick());
    ASSERT_TRUE(reset);

    // The dealt sweets are back in view; the sweet in flight and every later
    // one were dealt and hidden.
    expectSweetsHome(c.sweet);
    for (int i = 0; i < scene::kSweets; ++i) {
        const int dish = dishOf(c.which, i);
        if (dish >= 0) {
            // Dishes filled before the reset are white again and those filled after it are red.
            // With a three-each reset at sweet 3, dishes 0 to 2 are white and 3 to 14 red.
            EXPECT_EQ(scene.shape1(dish).fillColor(), i >= c.sweet ? kRed : kWhite) << "sweet " << i;
        }
    }
    for (const scene::Object* d : scene.shape1.elements()) {
        bool filled = false;
        // Looks among the sweets that land after the reset for one that fills this dish. A dish
        // without one, the other deal's included, must be white.
        for (int i = c.sweet; i < scene::kSweets; ++i) filled = filled || dishOf(c.which, i) == d->index();
        if (!filled) {
            EXPECT_EQ(d->fillColor(), kWhite) << d->label();
        }
    }
    for (const scene::Object* m : scene.shape2.elements()) {
        // Marker m belongs to sweet 43 + m. After a reset at sweet 50, markers 0 to 6 are hidden
        // again and 7 to 19 shown; five each shows none.
        const bool shown = c.which == Deal::ThreeEach && 43 + m->index() >= c.sweet;
        EXPECT_EQ(m->visible(), shown) << m->label();
    }
    // The marker stopped with the box: last moved for the sweet before the reset.
    const auto& marker = c.which == Deal::ThreeEach ? recorder.threeEachMarker : recorder.fiveEachMarker;
    // The reset unticks the box before the sweet in flight has landed, so that sweet moves no
    // marker either. With a reset at sweet 3, only sweets 0, 1 and 2 have a recorded position.
    for (int i = 0; i < scene::kSweets; ++i)
        EXPECT_EQ(marker[static_cast<std::size_t>(i)].has_value(), i < c.sweet) << i;
    const scene::Object& tick = scene::numberLineMarker(scene, c.which);
    // A three-each reset at sweet 3 leaves the marker where sweet 2 put it, at 600 + 3 * 320 =
    // 1560. With a reset at sweet 0 no sweet has moved it from 600.
    const float markerAtReset = c.sweet > 0 ? *marker[static_cast<std::size_t>(c.sweet - 1)] : 600;
    EXPECT_EQ(tick.x1(), markerAtReset) << "the marker stops where the reset found it";
    EXPECT_FALSE(scene.check1.ticked());
    EXPECT_FALSE(scene.check2.ticked());
    for (const scene::Object* o : scene::numberLineObjects(scene, c.which)) {
        EXPECT_FALSE(o->visible()) << o->label() << " hidden with its box";
    }
    expectAfter(c.which);
}

INSTANTIATE_TEST_SUITE_P(Cases, InitialScreenDuringADeal, ::testing::ValuesIn(kResetCases),
                         [](const ::testing::TestParamInfo<ResetCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces, commas and hyphens are dropped: the first case
                             // becomes "threeeachthefirstsweet".
                             std::string name;
                             for (const char* p = param.param.name; *p != '\0'; ++p) {
                                 const char ch = *p;
                                 const bool alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                                                    (ch >= '0' && ch <= '9');
                                 if (alnum) name += ch;
                             }
                             return name;
                         });

}  // namespace
