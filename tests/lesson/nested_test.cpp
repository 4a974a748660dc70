// SPDX-License-Identifier: MIT
// Handlers that run nested inside a deal: Initial screen, Quit, the speed box.
#include "lesson_fixture.h"

namespace lessontest {
namespace {

constexpr scene::Color kRed = scene::rgb(255, 0, 0);

// The dish each sweet lands on, or -1 for the ellipsis (and, in the
// three-each deal, the leftovers, which land on markers instead).
int threeEachDish(int i)
{
    return i < 6 ? i : (i >= 34 && i <= 42 ? i - 28 : -1);
}
int fiveEachDish(int i)
{
    return i < 10 ? i + 15 : (i >= 56 ? i - 31 : -1);
}

class NestedTest : public LessonFixture {
protected:
    bool inFlight(int i) const
    {
        const scene::Object& sweet = s.image3(i);
        return sweet.left() != pile[static_cast<std::size_t>(i)].left ||
               sweet.top() != pile[static_cast<std::size_t>(i)].top;
    }

    // Presses Initial screen once, while sweet k glides (or, with k < 0,
    // during the wait for Next); presses Next whenever asked. Returns the
    // marker position at the moment of the reset.
    void resetDuring(int k, float* markerAtReset, scene::Deal deal)
    {
        platform.onPass = [this, k, markerAtReset, deal] {
            if (!reset_ && (k >= 0 ? inFlight(k) : s.command6.enabled())) {
                reset_ = true;
                *markerAtReset = markerTick(deal).x1();
                ASSERT_TRUE(s.command5.userClick());
            }
            if (s.command6.enabled()) s.command6.userClick();
        };
    }

    bool reset_ = false;
};

// Initial screen pressed while sweet k of a deal glides.
using scene::Deal;

struct ResetCase {
    Deal deal;
    int k;
};
void PrintTo(const ResetCase& c, std::ostream* os)
{
    *os << scene::dealName(c.deal) << " deal, sweet " << c.k;
}

class InitialScreenDuringADeal : public NestedTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(InitialScreenDuringADeal, ResetsTheSceneAndTheDealGoesOn)
{
    const auto [deal, k] = GetParam();
    const bool threeEach = deal == Deal::ThreeEach;
    scene::Object& box = scene::numberLineBox(s, deal);
    click(s.command1);
    click(box);
    float markerAtReset = 0;
    resetDuring(k, &markerAtReset, deal);
    ASSERT_TRUE(click(threeEach ? s.command3 : s.command4));
    ASSERT_TRUE(reset_);

