// SPDX-License-Identifier: MIT
// The window in front of a class: where the keyboard focus goes after a
// click, what stray keys and the wheel do, the speed box's list and text,
// hints, the desktop theme, label sizes and the first window size.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpontaneKeyEvent>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "deal/pacing.h"
#include "ui/fonts.h"
#include "ui/key_table.h"
#include "ui/speed_box.h"
#include "view/keys.h"
#include "window_fixture.h"

namespace {

using uitest::settle;
using uitest::WindowTest;

// Every lesson button's handler is counted; Quit only counts.
class KeyboardTest : public WindowTest {
protected:
    // Grows once for each click of a command button or check box, through the wrappers put in
    // place below. Radio buttons are not wrapped, so a radio button chosen by a key does not show
    // in this count.
    int presses = 0;

    void SetUp() override
    {
        WindowTest::SetUp();
        // The wrappers go on after the base set-up, so a handler installed there is the one kept
        // as `original`. It is copied before `onClick` is replaced, because calling through
        // `o->onClick` inside the wrapper would call the wrapper again. Quit's own handler is
        // dropped, so a stray key that reaches Quit is counted and the test goes on. A control
        // without a handler is counted too.
        for (scene::Object* o : s.allObjects()) {
            if (o->kind() != scene::Kind::CommandButton && o->kind() != scene::Kind::CheckBox) continue;
            auto original = o->onClick;
            const bool quit = o == &s.command2;
            o->onClick = [this, original, quit] {
                ++presses;
                if (!quit && original) original();
            };
        }
    }

    QComboBox* speedBox() const { return widgetAs<QComboBox>(s.combo1); }

    // Types the speed with real key events, the way a user would. The old text is selected first,
    // so the first character replaces it. An empty `text` sends no key at all and leaves the old
    // text in place, still selected. The focus stays in the box afterwards, so a test that needs
    // neutral focus has to click elsewhere.
    void setSpeed(const QString& text)
    {
        QLineEdit* edit = speedBox()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Where the keyboard goes now: the focus widget, else the window.
    QWidget* keyTarget() const
    {
        // Qt reports no focus widget when nothing in the application has the focus, and a key
        // event needs a target, hence the fallback to the window.
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus : window.get();
    }

    // The focus is on the picture area or the window, never on a control.
    void expectNeutralFocus(const char* when) const
    {
        // No focus at all fails as well: a null pointer equals neither the picture area nor the
        // window, and the message then says "nothing".
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == &window->pictureArea() || focus == window.get())
            << when << ": focus on " << (focus ? focus->metaObject()->className() : "nothing");
    }

    // The keys a teacher or a presenter remote may press by mistake change nothing.
    void expectStrayKeysDoNothing(const char* when)
    {
        // The keys cover the ways a control could react: Space, Return and Enter could press a
        // button, the digits could edit the speed, Down and Page Down could step it. The target is
        // looked up again for each key, so if one key moves the focus the next follows it. Space
        // comes first and last, to try both the focus found at the start and the one the other
        // keys leave behind.
        const std::string speed = s.combo1.text();
        const int before = presses;
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_5, Qt::Key_0, Qt::Key_Down, Qt::Key_PageDown,
                                  Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            QTest::keyClick(keyTarget(), key);
        }
        EXPECT_EQ(s.combo1.text(), speed) << when;
        EXPECT_EQ(presses, before) << when << ": a key pressed a control";
    }
};

TEST_F(KeyboardTest, AtFirstNoControlHoldsTheFocus)
{
    expectNeutralFocus("title screen");
    expectStrayKeysDoNothing("title screen");
    click(s.command1);
    expectNeutralFocus("after Start");
    expectStrayKeysDoNothing("after Start");
}

// The button is given as a function because the parameters are built before a test has a scene.
// The function picks the button out of the scene of the running test.
struct DealCase {
    const char* name;
    scene::Object& (*button)(scene::Scene&);
};

// KeyboardTest brings the window and the press count, the second base brings GetParam(), so one
// body runs once for each deal.
class DealFocusTest : public KeyboardTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DealFocusTest, AfterTheClickAndAfterTheDealTheKeysChangeNothing)
{
    click(s.command1);
    setSpeed(QStringLiteral("0.1"));
    click(s.check1);  // a click also takes the focus out of the speed box
    expectNeutralFocus("after a click outside the speed box");
    // The baseline already holds the clicks on Start and on the check box, so what is added later
    // comes from the deal alone.
    const int ticks = presses;
    int checks = 0;
    int nexts = 0;
    // The deal runs inside the click() below, and this hook is called while it does; that is the
    // one chance to look at the focus in the middle of a deal. It captures locals by reference, so
    // it has to be cleared before the test body returns.
    platform.onPass = [&] {
        QWidget* next = widget(s.command6);
        if (next->isVisible() && next->isEnabled()) {
            ++nexts;
            QTest::mouseClick(next, Qt::LeftButton);
            return;
        }
        // Checks happen on passes whose number divides by 50, and at most three times, which
        // spreads them out and keeps the extra key events few. A pass that presses Next returns
        // earlier, so the focus is examined only once the deal has gone on from there.
        if (checks < 3 && platform.passes % 50 == 0) {
            ++checks;
            expectNeutralFocus(nexts > 0 ? "after Next" : "during the deal");
            expectStrayKeysDoNothing(nexts > 0 ? "after Next" : "during the deal");
        }
    };
    click(GetParam().button(s));
    platform.onPass = nullptr;
    // Without this the test could pass with the hook never having checked anything, for example if
    // the deal ended before pass 50.
    EXPECT_GT(checks, 0);
    // One press for the deal button and one for each Next. With a single stop for Next the count
    // is ticks + 2, with none it is ticks + 1; a higher number means that a stray key pressed
    // something.
    EXPECT_EQ(presses, ticks + 1 + nexts) << "only the deal and Next were pressed";
    EXPECT_EQ(s.combo1.text(), "0.1");
    expectNeutralFocus("after the deal");
    expectStrayKeysDoNothing("after the deal");
}

