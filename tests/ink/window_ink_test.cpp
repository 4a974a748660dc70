// SPDX-License-Identifier: MIT
// The pen on the real window offscreen: presses, moves and releases arrive
// through the window system as a mouse would send them (so pointer capture
// and routing to the palette buttons are Qt's own), and the pixels of the
// window show what the teacher would see.
#include <QComboBox>
#include <QLineEdit>
#include <QWindow>
#include <cmath>
#include <string>
#include <vector>

#include "deal/glide.h"
#include "ui/window_fixture.h"
#include "view/device_map.h"
#include "view/look.h"

namespace {

using uitest::describe;
using uitest::isColor;
using uitest::settle;

// Drives the ink pen of the real window with synthetic mouse and key events, then judges the
// result from screenshots and from the lesson's ink record. A test usually picks a palette entry,
// drags through points of the picture area, lets the screen settle and compares pixels with an
// earlier shot. Picking an entry can itself change the window, so a reference shot of the whole
// window is taken after the pick, while tests that pick later compare only a cut-out. The
// parameterized suites run one such check over several entries and window sizes.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Whether two pictures are equal pixel for pixel; else how many pixels
// differ and where.
::testing::AssertionResult samePixels(const QImage& got, const QImage& want)
{
    // Comparing sizes first keeps the loop inside both pictures, since its bounds come from `got`
    // alone.
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
    int differ = 0;
    // Starts as a null rectangle, and uniting a null QRect with another gives the other, so the
    // first differing pixel sets the box and later ones widen it.
    QRect where;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            if (got.pixel(x, y) == want.pixel(x, y)) continue;
            ++differ;
            where |= QRect(x, y, 1, 1);
        }
    }
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ within " << where.x() << ","
                                         << where.y() << " " << where.width() << "x" << where.height();
}

// Shared ground of the ink tests: window positions, mouse steps and pixel probes. The single mouse
// steps do not settle the screen, so a test can stop in mid-drag, press a second button and settle
// when it wants to look.
class InkWindowTest : public uitest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        click(s.command1);  // the lesson screen, where the pen lives
    }

    // Mouse events go to the native window and not to a widget, which leaves it to Qt to pick the
    // receiving widget. The tests about palette buttons and about leaving the picture area rest on
    // this.
    QWindow* handle() const { return window->windowHandle(); }
    // A point of the picture area's interior, in design pixels, as a window
    // position (the window is at its design size).
    QPoint at(int x, int y) const
    {
        // Holds only at the design size, because x and y are added unscaled. EraserRingTest has
        // atScaled for other sizes.
        ui::PictureArea& area = window->pictureArea();
        return area.mapTo(window.get(), area.interiorRect().topLeft()) + QPoint(x, y);
    }
    void press(Qt::MouseButton button, QPoint p) { QTest::mousePress(handle(), button, {}, p); }
    void moveTo(QPoint p) { QTest::mouseMove(handle(), p); }
    void release(Qt::MouseButton button, QPoint p) { QTest::mouseRelease(handle(), button, {}, p); }
    // A left drag through interior points, then the screen settles.
    void drag(const std::vector<QPoint>& points)
    {
        // Needs at least one point, as front() and back() of an empty vector are undefined. With a
        // single point the loop sends no move, and the drag is a bare press and release.
        press(Qt::LeftButton, at(points.front().x(), points.front().y()));
        for (std::size_t i = 1; i < points.size(); ++i) moveTo(at(points[i].x(), points[i].y()));
        // The release comes at the last point, where the pointer already is, so it brings no new
        // position of its own.
        release(Qt::LeftButton, at(points.back().x(), points.back().y()));
        settle();
    }
    // Pixels of the shot from `from` stepping by `step` that are not white,
    // each checked to be exactly `color`.
    int inkRun(const QImage& img, QPoint from, QPoint step, int count, QRgb color) const
    {
        // Any pixel that is not white counts as ink, even one of the wrong colour, which fails its
        // own check as well. The run must therefore cross plain white paper: a figure or a border
        // on it would be counted too.
        int n = 0;
        for (QPoint p = from; count-- > 0; p += step) {
            if (img.pixel(p) == kWhite) continue;
            EXPECT_EQ(img.pixel(p), color) << describe(img.pixel(p)) << " at " << p.x() << "," << p.y();
            ++n;
        }
        return n;
    }
    // Takes a fresh shot on each call; `r` is in window coordinates, so callers build it from at()
    // or mapTo().
    QImage region(QRect r) const { return shot().copy(r); }
    void ctrl(Qt::Key key, Qt::KeyboardModifiers more = {})
    {
        QTest::keyClick(window.get(), key, Qt::ControlModifier | more);
        settle();
    }
};

