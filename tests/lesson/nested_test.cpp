// Handlers that run nested inside a deal: Initial screen, Quit, the speed box.
#include "lesson_fixture.h"

namespace lessontest {
namespace {

constexpr scene::Color kRed = scene::rgb(255, 0, 0);

// The dish each sweet lands on, or -1 for the ellipsis (and, in the
// three-each deal, the leftovers, which land on markers instead).
int threeEachDish(int i) { return i < 6 ? i : (i >= 34 && i <= 42 ? i - 28 : -1); }
int fiveEachDish(int i) { return i < 10 ? i + 15 : (i >= 56 ? i - 31 : -1); }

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
    void resetDuring(int k, float* markerAtReset, int tick)
    {
        platform.onPass = [this, k, markerAtReset, tick] {
            if (!reset_ && (k >= 0 ? inFlight(k) : s.command6.enabled())) {
                reset_ = true;
                *markerAtReset = s.line1(tick).x1();
                ASSERT_TRUE(s.command5.userClick());
            }
            if (s.command6.enabled()) s.command6.userClick();
        };
    }

    bool reset_ = false;
};

class InitialScreenDuringThreeEach : public NestedTest, public ::testing::WithParamInterface<int> {};

TEST_P(InitialScreenDuringThreeEach, ResetsTheSceneAndTheDealGoesOn)
{
    const int k = GetParam();
    click(s.command1);
    click(s.check1);
    float markerAtReset = 0;
    resetDuring(k, &markerAtReset, 2);
    ASSERT_TRUE(click(s.command3));
    ASSERT_TRUE(reset_);

    expectState(ScreenState::AfterThreeEach);
    for (int i = 0; i < 63; ++i) EXPECT_EQ(s.image3(i).visible(), i < k) << "sweet " << i;
    EXPECT_TRUE(sweetsAtPile());
    for (int i = 0; i < 43; ++i) {
        const int dish = threeEachDish(i);
        if (dish >= 0) {
            EXPECT_EQ(s.shape1(dish).fillColor() == kRed, i >= k) << "dish " << dish;
        }
    }
    for (int m = 0; m < 20; ++m) EXPECT_EQ(s.shape2(m).visible(), 43 + m >= k) << "marker " << m;
    EXPECT_FALSE(s.check1.ticked());
    EXPECT_FALSE(s.line1(2).visible());
    EXPECT_FALSE(s.line2(2).visible());
    EXPECT_EQ(s.line1(2).x1(), markerAtReset) << "the marker stops where the reset found it";
}

// One sweet of each phase: dishes, ellipsis, dishes, leftovers.
INSTANTIATE_TEST_SUITE_P(SweetOfEachPhase, InitialScreenDuringThreeEach, ::testing::Values(0, 3, 20, 38, 50, 62));

TEST_F(NestedTest, InitialScreenDuringTheWaitForNextLeavesThePileForTheLeftovers)
{
    click(s.command1);
    float markerAtReset = 0;
    resetDuring(-1, &markerAtReset, 2);
    click(s.command3);
    ASSERT_TRUE(reset_);
    for (int i = 0; i < 63; ++i) EXPECT_EQ(s.image3(i).visible(), i < 43) << "sweet " << i;
    EXPECT_EQ(redDishes(0, 14), 0);
    EXPECT_EQ(shownMarkers(), 20);
    expectState(ScreenState::AfterThreeEach);
}

class InitialScreenDuringFiveEach : public NestedTest, public ::testing::WithParamInterface<int> {};

TEST_P(InitialScreenDuringFiveEach, LeavesTheDishesOfLaterSweetsFilled)
{
    const int k = GetParam();
    click(s.command1);
    click(s.check2);
    float markerAtReset = 0;
    resetDuring(k, &markerAtReset, 5);
    ASSERT_TRUE(click(s.command4));
    ASSERT_TRUE(reset_);

    expectState(ScreenState::AfterFiveEach);
    for (int i = 0; i < 63; ++i) EXPECT_EQ(s.image3(i).visible(), i < k) << "sweet " << i;
    for (int i = 0; i < 63; ++i) {
        const int dish = fiveEachDish(i);
        if (dish >= 0) {
            EXPECT_EQ(s.shape1(dish).fillColor() == kRed, i >= k) << "dish " << dish;
        }
    }
    EXPECT_EQ(redDishes(32, 39), 0);
    EXPECT_FALSE(s.check2.ticked());
    EXPECT_FALSE(s.line1(5).visible());
    EXPECT_EQ(s.line1(5).x1(), markerAtReset);
}

INSTANTIATE_TEST_SUITE_P(SweetOfEachPhase, InitialScreenDuringFiveEach, ::testing::Values(0, 4, 30, 58, 62));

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
    EXPECT_EQ(shownMarkers(), 20);
}

}  // namespace
}  // namespace lessontest