// The last argument names each case after its `name` field. GoogleTest accepts only letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Deals, DealFocusTest,
    ::testing::Values(DealCase{"ThreeEach", [](scene::Scene& sc) -> scene::Object& { return sc.command3; }},
                      DealCase{"FiveEach", [](scene::Scene& sc) -> scene::Object& { return sc.command4; }}),
    [](const ::testing::TestParamInfo<DealCase>& param) { return param.param.name; });

// Qt passes the focus on along the tab chain when the widget holding it is disabled. Next is
// disabled once it is pressed, so if it took the focus from the click, the focus could land on
// Quit, where a stray Space would press it.
TEST_F(KeyboardTest, NextTakesNoFocusAndLeavesNoneOnQuit)
{
    click(s.command1);
    setSpeed(QStringLiteral("0.1"));
    bool clickedNext = false;
    bool checkedAfterNext = false;
    platform.onPass = [&] {
        QWidget* next = widget(s.command6);
        if (!clickedNext && next->isVisible() && next->isEnabled()) {
            clickedNext = true;
            QTest::mouseClick(next, Qt::LeftButton);
            return;
        }
        // The first pass after the click is the moment to look, since Next has been disabled by
        // then and the deal still runs. The flag makes the check happen once, and the assertion
        // after the deal proves that it happened.
        if (clickedNext && !checkedAfterNext) {
            checkedAfterNext = true;
            EXPECT_FALSE(next->isEnabled());
            EXPECT_NE(QApplication::focusWidget(), widget(s.command2)) << "Quit holds the focus";
            expectNeutralFocus("right after Next");
            expectStrayKeysDoNothing("right after Next");
        }
    };
    click(s.command3);
    platform.onPass = nullptr;
    EXPECT_TRUE(checkedAfterNext);
}

