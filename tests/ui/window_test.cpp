// SPDX-License-Identifier: MIT
// The real window offscreen: the title screen, the lesson screen, what each
// control sends to the lesson, and pixels of what is drawn.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include "ui/artwork.h"
#include "window_fixture.h"

namespace {

using uitest::describe;
using uitest::isColor;
using uitest::WindowTest;

// At the design size the picture area's interior starts 18 px right of and
// 58 px below the client area's corner (its box at 16, 56 and a 2 px border).
constexpr int kInteriorX = 18;
constexpr int kInteriorY = 58;
// Converts twips inside the picture area to a window pixel, valid only at scale 1, where 15 twips
// make one pixel. The cast drops the fraction: (600, 2280) gives 40 and 152, so pixel (58, 210),
// while 1400 twips gives 93.33 and lands on 93.
QPoint atDesign(scene::Twips x, scene::Twips y)
{
    return {kInteriorX + static_cast<int>(x / 15), kInteriorY + static_cast<int>(y / 15)};
}

// Whether `shot` shows `picture` pixel for pixel with its top-left at `at`.
::testing::AssertionResult showsPicture(const QImage& shot, scene::Picture picture, QPoint at, QSize size)
{
    ui::Artwork art;
    // The expected image comes from `ui::Artwork` at device ratio 1.0, so the shot must have one
    // pixel per design pixel too. This checks where and how large a picture is drawn, not whether
    // the artwork itself looks right.
    const QImage want = art.pixmap(picture, size, 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    int wrong = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // A channel may be off by 2, which absorbs rounding. There is no bounds check: `at`
            // plus `size` has to lie within the shot.
            if (!isColor(shot.pixel(at.x() + x, at.y() + y), qRed(want.pixel(x, y)), qGreen(want.pixel(x, y)),
                         qBlue(want.pixel(x, y)), 2)) {
                // Counting on instead of stopping at the first mismatch lets the failure message
                // tell a slight edge difference from a missing picture.
                ++wrong;
            }
        }
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ from the picture";
}

int countPixels(const QImage& img, QRect area, int r, int g, int b, int tolerance)
{
    int n = 0;
    // QRect's `bottom()` and `right()` are the last row and column inside it, hence `<=`.
    // QRect(16, 8, 254, 33) covers x 16 to 269 and y 8 to 40.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += isColor(img.pixel(x, y), r, g, b, tolerance) ? 1 : 0;
    }
    return n;
}

TEST_F(WindowTest, TitleScreenShowsOnlyTheTitleObjects)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("１次方程式の利用   by Quillbrook"));
    EXPECT_EQ(window->size(), QSize(1024, 687));
    for (const scene::Object* o : s.allObjects()) {
        QWidget* w = widget(*o);
        // Objects without a widget are painted by their container; the loop below asks the scene
        // about those on the form.
        if (w == nullptr) continue;
        const bool titleControl = o == &s.command1 || o == &s.command2 || o == &s.combo1;
        EXPECT_EQ(w->isVisible(), titleControl) << o->label();
    }
    // The form's own painted objects: the title label and picture and the speed label.
    for (const scene::Object* o : s.allObjects()) {
        if (o->container() != scene::Container::Form || !scene::isSceneObjectKind(o->kind())) continue;
        EXPECT_TRUE(s.isShown(*o)) << o->label();
    }
    EXPECT_EQ(widgetAs<QPushButton>(s.command1)->text(), QStringLiteral("スタート"));
    EXPECT_EQ(widgetAs<QPushButton>(s.command2)->text(), QStringLiteral("終了"));
    auto* combo = widgetAs<QComboBox>(s.combo1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("10"));
    const QStringList entries = {QStringLiteral(" 1"), QStringLiteral(" 5"), QStringLiteral("10"),
                                 QStringLiteral("20"), QStringLiteral("50")};
    ASSERT_EQ(combo->count(), entries.size());
    for (int i = 0; i < combo->count(); ++i) EXPECT_EQ(combo->itemText(i), entries[i]);
    EXPECT_EQ(window->focusWidget(), window.get())
        << "no control holds the focus at first (the picture area is hidden)";
}