TEST_F(InkWindowTest, BeforeAnyChoiceADragDrawsAOnePixelLineInPaletteRed)
{
    drag({{100, 420}, {200, 420}});
    const QImage img = shot();
    // The column runs from y 410 to 429 and meets the line once, at 420.
    EXPECT_EQ(inkRun(img, at(150, 410), {0, 1}, 20, qRgb(255, 0, 0)), 1);
    // The row covers x 90 to 209, past both ends of the line. Both end points are painted, so 100
    // to 200 gives 101 pixels, not 100.
    EXPECT_EQ(inkRun(img, at(90, 420), {1, 0}, 120, qRgb(255, 0, 0)), 101);
}

// One palette entry with the stroke width in pixels and the exact colour expected of it. PrintTo
// gives failure messages a readable name in place of raw bytes.
struct EntryWidth {
    int entry;
    int across;
    QRgb color;
    friend void PrintTo(const EntryWidth& c, std::ostream* os) { *os << "entry " << c.entry; }
};

class EntryWidthTest : public InkWindowTest, public ::testing::WithParamInterface<EntryWidth> {};

TEST_P(EntryWidthTest, AThinEntryDrawsThreePixelsAcrossAndAThickOneSix)
{
    click(s.option1(GetParam().entry));
    // An L-shaped stroke, so that one drag offers a level leg and an upright leg to measure.
    drag({{100, 420}, {200, 420}, {200, 300}});
    const QImage img = shot();
    // Cuts the level leg at x 150, far from the corner at x 200, where the joint of the two legs
    // would change the width.
    EXPECT_EQ(inkRun(img, at(150, 405), {0, 1}, 30, GetParam().color), GetParam().across);
    // Cuts the upright leg from x 185 to 214, at a height of 350 between its ends at 420 and 300.
    EXPECT_EQ(inkRun(img, at(185, 350), {1, 0}, 30, GetParam().color), GetParam().across);
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryWidthTest,
                         ::testing::Values(EntryWidth{0, 3, qRgb(255, 0, 0)},
                                           EntryWidth{1, 3, qRgb(255, 255, 0)},
                                           EntryWidth{6, 6, qRgb(0, 0, 255)},
                                           EntryWidth{10, 6, qRgb(0, 255, 0)}),
                         [](const ::testing::TestParamInfo<EntryWidth>& param) {
                             // GoogleTest wants names that are unique within the suite and made of
                             // letters, digits or underscores; the entry number gives \"Entry10\"
                             // and the like.
                             return "Entry" + std::to_string(param.param.entry);
                         });

TEST_F(InkWindowTest, PressAndReleaseWithoutAMoveLeaveNoMark)
{
    // A square of 40 px with the pressed point in its middle, wide enough for a dot of any tested
    // pen width.
    const QRect around(at(280, 400), QSize(40, 40));
    const QImage before = region(around);
    press(Qt::LeftButton, at(300, 420));
    release(Qt::LeftButton, at(300, 420));
    settle();
    EXPECT_TRUE(samePixels(region(around), before));
}

TEST_F(InkWindowTest, RightPressWipesAllAlsoWhileLeftIsHeldAndStartsNoStroke)
{
    click(s.option1(4));
    // Taken after the entry is picked and before any ink, so the palette's new mark is in both
    // pictures and only ink can make them differ.
    const QImage clean = shot();
    drag({{100, 420}, {200, 420}});
    press(Qt::LeftButton, at(100, 440));
    moveTo(at(200, 440));
    // One finished stroke and one still under way are on the paper here, so the wipe has to clear
    // both.
    press(Qt::RightButton, at(250, 440));
    settle();
    EXPECT_TRUE(samePixels(shot(), clean)) << "everything wiped, nothing started";

    release(Qt::RightButton, at(250, 440));  // ends the stroke, left still held
    // With left still down this move would draw if the stroke were still alive; the last
    // comparison shows that it is not.
    moveTo(at(300, 440));
    release(Qt::LeftButton, at(300, 440));
    settle();
    EXPECT_TRUE(samePixels(shot(), clean));
}