// The first Tab must land on a command button or a check box, because a Space on a radio button
// would not raise `presses`. The window attribute is what Qt sets when the focus moves by
// keyboard, and the focus frame depends on it.
TEST_F(KeyboardTest, TabShowsTheFocusAndOnlyThenSpacePresses)
{
    click(s.command1);
    QTest::keyClick(keyTarget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus frame is drawn";
    const bool isControl = qobject_cast<QAbstractButton*>(focus) != nullptr;
    EXPECT_TRUE(isControl) << focus->metaObject()->className();
    const int before = presses;
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_EQ(presses, before + 1);
}

// Dark pixels along the row `inset` pixels inside the top of `widget`.
int darkPixelsInRow(QWidget* widget, int inset)
{
    const QImage img = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The inset is in logical pixels but the grabbed image is in device pixels, so it is scaled
    // first: an inset of 3 at a device pixel ratio of 2 reads row 6.
    const int y = static_cast<int>(std::lround(inset * img.devicePixelRatio()));
    int dark = 0;
    // The same distance is left out at both ends, so the button's side borders are not counted.
    // With an inset of 3 and a width of 89 the columns 3 to 85 are read.
    for (int x = y; x < img.width() - y; ++x) dark += qGray(img.pixel(x, y)) < 64 ? 1 : 0;
    return dark;
}

// The tabbed-to button shows a dotted frame inside its edge, as wide as the
// window's scale; a button that has the focus from a click shows none.
TEST_F(KeyboardTest, TheFocusFrameIsPlainAtEveryScale)
{
    // The second size is exactly twice the first, so the frame is expected twice as far in and
    // twice as thick.
    for (const QSize size : {QSize(1024, 687), QSize(2048, 1374)}) {
        resizeTo(size.width(), size.height());
        QWidget* start = widget(s.command1);
        start->setFocus(Qt::MouseFocusReason);
        // The Tab at the end of the first round leaves this attribute set, and it would draw the
        // frame even for a focus that came from the mouse.
        window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        start->repaint();
        // The button is 1335 twips wide by design, which is 89 pixels at 15 twips each. The frame
        // lies 3 design pixels in, so a width of 89 gives 3 and a width of 178 gives 6.
        const int inset = static_cast<int>(std::lround(3 * start->width() / (1335.0 / 15)));
        EXPECT_EQ(darkPixelsInRow(start, inset), 0) << size.width() << ": a frame without Tab";
        // The focus goes back to the window so that Tab enters the chain from its beginning; the
        // assertion below requires that the first stop is this button.
        window->setFocus();
        QTest::keyClick(window.get(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), start);
        start->repaint();
        // A solid line would darken nearly the whole row and a missing one none of it. For a
        // button 89 pixels wide the count must be above 22 and below 66, which a dotted line
        // meets.
        const int dots = darkPixelsInRow(start, inset);
        EXPECT_GT(dots, start->width() / 4) << size.width() << ": the dotted frame";
        EXPECT_LT(dots, start->width() * 3 / 4) << size.width() << ": the frame is dotted";
        if (size.width() > 1024) {
            EXPECT_EQ(darkPixelsInRow(start, inset + 1), dots) << "two pixels wide at twice the size";
        }
    }
}

TEST_F(KeyboardTest, TheWheelNeverStepsTheSpeed)
{
    QComboBox* combo = speedBox();
    // An editable combo box normally steps through its list on a wheel turn. The speed starts at
    // "10", which has an entry on either side, so a step in either direction would change the
    // text. The box is tried both without and with the focus.
    for (const bool focused : {false, true}) {
        if (focused) combo->lineEdit()->setFocus();
        for (const int delta : {120, -120, -120}) {
            const QPointF at = combo->rect().center();
            QWheelEvent wheel(at, combo->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(combo->lineEdit(), &wheel);
            EXPECT_EQ(s.combo1.text(), "10") << (focused ? "focused" : "not focused");
        }
    }
}

TEST_F(KeyboardTest, TheListOpensOnTheEntryItsTextNames)
{
    QComboBox* combo = speedBox();
    for (int i = 0; i < combo->count(); ++i) {
        // The text is set through the scene and not by picking from the list, so the list's
        // current entry has to be worked out from the text when the list opens.
        s.combo1.setText(combo->itemText(i).toStdString());
        settle();
        combo->showPopup();
        settle();
        EXPECT_EQ(combo->view()->currentIndex().row(), i) << combo->itemText(i).toStdString();
        EXPECT_EQ(combo->currentIndex(), i);
        QTest::keyClick(combo->view(), Qt::Key_Return);  // Return picks the entry the text names
        settle();
        EXPECT_EQ(combo->currentText(), combo->itemText(i));
        EXPECT_EQ(s.combo1.text(), combo->itemText(i).toStdString());
    }
    // A text no entry has opens the list with none current, and keeps the text.
    setSpeed(QStringLiteral("7"));
    // "7" names no entry, so no row may be highlighted; a row left from the loop above would be
    // the wrong one. The list is then hidden without a pick, which must leave the typed text
    // alone.
    combo->showPopup();
    settle();
    EXPECT_FALSE(combo->view()->currentIndex().isValid());
    combo->hidePopup();
    settle();
    EXPECT_EQ(s.combo1.text(), "7");
}

TEST_F(KeyboardTest, TheWheelGivesTheSpeedBoxNoFocus)
{
    click(s.command1);
    QComboBox* combo = speedBox();
    // The pointer may be over the edit field or over the rest of the box, and these are separate
    // widgets with separate focus policies, so both are tried.
    for (QWidget* over : {static_cast<QWidget*>(combo), static_cast<QWidget*>(combo->lineEdit())}) {
        window->pictureArea().setFocus();
        // As the window system delivers it: a wheel turn that could move the focus.
        const QPointF at = over->rect().center();
        QWheelEvent wheel(at, over->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        // Qt gives focus for a wheel turn according to the focus policy only when the event is
        // marked as coming from the window system. Without this mark the test would pass whatever
        // the policy is.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(over, &wheel);  // sendEvent would mark it synthesized
        settle();
        expectNeutralFocus("after a turn of the wheel over the speed box");
        // If the box had taken the focus, this digit would be typed into it and change the speed.
        QTest::keyClick(keyTarget(), Qt::Key_5);
        EXPECT_EQ(s.combo1.text(), "10");
    }
}

// Rows in which `after` equals `typed` are those where the key must do nothing: a page key, a step
// past the end of the list, or a text that names no entry. The one-digit entries carry a leading
// space, so " 5" and "5" are different texts here.
struct StepCase {
    const char* typed;  // typed over the text of the entry " 1"
    Qt::Key key;
    const char* after;
};

// Up and Down step from the entry the text names, never from the entry the
// list held before; Page Up and Page Down never step.
const StepCase kStepCases[] = {
    {"50", Qt::Key_PageDown, "50"}, {"50", Qt::Key_PageUp, "50"}, {"20", Qt::Key_PageDown, "20"},
    {"10", Qt::Key_Down, "20"},     {"10", Qt::Key_Up, " 5"},     {"50", Qt::Key_Up, "20"},
    {"50", Qt::Key_Down, "50"},     {" 5", Qt::Key_Up, " 1"},     {"7", Qt::Key_Down, "7"},
    {"7", Qt::Key_Up, "7"},         {"", Qt::Key_Down, ""},
};

TEST_F(KeyboardTest, StepKeysStartFromTheEntryTheTextNames)
{
    QComboBox* combo = speedBox();
    for (const StepCase& c : kStepCases) {
        const std::string what =
            std::string("\"") + c.typed + "\" then " + QKeySequence(c.key).toString().toStdString();
        // The list is left on an entry that differs from the typed text, to show which of the two
        // a step starts from. For "10" and Down, a step from the text gives "20", while a step
        // from this stale entry would give " 5".
        combo->setCurrentIndex(0);  // a stale entry: " 1"
        setSpeed(QString::fromLatin1(c.typed));
        // For the empty row setSpeed() types nothing and only leaves the old text selected; Delete
        // then clears it.
        if (*c.typed == '\0') QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        ASSERT_EQ(s.combo1.text(), c.typed) << what;
        QTest::keyClick(keyTarget(), c.key);
        settle();
        EXPECT_EQ(s.combo1.text(), c.after) << what;
        EXPECT_TRUE(combo->hasFocus() || combo->lineEdit()->hasFocus())
            << what << ": the box keeps the focus";
    }
}

// The next control after `from` in the layout's tab order that Tab can reach now.
QWidget* nextTabStop(const std::vector<QWidget*>& stops, QWidget* from, bool forward)
{
    // A widget that is not among the stops gives null.
    const auto at = std::find(stops.begin(), stops.end(), from);
    if (at == stops.end()) return nullptr;
    const auto index = static_cast<std::size_t>(at - stops.begin());
    // The step wraps at both ends. Going back adds size - 1 in place of subtracting 1, because the
    // index is unsigned: from index 0 of 5 stops, (0 + 4) % 5 is 4, the last one.
    return stops[(index + (forward ? 1 : stops.size() - 1)) % stops.size()];
}

// Every row of the key table does its command in the window: a key added to
// the table and not bound here fails this test.
TEST_F(KeyboardTest, EveryRowOfTheKeyTableDoesItsCommand)
{
    click(s.command1);
    // The stops are gathered after Start, because which controls are visible and enabled depends
    // on the state of the lesson. Scene objects without a widget are left out, as Tab cannot reach
    // them.
    std::vector<QWidget*> stops;
    for (const scene::Object* o : s.tabOrder()) {
        QWidget* w = window->widgetFor(*o);
        if (w != nullptr && w->isVisible() && w->isEnabled()) stops.push_back(w);
    }
    // With three stops or more, the neighbours of stops[1] on either side are different widgets,
    // so a key that goes the wrong way is noticed.
    ASSERT_GE(stops.size(), 3u);
    const auto press = [this](const view::KeyBinding& row) {
        const QKeyCombination keys = ui::qtKeys(row);
        QTest::keyClick(keyTarget(), keys.key(), keys.keyboardModifiers());
        settle();
    };
    // One segment closed by endAction() makes one action, the unit in which undo and redo are
    // counted.
    const auto stroke = [this] {
        lesson.ink.drawSegment({1000, 3000}, {2000, 3500}, 0x000000FF);
        lesson.ink.endAction();
    };
    for (const view::KeyBinding& row : view::kKeyBindings) {
        SCOPED_TRACE(view::keyName(row));
        // Each row starts from the picture area, so the focus left by the row before it cannot
        // decide where the key goes.
        window->pictureArea().setFocus();
        switch (row.command) {
            case view::Command::Undo: {
                // Ink from earlier rows is still there, so the count is read after the new stroke
                // and compared relatively, not with a fixed number.
                stroke();
                const std::size_t before = lesson.ink.actionCount();
                press(row);
                EXPECT_EQ(lesson.ink.actionCount(), before - 1);
                EXPECT_TRUE(lesson.ink.canRedo());
                break;
            }
            case view::Command::Redo: {
                stroke();
                const std::size_t before = lesson.ink.actionCount();
                // The undo is done by a direct call, so that this row depends on the redo key
                // alone.
                lesson.undoInk();
                press(row);
                EXPECT_EQ(lesson.ink.actionCount(), before);
                EXPECT_FALSE(lesson.ink.canRedo());
                break;
            }
            case view::Command::ToggleFullScreen:
                press(row);
                EXPECT_TRUE(window->isFullScreen());
                // The second press tests the way back and also leaves the window in its normal
                // state for the next row.
                press(row);
                EXPECT_FALSE(window->isFullScreen());
                break;
            case view::Command::LeaveFullScreen:
                // Full screen is entered by a call, since a row for this command only covers
                // leaving it.
                window->toggleFullScreen();
                settle();
                ASSERT_TRUE(window->isFullScreen());
                press(row);
                EXPECT_FALSE(window->isFullScreen());
                break;
            case view::Command::FocusNext:
            case view::Command::FocusPrevious: {
                QWidget* from = stops[1];
                from->setFocus(Qt::TabFocusReason);
                press(row);
                QWidget* want = nextTabStop(stops, from, row.command == view::Command::FocusNext);
                QWidget* focus = QApplication::focusWidget();
                // The focus may be on a child inside the control and not on the control itself,
                // and that counts as having reached it.
                EXPECT_TRUE(focus != nullptr && (focus == want || want->isAncestorOf(focus)))
                    << (focus ? focus->metaObject()->className() : "nothing");
                break;
            }
            case view::Command::StepUp:
            case view::Command::StepDown:
                // Typing the speed also puts the focus in the box, where press() then sends the
                // key. From "10" the entry above is " 5" and the entry below is "20".
                setSpeed(QStringLiteral("10"));
                press(row);
                EXPECT_EQ(s.combo1.text(), row.command == view::Command::StepUp ? " 5" : "20");
                break;
        }
    }
}

// A line edit normally selects its whole text when Tab brings the focus, and a Space would then
// replace the speed with a blank. Here the cursor must stand after the text with nothing selected,
// so Space merely appends.
TEST_F(KeyboardTest, FocusFromTabSelectsNothingSoSpaceKeepsTheSpeed)
{
    click(s.command1);
    QComboBox* combo = speedBox();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        window->pictureArea().setFocus();
        // The limit of 40 keys lets the test fail at the assertion below, and not loop for ever,
        // if Tab cannot reach the box.
        for (int i = 0; i < 40 && QApplication::focusWidget() != combo; ++i)
            QTest::keyClick(keyTarget(), key);
        ASSERT_EQ(QApplication::focusWidget(), combo) << "Tab reaches the speed box";
        EXPECT_FALSE(combo->lineEdit()->hasSelectedText());
        EXPECT_EQ(combo->lineEdit()->cursorPosition(), combo->lineEdit()->text().size());
        QTest::keyClick(combo, Qt::Key_Space);
        // The text is now "10 " with a space at its end, and it must still mean the same delay as
        // "10".
        EXPECT_EQ(deal::frameDelay(s.combo1.text()), 100) << "\"" << s.combo1.text() << "\"";
        // Puts the text back, so that the Shift+Tab round also starts without the added space.
        s.combo1.setText("10");
        settle();
    }
}

// Typing a speed that names an entry after a step key found none (the box
// then has no current entry) and leaving with Tab: the box chooses that
// entry as it loses the focus, which is no pick from the list, so the focus
// goes where Tab sends it, with its frame, and the next Tab goes on from there.
struct TypedThenTabCase {
    const char* first;  // typed before the step key
    Qt::Key step;
    const char* second;  // typed after it
    Qt::Key leave;
};
// In most rows the first text names no entry, so the step leaves the box without a current one,
// and the second text does name one. Two rows are there for contrast: "10" then Down does find an
// entry to step to, and "8" names none, so there is nothing for the box to choose as it is left.
const TypedThenTabCase kTypedThenTab[] = {
    {"7", Qt::Key_Down, "10", Qt::Key_Tab},     {"7", Qt::Key_Up, "10", Qt::Key_Tab},
    {"3", Qt::Key_Down, "50", Qt::Key_Tab},     {"99", Qt::Key_Up, " 1", Qt::Key_Tab},
    {"7", Qt::Key_Down, "20", Qt::Key_Backtab}, {"10", Qt::Key_Down, "20", Qt::Key_Tab},
    {"7", Qt::Key_Down, "8", Qt::Key_Tab},
};

TEST_F(KeyboardTest, TabLeavesATypedSpeedForTheNextControlWithItsFrame)
{
    click(s.command1);
    QComboBox* combo = speedBox();
    // The two controls Tab (or Shift+Tab) reaches from the box, tabbed into.
    auto neighbours = [&](Qt::Key key) {
        // The order is recorded by tabbing with an untouched speed, and the typed cases are
        // compared with it. This way the test needs no list of controls of its own. The walk
        // starts at the picture area in both directions.
        window->pictureArea().setFocus();
        for (int i = 0; i < 40 && QApplication::focusWidget() != combo; ++i)
            QTest::keyClick(keyTarget(), key == Qt::Key_Tab ? Qt::Key_Tab : Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), combo);
        std::vector<QWidget*> out;
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(keyTarget(), key);
            out.push_back(QApplication::focusWidget());
        }
        return out;
    };
    const std::vector<QWidget*> forward = neighbours(Qt::Key_Tab);
    const std::vector<QWidget*> backward = neighbours(Qt::Key_Backtab);
    ASSERT_NE(forward[0], combo);
    // A pick from the list sends the focus to the picture area. If Tab led there as well, the
    // cases below could not tell a pick from an ordinary Tab.
    ASSERT_NE(forward[0], &window->pictureArea());
    for (const TypedThenTabCase& c : kTypedThenTab) {
        const std::string what = std::string("\"") + c.first + "\", " +
                                 QKeySequence(c.step).toString().toStdString() + ", \"" + c.second + "\", " +
                                 QKeySequence(c.leave).toString().toStdString();
        window->pictureArea().setFocus();
        // Cleared in each round, so that the check after leaving the box is not met by a Tab from
        // the round before.
        window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        settle();
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        // The click goes to the edit field, yet Qt reports the combo box, because the box is the
        // focus proxy of its own line edit.
        ASSERT_EQ(QApplication::focusWidget(), combo) << what;
        // Ctrl+A is used here and below so that each typed text replaces the one before it, with
        // the focus staying where it is.
        QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(keyTarget(), QString::fromLatin1(c.first));
        QTest::keyClick(keyTarget(), c.step);
        QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(keyTarget(), QString::fromLatin1(c.second));
        settle();
        EXPECT_EQ(s.combo1.text(), c.second) << what;
        const std::vector<QWidget*>& expected = c.leave == Qt::Key_Tab ? forward : backward;
        QTest::keyClick(keyTarget(), c.leave);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), expected[0]) << what;
        EXPECT_TRUE(window->testAttribute(Qt::WA_KeyboardFocusChange)) << what << ": the frame is drawn";
        // A second press shows that the tab chain really continues from the new control, and that
        // the first press did not just happen to show the right widget.
        QTest::keyClick(keyTarget(), c.leave);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), expected[1]) << what << ", then once more";
        EXPECT_EQ(s.combo1.text(), c.second) << what;
    }
}