TEST_F(WindowTest, TitleScreenPixels)
{
    const QImage img = shot();
    ASSERT_EQ(img.size(), QSize(1024, 687));
    // The points lie in the margins around the title picture, which fills x 8 to 1013 and y 48 to
    // 678. So 1019 is just right of it, 684 just below, and y 30 just above. Tolerance 0 demands
    // the exact form colour.
    for (const QPoint p : {QPoint(2, 2), QPoint(1019, 300), QPoint(500, 684), QPoint(300, 30)}) {
        EXPECT_TRUE(isColor(img.pixel(p), 0, 128, 0, 0))
            << "form green at " << p.x() << "," << p.y() << ": " << describe(img.pixel(p));
    }
    // Label1 at 16, 8, as wide as its caption: cyan behind blue text.
    const int labelRight = 16 + static_cast<int>(s.label1.width() / 15) - 1;
    // The label's width follows its caption, so only a lower bound is fixed here. A width of 3750
    // twips, for example, would put the last column at 16 + 250 - 1 = 265.
    EXPECT_GT(labelRight, 250);
    EXPECT_TRUE(isColor(img.pixel(labelRight, 10), 0, 255, 255, 0)) << describe(img.pixel(labelRight, 10));
    EXPECT_TRUE(isColor(img.pixel(17, 39), 0, 255, 255, 0)) << describe(img.pixel(17, 39));
    // A loose minimum out of 254 x 33 = 8382 pixels: glyph shapes and smoothed edges vary with the
    // font, so exact text pixels cannot be expected.
    EXPECT_GT(countPixels(img, QRect(16, 8, 254, 33), 0, 0, 255, 30), 300) << "blue text on the title label";
    // Label3 at 904, 8: light text on green.
    int light = 0;
    for (int y = 8; y < 20; ++y) {
        for (int x = 904; x < 928; ++x) light += qRed(img.pixel(x, y)) > 100 ? 1 : 0;
    }
    // The form green has no red at all, so red above 100 can only come from the text. More than 15
    // of the 288 pixels examined are enough to show that a caption is there.
    EXPECT_GT(light, 15);
    // Image1 at 8, 48: the title picture at its natural size.
    EXPECT_TRUE(showsPicture(img, scene::Picture::Title, QPoint(8, 48), QSize(1006, 631)));
}

TEST_F(WindowTest, ControlsStandOnTheLayoutsPixels)
{
    click(s.command1);
    struct Expect {
        const scene::Object* object;
        QRect geometry;
    } const expected[] = {
        {&s.command1, {368, 8, 89, 33}},
        {&s.command6, {632, 13, 33, 28}},
        {&s.check1, {576, 24, 57, 17}},
        {&s.combo1, {896, 21, 41, 20}},
        {&s.gamen, {16, 56, 993, 617}},
        {&s.option1(0), {712 + 2, 24 + 2, 41, 17}},  // inside the picture area's 2 px border
        {&s.option1(7), {912 + 2, 8 + 2, 65, 17}},
    };
    // `geometry()` is relative to the parent widget, so the palette entries are measured from the
    // picture area's corner and the others from the window's. That is why only the former have the
    // border added: 712 + 2 = 714.
    for (const Expect& e : expected)
        EXPECT_EQ(widget(*e.object)->geometry(), e.geometry) << e.object->label();
    // The border takes 2 px from each side of the 993 x 617 widget: 993 - 4 = 989 and 617 - 4 =
    // 613.
    EXPECT_EQ(window->pictureArea().interiorRect(), QRect(2, 2, 989, 613));
}