TEST_F(InkWindowTest, MiddlePressNeitherDrawsNorWipes)
{
    click(s.option1(0));
    drag({{100, 420}, {200, 420}});
    const QImage drawn = shot();
    // A stroke is on the paper beforehand, so the one comparison catches both a new line and a
    // wipe.
    press(Qt::MiddleButton, at(300, 420));
    moveTo(at(400, 420));
    release(Qt::MiddleButton, at(400, 420));
    settle();
    EXPECT_TRUE(samePixels(shot(), drawn));
}

TEST_F(InkWindowTest, ADragLeavingThePictureAreaDrawsClippedAndAReleaseOutsideEndsIt)
{
    click(s.option1(4));
    ui::PictureArea& area = window->pictureArea();
    // The interior in window coordinates. QRect::right() is the last column inside it, so right()
    // + 1 is the first pixel where no ink may show.
    const QRect interior(at(0, 0), area.interiorRect().size());
    const int y = 420;
    // Starts 60 px inside the right edge, so the first segment crosses the border and has to be
    // cut there.
    press(Qt::LeftButton, at(interior.width() - 60, y));
    const QPoint outside(interior.right() + 12,
                         interior.top() + y);  // on the window's green, past the border
    moveTo(outside);
    moveTo(outside + QPoint(0, 20));
    release(Qt::LeftButton, outside + QPoint(0, 20));
    settle();
    EXPECT_EQ(lesson.vars.penDown, 0);
    ASSERT_EQ(lesson.ink.visibleActions().size(), 1u);
    // The press and the two moves make the three points, so positions outside the area are
    // recorded although they are not drawn. The release repeats the last position and adds none.
    EXPECT_EQ(lesson.ink.visibleActions()[0]->points.size(), 3u);

    const QImage img = shot();
    EXPECT_EQ(img.pixel(interior.right(), interior.top() + y), qRgb(255, 0, 0)) << "drawn up to the edge";
    // Follows the stroke's own row from the first column past the interior to the window's right
    // edge.
    for (int x = interior.right() + 1; x < img.width(); ++x) {
        EXPECT_NE(img.pixel(x, interior.top() + y), qRgb(255, 0, 0)) << "ink outside the interior at " << x;
    }

    // After the release a move back inside draws nothing.
    const QImage ended = shot();
    moveTo(at(interior.width() - 100, y + 40));
    settle();
    EXPECT_TRUE(samePixels(shot(), ended));
}

TEST_F(InkWindowTest, PressesOnThePaletteButtonsNeverReachThePictureArea)
{
    click(s.option1(0));
    drag({{100, 420}, {200, 420}});
    const QRect drawing(at(50, 380), QSize(400, 80));
    const QImage drawn = region(drawing);
    // Remembered so that the test can tell a press that never reached the pen from one that did
    // but left no visible ink.
    const scene::Twips lastX = lesson.vars.lastX;

    QWidget* entry = widget(s.option1(2));
    const QPoint onEntry = entry->mapTo(window.get(), entry->rect().center());
    press(Qt::RightButton, onEntry);  // on the picture area this would wipe
    release(Qt::RightButton, onEntry);
    // After the right press, a left click shows that the button still works normally: it becomes
    // selected and sets the pen colour.
    press(Qt::LeftButton, onEntry);
    release(Qt::LeftButton, onEntry);
    settle();
    EXPECT_TRUE(s.option1(2).selected());
    EXPECT_EQ(lesson.vars.penColor, 9);

    // Qt keeps sending the moves to the widget that took the press until the release, so the
    // picture area sees nothing of this drag even while the pointer is over it.
    press(Qt::LeftButton, onEntry);
    moveTo(at(300, 420));  // the drag goes on over the picture area
    moveTo(at(400, 420));
    release(Qt::LeftButton, at(400, 420));
    settle();

    EXPECT_EQ(lesson.vars.lastX, lastX);
    EXPECT_EQ(lesson.ink.visibleActions().size(), 1u);
    EXPECT_TRUE(samePixels(region(drawing), drawn));
}