TEST_F(KeyboardTest, AMiddleClickPastesNothingIntoTheSpeedBox)
{
    // Pasting with the middle button uses the primary selection, which exists on X11 but not on
    // every platform; elsewhere the test is skipped.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) GTEST_SKIP() << "this window system has no selection to paste";
    clipboard->setText(QStringLiteral("500"), QClipboard::Selection);
    settle();
    QLineEdit* edit = speedBox()->lineEdit();
    const QPoint end(edit->width() - 2, edit->height() / 2);
    // The first click meets a box that has not been clicked yet, the second one a box that has.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(edit, Qt::MiddleButton, {}, end);
        settle();
        EXPECT_EQ(s.combo1.text(), "10");
    }
}

// Where the caret of a field stands, in the field, with the cursor at `position`.
int caretLeft(QLineEdit* edit, int position)
{
    // Moves the cursor as a side effect. The rectangle Qt returns takes the field's horizontal
    // scrolling into account, so the result shows whether the text has been shifted.
    edit->setCursorPosition(position);
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

TEST_F(KeyboardTest, WithoutTheFocusTheSpeedBoxShowsTheStartOfItsText)
{
    resizeTo(400, 269);  // a box two digits wide
    click(s.command1);
    QLineEdit* edit = speedBox()->lineEdit();
    // Taken at position 0 while "10" still fits, so this is where the text starts in a field that
    // is not scrolled.
    const int emptyLeft = caretLeft(edit, 0);
    for (const char* text : {"100", "1.25", "12345"}) {
        setSpeed(QString::fromLatin1(text));
        click(s.check1);  // the focus leaves the box
        ASSERT_FALSE(speedBox()->hasFocus());
        EXPECT_EQ(edit->cursorPosition(), 0) << text;
        // A cursor at position 0 must also stand where an unscrolled text begins, with one pixel
        // allowed for rounding. A text such as "12345" does not fit the narrow box, so typing it
        // scrolls the field first.
        EXPECT_LE(std::abs(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() - emptyLeft), 1)
            << text << ": the field is scrolled";
    }
    // A text the lesson sets while the box has no focus shows from its start too.
    s.combo1.setText("98765");
    settle();
    EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST_F(KeyboardTest, EscInTheOpenListClosesOnlyTheList)
{
    click(s.command1);
    // Full screen is on first because Esc has two uses here: it closes an open list and it leaves
    // full screen. One press must do only the first.
    window->toggleFullScreen();
    settle();
    ASSERT_TRUE(window->isFullScreen());
    QComboBox* combo = speedBox();
    combo->showPopup();
    settle();
    ASSERT_TRUE(combo->view()->isVisible());
    // The open list may or may not hold the application's focus, depending on the platform, so the
    // list view itself is the fallback target.
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : combo->view(),
                    Qt::Key_Escape);
    settle();
    EXPECT_FALSE(combo->view()->isVisible()) << "Esc closes the list";
    EXPECT_TRUE(window->isFullScreen()) << "and only the list";
    EXPECT_EQ(s.combo1.text(), "10");
    QTest::keyClick(keyTarget(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(window->isFullScreen()) << "the next Esc leaves full screen";
}

TEST_F(KeyboardTest, APickFromTheListSendsTheKeysToThePictureArea)
{
    click(s.command1);
    QComboBox* combo = speedBox();
    // Both ways of picking run through the same checks. The mouse click goes to the viewport,
    // because an item view receives its mouse events there and visualRect() is given in the
    // viewport's coordinates.
    const struct {
        const char* name;
        std::function<void(QAbstractItemView*, const QModelIndex&)> pick;
    } ways[] = {
        {"a click",
         [](QAbstractItemView* v, const QModelIndex& i) {
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
         }},
        {"Return",
         [](QAbstractItemView* v, const QModelIndex& i) {
             v->setCurrentIndex(i);
             QTest::keyClick(v, Qt::Key_Return);
         }},
    };
    for (const auto& way : ways) {
        // Back to "10", so that in the second round choosing "50" is again a change.
        s.combo1.setText("10");
        settle();
        // Puts the focus in the box first, so that finding it on the picture area later is the
        // work of the pick. Row 4 is the fifth entry, "50".
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        combo->showPopup();
        settle();
        way.pick(combo->view(), combo->model()->index(4, 0));
        settle();
        EXPECT_EQ(s.combo1.text(), "50") << way.name;
        EXPECT_EQ(QApplication::focusWidget(), &window->pictureArea()) << way.name;
        // Each of these would alter the speed if the box still had the focus: the arrows by
        // stepping, the others by typing.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_A, Qt::Key_5, Qt::Key_Space}) {
            QTest::keyClick(keyTarget(), key);
        }
        EXPECT_EQ(s.combo1.text(), "50") << way.name;
    }
}

struct KeyCase {
    Qt::Key key;
    bool acts;
};

// Space presses or ticks the control Tab has reached; Return and Enter (a
// presenter remote's stray key) never do.
const KeyCase kActivationKeys[] = {{Qt::Key_Space, true}, {Qt::Key_Return, false}, {Qt::Key_Enter, false}};

TEST_F(KeyboardTest, SpaceActsOnTheTabbedControlAndEnterNever)
{
    click(s.command1);
    scene::Object& radio = s.option1(1);
    const struct {
        const char* kind;
        scene::Object& control;
        // Doubling the presses keeps a tick from cancelling a press. Going from 5 presses and
        // ticked to 6 and unticked, the value moves from 11 to 12, whereas a plain sum would stay
        // at 6.
        std::function<int()> acted;  // a count that grows when the control acts
    } kinds[] = {
        {"command button", s.command5, [this] { return presses; }},
        {"check box", s.check1, [this] { return presses * 2 + (s.check1.ticked() ? 1 : 0); }},
        {"radio button", radio, [&radio] { return radio.selected() ? 1 : 0; }},
    };
    for (const auto& kind : kinds) {
        for (const KeyCase& c : kActivationKeys) {
            const std::string what =
                std::string(kind.kind) + ", " + QKeySequence(c.key).toString().toStdString();
            // A radio button that is already selected would not change on Space, so another one is
            // selected first. The check box is unticked for a known start. Both happen before
            // `before` is read, so these clicks do not count as the key's work.
            if (&kind.control == &radio) s.option1(0).userClick();
            if (&kind.control == &s.check1 && s.check1.ticked()) s.check1.userClick();
            settle();
            QWidget* w = widget(kind.control);
            // The control may still have the focus from the previous key. Moving it away first
            // makes the next line a real change of focus with Tab as its reason.
            window->setFocus();
            w->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), w) << what;
            const int before = kind.acted();
            QTest::keyClick(w, c.key);
            settle();
            EXPECT_EQ(kind.acted() != before, c.acts) << what;
        }
    }
}

