// SPDX-License-Identifier: MIT
// A whole lesson on the scripted platform: the designed window after
// start-up, with helpers to click like a teacher and to follow the frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lesson/lesson.h"
#include "screen_state.h"
#include "support/fake_platform.h"

namespace lessontest {

// The pile places start-up draws from a scripted sequence.
inline std::deque<float> scriptedPileDraws()
{
    std::deque<float> r;
    for (int k = 0; k < 114; ++k) r.push_back(static_cast<float>(std::fmod(0.137 + k * 0.6180339887, 1.0)));
    return r;
}

struct PilePlace {
    float left, top;
};

class LessonFixture : public ::testing::Test {
protected:
    LessonFixture()
    {
        platform.randoms = scriptedPileDraws();
        lesson.load();
        for (int i = 0; i < 63; ++i) {
            const scene::Object& sweet = s.image3(i);
            pile.push_back({sweet.left(), sweet.top()});
        }
    }

    // A teacher's click; returns whether the control acted.
    bool click(scene::Object& o) { return o.userClick(); }

    void expectState(ScreenState want)
    {
        std::string why;
        const std::optional<ScreenState> got = readScreenState(s, &why);
        ASSERT_TRUE(got.has_value()) << why;
        EXPECT_EQ(stateName(*got), stateName(want));
    }

    // Presses Next whenever the deal waits for it.
    void pressNextWhenAsked()
    {
        platform.onPass = [this] {
            if (s.command6.visible() && s.command6.enabled()) s.command6.userClick();
        };
    }

    int redDishes(int first, int last) const
    {
        int n = 0;
        for (int i = first; i <= last; ++i) n += s.shape1(i).fillColor() == scene::rgb(255, 0, 0);
        return n;
    }
    int shownMarkers() const
    {
        int n = 0;
        for (int k = 0; k < 20; ++k) n += s.shape2(k).visible();
        return n;
    }
    int shownSweets() const
    {
        int n = 0;
        for (int i = 0; i < 63; ++i) n += s.image3(i).visible();
        return n;
    }
    bool sweetsAtPile() const
    {
        for (int i = 0; i < 63; ++i) {
            if (s.image3(i).left() != pile[static_cast<std::size_t>(i)].left ||
                s.image3(i).top() != pile[static_cast<std::size_t>(i)].top)
                return false;
        }
        return true;
    }

    testsupport::FakePlatform platform;
    lesson::Lesson lesson{platform};
    scene::Scene& s = lesson.scene;
    std::vector<PilePlace> pile;
};

}  // namespace lessontest