TEST_F(InkWindowTest, StrokesMayStartOnAChildFigureOrALabel)
{
    // One object of each kind that lies on the picture area and could catch the press before it.
    const scene::Object* starts[] = {&s.image2(0), &s.label4(1), &s.shape1(3)};
    for (const scene::Object* o : starts) {
        // The centre of the object in design pixels. Scene positions are in twips, 15 to a pixel,
        // so a left of 1500 and a width of 300 give 110.
        const QPoint c(static_cast<int>((o->left() + o->width() / 2) / 15),
                       static_cast<int>((o->top() + o->height() / 2) / 15));
        // Clears the stroke of the round before, so the count of one belongs to this start alone.
        lesson.ink.wipe();
        drag({c, c + QPoint(30, 10)});
        EXPECT_EQ(lesson.ink.visibleActions().size(), 1u) << o->label();
    }
}

TEST_F(InkWindowTest, InkLiesBelowThePaletteButtons)
{
    click(s.option1(4));
    QWidget* entry = widget(s.option1(0));
    // The button in window coordinates, whereas drag() wants interior points; that is why at(0, 0)
    // is subtracted below.
    const QRect button(entry->mapTo(window.get(), QPoint(0, 0)), entry->size());
    const QImage before = region(button);
    // From the row's label, left of the palette, across the first entry.
    const QPoint from(button.left() - at(0, 0).x() - 20, button.center().y() - at(0, 0).y());
    // Starts 20 px left of the button and ends 20 px beyond its other side, so the line passes
    // behind its whole width.
    drag({from, from + QPoint(button.width() + 40, 0)});
    ASSERT_EQ(lesson.ink.visibleActions().size(), 1u);
    // An unchanged button alone could also mean that nothing was drawn. The recorded action and
    // the red pixel, 16 px short of the button, rule that out.
    EXPECT_TRUE(samePixels(region(button), before));
    EXPECT_EQ(shot().pixel(at(from.x() + 4, from.y())), qRgb(255, 0, 0)) << "drawn up to the palette";
}

TEST_F(InkWindowTest, TheEraserLeavesADishsBorderAndASweetAsTheyWere)
{
    const scene::Object& dish = s.shape1(0);
    const scene::Object& sweet = s.image3(0);
    // Half the dish's width is 12 px here, which the border check below confirms by looking 12 px
    // above the centre.
    const QPoint dishCentre(static_cast<int>(dish.left() / 15) + 12, static_cast<int>(dish.top() / 15) + 12);
    const QPoint sweetCentre(static_cast<int>(sweet.left() / 15) + 37,
                             static_cast<int>(sweet.top() / 15) + 25);
    const QRect dishArea(at(dishCentre.x() - 30, dishCentre.y() - 30), QSize(60, 60));
    const QRect sweetArea(at(sweetCentre.x() - 50, sweetCentre.y() - 40), QSize(100, 80));
    const QImage dishBefore = region(dishArea);
    const QImage sweetBefore = region(sweetArea);
    // Makes sure the cut-out really holds a border, without which the comparison at the end would
    // prove little.
    ASSERT_TRUE(isColor(dishBefore.pixel(30, 30 - 12), 0, 0, 255, 60)) << "the dish's border is there";

    click(s.option1(0));
    // Pen and eraser follow the same bent path, and the 25 px eraser is far wider than the 3 px
    // pen, so it covers the ink completely.
    const auto across = [](QPoint c) {
        return std::vector<QPoint>{c - QPoint(20, 6), c + QPoint(0, 3), c + QPoint(20, -8)};
    };
    drag(across(dishCentre));
    drag(across(sweetCentre));
    // Ink must have changed both pictures first; otherwise the equality after erasing would hold
    // without any erasing.
    ASSERT_FALSE(samePixels(region(dishArea), dishBefore));
    ASSERT_FALSE(samePixels(region(sweetArea), sweetBefore));

    click(s.option1(7));
    drag(across(dishCentre));
    drag(across(sweetCentre));
    EXPECT_TRUE(samePixels(region(dishArea), dishBefore));
    EXPECT_TRUE(samePixels(region(sweetArea), sweetBefore));
}