TEST_F(KeyboardTest, NoControlAndNotTheWindowShowsATooltip)
{
    click(s.command1);
    // findChildren() goes through the whole tree below the window but leaves out the window
    // itself, so that is added by hand.
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.push_back(window.get());
    for (QWidget* w : all) {
        EXPECT_TRUE(w->toolTip().isEmpty()) << w->metaObject()->className();
        if (!w->isVisible()) continue;
        // An empty tooltip property is not enough, since a widget can also show a hint from its
        // event handler. The event a resting pointer would cause is therefore sent as well.
        QHelpEvent help(QEvent::ToolTip, w->rect().center(), w->mapToGlobal(w->rect().center()));
        QApplication::sendEvent(w, &help);
        EXPECT_FALSE(QToolTip::isVisible()) << w->metaObject()->className();
    }
}

// The speed box at a window size shows its whole text, left of its arrow.
class SpeedBoxSize : public WindowTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(SpeedBoxSize, ShowsItsWholeText)
{
    resizeTo(GetParam().width(), GetParam().height());
    QComboBox* combo = widgetAs<QComboBox>(s.combo1);
    QLineEdit* edit = combo->lineEdit();
    for (const char* text : {"10", "50", " 1"}) {
        s.combo1.setText(text);
        settle();
        // With the cursor after the text it has not scrolled: the cursor
        // stands the text's full width right of where an empty field has
        // it, inside the field, and a whole line high.
        const auto caretAfter = [edit](const QString& shown) {
            edit->setText(shown);
            edit->setCursorPosition(static_cast<int>(shown.size()));
            return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        };
        const QRect start = caretAfter(QString());
        const QRect end = caretAfter(QString::fromLatin1(text));
        const double width = QFontMetricsF(edit->font()).horizontalAdvance(QString::fromLatin1(text));
        EXPECT_GE(start.center().x(), 0) << text;
        EXPECT_LE(end.center().x(), edit->width()) << text;
        // In a field that has scrolled, the caret stands less than the text's width from the empty
        // position, so the difference reveals it. One pixel is allowed for rounding.
        EXPECT_NEAR(end.left() - start.left(), width, 1.0) << text << ": the text scrolled";
        EXPECT_GE(end.top(), 0) << text;
        EXPECT_LE(end.bottom(), edit->height()) << text;
    }
    // The field lies inside the box, left of the arrow.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = true;
    const QRect arrow =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    EXPECT_LE(edit->geometry().right(), arrow.left());
    EXPECT_TRUE(combo->rect().contains(edit->geometry()));
}

