// SPDX-License-Identifier: MIT
// The ink as undoable actions: how segments join into actions, what a wipe
// hides, and what the observer is told.
#include "pen/ink_sheet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pen::InkAction;
using pen::InkPoint;

constexpr scene::Color kRed = 0x0000FF;
constexpr scene::Color kBlue = 0xFF0000;

// Notes the point count at the time of the call, because the same action goes on growing with
// later segments. It overrides neither actionUndone nor actionRedone, so undo and redo are counted
// in resets together with wipes.
class Calls : public pen::InkObserver {
public:
    void segmentAdded(const InkAction& action) override { segments.push_back(action.points.size()); }
    void inkReset() override { ++resets; }
    std::vector<std::size_t> segments;  // points in the action after each segment
    int resets = 0;
};

// Tests that set no stroke width work with the initial one of 1 px, which decides how far an
// eraser pass reaches.
class InkSheetTest : public ::testing::Test {
protected:
    InkSheetTest() { sheet.setObserver(&calls); }
    std::size_t visibleCount() const { return sheet.visibleActions().size(); }

    pen::InkSheet sheet;
    Calls calls;
};

TEST_F(InkSheetTest, ContiguousSegmentsOfOneColourAndWidthFormOneAction)
{
    sheet.drawSegment({0, 0}, {10, 0}, kRed);
    sheet.drawSegment({10, 0}, {20, 5}, kRed);
    sheet.drawSegment({20, 5}, {30, 5}, kRed);
    ASSERT_EQ(visibleCount(), 1u);
    EXPECT_EQ(sheet.visibleActions()[0]->points, (std::vector<InkPoint>{{0, 0}, {10, 0}, {20, 5}, {30, 5}}));
    // The first segment brings two points and each later one just its end, as its start is already
    // there. The observer hears of every segment, not of finished actions.
    EXPECT_EQ(calls.segments, (std::vector<std::size_t>{2, 3, 4}));
}

TEST_F(InkSheetTest, AnyBreakInTheChainStartsANewAction)
{
    struct Step {
        const char* what;
        void (*change)(pen::InkSheet&);
        InkPoint from;
        scene::Color color;
    };
    // Each step breaks one condition for joining and keeps the others, so a failure points to the
    // condition that was ignored. For the gap a single twip is enough.
    const Step steps[] = {
        {"closed action", [](pen::InkSheet& s) { s.endAction(); }, {10, 0}, kRed},
        {"other colour", [](pen::InkSheet&) {}, {10, 0}, kBlue},
        {"other width", [](pen::InkSheet& s) { s.setStrokeWidth(6); }, {10, 0}, kRed},
        {"gap", [](pen::InkSheet&) {}, {11, 0}, kRed},
    };
    for (const Step& step : steps) {
        // A sheet of its own per step, so that an action left open by one step cannot join with
        // the next.
        pen::InkSheet s;
        s.drawSegment({0, 0}, {10, 0}, kRed);
        step.change(s);
        s.drawSegment(step.from, {20, 0}, step.color);
        EXPECT_EQ(s.visibleActions().size(), 2u) << step.what;
    }
}

TEST_F(InkSheetTest, AZeroLengthSegmentRecordsNothing)
{
    sheet.drawSegment({5, 5}, {5, 5}, kRed);
    EXPECT_FALSE(sheet.canUndo());
    EXPECT_TRUE(calls.segments.empty());
}

TEST_F(InkSheetTest, StrokeWidthIsAtLeastOnePixel)
{
    EXPECT_EQ(sheet.strokeWidth(), 1);
    sheet.setStrokeWidth(0);
    EXPECT_EQ(sheet.strokeWidth(), 1);
    sheet.setStrokeWidth(25);
    EXPECT_EQ(sheet.strokeWidth(), 25);
}

TEST_F(InkSheetTest, AWipeHidesEverythingBeforeItAndIsOneStep)
{
    sheet.drawSegment({0, 0}, {10, 0}, kRed);
    // Crosses the stroke at x = 5. A pass that missed the ink would not be recorded, and the count
    // below would be 2 instead of 3.
    sheet.eraseSegment({5, -5}, {5, 5});
    sheet.wipe();
    EXPECT_EQ(visibleCount(), 0u);
    // The hidden actions are still stored, the wipe being the third, and this is what lets one
    // undo show them again.
    EXPECT_EQ(sheet.actionCount(), 3u);
    EXPECT_EQ(calls.resets, 1);

    sheet.drawSegment({0, 20}, {10, 20}, kBlue);
    ASSERT_EQ(visibleCount(), 1u);
    EXPECT_EQ(sheet.visibleActions()[0]->color, kBlue);
}