TEST_F(InkWindowTest, TheEraserCursorFollowsThePointerOnlyWhileLeftIsHeld)
{
    const QRect around(at(260, 380), QSize(80, 80));
    const QImage clean = region(around);
    click(s.option1(7));
    press(Qt::LeftButton, at(300, 420));
    moveTo(at(300, 420));
    settle();
    // A circle 375 twips (25 px) across, centred on the pointer.
    const QImage shown = region(around);
    // The cut-out begins 40 px left of and above the pointer, so the pointer is at its (40, 40).
    // The ring's radius is 12.5 px, and probes 12 px out land on its rim.
    const QPoint c(40, 40);
    EXPECT_FALSE(isColor(shown.pixel(c + QPoint(12, 0)), 255, 255, 255, 60)) << "ring right";
    EXPECT_FALSE(isColor(shown.pixel(c - QPoint(12, 0)), 255, 255, 255, 60)) << "ring left";
    EXPECT_FALSE(isColor(shown.pixel(c + QPoint(0, 12)), 255, 255, 255, 60)) << "ring below";
    // The middle stays white, so the cursor is an open ring and not a filled disc.
    EXPECT_EQ(shown.pixel(c), kWhite);
    release(Qt::LeftButton, at(300, 420));
    settle();
    EXPECT_TRUE(samePixels(region(around), clean));
}

TEST_F(InkWindowTest, InkDrawnAcrossASweetsPathStaysAfterTheSweetGlidesThroughIt)
{
    click(s.option1(4));
    // Across the path of the first sweet to the last dish of the top row.
    drag({{620, 120}, {620, 260}});
    scene::Object& sweet = s.image3(0);
    const QImage before = shot();

    bool sawInkOverSweet = false;
    platform.onPass = [&] {
        const int left = static_cast<int>(sweet.left() / 15);
        // Looks only while the sweet, 75 px wide, covers the ink at x 620 with at least 5 px to
        // spare on both sides. A left of 580 spans 580 to 655 and is checked; 548 ends at 623 and
        // is skipped.
        if (!sweet.visible() || left > 615 || left + 75 < 625) return;
        const QImage img = shot();
        const int middle = static_cast<int>(sweet.top() / 15) + 25;
        // Records that the check ran with the sweet over the ink. Without it, a glide that never
        // met the line would pass unnoticed.
        sawInkOverSweet = sawInkOverSweet || img.pixel(at(620, middle)) == qRgb(255, 0, 0);
        EXPECT_EQ(img.pixel(at(620, middle)), qRgb(255, 0, 0)) << "ink lies above the sweet";
    };
    deal::glide(s, platform, sweet, s.shape1(14), 40, 0, deal::Pace::Fixed10ms);
    // The hook refers to local variables and takes shots, so it is removed before the screen
    // settles and the final pictures are taken.
    platform.onPass = nullptr;
    settle();

    EXPECT_TRUE(sawInkOverSweet);
    const QImage after = shot();
    for (int y = 120; y <= 260; ++y) EXPECT_EQ(after.pixel(at(620, y)), qRgb(255, 0, 0)) << "at y " << y;
    // The glide leaves the sweet hidden at its place: shown again, the
    // picture is the one before the glide.
    sweet.setVisible(true);
    settle();
    EXPECT_TRUE(samePixels(shot(), before));
}

TEST_F(InkWindowTest, InkSurvivesInitialScreenReDealRepaintsAndAChangeOfScale)
{
    click(s.option1(0));
    drag({{100, 420}, {250, 380}, {300, 430}});
    click(s.option1(7));
    // The eraser cuts through the middle of the stroke, so the picture to be kept holds an erased
    // gap as well as ink.
    drag({{200, 360}, {200, 460}});
    const QImage drawn = shot();

    click(s.command5);
    click(s.command1);
    window->repaint();
    settle();
    EXPECT_TRUE(samePixels(shot(), drawn));

    resizeTo(1536, 1031);
    // Proves that the window really changed size before it returns to 1024 by 687; the pixels must
    // then match exactly, with no rounding left over from the larger scale.
    EXPECT_NE(shot().size(), drawn.size());
    resizeTo(1024, 687);
    EXPECT_TRUE(samePixels(shot(), drawn));
}