// The sizes run from very small to larger than the design and do not all share its proportions.
// The cases get names such as 400x269, made of letters and digits only as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(WindowSizes, SpeedBoxSize,
                         ::testing::Values(QSize(256, 172), QSize(400, 269), QSize(640, 400), QSize(800, 537),
                                           QSize(950, 638), QSize(1024, 687), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& param) {
                             return std::to_string(param.param.width()) + "x" +
                                    std::to_string(param.param.height());
                         });

TEST_F(WindowTest, AutoSizeLabelsTakeTheirCaptionsSize)
{
    const double dpi = window->logicalDpiY();
    for (const scene::Object* o : s.allObjects()) {
        if (o->kind() != scene::Kind::Label) continue;
        ASSERT_TRUE(o->autoSize()) << o->label();
        // Measured at scale 1.0 with the window's own resolution, because object sizes are in
        // design units whatever size the window has.
        const QFontMetricsF metrics(ui::fontFor(o->font(), 1.0, dpi), window.get());
        const QString caption = QString::fromStdString(o->caption());
        // Widths are rounded up to whole pixels and then turned into twips at 15 each: a caption
        // 100.2 pixels wide gives 101 * 15 = 1515.
        EXPECT_EQ(o->width(), std::ceil(metrics.horizontalAdvance(caption)) * 15) << o->label();
        EXPECT_EQ(o->height(), std::ceil(metrics.height()) * 15) << o->label();
    }
    // The title label's cyan band ends with its caption.
    const QImage img = shot();
    // The band starts at x = 16. One pixel inside its right edge must be cyan and one pixel
    // outside it the dark green behind, so a label that is too wide or too narrow by a few pixels
    // fails.
    const int right = 16 + static_cast<int>(s.label1.width() / 15);
    EXPECT_TRUE(uitest::isColor(img.pixel(right - 1, 10), 0, 255, 255, 0))
        << uitest::describe(img.pixel(right - 1, 10));
    EXPECT_TRUE(uitest::isColor(img.pixel(right + 1, 10), 0, 128, 0, 0))
        << uitest::describe(img.pixel(right + 1, 10));
}