    expectState(threeEach ? ScreenState::AfterThreeEach : ScreenState::AfterFiveEach);
    // The sweets dealt before the reset stand in the pile again.
    for (int i = 0; i < scene::kSweets; ++i) EXPECT_EQ(s.image3(i).visible(), i < k) << "sweet " << i;
    EXPECT_TRUE(sweetsAtPile());
    // The sweet in flight and every later one still leave their mark.
    for (int i = 0; i < scene::kSweets; ++i) {
        const int dish = threeEach ? threeEachDish(i) : fiveEachDish(i);
        if (dish >= 0) {
            EXPECT_EQ(s.shape1(dish).fillColor() == kRed, i >= k) << "dish " << dish;
        }
    }
    if (threeEach) {
        for (const scene::Object* m : s.shape2.elements()) {
            EXPECT_EQ(m->visible(), 43 + m->index() >= k) << m->label();
        }
    }
    EXPECT_EQ(redUndealtDishes(), 0);
    EXPECT_FALSE(box.ticked());
    EXPECT_FALSE(markerTick(deal).visible());
    EXPECT_FALSE(bar(deal).visible());
    EXPECT_EQ(markerTick(deal).x1(), markerAtReset) << "the marker stops where the reset found it";
}

// One sweet of each phase of each deal, the first and the last among them.
INSTANTIATE_TEST_SUITE_P(SweetOfEachPhase, InitialScreenDuringADeal,
                         ::testing::Values(ResetCase{Deal::ThreeEach, 0}, ResetCase{Deal::ThreeEach, 3},
                                           ResetCase{Deal::ThreeEach, 20}, ResetCase{Deal::ThreeEach, 38},
                                           ResetCase{Deal::ThreeEach, 50}, ResetCase{Deal::ThreeEach, 62},
                                           ResetCase{Deal::FiveEach, 0}, ResetCase{Deal::FiveEach, 4},
                                           ResetCase{Deal::FiveEach, 30}, ResetCase{Deal::FiveEach, 58},
                                           ResetCase{Deal::FiveEach, 62}));

TEST_F(NestedTest, InitialScreenDuringTheWaitForNextLeavesThePileForTheLeftovers)
{
    click(s.command1);
    float markerAtReset = 0;
    resetDuring(-1, &markerAtReset, Deal::ThreeEach);
    click(s.command3);
    ASSERT_TRUE(reset_);
    for (int i = 0; i < scene::kSweets; ++i) EXPECT_EQ(s.image3(i).visible(), i < 43) << "sweet " << i;
    EXPECT_EQ(redDishes(Deal::ThreeEach), 0);
    EXPECT_EQ(shownMarkers(), kThreeEachMarkers);
    expectState(ScreenState::AfterThreeEach);
}

// Counts every property change after a moment, to prove nothing more happened.
class ChangeCounter : public scene::SceneObserver {
public:
    void objectChanged(const scene::Object&, scene::Property, const scene::Rect&) override { ++changes; }
    int changes = 0;
};

TEST_F(NestedTest, QuitDuringAGlideDrawsNoFurtherFrame)
{
    click(s.command1);
    ChangeCounter counter;
    int frames = 0;
    long passesAtQuit = 0;
    platform.onPass = [&] {
        if (inFlight(2) && ++frames == 3) {
            passesAtQuit = platform.passes;
            s.setObserver(&counter);
            s.command2.userClick();
        }
    };
    EXPECT_THROW(click(s.command3), testsupport::ProgramEnded);
    EXPECT_TRUE(platform.ended);
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(platform.passes, passesAtQuit);
    s.setObserver(nullptr);
}

TEST_F(NestedTest, QuitDuringTheWaitForNextEndsTheProgram)
{
    click(s.command1);
    platform.onPass = [&] {
        if (s.command6.enabled()) s.command2.userClick();
    };
    EXPECT_THROW(click(s.command3), testsupport::ProgramEnded);
    EXPECT_EQ(shownMarkers(), 0) << "no leftover was dealt";
}

TEST_F(NestedTest, ASpeedChangeMidGlideTakesEffectAtTheNextFrame)
{
    click(s.command1);
    std::vector<std::int64_t> delays;  // the wait asked for at each frame
    int frame = 0;
    platform.onPass = [&] {
        const std::optional<std::uint32_t> wake = platform.wakeAts.back();
        if (!wake || *wake == platform.now) return;  // the closing pass of a pause
        delays.push_back(static_cast<std::int32_t>(*wake - platform.now));
        if (++frame == 3) s.combo1.setText("50");
        if (frame == 11) throw testsupport::ProgramEnded{};  // enough frames seen
    };
    EXPECT_THROW(click(s.command3), testsupport::ProgramEnded);
    ASSERT_EQ(delays.size(), 11u);
    for (std::size_t f = 0; f < delays.size(); ++f) EXPECT_EQ(delays[f], f < 3 ? 100 : 500) << "frame " << f;
}

TEST_F(NestedTest, TheMiddlePhaseIgnoresTheSpeedBox)
{
    click(s.command1);
    s.combo1.setText("50");
    std::vector<std::int64_t> middle;
    platform.onPass = [&] {
        if (s.command6.enabled()) s.command6.userClick();
        const std::optional<std::uint32_t> wake = platform.wakeAts.back();
        if (!wake || *wake == platform.now) return;
        if (inFlight(10)) middle.push_back(static_cast<std::int32_t>(*wake - platform.now));
    };
    click(s.command3);
    ASSERT_FALSE(middle.empty());
    for (const std::int64_t d : middle) EXPECT_EQ(d, 10);
}

TEST_F(NestedTest, AZeroSpeedRunsFramesWithoutProcessingEventsButTheMiddlePhaseStillDoes)
{
    click(s.command1);
    s.combo1.setText("0");
    long passesDuringSweet0 = 0;
    long passesDuringSweet10 = 0;
    platform.onPass = [&] {
        passesDuringSweet0 += inFlight(0);
        passesDuringSweet10 += inFlight(10);
        if (s.command6.enabled()) s.command6.userClick();
    };
    click(s.command3);
    EXPECT_EQ(passesDuringSweet0, 0);
    EXPECT_GT(passesDuringSweet10, 0);
    expectState(ScreenState::AfterThreeEach);
    EXPECT_EQ(shownMarkers(), kThreeEachMarkers);
}

}  // namespace
}  // namespace lessontest