TEST_F(InkSheetTest, WipingOrErasingNoInkRecordsNothing)
{
    sheet.wipe();
    sheet.eraseSegment({0, 0}, {10, 0});
    EXPECT_FALSE(sheet.canUndo());

    sheet.drawSegment({0, 0}, {10, 0}, kRed);
    sheet.wipe();
    // The second wipe and the erase find no visible ink, although the stroke is still stored
    // beneath the first wipe. What counts is what can be seen, so neither adds a step or a reset.
    sheet.wipe();
    sheet.eraseSegment({0, 0}, {10, 0});
    EXPECT_EQ(sheet.actionCount(), 2u);
    EXPECT_EQ(calls.resets, 1);
}

TEST(SegmentDistance, MeasuresTheClosestApproach)
{
    struct Case {
        InkPoint a0, a1, b0, b1;
        double distance;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, 5},      // parallel
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, 0},      // crossing
        {{0, 0}, {10, 0}, {13, 4}, {20, 4}, 5},     // end to end
        {{0, 0}, {10, 0}, {5, 3}, {5, 3}, 3},       // a point above the middle
        {{0, 0}, {0, 0}, {3, 4}, {3, 4}, 5},        // two points
        {{0, 0}, {10, 10}, {10, 0}, {0, 10}, 0},    // diagonals
        {{0, 0}, {10, 0}, {10, 0}, {20, 0}, 0},     // touching ends
        {{0, 0}, {10, 0}, {-30, 0}, {-20, 0}, 20},  // in line
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(pen::segmentDistance(c.a0, c.a1, c.b0, c.b1), c.distance);
        // Swaps the two segments and turns the first pair of ends around, as the distance must not
        // depend on either.
        EXPECT_DOUBLE_EQ(pen::segmentDistance(c.b1, c.b0, c.a0, c.a1), c.distance) << "either order";
    }
}

TEST_F(InkSheetTest, AnEraserPassOverBlankPaperRecordsNothing)
{
    // A 3 px stroke along y = 0; the 15 px eraser reaches 9 px (135 twips)
    // from it, centre to centre.
    sheet.setStrokeWidth(3);
    sheet.drawSegment({0, 0}, {3000, 0}, kRed);
    sheet.endAction();
    sheet.setStrokeWidth(15);
    struct Case {
        InkPoint from, to;
        bool erases;
    };
    // The cases run on one sheet, so passes recorded earlier are still there for later ones. The
    // pass at x = 3140 lies 140 twips from the end of the recorded pass at y = 134, within the 225
    // two erasers would reach, and yet records nothing: erasing does not count as ink to be
    // erased.
    const Case cases[] = {
        {{0, 2000}, {3000, 2000}, false},    // far below
        {{0, 136}, {3000, 136}, false},      // just clear of it
        {{0, 134}, {3000, 134}, true},       // its edge
        {{3140, -500}, {3140, 500}, false},  // past its end
        {{1500, -500}, {1500, 500}, true},   // across it
    };
    for (const Case& c : cases) {
        // Counted anew for each case, since passes that erase stay on the sheet.
        const std::size_t before = sheet.actionCount();
        sheet.eraseSegment(c.from, c.to);
        sheet.endAction();
        EXPECT_EQ(sheet.actionCount(), before + (c.erases ? 1 : 0)) << c.from.x << "," << c.from.y;
    }
}