// Pixels of `area` in `img` darker than mid grey on every channel.
int darkPixels(const QImage& img, const QRect& area)
{
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the area, so both loops
    // include them.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            n += qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100 ? 1 : 0;
        }
    }
    return n;
}

// A dark palette as a dark desktop theme has it.
QPalette darkPalette()
{
    // Setting a role without naming a colour group sets it for the active, inactive and disabled
    // states together.
    QPalette dark;
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button,
                                           QPalette::AlternateBase, QPalette::ToolTipBase}) {
        dark.setColor(role, QColor(30, 30, 30));
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::ToolTipText, QPalette::BrightText}) {
        dark.setColor(role, QColor(Qt::white));
    }
    return dark;
}

// The classes a platform theme gives palettes of their own.
constexpr const char* kThemedClasses[] = {"QPushButton", "QCheckBox",         "QRadioButton", "QComboBox",
                                          "QLineEdit",   "QAbstractItemView", "QMenu",        "QLabel"};

// The desktop runs a dark theme: the application palette, and the palettes
// of the widget classes, are dark before the window is built. (Under a real
// dark GTK theme, see the X11 run of these tests, the theme itself is dark.)
class DarkThemeTest : public WindowTest {
protected:
    // Initialised when the fixture is constructed, which is before SetUp() darkens anything, so it
    // holds the original palette.
    QPalette saved = QApplication::palette();

