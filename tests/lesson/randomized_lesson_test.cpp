// SPDX-License-Identifier: MIT
// Whole lessons driven by a seeded random teacher who clicks anything at any
// moment, draws, and types anything into the speed box, also while a deal
// runs. After every event the invariants of the program must hold.
// Rerun one failing lesson with ICHIJI_SEED=<seed printed on failure>.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "lesson_fixture.h"

namespace lessontest {
namespace {

// Plays whole lessons with random input and checks the scene after each step. RandomTeacher
// scripts the pile's draws, loads the lesson, wraps both deal buttons to track the running deal,
// and hooks platform_.onPass. run then alternates act and check. While a deal runs inside a click,
// onPass calls duringDeal, which checks again and may act in the middle of the deal. check judges
// the scene by dealDepth_ and runningDeal_, so the wrappers must keep these right. The two tests
// add up the stats and demand that enough deals and nested actions took place.
constexpr scene::Color kRed = scene::rgb(255, 0, 0);

// Joins zero to four pieces, so the text may be empty, a number such as "1e+5" built from "1",
// "e+" and "5", or nonsense.
std::string randomSpeedText(std::mt19937& rng)
{
    static const char* const kPieces[] = {
        "0",  "1",  "2",  "5",     "9",      ".",      "-",           "+",     "e",
        "E",  "e+", "e-", " ",     "\t",     "x",      "abc",         "１",    "０",
        "．", "−",  "速", "1e300", "-1e300", "1e9999", "99999999999", "0.001", ",",
    };
    // Both bounds of the distribution are included, hence the size less one below. The standard
    // leaves the algorithm of distributions open, so a seed replays the same lesson only with the
    // same standard library.
    std::uniform_int_distribution<int> count(0, 4);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string text;
    for (int n = count(rng); n > 0; --n) text += kPieces[piece(rng)];
    return text;
}

// What the random lessons got up to, to show that they reach deep states.
struct LessonStats {
    int threeEach = 0;  // deals run to their end
    int fiveEach = 0;
    // Counted before the action is made, so actions that turn out to do nothing are included.
    int nestedActions = 0;
    int quits = 0;
};

class RandomTeacher {
public:
    // `problem`: set on the title screen; its pile is made and placed at the
    // first Start, and the pile places are read then.
    explicit RandomTeacher(unsigned seed, const scene::Problem& problem = scene::kDesignedProblem)
        : rng_(seed)
    {
        platform_.randoms.clear();
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        // Two draws for each sweet beyond the designed ones. The larger of the two piles counts,
        // so a small problem such as {2, 3, 3, 2} with 13 sweets still gets the draws for kSweets.
        const int draws = 2 * std::max(scene::kSweets, scene::sweetsOf(problem)) - 2 * scene::kDesignedSweets;
        for (int k = 0; k < draws; ++k) {
            // Include the extremes of the range now and then.
            const int pick = static_cast<int>(rng_() % 20);
            // One draw in twenty is exactly 0 and one in twenty the largest float below 1. The min
            // is needed because a float distribution over [0, 1) can round up to 1.0 in some
            // libraries.
            platform_.randoms.push_back(pick == 0   ? 0.0f
                                        : pick == 1 ? std::nextafter(1.0f, 0.0f)
                                                    : std::min(unit(rng_), std::nextafter(1.0f, 0.0f)));
        }
        // The draws have to be scripted before the load, and the problem set after it, while the
        // title screen still stands.
        lesson_.load();
        EXPECT_TRUE(lesson_.setProblem(problem));
        readPile();

        // Count deals in progress: none may start inside another.
        wrapDeal(s_.command3, scene::Deal::ThreeEach);
        wrapDeal(s_.command4, scene::Deal::FiveEach);
        platform_.onPass = [this] { duringDeal(); };
    }