TEST_F(InkWindowTest, UndoAndRedoRestoreExactlyThePixelsBeforeAndAfter)
{
    // The picture area's interior: the palette's marks and focus stay out.
    const QRect drawing(at(0, 300), QSize(600, 200));
    const QImage clean = region(drawing);
    click(s.option1(6));
    drag({{100, 420}, {250, 380}, {300, 430}});
    const QImage stroked = region(drawing);
    click(s.option1(3));
    drag({{200, 360}, {210, 470}});
    const QImage erased = region(drawing);
    press(Qt::RightButton, at(500, 420));
    release(Qt::RightButton, at(500, 420));
    settle();
    const QImage wiped = region(drawing);
    EXPECT_TRUE(samePixels(wiped, clean));
    // Neighbouring pictures must differ, or a key that did nothing would pass the steps below.
    ASSERT_FALSE(samePixels(stroked, clean));
    ASSERT_FALSE(samePixels(erased, stroked));
    widget(s.command2)->setFocus();

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers more;
        const QImage* shows;
    };
    // Walks back through wipe, eraser pass and stroke to blank paper, then forward again.
    // Ctrl+Shift+Z stands between two Ctrl+Y, so both redo keys must move along the same history.
    const Step steps[] = {
        {Qt::Key_Z, {}, &erased},
        {Qt::Key_Z, {}, &stroked},
        {Qt::Key_Z, {}, &clean},
        {Qt::Key_Y, {}, &stroked},
        {Qt::Key_Z, Qt::ShiftModifier, &erased},
        {Qt::Key_Y, {}, &wiped},
    };
    int n = 0;
    for (const Step& step : steps) {
        ctrl(step.key, step.more);
        EXPECT_TRUE(samePixels(region(drawing), *step.shows)) << "after key " << ++n;
    }
}

TEST_F(InkWindowTest, ThePenDrawsWhileADealRuns)
{
    QLineEdit* edit = widgetAs<QComboBox>(s.combo1)->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("0.1"));
    widget(s.command2)->setFocus();
    int pass = 0;
    // The hook runs inside click(s.command3), so the pen's press, move and release arrive while
    // the deal is still going on.
    platform.onPass = [&] {
        ++pass;
        if (pass == 20) press(Qt::LeftButton, at(100, 420));
        if (pass == 30) moveTo(at(200, 420));
        if (pass == 40) release(Qt::LeftButton, at(200, 420));
        QWidget* next = widget(s.command6);
        // Presses Next whenever it can be pressed, so that the deal does not stay waiting and
        // click() returns.
        if (next->isVisible() && next->isEnabled()) QTest::mouseClick(next, Qt::LeftButton);
    };
    click(s.command3);
    platform.onPass = nullptr;
    settle();
    // More than 40 passes means the release was sent during the deal; a shorter deal would leave
    // the stroke unfinished.
    ASSERT_GT(pass, 40);
    // No palette entry was picked, so the line is one pixel wide, as in the first test.
    EXPECT_EQ(inkRun(shot(), at(150, 410), {0, 1}, 20, qRgb(255, 0, 0)), 1);
}

}  // namespace

