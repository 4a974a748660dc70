// SPDX-License-Identifier: MIT
// A whole lesson on the scripted platform: the designed window after
// start-up, with helpers to click like a teacher and to follow the frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lesson/lesson.h"
#include "scene/lesson_parts.h"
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
        for (int i = 0; i < scene::kSweets; ++i) {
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

    // Red dishes: all of them, the deal's, or those no deal fills.
    int redDishes() const
    {
        return redDishesWhere([](int) { return true; });
    }
    int redDishes(scene::Deal deal) const
    {
        return redDishesWhere([deal](int i) { return scene::partsOf(deal).dishes.contains(i); });
    }
    int redUndealtDishes() const
    {
        return redDishesWhere([](int i) {
            return !scene::kThreeEachParts.dishes.contains(i) && !scene::kFiveEachParts.dishes.contains(i);
        });
    }
    int shownMarkers() const
    {
        int n = 0;
        for (const scene::Object* m : s.shape2.elements()) n += m->visible();
        return n;
    }
    int shownSweets() const
    {
        int n = 0;
        for (int i = 0; i < scene::kSweets; ++i) n += s.image3(i).visible();
        return n;
    }
    bool sweetsAtPile() const
    {
        for (int i = 0; i < scene::kSweets; ++i) {
            if (s.image3(i).left() != pile[static_cast<std::size_t>(i)].left ||
                s.image3(i).top() != pile[static_cast<std::size_t>(i)].top)
                return false;
        }
        return true;
    }

    const scene::Object& markerTick(scene::Deal deal) const { return scene::numberLineMarker(s, deal); }
    const scene::Object& bar(scene::Deal deal) const { return scene::numberLineBar(s, deal); }

    static constexpr int kThreeEachMarkers = scene::kThreeEachParts.leftoverMarkers.count();

    testsupport::FakePlatform platform;
    lesson::Lesson lesson{platform};
    scene::Scene& s = lesson.scene;
    std::vector<PilePlace> pile;

private:
    template <typename Pred>
    int redDishesWhere(Pred pred) const
    {
        int n = 0;
        for (const scene::Object* d : s.shape1.elements()) {
            n += pred(d->index()) && d->fillColor() == scene::rgb(255, 0, 0);
        }
        return n;
    }
};

}  // namespace lessontest