TEST_F(WindowTest, StartShowsTheLessonScreen)
{
    click(s.command1);
    EXPECT_EQ(widgetAs<QPushButton>(s.command1)->text(), QStringLiteral("配り直し"));
    for (const scene::Object* o :
         {&s.command3, &s.command4, &s.command5, &s.command6, &s.command7, &s.check1, &s.check2, &s.gamen}) {
        EXPECT_TRUE(widget(*o)->isVisible()) << o->label();
    }
    EXPECT_FALSE(widget(s.command6)->isEnabled());
    EXPECT_FALSE(widget(s.command7)->isEnabled());
    EXPECT_TRUE(widget(s.option1(11))->isVisible());

    // Taken once, after the click has settled, so that all the pixel checks below look at the same
    // picture.
    const QImage img = shot();
    // Dish Shape1(0) at 600, 2280: a 25 px circle with a 3 px blue border and a white fill.
    const QPoint dish = atDesign(600, 2280);
    // With a 25 px circle and a 3 px ring, the ring crosses the middle row in columns 0 to 2, so
    // column 1 is the centre of the band. The next two points test the top and bottom bands in the
    // same way.
    EXPECT_TRUE(isColor(img.pixel(dish + QPoint(1, 12)), 0, 0, 255, 30))
        << describe(img.pixel(dish + QPoint(1, 12)));
    EXPECT_TRUE(isColor(img.pixel(dish + QPoint(12, 1)), 0, 0, 255, 30));
    EXPECT_TRUE(isColor(img.pixel(dish + QPoint(12, 23)), 0, 0, 255, 30));
    EXPECT_TRUE(isColor(img.pixel(dish + QPoint(12, 12)), 255, 255, 255, 0));
    EXPECT_TRUE(isColor(img.pixel(dish + QPoint(1, 1)), 255, 255, 255, 0)) << "the corner outside the ring";
    // Its right side lies under Shape1(1), 240 twips further right and stacked above it.
    EXPECT_TRUE(isColor(img.pixel(dish + QPoint(23, 12)), 255, 255, 255, 0));
    // 240 twips are 16 px, so the left band of Shape1(1) covers columns 16 to 18 of this dish and
    // its white fill hides the dish's own right band at 22 to 24. With the stacking reversed, the
    // check above at column 23 would find blue.
    EXPECT_TRUE(isColor(img.pixel(dish + QPoint(17, 12)), 0, 0, 255, 30));
    // Sweet Image3(0) on top of the pile at 12120, 3240.
    EXPECT_TRUE(showsPicture(img, scene::Picture::Sweet0, atDesign(12120, 3240), QSize(75, 50)));
    // A child figure; the title picture is gone.
    EXPECT_TRUE(showsPicture(img, scene::Picture::Child2, atDesign(4560, 3360), QSize(50, 120)));
    // This point is window pixel (618, 658), which the title picture covered before Start. Plain
    // white there shows that the picture has gone and that nothing else is drawn in its place.
    EXPECT_TRUE(isColor(img.pixel(atDesign(9000, 9000)), 255, 255, 255, 0));
}

TEST_F(WindowTest, NumberLineBoxShowsTheLineWithItsMarkerOnTop)
{
    click(s.command1);
    click(s.check1);
    EXPECT_TRUE(s.check1.ticked());
    EXPECT_TRUE(widgetAs<QCheckBox>(s.check1)->isChecked());
    EXPECT_TRUE(s.line2(0).visible());
    const QImage img = shot();
    // Base line Line2(0) at y 1560 from x 600 to 7440, 3 px wide.
    for (const scene::Twips x : {1500.0f, 4000.0f, 7000.0f}) {
        // y 1560 is row 104 of the interior, window row 162. A 3 px line centred there covers rows
        // 161 to 163, so the three blue checks span its full width and row 165 must be background
        // again.
        const QPoint p = atDesign(x, 1560);
        EXPECT_TRUE(isColor(img.pixel(p), 0, 0, 255, 30)) << x << ": " << describe(img.pixel(p));
        EXPECT_TRUE(isColor(img.pixel(p - QPoint(0, 1)), 0, 0, 255, 30));
        EXPECT_TRUE(isColor(img.pixel(p + QPoint(0, 1)), 0, 0, 255, 30));
        EXPECT_TRUE(isColor(img.pixel(p + QPoint(0, 3)), 255, 255, 255, 30));
    }
    // The red moving tick lies over the blue left end tick; the right end tick is blue.
    EXPECT_TRUE(isColor(img.pixel(atDesign(600, 1400)), 255, 0, 0, 30))
        << describe(img.pixel(atDesign(600, 1400)));
    // 1400 twips is window row 151, well above the base line's rows, so the colour found here
    // belongs to a tick and not to the line.
    EXPECT_TRUE(isColor(img.pixel(atDesign(7440, 1400)), 0, 0, 255, 30));

    click(s.check1);
    EXPECT_FALSE(s.check1.ticked());
    EXPECT_FALSE(widgetAs<QCheckBox>(s.check1)->isChecked());
    // Needs a fresh shot, since `img` still holds the ticked state. Exact white where the base
    // line ran proves that it is no longer painted.
    EXPECT_TRUE(isColor(shot().pixel(atDesign(4000, 1560)), 255, 255, 255, 0));
}

TEST_F(WindowTest, PaletteChoicesReachThePen)
{
    click(s.command1);
    // The entry marked at start counts as a choice: its width applies.
    EXPECT_EQ(lesson.ink.strokeWidth(), 1);
    // Clicks go to the widget and the effect is read from the lesson, so this covers the whole way
    // from radio button to pen.
    click(s.option1(0));
    EXPECT_EQ(lesson.ink.strokeWidth(), 3);
    click(s.option1(7));
    EXPECT_EQ(lesson.vars.penColor, 15);
    EXPECT_TRUE(s.option1(7).selected());
    EXPECT_TRUE(widgetAs<QRadioButton>(s.option1(7))->isChecked());
    // The entries exclude each other even where they set different things: entry 0 changed the
    // width and entry 7 the colour, yet choosing 7 clears the mark on 0.
    EXPECT_FALSE(widgetAs<QRadioButton>(s.option1(0))->isChecked());
    EXPECT_EQ(s.shape3.width(), 400);
}

