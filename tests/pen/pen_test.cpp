// SPDX-License-Identifier: MIT
// The palette and the pointer handlers on a real scene: what each choice
// sets, what presses, moves and releases record as ink, and the eraser
// cursor.
#include "pen/pen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "scene/palette.h"

namespace {

using pen::InkAction;
using pen::InkPoint;
using scene::mouse::kLeft;
using scene::mouse::kMiddle;
using scene::mouse::kRight;

// Sends palette choices and mouse events through the pen handlers and reads the outcome from the
// ink sheet, the form variables and the scene that the fixture holds. A press sets where ink will
// start, each move while the pen is down adds a segment from the last point, and a release ends
// the stroke; drag() strings these together. State carries over from call to call, so a test's
// order of choices and drags is part of what it checks. SceneChanges collects the labels of
// altered objects, for tests that nothing else in the scene moved.
class SceneChanges : public scene::SceneObserver {
public:
    void objectChanged(const scene::Object& object, scene::Property, const scene::Rect&) override
    {
        changed.push_back(object.label());
    }
    std::vector<std::string> changed;
};

class PenTest : public ::testing::Test {
protected:
    PenTest()
    {
        // The state start-up leaves: red pen, cursor hidden, no choice made.
        vars.penColor = scene::palette::kRed;
        scene.shape3.setVisible(false);
    }

    void choose(int index) { pen::option1Click(scene, vars, ink, static_cast<std::int16_t>(index)); }
    void down(std::int16_t button, scene::Twips x, scene::Twips y)
    {
        pen::gamenMouseDown(scene, vars, ink, {.button = button, .x = x, .y = y});
    }
    // `held` tells which buttons are down during the move. It defaults to left, so a plain hover
    // has to pass 0.
    void move(scene::Twips x, scene::Twips y, std::int16_t held = kLeft)
    {
        pen::gamenMouseMove(scene, vars, ink, {.button = held, .x = x, .y = y});
    }
    void up(std::int16_t button, scene::Twips x, scene::Twips y)
    {
        pen::gamenMouseUp(scene, vars, ink, {.button = button, .x = x, .y = y});
    }
    // A left drag through `points`, pressed at the first and released at the last.
    void drag(const std::vector<InkPoint>& points)
    {
        // `points` must not be empty. The release repeats the last point, which adds no segment,
        // so a drag through three points records three.
        down(kLeft, points.front().x, points.front().y);
        for (std::size_t i = 1; i < points.size(); ++i) move(points[i].x, points[i].y);
        up(kLeft, points.back().x, points.back().y);
    }
    std::vector<const InkAction*> visible() const { return ink.visibleActions(); }

