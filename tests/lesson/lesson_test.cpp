// SPDX-License-Identifier: MIT
// A whole lesson through the screen states, on the scripted platform.
#include <set>

#include "lesson_fixture.h"

namespace lessontest {
namespace {

// Plays whole lessons by clicking the scene's controls on the scripted platform and checks the
// scene after each step. A click on a deal button returns when the deal is over, so whatever
// happens in between is observed through the platform's onPass hook, which also presses Next where
// the deal waits. The steps of a test build on each other: boxes ticked, results kept and arrows
// shown earlier decide what a later click must leave behind.
constexpr scene::Color kWhite = scene::rgb(255, 255, 255);

using scene::Deal;

// True only if each object of the deal's number line is visible; one hidden object is enough for
// false.
bool numberLineShown(const scene::Scene& s, Deal deal)
{
    for (const scene::Object* o : scene::numberLineObjects(s, deal)) {
        if (!o->visible()) return false;
    }
    return true;
}
// Not the opposite of numberLineShown: for a line shown only in part both return false, so a
// half-drawn line fails either expectation.
bool numberLineHidden(const scene::Scene& s, Deal deal)
{
    for (const scene::Object* o : scene::numberLineObjects(s, deal)) {
        if (o->visible()) return false;
    }
    return true;
}
bool arrowsShown(const scene::Scene& s, bool shown)
{
    // Each arrow must match `shown`, so a mixed state fails whichever value is asked for.
    for (const scene::Object* a : s.line3.elements()) {
        if (a->visible() != shown) return false;
    }
    return true;
}

using LessonTest = LessonFixture;

TEST_F(LessonTest, WalksEveryScreenStateThroughAWholeLesson)
{
    expectState(ScreenState::Title);

    ASSERT_TRUE(click(s.command1));
    expectState(ScreenState::Ready);
    EXPECT_EQ(shownSweets(), scene::kSweets);
    EXPECT_EQ(redDishes(), 0);
    EXPECT_EQ(shownMarkers(), 0);
    EXPECT_TRUE(numberLineHidden(s, Deal::ThreeEach));
    EXPECT_TRUE(numberLineHidden(s, Deal::FiveEach));
    EXPECT_TRUE(arrowsShown(s, false));

    // Ticked before the deal, because the later re-deal keeps a result only while its box is
    // ticked.
    ASSERT_TRUE(click(s.check1));
    EXPECT_TRUE(numberLineShown(s, Deal::ThreeEach));

    // The three-each deal, watching the states it passes through.
    std::set<std::string_view> seen;
    // Collects the states seen during the deal. A failing ASSERT_TRUE leaves only this lambda, not
    // the test.
    platform.onPass = [&] {
        const auto st = readScreenState(s);
        ASSERT_TRUE(st.has_value());
        seen.insert(stateName(*st));
        // Without this press the deal would stay waiting for Next. The state is read first, so the
        // waiting state gets into the set.
        if (s.command6.enabled()) s.command6.userClick();
    };
    ASSERT_TRUE(click(s.command3));
    // Comparing whole sets demands that both states occurred and that no third one did.
    EXPECT_EQ(seen, (std::set<std::string_view>{stateName(ScreenState::DealRunning),
                                                stateName(ScreenState::WaitingForNext)}));
    expectState(ScreenState::AfterThreeEach);
    EXPECT_EQ(redDishes(Deal::ThreeEach), 15);
    EXPECT_EQ(redDishes(), redDishes(Deal::ThreeEach)) << "no other dish";
    EXPECT_EQ(shownMarkers(), kThreeEachMarkers);
    EXPECT_EQ(shownSweets(), 0);
    // The sweets are hidden but back at their start-up places, ready to be shown again by the
    // re-deal.
    EXPECT_TRUE(sweetsAtPile());
    EXPECT_EQ(markerTick(Deal::ThreeEach).x1(), 12240.0f);
    EXPECT_EQ(bar(Deal::ThreeEach).x2(), 12240.0f);
    EXPECT_FALSE(click(s.command3)) << "a finished deal leaves its button disabled";
    EXPECT_FALSE(click(s.command4));

    // Re-deal keeps the ticked three-each result.
    ASSERT_TRUE(click(s.command1));
    expectState(ScreenState::Ready);
    EXPECT_EQ(redDishes(Deal::ThreeEach), 15);
    EXPECT_EQ(shownMarkers(), kThreeEachMarkers);
    EXPECT_TRUE(numberLineShown(s, Deal::ThreeEach));
    EXPECT_EQ(markerTick(Deal::ThreeEach).x1(), 12240.0f);
    EXPECT_EQ(shownSweets(), scene::kSweets);

    seen.clear();
    // This hook presses nothing: the five-each deal has to run through without waiting for Next.
    platform.onPass = [&] {
        const auto st = readScreenState(s);
        ASSERT_TRUE(st.has_value());
        seen.insert(stateName(*st));
    };
    ASSERT_TRUE(click(s.command4));
    EXPECT_EQ(seen, (std::set<std::string_view>{stateName(ScreenState::DealRunning)}));
    expectState(ScreenState::AfterFiveEach);
    // Counted apart from the three-each dishes, whose 15 are still red from the deal before.
    EXPECT_EQ(redDishes(Deal::FiveEach), 17);
    EXPECT_EQ(redUndealtDishes(), 0);
    EXPECT_EQ(redDishes(Deal::ThreeEach), 15) << "the kept three-each result stays";
    EXPECT_EQ(shownSweets(), 0);
    EXPECT_TRUE(sweetsAtPile());
    EXPECT_EQ(markerTick(Deal::FiveEach).x1(), 600.0f)
        << "the five-each marker stays while its box is unticked";

    ASSERT_TRUE(click(s.command7));
    EXPECT_TRUE(arrowsShown(s, true));
    ASSERT_TRUE(click(s.command7));
    EXPECT_TRUE(arrowsShown(s, false));
    // The third click leaves the arrows shown, so that Initial screen has something to hide.
    ASSERT_TRUE(click(s.command7));
    EXPECT_TRUE(arrowsShown(s, true));

    // Initial screen resets the scene but not the screen state.
    ASSERT_TRUE(click(s.command5));
    expectState(ScreenState::AfterFiveEach);
    EXPECT_EQ(redDishes(), 0);
    // Checks for white itself, since a count of no red dishes would also accept another colour.
    for (const scene::Object* d : s.shape1.elements()) EXPECT_EQ(d->fillColor(), kWhite) << d->label();
    EXPECT_EQ(shownMarkers(), 0);
    EXPECT_FALSE(s.check1.ticked());
    EXPECT_TRUE(numberLineHidden(s, Deal::ThreeEach));
    EXPECT_TRUE(numberLineHidden(s, Deal::FiveEach));
    EXPECT_TRUE(arrowsShown(s, false));
    EXPECT_EQ(shownSweets(), scene::kSweets);
    EXPECT_EQ(markerTick(Deal::ThreeEach).x1(), 12240.0f) << "Initial screen moves no marker";

    ASSERT_TRUE(click(s.command1));
    expectState(ScreenState::Ready);
    // The box was unticked by Initial screen and the dishes are white, so this re-deal has no
    // result to keep.
    EXPECT_EQ(redDishes(), 0);
    EXPECT_EQ(shownMarkers(), 0);
    EXPECT_TRUE(numberLineHidden(s, Deal::ThreeEach));
    EXPECT_EQ(s.command1.caption(), "配り直し");
}

// Here the five-each box is ticked before the deal, so the marker moves to 12357, whereas the
// unticked run of the first test leaves it at 600.
TEST_F(LessonTest, RedealAfterFiveEachWithItsBoxTickedKeepsDishesAndMovesTheMarkerAgain)
{
    click(s.command1);
    click(s.check2);
    click(s.command4);
    EXPECT_EQ(markerTick(Deal::FiveEach).x1(), 12357.0f);
    EXPECT_EQ(bar(Deal::FiveEach).x2(), 12357.0f);
    EXPECT_EQ(bar(Deal::FiveEach).y2(), 8250.0f);

    click(s.command1);
    EXPECT_EQ(redDishes(Deal::FiveEach), 17);
    EXPECT_EQ(markerTick(Deal::FiveEach).x1(), 12357.0f);

    // The first sweet of the next run brings the marker back to 920.
    bool sawJump = false;
    // The marker stands at 12357 both before and after the second run, so only a look during the
    // run can show that it went back and moved again.
    platform.onPass = [&] {
        if (markerTick(Deal::FiveEach).x1() == 920.0f) sawJump = true;
    };
    click(s.command4);
    EXPECT_TRUE(sawJump);
    EXPECT_EQ(markerTick(Deal::FiveEach).x1(), 12357.0f);
}

TEST_F(LessonTest, ArrowsShownAtRedealStayUntilInitialScreen)
{
    click(s.command1);
    click(s.command4);
    click(s.command7);
    click(s.command1);
    EXPECT_TRUE(arrowsShown(s, true));
    // click() returns false when the control did not act, which is how a disabled button shows
    // here.
    EXPECT_FALSE(click(s.command7)) << "Correspondence is disabled on the ready screen";
    click(s.command5);
    EXPECT_TRUE(arrowsShown(s, false));
}

TEST_F(LessonTest, QuitEndsTheProgramFromTheTitleScreen)
{
    // The scripted platform reports the end of the program as an exception that passes out through
    // the click, so the test can go on and check the flag.
    EXPECT_THROW(click(s.command2), testsupport::ProgramEnded);
    EXPECT_TRUE(platform.ended);
}

}  // namespace
}  // namespace lessontest