    // Runs one lesson of `steps` top-level actions; stops early at Quit.
    void run(int steps)
    {
        try {
            // An ASSERT in check only returns from check, so the loop itself has to look for a
            // fatal failure.
            for (int n = 0; n < steps && !::testing::Test::HasFatalFailure(); ++n) {
                act();
                check("after a top-level action");
            }
        } catch (const testsupport::ProgramEnded&) {
            // Quit ended the lesson; no handler further out resumed.
            ++stats_.quits;
        }
    }

private:
    // Replaces the button's click handler with one that calls the old handler between raising and
    // lowering dealDepth_. The deal runs wholly inside that call, so onPass sees the raised depth.
    void wrapDeal(scene::Object& button, scene::Deal which)
    {
        std::function<void()> deal = std::move(button.onClick);
        button.onClick = [this, deal, which] {
            ASSERT_EQ(dealDepth_, 0) << "a deal started inside another";
            ++dealDepth_;
            runningDeal_ = which;
            // When Quit throws through this call, the lines below are skipped: the deal is not
            // counted and the depth stays raised. That does no harm, as run makes no further check
            // after catching it.
            deal();
            --dealDepth_;
            runningDeal_.reset();
            ++(which == scene::Deal::ThreeEach ? stats_.threeEach : stats_.fiveEach);
            // The depth is back at 0 here, so this check already demands a state of rest.
            check("after a deal");
        };
    }

    // Clears first, so that a second reading replaces the places of the start-up pile.
    void readPile()
    {
        pile_.clear();
        for (int i = 0; i < s_.parts().sweets; ++i)
            pile_.push_back({s_.image3(i).left(), s_.image3(i).top()});
    }

