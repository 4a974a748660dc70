// SPDX-License-Identifier: MIT
// The problem form in the real window: opening it, typing and stepping the
// numbers, the reason and the answer, the designed problem, the keyboard,
// and スタート with what the form holds.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <set>

#include "ui/problem_form_view.h"
#include "window_fixture.h"

namespace {

using lesson::FormPart;
using uitest::settle;
using uitest::WindowTest;

// Drives the problem form with real mouse and key events in the full window, then checks both what
// the widgets show and which problem the lesson holds. The fixture looks widgets up by form part
// and field index, and its helpers settle the window after the input so that checks see the
// result. Tests on the fixture press the opener before they use the form, because a press requires
// a visible widget. The last test uses no fixture: it builds its own lesson and window, since the
// problem has to be set before the window exists.
class ProblemFormWindowTest : public WindowTest {
protected:
    QWidget* part(FormPart p, int field = -1) const { return window->problemFormView().widgetOf(p, field); }
    // Gives null when the part is missing or is no line edit; callers use the result unchecked, so
    // the index must name a real field.
    QLineEdit* field(int i) const { return qobject_cast<QLineEdit*>(part(FormPart::Field, i)); }
    QString labelText(FormPart p) const { return qobject_cast<QLabel*>(part(p))->text(); }
    // A failed ASSERT leaves only this helper, not the calling test, which runs on with the widget
    // unpressed.
    void press(FormPart p, int f = -1)
    {
        QWidget* w = part(p, f);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }
    // Types into a field as a teacher does: a tap, then keys.
    void type(int i, const QString& text)
    {
        QLineEdit* f = field(i);
        QTest::mouseClick(f, Qt::LeftButton);
        // Selecting the old text makes the first typed character replace it. An empty text types
        // nothing, so the selection has to be deleted by a key of its own.
        f->selectAll();
        if (text.isEmpty()) QTest::keyClick(f, Qt::Key_Delete);
        for (const QChar c : text) {
            // keyClick takes a Latin-1 character, so only ASCII can go in as key presses.
            if (c.unicode() < 0x80) {
                QTest::keyClick(f, c.toLatin1());
            } else {
                // What an input method commits, such as full-width digits.
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(f, &commit);
            }
        }
        settle();
    }
    void enter(int a, int r, int b, int c)
    {
        // The order here is the field order, 0 to 3. The fields change one after another, so the
        // form passes through mixed problems on the way and only the state after the last field
        // counts.
        const int v[] = {a, r, b, c};
        for (int i = 0; i < lesson::kFormFields; ++i) type(i, QString::number(v[i]));
    }
    bool formShows() const { return part(FormPart::Panel)->isVisible(); }
};

TEST_F(ProblemFormWindowTest, TheTitleScreenShowsOnlyTheOpenerUntilItIsPressed)
{
    EXPECT_TRUE(part(FormPart::Opener)->isVisible());
    for (const lesson::FormItem& item : lesson::formItems()) {
        if (item.part != FormPart::Opener) {
            EXPECT_FALSE(part(item.part, item.field)->isVisible());
        }
    }
    press(FormPart::Opener);
    EXPECT_TRUE(formShows());
    const char* designed[] = {"3", "20", "5", "8"};
    for (int i = 0; i < lesson::kFormFields; ++i) EXPECT_EQ(field(i)->text(), designed[i]);
    EXPECT_EQ(labelText(FormPart::Reason), "");
    EXPECT_EQ(labelText(FormPart::Answer), "") << "the answer stays hidden";
    // Where the layout puts it, below the top bar.
    const view::IntRect want = window->viewport().toWholePixels(lesson::formItems()[1].box);
    // Entry 1 of formItems() has to be the panel for this comparison to hold.
    EXPECT_EQ(part(FormPart::Panel)->geometry(), QRect(want.left, want.top, want.width, want.height));
    EXPECT_GE(part(FormPart::Panel)->geometry().top(), widget(s.gamen)->geometry().top());
    // The panel's colour shows inside its border, over the title picture.
    const QImage img = shot();
    // Ten pixels in from the corner gets clear of the border.
    const QPoint inside = part(FormPart::Panel)->geometry().topLeft() + QPoint(10, 10);
    EXPECT_TRUE(uitest::isColor(img.pixel(inside), 0xFF, 0xFF, 0xE6, 4))
        << uitest::describe(img.pixel(inside));
    press(FormPart::CloseButton);
    EXPECT_FALSE(formShows());
}

TEST_F(ProblemFormWindowTest, TypedNumbersAndTheirReasons)
{
    press(FormPart::Opener);
    enter(4, 23, 6, 3);
    EXPECT_EQ(lesson.problem(), (scene::Problem{4, 23, 6, 3}));
    EXPECT_EQ(labelText(FormPart::Reason), "");
    // Each row changes one field of 4, 23, 6, 3: the index, what is typed, what the field then
    // shows, and the whole problem that results. The full-width digit must show as a plain 9, and
    // the x must be dropped.
    const struct {
        int field;
        QString typed, shown;
        scene::Problem numbers;
    } cases[] = {
        {3, "4", "4", {4, 23, 6, 4}}, {0, "7", "7", {7, 23, 6, 3}},    {1, "９", "9", {4, 9, 6, 3}},
        {2, "8", "8", {4, 23, 8, 3}}, {1, "x41", "41", {4, 41, 6, 3}},
    };
    for (const auto& c : cases) {
        // Starting again from the same valid numbers keeps one row's change out of the next.
        enter(4, 23, 6, 3);
        type(c.field, c.typed);
        EXPECT_EQ(field(c.field)->text(), c.shown) << c.typed.toStdString();
        // The expected reason comes from the checker itself, so the table need not say which rows
        // are refused. For 4, 23, 6, 4 there is a fault, so its text must show and the lesson must
        // hold the designed problem.
        const auto fault = scene::checkProblem(c.numbers);
        const QString reason = fault ? QString::fromUtf8(scene::faultJapanese(*fault).data()) : QString();
        EXPECT_EQ(labelText(FormPart::Reason), reason) << c.typed.toStdString();
        EXPECT_EQ(lesson.problem(), fault ? scene::kDesignedProblem : c.numbers) << c.typed.toStdString();
    }
    type(2, "");
    EXPECT_FALSE(labelText(FormPart::Reason).isEmpty()) << "an empty field has its reason";
}

TEST_F(ProblemFormWindowTest, EveryReasonFitsBesideTheNumbers)
{
    press(FormPart::Opener);
    const scene::Problem refused[] = {
        {0, 20, 5, 8}, {5, 20, 3, 8}, {4, 23, 6, 4},  {3, 1, 5, 1},
        {1, 8, 9, 32}, {1, 41, 2, 0}, {8, 40, 9, 10},
    };
    std::set<QString> reasons;
    for (const scene::Problem& p : refused) {
        // Guards the table: a row that became valid would have no reason to measure.
        ASSERT_TRUE(scene::checkProblem(p).has_value());
        enter(p.a, p.r, p.b, p.s);
        auto* reason = qobject_cast<QLabel*>(part(FormPart::Reason));
        ASSERT_FALSE(reason->text().isEmpty()) << p.a << "," << p.r << "," << p.b << "," << p.s;
        // The size hint is the width the text wants; a wider one than the label has would be cut.
        EXPECT_LE(reason->sizeHint().width(), reason->width()) << reason->text().toStdString();
        reasons.insert(reason->text());
    }
    // An empty field has a reason too, measured here but not counted among the faults below.
    type(0, "");
    auto* reason = qobject_cast<QLabel*>(part(FormPart::Reason));
    EXPECT_LE(reason->sizeHint().width(), reason->width()) << reason->text().toStdString();
    // The set drops equal texts, so the sizes match only if no two rows share a reason.
    EXPECT_EQ(reasons.size(), std::size(refused)) << "each fault its own reason";
}

TEST_F(ProblemFormWindowTest, SteppersTheAnswerAndTheDesignedProblemButton)
{
    press(FormPart::Opener);
    // From the designed 3, 20, 5, 8, one step up, three up, one up and five down give 4, 23, 6, 3.
    press(FormPart::Plus, 0);
    press(FormPart::Plus, 1);
    press(FormPart::Plus, 1);
    press(FormPart::Plus, 1);
    press(FormPart::Plus, 2);
    press(FormPart::Minus, 3);
    press(FormPart::Minus, 3);
    press(FormPart::Minus, 3);
    press(FormPart::Minus, 3);
    press(FormPart::Minus, 3);
    EXPECT_EQ(field(0)->text(), "4");
    EXPECT_EQ(field(1)->text(), "23");
    EXPECT_EQ(field(2)->text(), "6");
    EXPECT_EQ(field(3)->text(), "3");
    EXPECT_EQ(lesson.problem(), (scene::Problem{4, 23, 6, 3}));
    press(FormPart::AnswerButton);
    // Both ways of sharing agree: 4 x 13 + 23 = 75 and 6 x 13 - 3 = 75.
    EXPECT_EQ(labelText(FormPart::Answer), "子ども 13人、お菓子 75個");
    press(FormPart::AnswerButton);
    EXPECT_EQ(labelText(FormPart::Answer), "");
    press(FormPart::DesignedButton);
    for (int i = 0; i < lesson::kFormFields; ++i) {
        EXPECT_EQ(field(i)->text().toStdString(), std::to_string(std::array{3, 20, 5, 8}[i]));
    }
    EXPECT_EQ(lesson.problem(), scene::kDesignedProblem);
}

TEST_F(ProblemFormWindowTest, StartPlaysADrawableProblemAndHidesTheFormForGood)
{
    press(FormPart::Opener);
    enter(4, 23, 6, 3);
    // Puts the focus in a field, so that the focus check after the start has something to prove.
    QTest::mouseClick(field(1), Qt::LeftButton);
    click(s.command1);
    EXPECT_EQ(lesson.problem(), (scene::Problem{4, 23, 6, 3}));
    EXPECT_EQ(s.command1.caption(), "配り直し");
    EXPECT_FALSE(formShows());
    EXPECT_FALSE(part(FormPart::Opener)->isVisible());
    EXPECT_FALSE(field(1)->hasFocus()) << "no hidden field keeps the keys";
    click(s.command5);
    EXPECT_FALSE(formShows());
    EXPECT_FALSE(part(FormPart::Opener)->isVisible());
}

TEST_F(ProblemFormWindowTest, StartWithNumbersThatCannotBeDrawnPlaysTheDesignedProblem)
{
    press(FormPart::Opener);
    // 4n + 23 = 6n - 4 gives n = 13.5, no whole number of children.
    enter(4, 23, 6, 4);
    ASSERT_FALSE(labelText(FormPart::Reason).isEmpty());
    click(s.command1);
    EXPECT_EQ(lesson.problem(), scene::kDesignedProblem);
    EXPECT_EQ(s.command1.caption(), "配り直し");
    EXPECT_FALSE(formShows());
}

TEST_F(ProblemFormWindowTest, TabWalksTheFormAfterTheSpeedBoxAndSpacePressesButEnterNever)
{
    press(FormPart::Opener);
    window->setFocus();
    widget(s.combo1)->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walked;
    for (std::size_t i = 0; i < window->problemFormView().tabChain().size(); ++i) {
        // The key goes to whichever widget has the focus now, so each Tab carries on from where
        // the last one led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(walked, window->problemFormView().tabChain());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget(s.command1)) << "then round to スタート";

    QWidget* plus = part(FormPart::Plus, 0);
    plus->setFocus(Qt::TabFocusReason);
    // Qt has separate key codes for the main Enter key and the one on the keypad.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(plus, key);
        settle();
        EXPECT_EQ(field(0)->text(), "3") << "Enter presses nothing";
    }
    // Space must still step 3 to 4, which shows that the button does react to keys and the Enter
    // checks mean something.
    QTest::keyClick(plus, Qt::Key_Space);
    settle();
    EXPECT_EQ(field(0)->text(), "4");
    // Enter in a field presses nothing either, and starts no lesson.
    QTest::mouseClick(field(1), Qt::LeftButton);
    QTest::keyClick(field(1), Qt::Key_Return);
    settle();
    EXPECT_EQ(s.command1.caption(), "スタート");
    EXPECT_TRUE(formShows());
}

TEST_F(ProblemFormWindowTest, TheFormScalesWithTheWindow)
{
    press(FormPart::Opener);
    resizeTo(2 * view::kDesignWidth, 2 * view::kDesignHeight);
    const view::IntRect want = window->viewport().toWholePixels(lesson::formItems()[1].box);
    EXPECT_EQ(part(FormPart::Panel)->geometry(), QRect(want.left, want.top, want.width, want.height));
    // pointSizeF() is -1 for a font sized in pixels, so this also requires a size in points.
    EXPECT_GT(field(0)->font().pointSizeF(), 0);
    const view::IntRect f = window->viewport().toWholePixels(lesson::formItems()[3].box);
    // Twice 48 design pixels is 96; the one pixel less allows for rounding to whole pixels.
    EXPECT_GE(f.height, 2 * 48 - 1) << "finger-sized at every scale";
}

// As `--problem 5,14,7,6` does: the lesson has the problem before the window.
TEST(ProblemFormStartTest, TheFormStartsWithTheProblemTheProgramWasGiven)
{
    // Declared first so that it is destroyed last: the lesson and the window are both built on it.
    uitest::ScriptedQtPlatform platform;
    lesson::Lesson lesson{platform};
    // Must come before the window is built, as the test is about the form picking up a problem
    // already set. The numbers are valid: 5 x 10 + 14 = 7 x 10 - 6 = 64.
    ASSERT_TRUE(lesson.setProblem({5, 14, 7, 6}));
    ui::MainWindow window(lesson, platform);
    lesson.load();
    window.syncAll();
    const char* given[] = {"5", "14", "7", "6"};
    for (int i = 0; i < lesson::kFormFields; ++i) {
        auto* f = qobject_cast<QLineEdit*>(window.problemFormView().widgetOf(FormPart::Field, i));
        EXPECT_EQ(f->text(), given[i]);
    }
    // The panel was never opened here, so the reason is read from the form rather than from its
    // label.
    EXPECT_EQ(window.problemForm().reason(), "");
    EXPECT_EQ(lesson.problem(), (scene::Problem{5, 14, 7, 6}));
}

}  // namespace