namespace {

// The box of the pixels of `img` that pass `test`.
template <typename Test>
QRect boxOf(const QImage& img, Test test)
{
    // Stays null, and so isEmpty(), when no pixel passes; EraserRingTest asserts on that before it
    // measures.
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (test(img.pixel(x, y))) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST_F(InkWindowTest, AnEraserPassOverBlankPaperAddsNoUndoStep)
{
    drag({{100, 420}, {200, 420}});
    ASSERT_EQ(lesson.ink.actionCount(), 1u);
    click(s.option1(3));
    drag({{100, 300}, {200, 300}, {300, 320}});  // 120 px above the stroke
    click(s.option1(7));
    drag({{400, 300}, {400, 500}});  // past the stroke's end
    EXPECT_EQ(lesson.ink.actionCount(), 1u);
    // The eraser passes were no steps of their own, so a single undo takes back the stroke and
    // empties the history.
    ctrl(Qt::Key_Z);
    EXPECT_FALSE(lesson.ink.canUndo()) << "the next Ctrl+Z takes back the stroke";
}

// One eraser at one window size, with the scale expected there. 1536 is exactly 1.5 times 1024,
// while 1031 is slightly more than 1.5 times 687, so the width gives the 1.5 that the test
// asserts.
struct RingCase {
    int entry;     // eraser entry of the palette
    int erasedPx;  // its width in design pixels
    QSize client;  // window size
    double scale;
    friend void PrintTo(const RingCase& c, std::ostream* os)
    {
        *os << "entry " << c.entry << " at " << c.client.width() << "x" << c.client.height();
    }
};

class EraserRingTest : public InkWindowTest, public ::testing::WithParamInterface<RingCase> {
protected:
    // An interior point in design pixels at the window's scale.
    QPoint atScaled(double x, double y) const
    {
        ui::PictureArea& area = window->pictureArea();
        const double k = GetParam().scale;
        // The interior's corner already comes in window pixels, so only the offset is scaled: x
        // 300 at scale 1.5 becomes 450.
        return area.mapTo(window.get(), area.interiorRect().topLeft()) +
               QPoint(static_cast<int>(std::lround(x * k)), static_cast<int>(std::lround(y * k)));
    }
};

TEST_P(EraserRingTest, TheRingIsExactlyTheErasedDiscAboveTheInk)
{
    const RingCase& c = GetParam();
    resizeTo(c.client.width(), c.client.height());
    ASSERT_DOUBLE_EQ(window->viewport().scale(), c.scale);
    // A yellow field of thick strokes, 5 px apart.
    click(s.option1(5));
    // Strokes 6 px thick at steps of 5 px overlap, so no white gap is left that could be mistaken
    // for an erased place.
    for (int y = 360; y <= 480; y += 5) {
        press(Qt::LeftButton, atScaled(240, y));
        moveTo(atScaled(360, y));
        release(Qt::LeftButton, atScaled(360, y));
    }
    settle();
    click(s.option1(c.entry));
    // Out to the right and back: the pass ends where it began.
    const QPoint centre = atScaled(300, 420);
    press(Qt::LeftButton, centre);
    // The short way to the right makes the hole about 6 px wider than the disc but no taller. The
    // checks below therefore compare heights, tops and left edges, not widths.
    moveTo(centre + QPoint(6, 0));
    moveTo(centre);
    settle();
    // Lies 10 design pixels inside the yellow field on each side, so whatever is not yellow in it
    // comes from the eraser.
    const QRect around(atScaled(250, 370), atScaled(350, 470));
    // Shot while left is held, when the ring is visible; the second shot, after the release, shows
    // the erased hole alone.
    const QImage pressed = shot().copy(around);
    release(Qt::LeftButton, centre);
    settle();
    const QImage erased = shot().copy(around);

    const auto yellow = [](QRgb p) { return isColor(p, 255, 255, 0, 60); };
    const QRect hole = boxOf(erased, [&](QRgb p) { return !yellow(p); });
    const QRect ring =
        boxOf(pressed, [](QRgb p) { return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100; });
    ASSERT_FALSE(hole.isEmpty());
    ASSERT_FALSE(ring.isEmpty()) << "the dark ring shows on yellow ink";
    // Halves round up here: 15 px at scale 1.5 is 22.5 and gives 23, and 25 px gives 38. The
    // checks allow one pixel either way.
    const int across = static_cast<int>(std::lround(c.erasedPx * c.scale));
    EXPECT_NEAR(hole.height(), across, 1);
    EXPECT_NEAR(ring.height(), hole.height(), 1)
        << "ring " << ring.height() << " px, erased " << hole.height();
    EXPECT_NEAR(ring.top(), hole.top(), 1);
    EXPECT_NEAR(ring.left(), hole.left(), 1);
    // The middle of the ring shows the erased paper.
    EXPECT_EQ(pressed.pixel(ring.left() + ring.height() / 2, ring.center().y()), kWhite);
    // Down from its rim at the top, the ring's bands in the look's colours.
    const view::DeviceMap device(view::Viewport(c.scale, 0, 0), 1);
    // Half the height stands for the radius, which puts x on the ring's vertical middle, where the
    // bands are crossed at right angles.
    const int x = ring.left() + ring.height() / 2;
    int y = ring.top();
    for (const view::RingBand& band : view::kEraserRingBands) {
        const int width = device.strokeWidth(band.designPixels);
        // Samples the middle row of the band, away from its blended edges, then moves down by the
        // band's width to the next one.
        const QRgb p = pressed.pixel(x, y + width / 2);
        EXPECT_TRUE(
            isColor(p, scene::redOf(band.color), scene::greenOf(band.color), scene::blueOf(band.color), 24))
            << describe(p) << " at " << x << "," << y + width / 2;
        y += width;
    }
}

INSTANTIATE_TEST_SUITE_P(Erasers, EraserRingTest,
                         ::testing::Values(RingCase{3, 15, {1024, 687}, 1.0},
                                           RingCase{7, 25, {1024, 687}, 1.0},
                                           RingCase{3, 15, {1536, 1031}, 1.5},
                                           RingCase{7, 25, {1536, 1031}, 1.5}),
                         [](const ::testing::TestParamInfo<RingCase>& param) {
                             // The entry alone would appear twice, so the window width joins the
                             // name, as in \"Entry7At1536\".
                             return "Entry" + std::to_string(param.param.entry) + "At" +
                                    std::to_string(param.param.client.width());
                         });

}  // namespace
