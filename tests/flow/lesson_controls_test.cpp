// SPDX-License-Identifier: MIT
// The lesson controls: Start / Re-deal, Initial screen, Quit, the number-line
// boxes and Correspondence.
#include "change_log.h"
#include "scene/palette.h"

namespace flowtest {
namespace {

const scene::Color kWhite = scene::paletteColor(scene::palette::kWhite);
const scene::Color kRed = scene::paletteColor(scene::palette::kRed);
const scene::Color kPurple = scene::paletteColor(scene::palette::kPurple);

// The five objects of each number line.
std::vector<scene::Object*> numberLine(scene::Scene& s, int deal)
{
    if (deal == 3) return {&s.line1(0), &s.line1(1), &s.line1(2), &s.line2(0), &s.line2(2)};
    return {&s.line1(3), &s.line1(4), &s.line1(5), &s.line2(1), &s.line2(3)};
}

int countFilled(scene::Scene& s, int first, int last, scene::Color c)
{
    int n = 0;
    for (int i = first; i <= last; ++i) n += s.shape1(i).fillColor() == c;
    return n;
}

template <typename Pred>
int countOf(const std::vector<scene::Object*>& objects, Pred pred)
{
    int n = 0;
    for (const scene::Object* o : objects) n += pred(*o) ? 1 : 0;
    return n;
}

int visibleCount(const std::vector<scene::Object*>& objects)
{
    return countOf(objects, [](const scene::Object& o) { return o.visible(); });
}

class LessonControlsTest : public FlowFixture {
protected:
    // The screen after both deals, as the deals leave it, with the boxes
    // given and the arrows shown; dishes 32..39, which no deal fills, are
    // purple so that a handler touching them shows.
    void afterBothDeals(bool tick1, bool tick2)
    {
        load();
        s.command1.userClick();
        s.check1.setValue(tick1 ? 1 : 0);
        s.check2.setValue(tick2 ? 1 : 0);
        for (int i = 0; i <= 31; ++i) s.shape1(i).setFillColor(kRed);
        for (int i = 32; i <= 39; ++i) s.shape1(i).setFillColor(kPurple);
        for (scene::Object* m : s.shape2.elements()) m->setVisible(true);
        for (scene::Object* sweet : s.image3.elements()) sweet->setVisible(false);
        for (scene::Object* a : s.line3.elements()) a->setVisible(true);
        s.command3.setEnabled(false);
        s.command4.setEnabled(false);
        s.command7.setEnabled(true);
        movedMarkers();
    }

    // Marker positions a deal might leave; no control of this layer moves them.
    void movedMarkers()
    {
        s.line1(2).setX1(12240);
        s.line1(2).setX2(12240);
        s.line2(2).setX2(12240);
        s.line1(5).setX1(10319.900390625f);
        s.line1(5).setX2(10319.900390625f);
        s.line2(3).setX2(10319.900390625f);
    }
    void expectMarkersUnmoved()
    {
        EXPECT_EQ(s.line1(2).x1(), 12240);
        EXPECT_EQ(s.line1(2).x2(), 12240);
        EXPECT_EQ(s.line2(2).x2(), 12240);
        EXPECT_EQ(s.line1(5).x1(), 10319.900390625f);
        EXPECT_EQ(s.line2(3).x2(), 10319.900390625f);
        EXPECT_EQ(s.line2(3).y2(), 8250);
    }