    // Gives 0 to n - 1; n must be above 0.
    int roll(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    scene::Twips coordinate(scene::Twips extent)
    {
        // Half of the values fall inside 0 to extent - 1, a quarter from -2999 to 0 and a quarter
        // from extent to extent + 2999.
        switch (roll(4)) {
            case 0:
                return -static_cast<scene::Twips>(roll(3000));  // negative
            case 1:
                return extent + static_cast<scene::Twips>(roll(3000));  // beyond
            default:
                return static_cast<scene::Twips>(roll(static_cast<int>(extent)));
        }
    }

    void act()
    {
        scene::Object* const controls[] = {&s_.command1, &s_.command3, &s_.command4, &s_.command5,
                                           &s_.command6, &s_.command7, &s_.check1,   &s_.check2};
        // Quit, rarely, so that most lessons run long.
        if (roll(4000) == 0) s_.command2.userClick();
        // Of 1000 rolls, 300 click a control whether it is enabled or not, 80 an option and 80
        // change the text. The other 540 are mouse events, which do nothing while the picture area
        // is hidden.
        const int what = roll(1000);
        if (what < 300) {
            controls[roll(static_cast<int>(std::size(controls)))]->userClick();
        } else if (what < 380) {
            s_.option1(roll(12)).userClick();
        } else if (what < 460) {
            s_.combo1.setText(randomSpeedText(rng_));
        } else if (s_.isShown(s_.gamen)) {
            // Besides the single bits 1, 2 and 4 there are no button (0), several at once (3 and
            // 7) and a bit beyond them (8).
            static const std::int16_t kButtons[] = {0, 1, 2, 3, 4, 7, 8};
            scene::MouseEvent e;
            e.button = kButtons[roll(static_cast<int>(std::size(kButtons)))];
            e.shift = static_cast<std::int16_t>(roll(8));
            e.x = coordinate(14895);
            e.y = coordinate(9255);
            // Two in ten are presses, two releases and six moves, each drawn on its own, so a
            // release may come with no press before it.
            const int kind = roll(10);
            if (kind < 2) {
                s_.gamen.onMouseDown(e);
            } else if (kind < 4) {
                s_.gamen.onMouseUp(e);
            } else {
                s_.gamen.onMouseMove(e);
            }
        }
    }

    void duringDeal()
    {
        // The deal would run on after a failed ASSERT. Throwing unwinds it to run, so the first
        // failure is the last thing reported.
        if (::testing::Test::HasFatalFailure()) throw testsupport::ProgramEnded{};
        check("between frames");
        // Pressed on about one pass in five, so the wait for Next lasts a while and other actions
        // can fall into it.
        if (s_.command6.enabled() && roll(5) == 0) s_.command6.userClick();
        if (roll(8) == 0) {
            ++stats_.nestedActions;
            act();
            check("after an action nested in a deal");
        }
    }

    // Called both at rest and from inside a deal. Its ASSERTs return from this method only; run
    // and duringDeal stop the lesson.
    void check(const char* where)
    {
        SCOPED_TRACE(where);
        std::string why;
        const std::optional<ScreenState> st = readScreenState(s_, &why);
        ASSERT_TRUE(st.has_value()) << why;
        if (dealDepth_ == 0) {
            ASSERT_TRUE(*st == ScreenState::Title || *st == ScreenState::Ready ||
                        *st == ScreenState::AfterThreeEach || *st == ScreenState::AfterFiveEach)
                << stateName(*st) << " with no deal running";
        } else {
            // Only the three-each deal may wait for Next.
            ASSERT_TRUE(*st == ScreenState::DealRunning ||
                        (*st == ScreenState::WaitingForNext && runningDeal_ == scene::Deal::ThreeEach))
                << stateName(*st) << " during the " << (runningDeal_ ? scene::dealName(*runningDeal_) : "no")
                << " deal";
        }
        // Another problem's pile is placed at the first Start, before any deal.
        if (s_.problemLayout() != nullptr && !pileRead_) {
            // Reading the places while a sweet is in flight would store a wrong place for it.
            ASSERT_EQ(dealDepth_, 0);
            readPile();
            pileRead_ = true;
        }
        // Every sweet stands at its pile place, but for the one in flight.
        int away = 0;
        for (int i = 0; i < s_.parts().sweets; ++i) {
            const scene::Object& sweet = s_.image3(i);
            away += sweet.left() != pile_[static_cast<std::size_t>(i)].left ||
                    sweet.top() != pile_[static_cast<std::size_t>(i)].top;
        }
        // The depth serves as the limit: no sweet may be away at rest, and one at most during a
        // deal.
        ASSERT_LE(away, dealDepth_) << "sweets away from their pile places";
        for (const scene::Object* d : s_.shape1.elements()) {
            if (s_.parts().threeEach.dishes.contains(d->index()) ||
                s_.parts().fiveEach.dishes.contains(d->index()))
                continue;
            ASSERT_NE(d->fillColor(), kRed) << d->label();
        }
        // Nothing beyond the problem's markers, dishes and pile ever shows.
        for (const scene::Object* m : s_.shape2.elements()) {
            if (m->visible()) {
                ASSERT_TRUE(s_.parts().threeEach.leftoverMarkers.contains(m->index())) << m->label();
            }
        }
        if (const scene::ProblemLayout* layout = s_.problemLayout()) {
            for (const scene::Object* d : s_.shape1.elements()) {
                // Checks both directions: the dishes of the layout all show, and those past its
                // end are all hidden.
                ASSERT_EQ(d->visible(), d->index() < static_cast<int>(layout->dishes.size())) << d->label();
            }
        }
        for (const scene::Object* sweet : s_.image3.elements()) {
            if (sweet->visible()) {
                ASSERT_LT(sweet->index(), s_.parts().sweets) << sweet->label();
            }
        }
        const std::int16_t pc = lesson_.vars.penColor;
        ASSERT_TRUE(pc == 9 || pc == 10 || pc == 12 || pc == 13 || pc == 14 || pc == 15) << "penColor " << pc;
        if (s_.shape3.visible()) {
            ASSERT_EQ(lesson_.vars.penDown, 1) << "eraser cursor shown with no left button held";
            ASSERT_EQ(pc, 15) << "eraser cursor shown outside eraser mode";
        }
    }

public:
    LessonStats stats_;

private:
    // The pile's draws and the actions all come from this one generator, so adding or removing a
    // roll anywhere changes every lesson that follows from a seed.
    std::mt19937 rng_;
    testsupport::FakePlatform platform_;
    // Members are built in the order declared: lesson_ needs platform_, and s_ refers into
    // lesson_.
    lesson::Lesson lesson_{platform_};
    scene::Scene& s_ = lesson_.scene;
    std::vector<PilePlace> pile_;
    bool pileRead_ = false;
    int dealDepth_ = 0;
    // Holds a value only while dealDepth_ is above 0.
    std::optional<scene::Deal> runningDeal_;
};

TEST(RandomizedLesson, TwoHundredLessonsKeepEveryInvariant)
{
    unsigned first = 20261222;
    int lessons = 200;
    if (const char* seed = std::getenv("ICHIJI_SEED")) {
        first = static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
        lessons = 1;
    }
    LessonStats total;
    // Stops after the first lesson that fails, so the seed in the trace is the one to rerun.
    for (int n = 0; n < lessons && !HasFailure(); ++n) {
        const unsigned seed = first + static_cast<unsigned>(n);
        SCOPED_TRACE("rerun with ICHIJI_SEED=" + std::to_string(seed));
        RandomTeacher teacher(seed);
        teacher.run(400);
        total.threeEach += teacher.stats_.threeEach;
        total.fiveEach += teacher.stats_.fiveEach;
        total.nestedActions += teacher.stats_.nestedActions;
        total.quits += teacher.stats_.quits;
    }
    std::printf(
        "%d lessons: %d three-each and %d five-each deals finished, %d actions nested in deals, %d quits\n",
        lessons, total.threeEach, total.fiveEach, total.nestedActions, total.quits);
    // A single rerun may end early or reach no deal, so the totals are judged only for the full
    // set: 200 lessons need 100 deals of each kind and 2000 nested actions.
    if (lessons > 1) {
        // A driver that stopped reaching the deals would prove nothing.
        EXPECT_GE(total.threeEach, lessons / 2);
        EXPECT_GE(total.fiveEach, lessons / 2);
        EXPECT_GE(total.nestedActions, lessons * 10);
    }
}

// The same teacher with the numbers of other problems: 4,23,6,3, every child
// drawn (2,3,3,2), the widest groups (8,14,9,7) and the largest pile.
TEST(RandomizedLesson, OtherProblemsKeepEveryInvariant)
{
    const scene::Problem problems[] = {{4, 23, 6, 3}, {2, 3, 3, 2}, {8, 14, 9, 7}, {8, 40, 9, 5}};
    LessonStats total;
    const int lessons = 40;
    for (int n = 0; n < lessons && !HasFailure(); ++n) {
        const unsigned seed = 20261231 + static_cast<unsigned>(n);
        // Takes the problems in turn, ten lessons each. Problem and seed both follow from n, and
        // the trace names the two.
        const scene::Problem& p = problems[static_cast<std::size_t>(n) % std::size(problems)];
        SCOPED_TRACE("problem " + scene::formatProblem(p) + ", seed " + std::to_string(seed));
        RandomTeacher teacher(seed, p);
        teacher.run(400);
        total.threeEach += teacher.stats_.threeEach;
        total.fiveEach += teacher.stats_.fiveEach;
        total.nestedActions += teacher.stats_.nestedActions;
    }
    std::printf("%d lessons of other problems: %d three-each and %d five-each deals, %d nested actions\n",
                lessons, total.threeEach, total.fiveEach, total.nestedActions);
    EXPECT_GE(total.threeEach, lessons / 2);
    EXPECT_GE(total.fiveEach, lessons / 2);
    EXPECT_GE(total.nestedActions, lessons * 10);
}

}  // namespace
}  // namespace lessontest