TEST_F(WindowTest, SpeedBoxTextGoesToTheModel)
{
    auto* combo = widgetAs<QComboBox>(s.combo1);
    QLineEdit* edit = combo->lineEdit();
    // Selecting first makes the typed text replace the old entry; otherwise the digits would be
    // added to the "10" already there.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2.5"));
    // Checked before Return is pressed: the model has to follow the typing itself, not just a
    // finished entry.
    EXPECT_EQ(s.combo1.text(), "2.5");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(combo->count(), 5) << "typing adds no entries";
    EXPECT_EQ(s.combo1.text(), "2.5");
    combo->setCurrentIndex(4);  // as a choice from the list
    EXPECT_EQ(s.combo1.text(), "50");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2"));
    // "20" is among the entries, so a completing combo box would turn the typed "2" into "20" and
    // hand the lesson the wrong speed.
    EXPECT_EQ(s.combo1.text(), "2") << "no completion from the entries";
}

struct PointerCase {
    int width, height;  // client size
    QPointF local;      // position on the picture area widget
    scene::Twips x, y;  // what the lesson receives
    friend void PrintTo(const PointerCase& c, std::ostream* os)
    {
        *os << c.width << "x" << c.height << ", at (" << c.local.x() << ", " << c.local.y() << ")";
    }
};

class PointerMapping : public WindowTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerMapping, PressMoveAndReleaseArriveInTwipsOfTheInterior)
{
    const PointerCase& c = GetParam();
    click(s.command1);
    resizeTo(c.width, c.height);
    // Holds the events in order of arrival, each tagged 'd', 'm' or 'u' for the handler that
    // received it.
    std::vector<std::pair<char, scene::MouseEvent>> got;
    s.gamen.onMouseDown = [&](const scene::MouseEvent& e) { got.push_back({'d', e}); };
    s.gamen.onMouseMove = [&](const scene::MouseEvent& e) { got.push_back({'m', e}); };
    s.gamen.onMouseUp = [&](const scene::MouseEvent& e) { got.push_back({'u', e}); };
    QWidget* area = &window->pictureArea();
    // Events are built by hand because the cases need fractional positions and exact sets of held
    // buttons. As in Qt, `held` describes the state after the event: a press includes its own
    // button, a release no longer does. `sendEvent` delivers at once, so the event can live on the
    // stack.
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                          Qt::KeyboardModifiers mods) {
        QMouseEvent e(type, c.local, area->mapToGlobal(c.local), button, held, mods);
        QApplication::sendEvent(area, &e);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::AltModifier);
    send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, Qt::NoModifier);
    send(QEvent::MouseButtonPress, Qt::BackButton, Qt::LeftButton | Qt::BackButton,
         Qt::NoModifier);  // ignored
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::NoModifier);

    // Presses and releases carry the one button that changed, 1 for left and 2 for right. Moves
    // carry the sum of those held: 3 for both, 0 for none. Seven events are sent and six arrive,
    // as the back button yields no entry.
    const std::vector<std::pair<char, std::int16_t>> want = {{'d', 1}, {'d', 2}, {'m', 3},
                                                             {'u', 2}, {'u', 1}, {'m', 0}};
    // Must stop the test on a mismatch, because the loop indexes `got` by the length of `want`.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].first, want[i].first) << i;
        EXPECT_EQ(got[i].second.button, want[i].second) << i;
        EXPECT_FLOAT_EQ(got[i].second.x, c.x) << i;
        EXPECT_FLOAT_EQ(got[i].second.y, c.y) << i;
    }
    // Shift and Ctrl together arrive as 3, Alt alone as 4.
    EXPECT_EQ(got[0].second.shift, 3);
    EXPECT_EQ(got[2].second.shift, 4);
}

// Expected twips are (local - border) / scale * 15. At scale 1, (42 - 2) * 15 = 600; at 1.5, (63 -
// 3) / 1.5 * 15 = 600 and (3.75 - 3) / 1.5 * 15 = 7.5. The second case lies on or beyond the
// border and gives negative values: positions are not clamped to the interior.
INSTANTIATE_TEST_SUITE_P(Scales, PointerMapping,
                         ::testing::Values(PointerCase{1024, 687, {42, 102}, 600, 1500},
                                           PointerCase{1024, 687, {-8, 1.5}, -150, -7.5f},
                                           // scale 1.5: a 3 px border
                                           PointerCase{1536, 1031, {63, 153}, 600, 1500},
                                           PointerCase{1536, 1031, {3.75, 3}, 7.5f, 0}),
                         [](const ::testing::TestParamInfo<PointerCase>& param) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores. Two cases share each size, so the index tells them
                             // apart, as in "1024x687_Case0".
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height) + "_Case" +
                                    std::to_string(param.index);
                         });

