// SPDX-License-Identifier: MIT
// The lesson with the teacher's own problem: setting it on the title screen
// only, and playing it through.
#include <gtest/gtest.h>

#include <cmath>

#include "lesson_fixture.h"
#include "scene/problem_layout.h"

namespace {

using lessontest::LessonFixture;

// Sets problems {a, r, b, s} on the lesson and checks what the scene then shows. On the title
// screen setProblem either takes the numbers or leaves the old ones; after command1 it refuses.
// The play tests script the random draws, set the problem, press command1 and then the deal
// buttons, and count visible and red dishes, markers and sweets. A click on a deal button returns
// only when the deal has ended, so whatever must happen in mid-deal is done from platform.onPass,
// which has to be set before that click.
class ProblemLessonTest : public LessonFixture {};

TEST_F(ProblemLessonTest, TakesADrawableProblemOnTheTitleScreen)
{
    EXPECT_EQ(lesson.problem(), scene::kDesignedProblem);
    EXPECT_TRUE(lesson.setProblem({4, 23, 6, 3}));
    EXPECT_EQ(lesson.problem(), (scene::Problem{4, 23, 6, 3}));
    EXPECT_TRUE(lesson.setProblem(scene::kDesignedProblem));
    EXPECT_EQ(lesson.problem(), scene::kDesignedProblem);
}

TEST_F(ProblemLessonTest, RefusesAProblemItCannotDrawAndKeepsItsOwn)
{
    // Starts from a problem other than the designed one, so that the last check tells keeping the
    // old problem from falling back to the default.
    ASSERT_TRUE(lesson.setProblem({4, 23, 6, 3}));
    // 3n + 20 = 5n - 7 gives n = 13.5, which is no number of children; with all zeros every n
    // fits.
    EXPECT_FALSE(lesson.setProblem({3, 20, 5, 7}));
    EXPECT_FALSE(lesson.setProblem({0, 0, 0, 0}));
    EXPECT_EQ(lesson.problem(), (scene::Problem{4, 23, 6, 3}));
}

TEST_F(ProblemLessonTest, RefusesAnyProblemOnceStarted)
{
    ASSERT_TRUE(click(s.command1));
    EXPECT_FALSE(lesson.setProblem({4, 23, 6, 3}));
    EXPECT_EQ(lesson.problem(), scene::kDesignedProblem);
}

// The children and sweets are written out by hand, so they also check childrenOf and sweetsOf. For
// {4, 23, 6, 3}, 4n + 23 = 6n - 3 gives 13 children and 4 * 13 + 23 = 75 sweets.
struct Played {
    scene::Problem problem;
    int children, sweets;
};

class ProblemFixture : public LessonFixture {
protected:
    // Draws for the sweets the pile lacks, two each, as start-up draws.
    void scriptMoreSweets(int sweets)
    {
        // Runs sweets - kSweets times, and not at all for a pile no larger than kSweets. fmod
        // keeps the fraction, so the places scatter: the first value of each pair goes 0.29,
        // 0.672, 0.054.
        for (int k = 0; 2 * scene::kSweets + 2 * k < 2 * sweets; ++k) {
            platform.randoms.push_back(static_cast<float>(std::fmod(0.29 + k * 0.381966, 1.0)));
            platform.randoms.push_back(static_cast<float>(std::fmod(0.71 + k * 0.2360679, 1.0)));
        }
    }
    int shownDishes(int first, int last) const
    {
        // Both ends of the range count, so the dishes of a group of n starting at 0 are asked for
        // as 0 to n - 1.
        int n = 0;
        for (const scene::Object* d : s.shape1.elements())
            n += d->index() >= first && d->index() <= last && d->visible();
        return n;
    }
    int filledDishes(int first, int last) const
    {
        int n = 0;
        for (const scene::Object* d : s.shape1.elements()) {
            n += d->index() >= first && d->index() <= last && d->visible() &&
                 d->fillColor() == scene::rgb(255, 0, 0);
        }
        return n;
    }
    int shownPile() const
    {
        int n = 0;
        for (const scene::Object* sweet : s.image3.elements()) n += sweet->visible();
        return n;
    }
};

// The parameter is added here and not in ProblemFixture, because a plain TEST_F uses that fixture
// too.
class ProblemPlayTest : public ProblemFixture, public ::testing::WithParamInterface<Played> {};

TEST_P(ProblemPlayTest, PlaysTheWholeLessonWithItsNumbers)
{
    const Played& c = GetParam();
    const scene::Problem& p = c.problem;
    ASSERT_EQ(scene::childrenOf(p), c.children);
    ASSERT_EQ(scene::sweetsOf(p), c.sweets);
    // Must come before command1, since the larger pile is made, and its draws taken, at the first
    // start.
    scriptMoreSweets(c.sweets);
    ASSERT_TRUE(lesson.setProblem(p));
    ASSERT_TRUE(click(s.command1));
    expectState(lessontest::ScreenState::Ready);
    // Five children are drawn for each deal, with a dish for each sweet they get. For {4, 23, 6,
    // 3} the first deal has dishes 0 to 19 and the second 20 to 49.
    const int top = 5 * p.a;
    const int all = top + 5 * p.b;
    EXPECT_EQ(s.command3.caption(), scene::dealCaption(p.a));
    EXPECT_EQ(s.command4.caption(), scene::dealCaption(p.b));
    EXPECT_EQ(shownPile(), c.sweets);
    EXPECT_EQ(shownDishes(0, top - 1), top);
    EXPECT_EQ(shownDishes(top, all - 1), 5 * p.b);
    // 1000 lies past every dish index in use; the widest problem here ends at 5 * 8 + 5 * 9 = 85
    // dishes.
    EXPECT_EQ(shownDishes(all, 1000), 0) << "no dish beyond the problem's";
    EXPECT_EQ(shownMarkers(), 0);
    for (std::int16_t k = 0; k < 3; ++k) EXPECT_EQ(s.label2(k).visible(), c.children > 5) << k;

    ASSERT_TRUE(click(s.check1));
    ASSERT_TRUE(click(s.check2));
    int filledAtNext = -1;
    int markersAtNext = -1;
    // Counts before pressing Next, because the leftovers are dealt after it. If Next is never
    // offered, the counts stay at -1 and the checks below fail.
    platform.onPass = [&] {
        if (s.command6.visible() && s.command6.enabled()) {
            filledAtNext = filledDishes(0, top - 1);
            markersAtNext = shownMarkers();
            s.command6.userClick();
        }
    };
    ASSERT_TRUE(click(s.command3));
    expectState(lessontest::ScreenState::AfterThreeEach);
    EXPECT_EQ(filledAtNext, top) << "the drawn children's dishes are full when the deal stops for Next";
    EXPECT_EQ(markersAtNext, 0);
    EXPECT_EQ(filledDishes(0, top - 1), top);
    EXPECT_EQ(shownMarkers(), p.r);
    EXPECT_EQ(shownPile(), 0);
    const scene::ProblemLayout* layout = s.problemLayout();
    ASSERT_NE(layout, nullptr);
    const scene::NumberLineScale& first = layout->scales[0];
    // The first bar runs past its end tick by one leftoverStep for each sweet left over, 23 of
    // them for {4, 23, 6, 3}.
    EXPECT_NEAR(markerTick(scene::Deal::ThreeEach).x1(), first.endTick + p.r * first.leftoverStep, 0.01);
    EXPECT_EQ(bar(scene::Deal::ThreeEach).x2(), markerTick(scene::Deal::ThreeEach).x1());

    ASSERT_TRUE(click(s.command1));
    EXPECT_EQ(shownPile(), c.sweets);
    EXPECT_EQ(shownMarkers(), p.r) << "the ticked first deal's result stays";
    // Nobody presses Next from here on, so the second deal has to reach its end without waiting
    // for it.
    platform.onPass = nullptr;
    ASSERT_TRUE(click(s.command4));
    expectState(lessontest::ScreenState::AfterFiveEach);
    EXPECT_EQ(filledDishes(top, all - 1), 5 * p.b - p.s);
    EXPECT_EQ(shownDishes(top, all - 1) - filledDishes(top, all - 1), p.s) << "empty dishes";
    // The shortfall falls on the last dishes: with 50 dishes and 3 short, 47, 48 and 49 stay empty
    // and 27 of the 30 are red.
    for (int i = all - p.s; i < all; ++i) EXPECT_NE(s.shape1(i).fillColor(), scene::rgb(255, 0, 0)) << i;
    EXPECT_EQ(shownPile(), 0);
    const scene::NumberLineScale& second = layout->scales[1];
    EXPECT_NEAR(markerTick(scene::Deal::FiveEach).x1(), second.endTick - p.s * second.sweetStep, 0.05)
        << "the bar stops short by the shortfall";
    EXPECT_EQ(s.line1(scene::kFiveEachParts.numberLine.endTick).x1(), static_cast<float>(second.endTick));

    ASSERT_TRUE(click(s.command5));
    EXPECT_EQ(filledDishes(0, 1000), 0);
    EXPECT_EQ(shownMarkers(), 0);
    EXPECT_EQ(shownPile(), c.sweets);
}

// Initial screen in the middle of another problem's deal resets the scene
// under it, and the deal goes on with the sweets after the one in flight.
TEST_F(ProblemFixture, InitialScreenDuringTheDealResetsAndTheDealGoesOn)
{
    const scene::Problem p{4, 23, 6, 3};  // 13 children, 75 sweets
    scriptMoreSweets(75);
    ASSERT_TRUE(lesson.setProblem(p));
    ASSERT_TRUE(click(s.command1));
    ASSERT_TRUE(click(s.check1));
    // Allows one reset only. The pile is full again afterwards and shrinks through 63 a second
    // time on its way to 12.
    bool reset = false;
    platform.onPass = [&] {
        // Sweets 0 .. 11 dealt (the two left children's 8 and 4 into the ellipsis).
        if (!reset && shownPile() == 75 - 12) {
            reset = true;
            s.command5.userClick();
        }
        if (s.command6.visible() && s.command6.enabled()) s.command6.userClick();
    };
    ASSERT_TRUE(click(s.command3));
    ASSERT_TRUE(reset);
    EXPECT_FALSE(s.check1.ticked());
    EXPECT_EQ(shownPile(), 12) << "the sweets dealt before the reset stand in the pile again";
    // Three children with 4 dishes each. The 8 sweets dealt to the two left children were cleared
    // by the reset and are not dealt again.
    EXPECT_EQ(filledDishes(0, 19), 12) << "only the right-hand children's dishes, dealt after the reset";
    EXPECT_EQ(shownMarkers(), 23);
    ASSERT_TRUE(click(s.command1));
    EXPECT_EQ(shownPile(), 75);
}

// The textbook's 4, 23, 6, 3; the smallest pile; the widest groups; and 400 sweets.
INSTANTIATE_TEST_SUITE_P(Problems, ProblemPlayTest,
                         ::testing::Values(Played{{4, 23, 6, 3}, 13, 75}, Played{{2, 3, 3, 2}, 5, 13},
                                           Played{{8, 14, 9, 7}, 21, 182}, Played{{8, 40, 9, 5}, 45, 400}));

TEST_F(ProblemLessonTest, FourEachTwentyThreeOverSixEachThreeShort)
{
    // Two draws a sweet make these enough for twelve more sweets, and k / 24 stays below 1.
    for (int k = 0; k < 24; ++k) platform.randoms.push_back(static_cast<float>(k) / 24.0f);
    ASSERT_TRUE(lesson.setProblem({4, 23, 6, 3}));
    ASSERT_TRUE(click(s.command1));
    pressNextWhenAsked();
    ASSERT_TRUE(click(s.command3));
    int topFilled = 0;
    for (int i = 0; i < 20; ++i) topFilled += s.shape1(i).fillColor() == scene::rgb(255, 0, 0);
    EXPECT_EQ(topFilled, 20);
    EXPECT_EQ(shownMarkers(), 23);
    ASSERT_TRUE(click(s.command1));
    EXPECT_EQ(s.command4.caption(), "６個ずつ");
    ASSERT_TRUE(click(s.command4));
    int filled = 0;
    int empty = 0;
    for (int i = 20; i < 50; ++i) {
        const bool red = s.shape1(i).fillColor() == scene::rgb(255, 0, 0);
        filled += red;
        // A hidden dish counts as neither filled nor empty, so 27 and 3 together also show that
        // all 30 dishes are visible.
        empty += !red && s.shape1(i).visible();
    }
    EXPECT_EQ(filled, 27);
    EXPECT_EQ(empty, 3);
}

}  // namespace