    static void darken()
    {
        QApplication::setPalette(darkPalette());
        // A palette set for a widget class takes precedence over the application's, so the classes
        // have to be darkened one by one.
        for (const char* cls : kThemedClasses) QApplication::setPalette(darkPalette(), cls);
    }
    void SetUp() override
    {
        // This must come before the base set-up, which builds the window: widgets take up the
        // palettes in force when they are made.
        darken();
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        // The palettes belong to the whole process, so without this the tests that run later would
        // be dark too.
        for (const char* cls : kThemedClasses) QApplication::setPalette(saved, cls);
        QApplication::setPalette(saved);
    }

    void expectDesignedColours(const char* when)
    {
        SCOPED_TRACE(when);
        const QImage img = shot();
        for (const scene::Object* o : s.option1.elements()) {
            QWidget* w = widget(*o);
            // The caption right of the indicator is dark on the white paper.
            const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            // Leaves out a square as wide as the button is high, which holds the indicator. For a
            // button of 100 x 20 the caption area starts 20 pixels in, so dark pixels found there
            // come from the text.
            const QRect caption = r.adjusted(r.height(), 0, 0, 0);
            EXPECT_GT(darkPixels(img, caption), 5) << o->label();
            EXPECT_TRUE(uitest::isColor(img.pixel(caption.right(), caption.top()), 255, 255, 255, 0))
                << o->label();
        }
        for (const scene::Object* o : {&s.command1, &s.command2, &s.command3, &s.command5}) {
            QWidget* w = widget(*o);
            const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            // Four pixels are cut off on each side so that the border does not count as text. The
            // next check reads a point near the top edge, above the caption, where the bare face
            // shows.
            EXPECT_GT(darkPixels(img, r.adjusted(4, 4, -4, -4)), 20) << o->label() << ": dark text";
            EXPECT_GT(qGray(img.pixel(r.center().x(), r.top() + 3)), 180) << o->label() << ": a light face";
        }
        QComboBox* combo = widgetAs<QComboBox>(s.combo1);
        const QRect box(combo->mapTo(window.get(), QPoint(0, 0)), combo->size());
        EXPECT_GT(qGray(img.pixel(box.left() + 4, box.center().y())), 180) << "a light speed box";
        EXPECT_EQ(combo->lineEdit()->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(combo->lineEdit()->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(combo->view()->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(combo->view()->palette().color(QPalette::Base), QColor(Qt::white));
        // The edit field's own menu too.
        EXPECT_EQ(QApplication::palette("QMenu").color(QPalette::Window).lightness(), 239);
    }
};

TEST_F(DarkThemeTest, EveryCaptionKeepsItsDesignedColours)
{
    click(s.command1);
    expectDesignedColours("built under a dark theme");
    // The theme switched while the lesson runs.
    darken();
    QEvent themeChange(QEvent::ThemeChange);
    QApplication::sendEvent(window.get(), &themeChange);
    settle();
    expectDesignedColours("after a switch of the theme");
}

TEST(FirstWindowSize, TheDesignSizeFittedIntoTheScreen)
{
    // These tests build the objects themselves because the size under test is the one the window
    // chooses on construction. The platform and the lesson are declared first, since the window
    // refers to both and must be destroyed before them.
    uitest::ScriptedQtPlatform platform;
    lesson::Lesson lesson{platform};
    ui::MainWindow window(lesson, platform);
    const QRect available = window.screen()->availableGeometry();
    const view::ClientSize want = view::firstClientSize(available.width(), available.height());
    EXPECT_EQ(window.size(), QSize(want.width, want.height));
    EXPECT_LE(window.width(), available.width());
    EXPECT_LE(window.height(), available.height());
    // The offscreen screen (800 x 600) is smaller than the design size.
    EXPECT_LT(window.width(), view::kDesignWidth);
    EXPECT_NEAR(static_cast<double>(window.width()) / window.height(),
                static_cast<double>(view::kDesignWidth) / view::kDesignHeight, 0.01);
}

// Under a window manager the frame, title bar included, fits the screen's
// available area too, and the client keeps the design's proportions.
TEST(FirstWindowSize, FitsWithItsFrame)
{
    uitest::ScriptedQtPlatform platform;
    lesson::Lesson lesson{platform};
    ui::MainWindow window(lesson, platform);
    lesson.load();
    window.syncAll();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A window manager adds its frame some time after the window is shown, so the margins are
    // polled for up to 60 * 50 ms, about 3 seconds. Margins that are still null mean that nothing
    // frames the window, and the test is skipped.
    for (int i = 0; i < 60 && window.windowHandle()->frameMargins().isNull(); ++i) QTest::qWait(50);
    if (window.windowHandle()->frameMargins().isNull()) GTEST_SKIP() << "no window manager frames the window";
    // Leaves time for a resize or move that follows once the frame's size is known.
    QTest::qWait(300);
    settle();
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry()))
        << "frame " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in "
        << available.width() << "x" << available.height();
    EXPECT_NEAR(static_cast<double>(window.width()) / window.height(),
                static_cast<double>(view::kDesignWidth) / view::kDesignHeight, 0.01);
    const QSize outer = window.frameGeometry().size();
    // With fixed proportions only one direction can usually fill the screen, so reaching 95
    // percent in either is enough. On an area 1000 pixels wide, an outer width of 950 passes.
    EXPECT_TRUE(outer.width() * 100 >= available.width() * 95 ||
                outer.height() * 100 >= available.height() * 95)
        << "and uses the room there is";
}

}  // namespace