TEST_F(InkSheetTest, AnEraserPassBecomesAStepWhereItFirstReachesInk)
{
    sheet.setStrokeWidth(3);
    sheet.drawSegment({0, 0}, {300, 0}, kRed);
    sheet.endAction();
    sheet.setStrokeWidth(15);
    sheet.eraseSegment({150, 3000}, {150, 2000});
    // Still 1000 twips from the stroke, with a reach of 135. The first two segments leave no
    // trace, so the recorded pass starts at y = 1000 and not at 3000.
    sheet.eraseSegment({150, 2000}, {150, 1000});
    EXPECT_EQ(sheet.actionCount(), 1u);
    sheet.eraseSegment({150, 1000}, {150, 0});
    // Leads away from the ink again but is kept, because it continues an action that is already
    // open.
    sheet.eraseSegment({150, 0}, {150, -3000});
    ASSERT_EQ(sheet.actionCount(), 2u);
    EXPECT_EQ(sheet.visibleActions().back()->points,
              (std::vector<InkPoint>{{150, 1000}, {150, 0}, {150, -3000}}));
    sheet.undo();
    EXPECT_EQ(sheet.actionCount(), 1u) << "one Ctrl+Z takes the pass back";
}

TEST_F(InkSheetTest, UndoAndRedoTellTheObserverOnlyWhenSomethingChanged)
{
    // With nothing to undo or redo the calls return false and the observer hears nothing, so a
    // front end does not redraw for them.
    EXPECT_FALSE(sheet.undo());
    EXPECT_FALSE(sheet.redo());
    EXPECT_EQ(calls.resets, 0);
    sheet.drawSegment({0, 0}, {10, 0}, kRed);
    EXPECT_TRUE(sheet.undo());
    EXPECT_TRUE(sheet.redo());
    EXPECT_EQ(calls.resets, 2);
}

TEST_F(InkSheetTest, ASegmentAfterRedoStartsANewAction)
{
    sheet.drawSegment({0, 0}, {10, 0}, kRed);
    sheet.undo();
    sheet.redo();
    // Continues the stroke exactly, in the same colour and width, and would join it if the redone
    // action were open. Joining would change a finished step, and one undo would then take both
    // segments.
    sheet.drawSegment({10, 0}, {20, 0}, kRed);
    EXPECT_EQ(visibleCount(), 2u);
}

TEST_F(InkSheetTest, EveryKindOfNewActionClearsRedo)
{
    struct Case {
        const char* what;
        void (*act)(pen::InkSheet&);
    };
    const Case cases[] = {
        {"stroke",
         [](pen::InkSheet& s) {
             s.drawSegment({0, 9}, {9, 9}, kBlue);
         }},
        {"eraser pass",
         [](pen::InkSheet& s) {
             s.eraseSegment({0, 9}, {9, 9});
         }},
        {"wipe", [](pen::InkSheet& s) { s.wipe(); }},
    };
    for (const Case& c : cases) {
        pen::InkSheet s;
        s.drawSegment({0, 0}, {10, 0}, kRed);
        // The other colour makes this a second action, so the undo leaves the first stroke
        // visible. The eraser pass and the wipe need that ink, because without it they would
        // record nothing and redo would stay available.
        s.drawSegment({10, 0}, {10, 10}, kBlue);
        s.undo();
        ASSERT_TRUE(s.canRedo());
        c.act(s);
        EXPECT_FALSE(s.canRedo()) << c.what;
    }
}

}  // namespace

TEST(InkSheet, ShowsInkFromAStrokeUntilAWipe)
{
    struct Case {
        const char* steps;  // d draw a stroke, e erase over it, w wipe, u undo, r redo
        bool shows;
    };
    // The answer follows the actions, not the pixels: in "de" the eraser covers the whole stroke
    // and ink still counts as shown. A wipe hides it until it is undone, and "w" or "e" alone
    // record nothing.
    const Case cases[] = {
        {"", false},   {"d", true},   {"dw", false}, {"dwu", true}, {"du", false},
        {"dur", true}, {"dwd", true}, {"de", true},  {"w", false},  {"e", false},
    };
    for (const Case& c : cases) {
        pen::InkSheet sheet;
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
                case 'd':
                    sheet.drawSegment({0, 0}, {100, 0}, kRed);
                    // Closes the stroke, so that each letter stands for one undo step.
                    sheet.endAction();
                    break;
                case 'e':
                    sheet.eraseSegment({0, 0}, {100, 0});
                    sheet.endAction();
                    break;
                case 'w':
                    sheet.wipe();
                    break;
                case 'u':
                    sheet.undo();
                    break;
                case 'r':
                    sheet.redo();
                    break;
                default:
                    break;
            }
        }
        EXPECT_EQ(sheet.showsInk(), c.shows) << c.steps;
    }
}
