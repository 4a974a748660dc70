// SPDX-License-Identifier: MIT
// The lesson with the teacher's own problem: setting it on the title screen
// only, and playing it through.
#include <gtest/gtest.h>

#include "lesson_fixture.h"

namespace {

using lessontest::LessonFixture;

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
    ASSERT_TRUE(lesson.setProblem({4, 23, 6, 3}));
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

}  // namespace