    scene::Scene scene;
    scene::FormVariables vars;
    pen::InkSheet ink;
};

// --- palette ---

// What each palette button does, told from what the teacher sees: its
// caption names the colour, the row label beside it ("細字" thin, "太字"
// thick) the width. Each entry is checked by the stroke it draws, so an
// entry that drew the wrong colour or width fails whatever its table says.
struct CaptionColour {
    std::string_view caption;
    bool (*looks)(scene::Color);
};
// Limits for a strong and a weak channel out of 255, wide enough to accept different shades of a
// colour.
constexpr int kLow = 60, kHigh = 200;
constexpr CaptionColour kCaptionColours[] = {
    {"赤",
     [](scene::Color c) {
         return scene::redOf(c) >= kHigh && scene::greenOf(c) <= kLow && scene::blueOf(c) <= kLow;
     }},
    {"黄",
     [](scene::Color c) {
         return scene::redOf(c) >= kHigh && scene::greenOf(c) >= kHigh && scene::blueOf(c) <= kLow;
     }},
    {"青",
     [](scene::Color c) {
         return scene::blueOf(c) >= kHigh && scene::redOf(c) <= kLow && scene::greenOf(c) <= kLow;
     }},
    {"緑",
     [](scene::Color c) {
         return scene::greenOf(c) >= kHigh && scene::redOf(c) <= kLow && scene::blueOf(c) <= kLow;
     }},
    {"紫",
     [](scene::Color c) {
         // Purple has a lower limit, so that a dark one such as (128, 0, 128) passes; at kHigh it
         // would not.
         return scene::redOf(c) >= 100 && scene::blueOf(c) >= 100 && scene::greenOf(c) <= kLow;
     }},
};
constexpr std::string_view kEraser = "消しゴム";

// Design pixels a stroke of each row is wide: pen and eraser.
struct RowWidths {
    std::string_view label;
    int pen;
    int eraser;
};
constexpr RowWidths kRows[] = {{"細字", 3, 15}, {"太字", 6, 25}};

// The caption of the row label beside a palette button.
std::string rowOf(const scene::Scene& scene, const scene::Object& entry)
{
    for (const int i : {1, 2}) {
        const scene::Object& label = scene.label4(i);
        const scene::Twips middle = label.top() + label.height() / 2;
        // The label's vertical middle has to fall within the entry's height, lower edge excluded.
        // A label at 100 with height 200 has its middle at 200 and so belongs to an entry that
        // spans 150 to 450.
        if (middle >= entry.top() && middle < entry.top() + entry.height()) return label.caption();
    }
    return "";
}

TEST_F(PenTest, EachPaletteEntryDrawsTheColourOfItsCaptionInTheWidthOfItsRow)
{
    for (int index = 0; index < static_cast<int>(scene.option1.size()); ++index) {
        const scene::Object& entry = scene.option1(index);
        const std::string row = rowOf(scene, entry);
        SCOPED_TRACE("entry " + std::to_string(index) + " " + entry.caption() + " " + row);
        const auto widths = std::find_if(std::begin(kRows), std::end(kRows),
                                         [&](const RowWidths& r) { return r.label == row; });
        ASSERT_NE(widths, std::end(kRows)) << "no row label beside the entry";
        // The right press wipes the ink of the entries before, so that the last visible action
        // below can only come from this one.
        down(kRight, 0, 0);  // a clean sheet
        up(kRight, 0, 0);
        // An eraser pass over blank paper records nothing. The line drawn here runs from 500 to
        // 4500 along y = 3000 and so covers the eraser's whole path from 1000 to 4000.
        const bool eraser = entry.caption() == kEraser;
        // Something to erase, drawn with the pen as it stands.
        if (eraser) drag({{500, 3000}, {4500, 3000}});

        choose(index);
        EXPECT_FALSE(scene.shape3.visible()) << "a choice hides the eraser cursor";
        down(kLeft, 1000, 3000);
        EXPECT_EQ(scene.shape3.visible(), eraser) << "the cursor shows while the eraser is held, only then";
        if (eraser) {
            // The cursor's circle is about as wide as what it erases.
            const scene::Twips circle = std::min(scene.shape3.width(), scene.shape3.height());
            // The circle fits the smaller side of the shape. Entry 3 is 200 twips wide, about 13
            // pixels against 15 erased; entry 7 is 400 wide but 375 high, which is 25 pixels
            // against 25. Hence the tolerance of 2.
            EXPECT_NEAR(circle / scene::kTwipsPerPixel, widths->eraser, 2);
            EXPECT_EQ(scene.shape3.height(), 375);
        }
        move(4000, 3000);
        up(kLeft, 4000, 3000);
        ASSERT_FALSE(visible().empty());
        const InkAction& drawn = *visible().back();
        if (eraser) {
            EXPECT_EQ(drawn.kind, InkAction::Kind::Erase);
            EXPECT_EQ(drawn.widthPx, widths->eraser);
            // The eraser's caption is not among the colours, so the lookup below would fail for
            // it.
            continue;
        }
        const auto colour =
            std::find_if(std::begin(kCaptionColours), std::end(kCaptionColours),
                         [&](const CaptionColour& c) { return c.caption == entry.caption(); });
        ASSERT_NE(colour, std::end(kCaptionColours)) << "a caption that names no colour";
        EXPECT_EQ(drawn.kind, InkAction::Kind::Stroke);
        EXPECT_TRUE(colour->looks(drawn.color)) << std::hex << drawn.color;
        EXPECT_EQ(drawn.widthPx, widths->pen);
    }
}

TEST_F(PenTest, PenEntriesLeaveTheEraserCursorWidthAsItWas)
{
    choose(7);
    // Leaves out 3 and 7, the two erasers, since those do set the width.
    for (const int index : {0, 1, 2, 4, 5, 6, 8, 9, 10, 11}) {
        choose(index);
        EXPECT_EQ(scene.shape3.width(), 400) << "entry " << index;
    }
}

TEST_F(PenTest, PaletteEntryOutOfRangeAborts)
{
    // Valid entries run from 0 to 11. A death test runs the call in a child process, so the abort
    // does not end the test program.
    EXPECT_DEATH(choose(12), "palette entry");
    EXPECT_DEATH(choose(-1), "palette entry");
}

// --- strokes ---

TEST_F(PenTest, BeforeAnyChoiceADragDrawsAThinRedStroke)
{
    drag({{1500, 1500}, {3000, 1500}, {3000, 2250}});

    ASSERT_EQ(visible().size(), 1u);
    const InkAction& stroke = *visible()[0];
    EXPECT_EQ(stroke.kind, InkAction::Kind::Stroke);
    EXPECT_EQ(stroke.color, scene::paletteColor(12));
    // One pixel is the ink sheet's own starting width, which neither pen row uses.
    EXPECT_EQ(stroke.widthPx, 1);
    EXPECT_EQ(stroke.points, (std::vector<InkPoint>{{1500, 1500}, {3000, 1500}, {3000, 2250}}));
}

TEST_F(PenTest, AChosenEntryDrawsInItsColourAndWidth)
{
    choose(6);
    drag({{100, 100}, {900, 400}});
    ASSERT_EQ(visible().size(), 1u);
    EXPECT_EQ(visible()[0]->color, scene::paletteColor(9));
    EXPECT_EQ(visible()[0]->widthPx, 6);
}

// A press only sets the starting point; ink needs a move to another point.
TEST_F(PenTest, PressAndReleaseWithoutAMoveRecordsNothing)
{
    down(kLeft, 1500, 1500);
    up(kLeft, 1500, 1500);
    EXPECT_TRUE(visible().empty());
    EXPECT_FALSE(ink.canUndo());
}

// The two drags touch and share colour and width, so the sheet alone would join them. The handlers
// must close the action between them.
TEST_F(PenTest, EachPressStartsItsOwnStroke)
{
    drag({{0, 0}, {600, 0}});
    drag({{600, 0}, {1200, 0}});  // starts where the first ended: still a new stroke
    ASSERT_EQ(visible().size(), 2u);
    EXPECT_EQ(visible()[1]->points, (std::vector<InkPoint>{{600, 0}, {1200, 0}}));
}

TEST_F(PenTest, MovesWithoutAButtonDrawNothingButFollowThePointer)
{
    move(1000, 2000, 0);
    move(1500, 2500, 0);
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(vars.lastX, 1500);
    EXPECT_EQ(vars.lastY, 2500);
}

TEST_F(PenTest, RightPressWipesEverythingAndStartsNoStroke)
{
    drag({{0, 0}, {600, 0}});
    drag({{0, 600}, {600, 600}});
    down(kRight, 3000, 3000);
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(vars.penDown, 0);
    // The right press left penDown at 0, so moving with only the right button held draws nothing.
    move(3600, 3000, kRight);
    up(kRight, 3600, 3000);
    EXPECT_TRUE(visible().empty());
}

TEST_F(PenTest, RightPressWhileLeftHeldWipesAndLaterMovesDrawANewStroke)
{
    down(kLeft, 0, 0);
    move(600, 0);
    down(kRight, 900, 300);
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(vars.penDown, 1);

    // The right press leaves the pen down but moves the last point to where it happened, so the
    // new stroke starts at (900, 300) and not at (600, 0).
    move(1200, 300, kLeft | kRight);
    ASSERT_EQ(visible().size(), 1u);
    EXPECT_EQ(visible()[0]->points, (std::vector<InkPoint>{{900, 300}, {1200, 300}}));

    // The new stroke is an undo step of its own, after the wipe.
    ASSERT_TRUE(ink.undo());
    // The first undo removes only the new stroke, and the wipe still hides the old one. The second
    // undo takes back the wipe.
    EXPECT_TRUE(visible().empty());
    ASSERT_TRUE(ink.undo());
    ASSERT_EQ(visible().size(), 1u);
    EXPECT_EQ(visible()[0]->points, (std::vector<InkPoint>{{0, 0}, {600, 0}}));
}

TEST_F(PenTest, RightReleaseWhileLeftHeldEndsTheStroke)
{
    down(kLeft, 0, 0);
    move(600, 0);
    down(kRight, 600, 0);
    up(kRight, 600, 0);
    EXPECT_EQ(vars.penDown, 0);
    // penDown decides here, not the buttons reported with the move: left is still held, yet
    // nothing is drawn until the next press.
    move(1200, 0, kLeft);
    move(1800, 0, kLeft);
    EXPECT_TRUE(visible().empty());
    up(kLeft, 1800, 0);

    drag({{0, 900}, {600, 900}});
    EXPECT_EQ(visible().size(), 1u);
}

TEST_F(PenTest, MiddlePressNeitherDrawsNorWipesAndOnlyMovesTheLastPoint)
{
    drag({{0, 0}, {600, 0}});
    down(kMiddle, 2000, 3000);
    EXPECT_EQ(vars.lastX, 2000);
    EXPECT_EQ(vars.lastY, 3000);
    EXPECT_EQ(vars.penDown, 0);
    move(2600, 3000, kMiddle);
    up(kMiddle, 2600, 3000);
    ASSERT_EQ(visible().size(), 1u);
    EXPECT_EQ(visible()[0]->points.size(), 2u);
}

// The middle press moves the last point from (600, 0) to (2000, 3000). The next segment starts
// there, and the gap makes the sheet begin a second action.
TEST_F(PenTest, MiddlePressWhileDrawingMovesWhereTheNextSegmentStarts)
{
    down(kLeft, 0, 0);
    move(600, 0);
    down(kMiddle, 2000, 3000);
    move(2600, 3000, kLeft | kMiddle);
    up(kMiddle, 2600, 3000);
    ASSERT_EQ(visible().size(), 2u);
    EXPECT_EQ(visible()[1]->points, (std::vector<InkPoint>{{2000, 3000}, {2600, 3000}}));
}

TEST_F(PenTest, ADragOutsideThePictureAreaKeepsRecording)
{
    drag({{14000, 500}, {16000, -300}, {-200, -300}});
    ASSERT_EQ(visible().size(), 1u);
    // Leaving the area neither ends the stroke nor drops a point; the coordinates themselves are
    // not compared.
    EXPECT_EQ(visible()[0]->points.size(), 3u);
}

// --- eraser and its cursor ---

struct EraserCase {
    int entry;
    // In pixels, while cursorWidth is in twips.
    int width;
    scene::Twips cursorWidth;
    // GoogleTest finds this by argument-dependent lookup and prints it for a failing parameter.
    friend void PrintTo(const EraserCase& c, std::ostream* os) { *os << "entry " << c.entry; }
};

class EraserTest : public PenTest, public ::testing::WithParamInterface<EraserCase> {};

TEST_P(EraserTest, ErasesAlongThePathAtItsWidthAndDrawsNothing)
{
    drag({{0, 0}, {3000, 0}});
    choose(GetParam().entry);
    // Only the first segment crosses the stroke. The second runs 600 twips away, beyond the reach
    // of either eraser, but belongs to the pass because that is already being recorded.
    drag({{1500, -600}, {1500, 600}, {2000, 600}});

    ASSERT_EQ(visible().size(), 2u);
    const InkAction& pass = *visible()[1];
    EXPECT_EQ(pass.kind, InkAction::Kind::Erase);
    EXPECT_EQ(pass.widthPx, GetParam().width);
    EXPECT_EQ(pass.points, (std::vector<InkPoint>{{1500, -600}, {1500, 600}, {2000, 600}}));
}

TEST_P(EraserTest, CursorIsShownOnlyWhileLeftIsHeldAndCentredOnThePointer)
{
    choose(GetParam().entry);
    move(3000, 4000, 0);
    EXPECT_FALSE(scene.shape3.visible());
    // The cursor follows the pointer even while hidden, so it is in place when a press shows it.
    // For entry 3 the left edge is 3000 - 100 = 2900.
    EXPECT_EQ(scene.shape3.left(), 3000 - GetParam().cursorWidth / 2);
    EXPECT_EQ(scene.shape3.top(), 4000 - 375.0f / 2);

    down(kLeft, 3000, 4000);
    EXPECT_TRUE(scene.shape3.visible());
    move(5000, 6000);
    EXPECT_TRUE(scene.shape3.visible());
    EXPECT_EQ(scene.shape3.box(), (scene::Rect{5000 - GetParam().cursorWidth / 2, 6000 - 375.0f / 2,
                                               GetParam().cursorWidth, 375}));

    down(kRight, 5000, 6000);  // a wipe hides no cursor
    EXPECT_TRUE(scene.shape3.visible());
    // Releasing the right button hides the cursor although left was never released, just as it
    // ends a pen stroke.
    up(kRight, 5000, 6000);
    EXPECT_FALSE(scene.shape3.visible());
}

INSTANTIATE_TEST_SUITE_P(ThinAndThick, EraserTest,
                         ::testing::Values(EraserCase{3, 15, 200}, EraserCase{7, 25, 400}),
                         [](const ::testing::TestParamInfo<EraserCase>& param) {
                             // Test name suffixes may hold only letters, digits and underscores,
                             // as in "Entry3".
                             return "Entry" + std::to_string(param.param.entry);
                         });

TEST_F(PenTest, CursorIsNeverShownOutsideEraserMode)
{
    down(kLeft, 1000, 1000);  // before any choice
    EXPECT_FALSE(scene.shape3.visible());
    up(kLeft, 1000, 1000);

    // The eraser is chosen first, so that the pen choice has a mode to switch off.
    choose(3);
    choose(0);
    down(kLeft, 1000, 1000);
    EXPECT_FALSE(scene.shape3.visible());
}

TEST_F(PenTest, TheEraserChangesNoSceneObjectButItsCursor)
{
    drag({{0, 0}, {3000, 0}});
    choose(7);
    // Observed only after the choice, whose own changes to the scene are not in question. The
    // observer is local and the scene outlives it, so it is removed again below.
    SceneChanges changes;
    scene.setObserver(&changes);
    drag({{1500, -600}, {1500, 600}});
    scene.setObserver(nullptr);
    for (const std::string& label : changes.changed) EXPECT_EQ(label, "Shape3");
}

// --- undo and redo ---

TEST_F(PenTest, UndoAndRedoStepThroughAStrokeAnEraserPassAndAWipe)
{
    drag({{0, 0}, {3000, 0}});
    choose(3);
    drag({{1500, -600}, {1500, 600}});
    down(kRight, 0, 0);
    up(kRight, 0, 0);

    SceneChanges changes;
    scene.setObserver(&changes);
    // The steps are stroke, eraser pass and wipe. Undoing the wipe brings two actions back, then
    // each undo removes one.
    const std::vector<std::size_t> afterEachUndo = {2, 1, 0};
    for (const std::size_t count : afterEachUndo) {
        ASSERT_TRUE(ink.undo());
        EXPECT_EQ(visible().size(), count);
    }
    EXPECT_FALSE(ink.undo());
    // The last redo repeats the wipe, which hides both actions again, hence 0 and not 3.
    const std::vector<std::size_t> afterEachRedo = {1, 2, 0};
    for (const std::size_t count : afterEachRedo) {
        ASSERT_TRUE(ink.redo());
        EXPECT_EQ(visible().size(), count);
    }
    EXPECT_FALSE(ink.redo());
    scene.setObserver(nullptr);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(changes.changed.empty()) << "undo and redo changed " << changes.changed.front();
}

TEST_F(PenTest, ANewStrokeClearsWhatCouldBeRedone)
{
    drag({{0, 0}, {3000, 0}});
    drag({{0, 600}, {3000, 600}});
    ink.undo();
    ASSERT_TRUE(ink.canRedo());
    drag({{0, 1200}, {3000, 1200}});
    EXPECT_FALSE(ink.canRedo());
    EXPECT_FALSE(ink.redo());
    // The second stroke was undone and is gone for good, so the two are the first and the third.
    ASSERT_EQ(visible().size(), 2u);
    EXPECT_EQ(visible()[1]->points.front().y, 1200);
}

TEST_F(PenTest, UndoDuringADragTakesBackTheStrokeAndTheDragGoesOnAsANewOne)
{
    down(kLeft, 0, 0);
    move(600, 0);
    ASSERT_TRUE(ink.undo());
    EXPECT_TRUE(visible().empty());
    // Undo leaves the pen down and the last point at (600, 0), so this move starts a fresh stroke
    // from there. Being a new action, it also clears the redo of the one taken back.
    move(1200, 0);
    up(kLeft, 1200, 0);
    ASSERT_EQ(visible().size(), 1u);
    EXPECT_EQ(visible()[0]->points, (std::vector<InkPoint>{{600, 0}, {1200, 0}}));
    EXPECT_FALSE(ink.canRedo());
}

}  // namespace