    void expectAllSweetsShown()
    {
        const std::vector<scene::Object*> sweets = s.image3.elements();
        ASSERT_EQ(sweets.size(), 63u);
        EXPECT_EQ(countOf(sweets, [this](const scene::Object& o) { return s.isShown(o); }), 63);
    }
};

// --- Start ---

TEST_F(LessonControlsTest, FirstStartShowsTheFullPileOnAClearLessonScreen)
{
    load();
    ASSERT_TRUE(s.command1.userClick());

    EXPECT_EQ(s.command1.caption(), "配り直し");
    EXPECT_TRUE(s.command1.visible() && s.command1.enabled());
    for (scene::Object* b : {&s.command3, &s.command4, &s.command5, &s.check1, &s.check2}) {
        EXPECT_TRUE(b->visible() && b->enabled()) << b->label();
    }
    for (scene::Object* b : {&s.command6, &s.command7}) {
        EXPECT_TRUE(b->visible()) << b->label();
        EXPECT_FALSE(b->enabled()) << b->label();
    }
    EXPECT_TRUE(s.gamen.visible());
    EXPECT_FALSE(s.image1.visible());
    EXPECT_TRUE(s.label1.visible() && s.command2.visible() && s.label3.visible() && s.combo1.visible());

    expectAllSweetsShown();
    EXPECT_EQ(countFilled(s, 0, 39, kWhite), 40);
    EXPECT_EQ(visibleCount(s.shape2.elements()), 0);
    EXPECT_EQ(visibleCount(numberLine(s, 3)), 0);
    EXPECT_EQ(visibleCount(numberLine(s, 5)), 0);
    EXPECT_EQ(visibleCount(s.line3.elements()), 0);
    EXPECT_FALSE(s.shape3.visible()) << "the eraser cursor waits for the pen palette";
}

TEST_F(LessonControlsTest, StartRunsItsStepsInOrder)
{
    // A state in which every step of Start changes something.
    load();
    for (scene::Object* b : {&s.command3, &s.command4}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    s.command6.setEnabled(true);
    s.command7.setEnabled(true);
    for (int i = 0; i <= 31; ++i) s.shape1(i).setFillColor(kRed);
    startRecording();

    flow::command1Click(s);

    std::vector<std::string> want = {
        "Command3 Visible", "Command4 Visible", "Command3 Enabled", "Command4 Enabled", "Command5 Visible",
        "Command6 Visible", "Command7 Visible", "Command6 Enabled", "Command7 Enabled", "Check1 Visible",
        "Check2 Visible",   "gamen Visible",    "Image1 Visible",   "Command1 Caption", "Line1(0) Visible",
        "Line1(1) Visible", "Line1(2) Visible", "Line2(0) Visible", "Line2(2) Visible",
    };
    addRun(want, "Shape2", 0, 19, "Visible");
    addRun(want, "Shape1", 0, 14, "Fill");
    for (const char* line : {"Line1(3)", "Line1(4)", "Line1(5)", "Line2(1)", "Line2(3)"}) {
        want.push_back(std::string(line) + " Visible");
    }
    addRun(want, "Shape1", 15, 31, "Fill");
    addRun(want, "Image3", 6, 62, "Visible");  // 0..5 were never hidden
    EXPECT_EQ(log.entries, want);
}

// --- Re-deal ---

struct BoxCase {
    bool tick1;
    bool tick2;
    friend void PrintTo(const BoxCase& c, std::ostream* os)
    {
        *os << "Check1 " << (c.tick1 ? "ticked" : "unticked") << ", Check2 "
            << (c.tick2 ? "ticked" : "unticked");
    }
};
const BoxCase kBoxCases[] = {{false, false}, {true, false}, {false, true}, {true, true}};

class RedealTest : public LessonControlsTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(RedealTest, ClearsOnlyTheResultsWhoseBoxIsUnticked)
{
    const BoxCase c = GetParam();
    afterBothDeals(c.tick1, c.tick2);

    ASSERT_TRUE(s.command1.userClick());

    EXPECT_EQ(countFilled(s, 0, 14, c.tick1 ? kRed : kWhite), 15);
    EXPECT_EQ(visibleCount(s.shape2.elements()), c.tick1 ? 20 : 0);
    EXPECT_EQ(visibleCount(numberLine(s, 3)), c.tick1 ? 5 : 0);
    EXPECT_EQ(countFilled(s, 15, 31, c.tick2 ? kRed : kWhite), 17);
    EXPECT_EQ(visibleCount(numberLine(s, 5)), c.tick2 ? 5 : 0);
    EXPECT_EQ(countFilled(s, 32, 39, kPurple), 8) << "no deal fills dishes 32 to 39";

    expectAllSweetsShown();
    EXPECT_TRUE(s.command3.enabled() && s.command4.enabled());
    EXPECT_FALSE(s.command6.enabled());
    EXPECT_FALSE(s.command7.enabled());
    EXPECT_EQ(visibleCount(s.line3.elements()), 15) << "Re-deal leaves the arrows";
    EXPECT_EQ(s.check1.ticked(), c.tick1);
    EXPECT_EQ(s.check2.ticked(), c.tick2);
    EXPECT_EQ(s.command1.caption(), "配り直し");
    expectMarkersUnmoved();
}

INSTANTIATE_TEST_SUITE_P(Boxes, RedealTest, testing::ValuesIn(kBoxCases),
                         [](const testing::TestParamInfo<BoxCase>& p) {
                             return std::string(p.param.tick1 ? "Ticked" : "Unticked") +
                                    (p.param.tick2 ? "Ticked" : "Unticked");
                         });

TEST_F(LessonControlsTest, RedealLeavesTheBoxesEnabledStateAlone)
{
    afterBothDeals(true, false);
    s.check1.setEnabled(false);
    ASSERT_TRUE(s.command1.userClick());
    EXPECT_FALSE(s.check1.enabled());
    EXPECT_TRUE(s.check2.enabled());
}

// --- Initial screen ---

struct InitialCase {
    bool tick1;
    bool tick2;
    bool boxesEnabled;  // disabled as while a deal runs
    friend void PrintTo(const InitialCase& c, std::ostream* os)
    {
        *os << "Check1 " << (c.tick1 ? "ticked" : "unticked") << ", Check2 "
            << (c.tick2 ? "ticked" : "unticked") << (c.boxesEnabled ? ", boxes enabled" : ", boxes disabled");
    }
};
const InitialCase kInitialCases[] = {
    {true, true, true}, {true, false, true}, {false, true, true}, {false, false, true}, {true, true, false},
};

class InitialScreenTest : public LessonControlsTest, public testing::WithParamInterface<InitialCase> {};

TEST_P(InitialScreenTest, ResetsTheSceneAndNoScreenState)
{
    const InitialCase c = GetParam();
    afterBothDeals(c.tick1, c.tick2);
    s.check1.setEnabled(c.boxesEnabled);
    s.check2.setEnabled(c.boxesEnabled);

    ASSERT_TRUE(s.command5.userClick());

    EXPECT_EQ(countFilled(s, 0, 39, kWhite), 40);
    EXPECT_EQ(visibleCount(s.shape2.elements()), 0);
    EXPECT_EQ(s.check1.value(), 0);
    EXPECT_EQ(s.check2.value(), 0);
    EXPECT_EQ(visibleCount(numberLine(s, 3)), 0) << "growing bar included";
    EXPECT_EQ(visibleCount(numberLine(s, 5)), 0) << "growing bar included";
    expectAllSweetsShown();
    EXPECT_EQ(visibleCount(s.line3.elements()), 0);

    // What stays: captions, screen, buttons, boxes' enabled state, markers.
    EXPECT_EQ(s.command1.caption(), "配り直し");
    EXPECT_TRUE(s.gamen.visible());
    EXPECT_FALSE(s.image1.visible());
    EXPECT_FALSE(s.command3.enabled()) << "only Re-deal enables the deal buttons";
    EXPECT_FALSE(s.command4.enabled());
    EXPECT_TRUE(s.command7.enabled());
    EXPECT_EQ(s.check1.enabled(), c.boxesEnabled);
    EXPECT_EQ(s.check2.enabled(), c.boxesEnabled);
    expectMarkersUnmoved();
}

INSTANTIATE_TEST_SUITE_P(Boxes, InitialScreenTest, testing::ValuesIn(kInitialCases),
                         [](const testing::TestParamInfo<InitialCase>& p) {
                             return std::string(p.param.tick1 ? "Ticked" : "Unticked") +
                                    (p.param.tick2 ? "Ticked" : "Unticked") +
                                    (p.param.boxesEnabled ? "" : "Disabled");
                         });

TEST_F(LessonControlsTest, InitialScreenUnticksTheBoxesThroughTheirClick)
{
    // Boxes ticked and disabled, as in the middle of a deal.
    afterBothDeals(true, true);
    s.check1.setEnabled(false);
    s.check2.setEnabled(false);
    startRecording();

    flow::command5Click(s);

    std::vector<std::string> want;
    addRun(want, "Shape1", 0, 39, "Fill");
    addRun(want, "Shape2", 0, 19, "Visible");
    want.push_back("Check1 Value");
    for (const char* line : {"Line1(0)", "Line1(1)", "Line1(2)", "Line2(0)", "Line2(2)"}) {
        want.push_back(std::string(line) + " Visible");
    }
    want.push_back("Check2 Value");
    for (const char* line : {"Line1(3)", "Line1(4)", "Line1(5)", "Line2(1)", "Line2(3)"}) {
        want.push_back(std::string(line) + " Visible");
    }
    addRun(want, "Image3", 0, 62, "Visible");
    addRun(want, "Line3", 0, 14, "Visible");
    EXPECT_EQ(log.entries, want);
}

TEST_F(LessonControlsTest, InitialScreenHidesTicksAndBaseLinesButLeavesTheBarsToTheBoxes)
{
    load();
    s.command1.userClick();
    for (scene::Object* o : s.line1.elements()) o->setVisible(true);
    for (scene::Object* o : s.line2.elements()) o->setVisible(true);
    startRecording();

    flow::command5Click(s);

    std::vector<std::string> want;
    for (const char* line :
         {"Line1(0)", "Line1(1)", "Line1(2)", "Line2(0)", "Line1(3)", "Line1(4)", "Line1(5)", "Line2(1)"}) {
        want.push_back(std::string(line) + " Visible");
    }
    EXPECT_EQ(log.entries, want);
    EXPECT_TRUE(s.line2(2).visible());
    EXPECT_TRUE(s.line2(3).visible());
}

// --- the number-line boxes ---

struct BoxClickCase {
    int box;            // 1 or 2
    std::int16_t from;  // value before
    std::int16_t to;    // value set by code
    bool shows;
};
const BoxClickCase kBoxClickCases[] = {
    {1, 0, 1, true}, {1, 1, 0, false}, {1, 0, 2, true}, {1, 0, -1, true},
    {2, 0, 1, true}, {2, 1, 0, false}, {2, 0, 2, true}, {2, 0, -1, true},
};

TEST_F(LessonControlsTest, BoxClickShowsOrHidesItsNumberLineInOrder)
{
    load();
    s.command1.userClick();
    movedMarkers();
    for (const BoxClickCase& c : kBoxClickCases) {
        SCOPED_TRACE(testing::Message() << "Check" << c.box << " " << c.from << " -> " << c.to);
        scene::Object& box = c.box == 1 ? s.check1 : s.check2;
        const std::vector<scene::Object*> own = numberLine(s, c.box == 1 ? 3 : 5);
        const std::vector<scene::Object*> other = numberLine(s, c.box == 1 ? 5 : 3);
        s.setObserver(nullptr);
        box.setValue(c.from);
        for (scene::Object* o : own) o->setVisible(!c.shows);
        for (scene::Object* o : other) o->setVisible(true);
        startRecording();

        box.setValue(c.to);

        std::vector<std::string> want = {box.label() + " Value"};
        for (const scene::Object* o : own) want.push_back(o->label() + " Visible");
        EXPECT_EQ(log.entries, want);
        EXPECT_EQ(visibleCount(own), c.shows ? 5 : 0);
        EXPECT_EQ(visibleCount(other), 5);
        expectMarkersUnmoved();
    }
}

TEST_F(LessonControlsTest, TickingABoxByHandShowsItsNumberLine)
{
    load();
    s.command1.userClick();
    ASSERT_TRUE(s.check2.userClick());
    EXPECT_EQ(visibleCount(numberLine(s, 5)), 5);
    EXPECT_EQ(s.line1(5).x1(), 600) << "a marker no deal moved stands at its layout place";
    ASSERT_TRUE(s.check2.userClick());
    EXPECT_EQ(visibleCount(numberLine(s, 5)), 0);
    EXPECT_EQ(visibleCount(numberLine(s, 3)), 0);
}

// --- Correspondence ---

TEST_F(LessonControlsTest, CorrespondenceShowsThenHidesTheArrows)
{
    load();
    s.command1.userClick();
    s.command7.setEnabled(true);  // as the five-each deal leaves it

    startRecording();
    ASSERT_TRUE(s.command7.userClick());
    std::vector<std::string> want;
    addRun(want, "Line3", 0, 14, "Visible");
    EXPECT_EQ(log.entries, want);
    EXPECT_EQ(visibleCount(s.line3.elements()), 15);

    startRecording();
    ASSERT_TRUE(s.command7.userClick());
    EXPECT_EQ(log.entries, want);
    EXPECT_EQ(visibleCount(s.line3.elements()), 0);
}

TEST_F(LessonControlsTest, CorrespondenceDecidesByTheFirstSegmentAlone)
{
    load();
    const struct {
        bool first;   // Line3(0) before
        bool others;  // Line3(1..14) before
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Line3(0) shown " << c.first);
        for (scene::Object* a : s.line3.elements()) a->setVisible(c.others);
        s.line3(0).setVisible(c.first);
        flow::command7Click(s);
        EXPECT_EQ(visibleCount(s.line3.elements()), c.first ? 0 : 15);
    }
}

// --- Quit ---

TEST_F(LessonControlsTest, QuitEndsTheProgramFromTheTitleAndTheLessonScreen)
{
    load();
    EXPECT_THROW(s.command2.userClick(), testsupport::ProgramEnded);
    EXPECT_TRUE(platform.ended);

    platform.ended = false;
    s.command1.userClick();
    EXPECT_THROW(s.command2.userClick(), testsupport::ProgramEnded);
    EXPECT_TRUE(platform.ended);
}

}  // namespace
}  // namespace flowtest