TEST_F(WindowTest, CtrlZAndCtrlYUndoAndRedoInkWhereverTheFocusIs)
{
    click(s.command1);
    lesson.ink.drawSegment({1000, 1000}, {3000, 1000}, 0x0000FF);
    lesson.ink.endAction();
    ASSERT_EQ(lesson.ink.visibleActions().size(), 1u);

    widget(s.command2)->setFocus();
    QTest::keyClick(widget(s.command2), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(lesson.ink.visibleActions().empty());
    QTest::keyClick(widget(s.command2), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(lesson.ink.visibleActions().size(), 1u);
    // Undo first, so that there is something to redo; otherwise the count of 1 below would hold
    // even if Ctrl+Shift+Z did nothing.
    QTest::keyClick(widget(s.command2), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(widget(s.command2), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(lesson.ink.visibleActions().size(), 1u);

    QLineEdit* edit = widgetAs<QComboBox>(s.combo1)->lineEdit();
    edit->setFocus();
    edit->selectAll();
    // Gives the edit field a change of its own to undo. If the field took Ctrl+Z for itself, the
    // text would change back and the ink would stay.
    QTest::keyClicks(edit, QStringLiteral("5"));
    ASSERT_EQ(s.combo1.text(), "5");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(s.combo1.text(), "5") << "not the edit field's own undo";
    EXPECT_TRUE(lesson.ink.visibleActions().empty()) << "the ink's undo, also from the speed box";
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(lesson.ink.visibleActions().size(), 1u);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(lesson.ink.visibleActions().size(), 1u);
    EXPECT_FALSE(lesson.ink.canRedo());
}

TEST_F(WindowTest, F11TogglesFullScreenAndEscLeavesIt)
{
    QTest::keyClick(window.get(), Qt::Key_F11);
    // The window state is a set of flags that may also include the active one, so the full-screen
    // flag is tested by masking, not by equality.
    EXPECT_TRUE(window->windowState() & Qt::WindowFullScreen);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
    QTest::keyClick(window.get(), Qt::Key_F11);
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_FALSE(window->windowState() & Qt::WindowFullScreen);
    EXPECT_TRUE(widget(s.combo1)->toolTip().isEmpty()) << "the keys are in the README, not in a hint";
}

TEST_F(WindowTest, TabFollowsTheLayoutsOrderOverShownControls)
{
    click(s.command1);
    widget(s.command1)->setFocus();
    const std::vector<const scene::Object*> want = {&s.command2, &s.gamen,  &s.command3, &s.check1,
                                                    &s.command4, &s.check2, &s.combo1};
    for (const scene::Object* o : want) {
        // Each Tab goes to whatever holds the focus now, so a wrong stop is not skipped over but
        // shifts the steps after it as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        // A compound control may pass the focus to a child, as an editable combo box does with its
        // line edit; that counts as reaching the control.
        const bool inside = focus == widget(*o) || widget(*o)->isAncestorOf(focus);
        EXPECT_TRUE(inside) << "expected " << o->label() << ", focus on "
                            << (focus ? focus->metaObject()->className() : "nothing");
    }
}

}  // namespace

namespace {

TEST_F(WindowTest, PressesOnAPaletteEntryNeverReachThePictureArea)
{
    click(s.command1);
    int downs = 0;
    s.gamen.onMouseDown = [&](const scene::MouseEvent&) { ++downs; };
    s.gamen.onMouseUp = [&](const scene::MouseEvent&) {};
    QWidget* entry = widget(s.option1(2));
    const QPoint onEntry = entry->mapTo(window.get(), entry->rect().center());
    // Sending to the native window leaves Qt to find the widget under the point, as with a real
    // click. That is why `onEntry` is in window coordinates.
    QWindow* handle = window->windowHandle();
    // A radio button ignores presses other than the left one, and Qt offers an ignored press to
    // the parent, here the picture area. The right and middle buttons are therefore the ones that
    // could leak through; the left one must still choose the entry.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
        QTest::mousePress(handle, button, {}, onEntry);
        QTest::mouseRelease(handle, button, {}, onEntry);
        uitest::settle();
    }
    EXPECT_EQ(downs, 0);
    EXPECT_TRUE(s.option1(2).selected());
    EXPECT_EQ(lesson.vars.penColor, 9);
}

}  // namespace
