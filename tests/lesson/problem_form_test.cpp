// SPDX-License-Identifier: MIT
// The title screen's problem form without a toolkit: typed digits, the
// steppers, the reason, the answer, the address and the problem スタート plays.
#include "lesson/problem_form.h"

#include <algorithm>
#include <set>

#include "lesson_fixture.h"
#include "scene/layout.h"

namespace lessontest {
namespace {

using lesson::FormPart;
using lesson::ProblemForm;

// The form is a member of this derived class, so it is built after the fixture's constructor has
// loaded the lesson. Each test gets a fresh pair, and the form writes its result into that lesson.
class ProblemFormTest : public LessonFixture {
protected:
    void enter(int a, int r, int b, int c)
    {
        // Field order is that of the address: fields 0 to 3 give problem=a,r,b,c. The fields are
        // set one at a time, so the form passes through mixed problems; check results only after
        // the fourth.
        const int v[] = {a, r, b, c};
        for (int i = 0; i < lesson::kFormFields; ++i) form.setFieldText(i, std::to_string(v[i]));
    }
    ProblemForm form{lesson};
};

TEST(NumberTextTest, KeepsAsciiAndFullWidthDigitsOnly)
{
    // Signs, spaces, points and letters are dropped, not rejected, so "-5" becomes 5. The cut
    // after three counts digits kept, not bytes: full-width digits take several bytes each. An
    // incomplete UTF-8 sequence yields nothing.
    const struct {
        std::string_view typed, kept;
    } cases[] = {
        {"", ""},        {"7", "7"},  {"23", "23"},     {"１２", "12"},  {"4５6", "456"},
        {"1234", "123"}, {"-5", "5"}, {" 8 ", "8"},     {"a1b", "1"},    {"１２３４", "123"},
        {"二", ""},      {"0", "0"},  {"\xEF\xBC", ""}, {"３.５", "35"}, {"+20", "20"},
    };
    for (const auto& c : cases) EXPECT_EQ(lesson::numberText(c.typed), c.kept) << c.typed;
}

TEST(FormItemsTest, OpenerFirstPanelSecondAndEveryPartInsideThePanelBelowTheTopBar)
{
    const auto items = lesson::formItems();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0].part, FormPart::Opener);
    EXPECT_EQ(items[1].part, FormPart::Panel);
    const scene::Rect panel = items[1].box;
    const auto& catalogue = scene::layoutCatalogue();
    // The picture area's entry is found by name; the assertion below keeps a missing entry from
    // being dereferenced.
    const auto gamen =
        std::find_if(catalogue.begin(), catalogue.end(), [](const auto& e) { return e.name == "gamen"; });
    ASSERT_NE(gamen, catalogue.end());
    // Never over the top bar, inside the picture area.
    EXPECT_GE(panel.top, gamen->props.top);
    EXPECT_LE(panel.right(), gamen->props.left + gamen->props.width);
    EXPECT_LE(panel.bottom(), gamen->props.top + gamen->props.height);
    std::set<int> fields;
    // Starts past the opener, which lies outside the panel, and the panel itself, which would
    // intersect every part it holds.
    for (std::size_t i = 2; i < items.size(); ++i) {
        const scene::Rect& b = items[i].box;
        EXPECT_TRUE(b.left >= panel.left && b.right() <= panel.right() && b.top >= panel.top &&
                    b.bottom() <= panel.bottom())
            << i;
        for (std::size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(b.intersects(items[j].box)) << i << " " << j;
        if (items[i].part == FormPart::Field) fields.insert(items[i].field);
        // Fingers: every control of the form is 48 design pixels high.
        if (lesson::isFocusable(items[i].part)) {
            // 720 twips, at 15 to the design pixel.
            EXPECT_GE(b.height, 720) << i;
        }
    }
    EXPECT_EQ(fields, (std::set<int>{0, 1, 2, 3}));
}

TEST(FormItemsTest, OpenerLiesOnTheTopBarsGreenClearOfTheTitleScreensControls)
{
    const scene::Rect opener = lesson::formItems()[0].box;
    // If the catalogue had no such entry, this would stay 0 and the last check would fail for an
    // opener reaching below the window's top edge.
    scene::Twips gamenTop = 0;
    for (const scene::LayoutEntry& e : scene::layoutCatalogue()) {
        // Read before the filters, because this name is not in the list below and the entry would
        // be skipped.
        if (e.name == "gamen") gamenTop = e.props.top;
        if (e.container != scene::Container::Form || e.kind == scene::Kind::Window ||
            e.kind == scene::Kind::PictureArea || e.kind == scene::Kind::Image)
            continue;
        // Only スタート, 終了, the title and the speed box show with it.
        if (e.name != "Command1" && e.name != "Command2" && e.name != "Label1" && e.name != "Label3" &&
            e.name != "Combo1")
            continue;
        const scene::Rect box{e.props.left, e.props.top, e.props.width, e.props.height};
        EXPECT_FALSE(opener.intersects(box)) << e.name;
    }
    // Touching the picture area's top edge is allowed; overlapping it is not.
    EXPECT_LE(opener.bottom(), gamenTop);
}

TEST_F(ProblemFormTest, StartsClosedWithTheDesignedProblem)
{
    EXPECT_FALSE(form.shown());
    EXPECT_TRUE(form.openerShown());
    EXPECT_EQ(form.address(), "problem=3,20,5,8");
    EXPECT_EQ(form.reason(), "");
    EXPECT_EQ(form.answer(), "");
    EXPECT_EQ(form.problem(), scene::kDesignedProblem);
}

TEST_F(ProblemFormTest, DrawableNumbersBecomeTheLessonsProblemAndOthersLeaveTheDesignedOne)
{
    form.toggleOpen();
    EXPECT_TRUE(form.shown());
    // Drawable because the children come out whole: (23 + 3) / (6 - 4) = 13, with 4 * 13 + 23 = 75
    // sweets.
    enter(4, 23, 6, 3);
    EXPECT_EQ(form.reason(), "");
    EXPECT_EQ(lesson.problem(), (scene::Problem{4, 23, 6, 3}));
    EXPECT_EQ(form.address(), "problem=4,23,6,3");
    form.setFieldText(3, "4");  // 27 / 2 children
    EXPECT_EQ(form.reason(), scene::faultJapanese(*scene::checkProblem({4, 23, 6, 4})));
    EXPECT_EQ(lesson.problem(), scene::kDesignedProblem);
    // An empty field is not taken as zero: it has its own message, and the address keeps the gap
    // after the last comma.
    form.setFieldText(3, "");
    EXPECT_EQ(form.reason(), "数を四つとも入れてください。");
    EXPECT_EQ(lesson.problem(), scene::kDesignedProblem);
    EXPECT_EQ(form.address(), "problem=4,23,6,");
    form.restoreDesigned();
    EXPECT_EQ(form.reason(), "");
    EXPECT_EQ(form.address(), "problem=3,20,5,8");
}

TEST_F(ProblemFormTest, SteppersStayInEachFieldsRange)
{
    // An empty field goes to the low end of its range whichever way it is stepped: 1 for field 0,
    // 0 for field 1. Typed text may lie outside the range until a step clamps it: 12 less 1 is 11,
    // which becomes 9.
    const struct {
        int field;
        std::string_view from;
        int delta;
        std::string_view to;
    } cases[] = {
        {0, "3", 1, "4"},     {0, "9", 1, "9"},  {0, "1", -1, "1"},   {0, "", 1, "1"},
        {0, "", -1, "1"},     {1, "0", -1, "0"}, {1, "20", -1, "19"}, {1, "", 1, "0"},
        {1, "999", 1, "999"}, {2, "0", 1, "1"},  {3, "8", 1, "9"},    {0, "12", -1, "9"},
    };
    for (const auto& c : cases) {
        form.setFieldText(c.field, c.from);
        form.step(c.field, c.delta);
        EXPECT_EQ(form.fieldText(c.field), c.to) << c.field << " " << c.from << " " << c.delta;
    }
}

TEST_F(ProblemFormTest, AnswerShowsOnlyWhenAskedAndDrawable)
{
    enter(4, 23, 6, 3);
    EXPECT_EQ(form.answer(), "");
    EXPECT_EQ(form.answerButtonCaption(), "答えを見る");
    form.toggleAnswer();
    EXPECT_EQ(form.answer(), "子ども 13人、お菓子 75個");
    EXPECT_EQ(form.answerButtonCaption(), "答えをかくす");
    // Single digits full width, as the rest of the program's Japanese.
    enter(2, 3, 3, 2);
    // (3 + 2) / (3 - 2) = 5 children and 2 * 5 + 3 = 13 sweets. The answer follows the new numbers
    // without being asked for again.
    EXPECT_EQ(form.answer(), "子ども ５人、お菓子 13個");
    enter(4, 23, 6, 3);
    // (24 + 3) / 2 is not whole, so there is nothing to show although the answer was asked for.
    form.setFieldText(1, "24");
    EXPECT_EQ(form.answer(), "");
    // Toggled while no answer can be shown; drawable numbers typed afterwards must not bring it
    // back.
    form.toggleAnswer();
    form.setFieldText(1, "23");
    EXPECT_EQ(form.answer(), "");
}

TEST_F(ProblemFormTest, AddressTable)
{
    // Three outcomes: drawable numbers are taken with the form closed; readable but undrawable
    // ones are kept and open it; unreadable ones open it with the designed numbers. A fragment
    // without a problem changes nothing, and the leading # is optional.
    const struct {
        std::string_view fragment;
        std::string_view address;  // the form's numbers after it
        bool open;
        std::string_view reason;
    } cases[] = {
        {"#problem=4,23,6,3", "problem=4,23,6,3", false, ""},
        {"problem=3,10,4,5", "problem=3,10,4,5", false, ""},
        {"", "problem=3,20,5,8", false, ""},
        {"#other", "problem=3,20,5,8", false, ""},
        {"#problem=4,23,6,4", "problem=4,23,6,4", true, ""},
        {"#problem=abc", "problem=3,20,5,8", true, "アドレスの数が読めません。"},
        {"#problem=1,2,3", "problem=3,20,5,8", true, "アドレスの数が読めません。"},
        {"#problem=4,23,6,3000", "problem=3,20,5,8", true, "アドレスの数が読めません。"},
    };
    for (const auto& c : cases) {
        // The lesson is shared by all rows and a new form starts from its problem, so without the
        // restore the row with the empty fragment would show the numbers of the row before.
        ProblemForm f{lesson};
        f.restoreDesigned();
        f.applyAddress(c.fragment);
        EXPECT_EQ(f.address(), c.address) << c.fragment;
        EXPECT_EQ(f.shown(), c.open) << c.fragment;
        // An empty reason in the table means the text is not compared; rows that open the form
        // must still give some reason.
        if (!c.reason.empty()) {
            EXPECT_EQ(f.reason(), c.reason) << c.fragment;
        }
        if (c.open) {
            EXPECT_NE(f.reason(), "") << c.fragment;
            EXPECT_EQ(lesson.problem(), scene::kDesignedProblem) << c.fragment;
        }
    }
}

TEST_F(ProblemFormTest, StartHidesTheFormAndItsOpenerForGood)
{
    form.toggleOpen();
    enter(4, 23, 6, 3);
    // スタート lays out the pile of 75 from more random places.
    for (int k = 0; k < 2 * 75; ++k) platform.randoms.push_back(static_cast<float>(k % 7) / 7.0f);
    ASSERT_TRUE(click(s.command1));
    EXPECT_FALSE(form.shown());
    EXPECT_FALSE(form.openerShown());
    // After the start, toggling no longer opens the form, and neither does the return to the
    // initial screen below, which also keeps the typed problem.
    form.toggleOpen();
    EXPECT_FALSE(form.shown());
    ASSERT_TRUE(click(s.command5));
    EXPECT_FALSE(form.shown());
    EXPECT_EQ(lesson.problem(), (scene::Problem{4, 23, 6, 3}));
    // Numbers changed after スタート no longer reach the lesson.
    form.setFieldText(0, "3");
    EXPECT_EQ(lesson.problem(), (scene::Problem{4, 23, 6, 3}));
}

TEST_F(ProblemFormTest, StartsWithTheProblemTheLessonWasGiven)
{
    // Must come before the form is built, since the form takes its numbers from the lesson on
    // construction. These are drawable: (14 + 6) / (7 - 5) = 10 children.
    ASSERT_TRUE(lesson.setProblem({5, 14, 7, 6}));
    const ProblemForm given{lesson};
    EXPECT_EQ(given.address(), "problem=5,14,7,6");
    EXPECT_FALSE(given.shown());
}

}  // namespace
}  // namespace lessontest
