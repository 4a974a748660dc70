// SPDX-License-Identifier: MIT
// The lesson controls: Start / Re-deal, Initial screen, Quit, the number-line
// boxes and Correspondence.
#include "change_log.h"
#include "scene/palette.h"

namespace flowtest {
namespace {

// Drives the lesson screen's buttons and boxes and checks the scene they leave behind. Tests start
// with load(), and most press Start to reach the lesson screen; afterBothDeals() goes further and
// fakes the end state of two deals, so no deal has to run. Results are checked in two ways: by
// reading object properties afterwards, or by recording changes through the fixture's observer and
// comparing them, order ignored, with a list built from the scene's part tables. Recording starts
// after the set-up, so that preparation does not mix with the handler's own changes.
const scene::Color kWhite = scene::paletteColor(scene::palette::kWhite);
const scene::Color kRed = scene::paletteColor(scene::palette::kRed);
const scene::Color kPurple = scene::paletteColor(scene::palette::kPurple);

using scene::Deal;

// The five objects of each number line.
std::vector<scene::Object*> numberLine(scene::Scene& s, Deal deal)
{
    // Copied into a vector so that the helpers taking a list of objects accept it. The pointers
    // are to the scene's own objects, so they are valid only while s lives, and comparing
    // addresses identifies an object.
    const auto parts = scene::numberLineObjects(s, deal);
    return {parts.begin(), parts.end()};
}

// How many of the deal's dishes have colour c.
int countFilled(scene::Scene& s, Deal deal, scene::Color c)
{
    // The range includes both ends, hence <= in the loop. The Re-deal test expects 15 dishes for
    // the three-each deal and 17 for the five-each deal.
    const scene::IndexRange dishes = scene::partsOf(deal).dishes;
    int n = 0;
    for (int i = dishes.first; i <= dishes.last; ++i) n += s.shape1(i).fillColor() == c;
    return n;
}

// The dishes no deal fills.
std::vector<scene::Object*> undealtDishes(scene::Scene& s)
{
    // Worked out from the deals' own ranges instead of fixed indices, so it follows any change to
    // those tables. The Re-deal test expects 8 of them.
    std::vector<scene::Object*> out;
    for (scene::Object* d : s.shape1.elements()) {
        bool dealt = false;
        // The flag latches: once one deal's range contains the index, a later deal that lacks it
        // cannot clear it.
        for (const Deal deal : scene::kDeals)
            dealt = dealt || scene::partsOf(deal).dishes.contains(d->index());
        if (!dealt) out.push_back(d);
    }
    return out;
}

// The overload for any list of dishes, used for the whole set or the undealt ones, where no single
// deal's range fits.
int countFilled(const std::vector<scene::Object*>& dishes, scene::Color c)
{
    int n = 0;
    for (const scene::Object* d : dishes) n += d->fillColor() == c;
    return n;
}

// Doubles as the number of Shape2 markers a ticked Check1 keeps and, less one, as the last Shape2
// index in the expected log, which counts from 0.
constexpr int kThreeEachMarkers = scene::kThreeEachParts.leftoverMarkers.count();

// The predicate receives a const object, so counting cannot change the scene under test.
template <typename Pred>
int countOf(const std::vector<scene::Object*>& objects, Pred pred)
{
    int n = 0;
    for (const scene::Object* o : objects) n += pred(*o) ? 1 : 0;
    return n;
}

// Reads each object's own visible flag; expectAllSweetsShown() asks the scene's isShown() instead.
int visibleCount(const std::vector<scene::Object*>& objects)
{
    return countOf(objects, [](const scene::Object& o) { return o.visible(); });
}

// Adds a prepared state after both deals and the checks shared by several tests. The scene, the
// log and the wiring of clicks to handlers come from FlowFixture, fresh for each test.
class LessonControlsTest : public FlowFixture {
protected:
    // The screen after both deals, as the deals leave it, with the boxes
    // given and the arrows shown; the dishes no deal fills are purple so
    // that a handler touching them shows.
    void afterBothDeals(bool tick1, bool tick2)
    {
        load();
        // Start comes before the rest because it hides the number lines, clears the dishes and
        // shows the sweets, which would undo the state built below.
        s.command1.userClick();
        // Setting the value runs the box's click handler, so a ticked box also brings up its
        // number line; nothing here shows the lines directly.
        s.check1.setValue(tick1 ? 1 : 0);
        s.check2.setValue(tick2 ? 1 : 0);
        // Red goes on every dish first and purple then overrides the undealt ones; the other way
        // round no purple would be left.
        for (scene::Object* d : s.shape1.elements()) d->setFillColor(kRed);
        for (scene::Object* d : undealtDishes(s)) d->setFillColor(kPurple);
        for (scene::Object* m : s.shape2.elements()) m->setVisible(true);
        for (scene::Object* sweet : s.image3.elements()) sweet->setVisible(false);
        for (scene::Object* a : s.line3.elements()) a->setVisible(true);
        // The deal buttons are off and Correspondence is on, the opposite of what Re-deal must
        // leave, so its effect on them can be seen.
        s.command3.setEnabled(false);
        s.command4.setEnabled(false);
        s.command7.setEnabled(true);
        movedMarkers();
    }

    // Marker positions a deal might leave; no control of this layer moves them.
    void movedMarkers()
    {
        scene::numberLineMarker(s, Deal::ThreeEach).setX1(12240);
        scene::numberLineMarker(s, Deal::ThreeEach).setX2(12240);
        scene::numberLineBar(s, Deal::ThreeEach).setX2(12240);
        // 10319.900390625 is 10319 + 922/1024, which a float holds exactly, so the check below can
        // use plain equality without a tolerance.
        scene::numberLineMarker(s, Deal::FiveEach).setX1(10319.900390625f);
        scene::numberLineMarker(s, Deal::FiveEach).setX2(10319.900390625f);
        scene::numberLineBar(s, Deal::FiveEach).setX2(10319.900390625f);
    }
    void expectMarkersUnmoved()
    {
        EXPECT_EQ(scene::numberLineMarker(s, Deal::ThreeEach).x1(), 12240);
        EXPECT_EQ(scene::numberLineMarker(s, Deal::ThreeEach).x2(), 12240);
        EXPECT_EQ(scene::numberLineBar(s, Deal::ThreeEach).x2(), 12240);
        EXPECT_EQ(scene::numberLineMarker(s, Deal::FiveEach).x1(), 10319.900390625f);
        EXPECT_EQ(scene::numberLineBar(s, Deal::FiveEach).x2(), 10319.900390625f);
        // movedMarkers() does not set y2, so 8250 is the value the bar had before; a handler that
        // resized the bar downwards or upwards would show here.
        EXPECT_EQ(scene::numberLineBar(s, Deal::FiveEach).y2(), 8250);
    }

    void expectAllSweetsShown()
    {
        const std::vector<scene::Object*> sweets = s.image3.elements();
        // A failed ASSERT leaves this helper but not the calling test, which carries on with its
        // next check. The cast avoids comparing signed with unsigned.
        ASSERT_EQ(sweets.size(), static_cast<std::size_t>(scene::kSweets));
        EXPECT_EQ(countOf(sweets, [this](const scene::Object& o) { return s.isShown(o); }), scene::kSweets);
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
    // Next and Correspondence are on screen but disabled: there is no deal to step through and no
    // result to draw arrows on yet.
    for (scene::Object* b : {&s.command6, &s.command7}) {
        EXPECT_TRUE(b->visible()) << b->label();
        EXPECT_FALSE(b->enabled()) << b->label();
    }
    EXPECT_TRUE(s.gamen.visible());
    EXPECT_FALSE(s.image1.visible());
    EXPECT_TRUE(s.label1.visible() && s.command2.visible() && s.label3.visible() && s.combo1.visible());

    expectAllSweetsShown();
    EXPECT_EQ(countFilled(s.shape1.elements(), kWhite), static_cast<int>(s.shape1.size()));
    EXPECT_EQ(visibleCount(s.shape2.elements()), 0);
    EXPECT_EQ(visibleCount(numberLine(s, Deal::ThreeEach)), 0);
    EXPECT_EQ(visibleCount(numberLine(s, Deal::FiveEach)), 0);
    EXPECT_EQ(visibleCount(s.line3.elements()), 0);
    EXPECT_FALSE(s.shape3.visible()) << "the eraser cursor waits for the pen palette";
}

TEST_F(LessonControlsTest, StartMakesEachOfItsChangesOnce)
{
    // A state in which every step of Start changes something.
    load();
    // Hidden and disabled, because setting a property to the value it already has is not expected
    // in the log; each step needs something to change.
    for (scene::Object* b : {&s.command3, &s.command4}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    s.command6.setEnabled(true);
    s.command7.setEnabled(true);
    for (const Deal deal : scene::kDeals) {
        const scene::IndexRange dishes = scene::partsOf(deal).dishes;
        for (int i = dishes.first; i <= dishes.last; ++i) s.shape1(i).setFillColor(kRed);
    }
    startRecording();

    flow::command1Click(s);

    // The comparison keeps duplicates, so a control hidden and shown again on the way would fail
    // even though its final state is right.
    std::vector<std::string> want = {
        "Command3 Visible", "Command4 Visible", "Command3 Enabled", "Command4 Enabled", "Command5 Visible",
        "Command6 Visible", "Command7 Visible", "Command6 Enabled", "Command7 Enabled", "Check1 Visible",
        "Check2 Visible",   "gamen Visible",    "Image1 Visible",   "Command1 Caption",
    };
    for (const Deal deal : scene::kDeals) {
        const scene::DealParts& parts = scene::partsOf(deal);
        addNumberLine(want, s, deal, "Visible");
        // An empty marker range, with last below first, adds no entries, so both deals can go
        // through the same loop.
        addRun(want, "Shape2", parts.leftoverMarkers.first, parts.leftoverMarkers.last, "Visible");
        addRun(want, "Shape1", parts.dishes.first, parts.dishes.last, "Fill");
    }
    addRun(want, "Image3", scene::kDesignedSweets, scene::kSweets - 1, "Visible");  // 0..5 were never hidden
    expectSameChanges(log.entries, want);
}

// --- Re-deal ---

struct BoxCase {
    bool tick1;
    bool tick2;
    // GoogleTest finds this function through the type and uses it to describe the parameter in
    // failure messages instead of dumping its bytes.
    friend void PrintTo(const BoxCase& c, std::ostream* os)
    {
        *os << "Check1 " << (c.tick1 ? "ticked" : "unticked") << ", Check2 "
            << (c.tick2 ? "ticked" : "unticked");
    }
};
const BoxCase kBoxCases[] = {{false, false}, {true, false}, {false, true}, {true, true}};

// Combines the shared fixture with a parameter, so each combination runs as its own test on a new
// scene.
class RedealTest : public LessonControlsTest, public testing::WithParamInterface<BoxCase> {};

TEST_P(RedealTest, ClearsOnlyTheResultsWhoseBoxIsUnticked)
{
    const BoxCase c = GetParam();
    afterBothDeals(c.tick1, c.tick2);

    ASSERT_TRUE(s.command1.userClick());

    // With Check1 ticked and Check2 not, for example, the 15 three-each dishes stay red with their
    // markers and line, the 17 five-each dishes turn white and their line goes, and the 8 purple
    // ones are untouched.
    EXPECT_EQ(countFilled(s, Deal::ThreeEach, c.tick1 ? kRed : kWhite), 15);
    EXPECT_EQ(visibleCount(s.shape2.elements()), c.tick1 ? kThreeEachMarkers : 0);
    EXPECT_EQ(visibleCount(numberLine(s, Deal::ThreeEach)), c.tick1 ? 5 : 0);
    EXPECT_EQ(countFilled(s, Deal::FiveEach, c.tick2 ? kRed : kWhite), 17);
    EXPECT_EQ(visibleCount(numberLine(s, Deal::FiveEach)), c.tick2 ? 5 : 0);
    EXPECT_EQ(countFilled(undealtDishes(s), kPurple), 8) << "no deal fills the dishes the pile never reaches";

    expectAllSweetsShown();
    EXPECT_TRUE(s.command3.enabled() && s.command4.enabled());
    EXPECT_FALSE(s.command6.enabled());
    EXPECT_FALSE(s.command7.enabled());
    EXPECT_EQ(visibleCount(s.line3.elements()), scene::kArrowLines) << "Re-deal leaves the arrows";
    EXPECT_EQ(s.check1.ticked(), c.tick1);
    EXPECT_EQ(s.check2.ticked(), c.tick2);
    EXPECT_EQ(s.command1.caption(), "配り直し");
    expectMarkersUnmoved();
}

INSTANTIATE_TEST_SUITE_P(Boxes, RedealTest, testing::ValuesIn(kBoxCases),
                         [](const testing::TestParamInfo<BoxCase>& p) {
                             // Builds names such as TickedUnticked for {true, false}. GoogleTest
                             // needs them unique and free of spaces or punctuation.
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
// The four combinations of ticks with the boxes enabled, plus both ticked while disabled.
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

    // Unlike Re-deal, this whitens the purple undealt dishes too, and does so whatever the boxes
    // say.
    EXPECT_EQ(countFilled(s.shape1.elements(), kWhite), static_cast<int>(s.shape1.size()));
    EXPECT_EQ(visibleCount(s.shape2.elements()), 0);
    EXPECT_EQ(s.check1.value(), 0);
    EXPECT_EQ(s.check2.value(), 0);
    EXPECT_EQ(visibleCount(numberLine(s, Deal::ThreeEach)), 0) << "growing bar included";
    EXPECT_EQ(visibleCount(numberLine(s, Deal::FiveEach)), 0) << "growing bar included";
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
    // Disabling blocks a user's click but not a value set by code, so the handler still has to run
    // and hide the number lines.
    s.check1.setEnabled(false);
    s.check2.setEnabled(false);
    startRecording();

    flow::command5Click(s);

    std::vector<std::string> want;
    addRun(want, "Shape1", 0, static_cast<int>(s.shape1.size()) - 1, "Fill");
    addRun(want, "Shape2", 0, kThreeEachMarkers - 1, "Visible");
    // Initial screen and the box's click both hide ticks and base lines, yet each object is
    // expected once: hiding something already hidden is not reported.
    for (const Deal deal : scene::kDeals) {
        want.push_back(scene::numberLineBox(s, deal).label() + " Value");
        addNumberLine(want, s, deal, "Visible");
    }
    addRun(want, "Image3", 0, scene::kSweets - 1, "Visible");
    addRun(want, "Line3", 0, scene::kArrowLines - 1, "Visible");
    expectSameChanges(log.entries, want);
}

TEST_F(LessonControlsTest, InitialScreenHidesTicksAndBaseLinesButLeavesTheBarsToTheBoxes)
{
    load();
    s.command1.userClick();
    // The lines are shown directly while both boxes stay at 0. Setting a box to 0 again is no
    // change, so its click handler does not run and the bar is not hidden.
    for (scene::Object* o : s.line1.elements()) o->setVisible(true);
    for (scene::Object* o : s.line2.elements()) o->setVisible(true);
    startRecording();

    flow::command5Click(s);

    std::vector<std::string> want;
    for (const Deal deal : scene::kDeals) {
        for (const scene::Object* o : numberLine(s, deal)) {
            // Compares addresses to leave out the bar, so each line of five gives four entries,
            // eight in total.
            if (o != &scene::numberLineBar(s, deal)) want.push_back(o->label() + " Visible");
        }
    }
    expectSameChanges(log.entries, want);
    EXPECT_TRUE(scene::numberLineBar(s, Deal::ThreeEach).visible());
    EXPECT_TRUE(scene::numberLineBar(s, Deal::FiveEach).visible());
}

// --- the number-line boxes ---

struct BoxClickCase {
    Deal deal;          // whose box
    std::int16_t from;  // value before
    std::int16_t to;    // value set by code
    bool shows;
};
// Any value other than 0 shows the line, which is why 2 and -1 stand beside 1.
const BoxClickCase kBoxClickCases[] = {
    {Deal::ThreeEach, 0, 1, true},  {Deal::ThreeEach, 1, 0, false}, {Deal::ThreeEach, 0, 2, true},
    {Deal::ThreeEach, 0, -1, true}, {Deal::FiveEach, 0, 1, true},   {Deal::FiveEach, 1, 0, false},
    {Deal::FiveEach, 0, 2, true},   {Deal::FiveEach, 0, -1, true},
};

TEST_F(LessonControlsTest, BoxClickShowsOrHidesItsNumberLine)
{
    load();
    s.command1.userClick();
    movedMarkers();
    for (const BoxClickCase& c : kBoxClickCases) {
        scene::Object& box = scene::numberLineBox(s, c.deal);
        SCOPED_TRACE(testing::Message() << box.label() << " " << c.from << " -> " << c.to);
        const Deal otherDeal = c.deal == Deal::ThreeEach ? Deal::FiveEach : Deal::ThreeEach;
        const std::vector<scene::Object*> own = numberLine(s, c.deal);
        const std::vector<scene::Object*> other = numberLine(s, otherDeal);
        // Detached so that the preparation is not logged. The box is set before the visibilities,
        // since its click handler would otherwise overwrite them.
        s.setObserver(nullptr);
        box.setValue(c.from);
        // Each object starts opposite to the expected result, so all five must report a change.
        // The other deal's line is shown, so that touching it by mistake would add an entry or
        // lower its count.
        for (scene::Object* o : own) o->setVisible(!c.shows);
        for (scene::Object* o : other) o->setVisible(true);
        startRecording();

        box.setValue(c.to);

        std::vector<std::string> want = {box.label() + " Value"};
        for (const scene::Object* o : own) want.push_back(o->label() + " Visible");
        expectSameChanges(log.entries, want);
        EXPECT_EQ(visibleCount(own), c.shows ? 5 : 0);
        EXPECT_EQ(visibleCount(other), 5);
        expectMarkersUnmoved();
    }
}

TEST_F(LessonControlsTest, TickingABoxByHandShowsItsNumberLine)
{
    load();
    s.command1.userClick();
    // Start left the box unticked, so the first click ticks it and the second, below, unticks it
    // again.
    ASSERT_TRUE(s.check2.userClick());
    EXPECT_EQ(visibleCount(numberLine(s, Deal::FiveEach)), 5);
    EXPECT_EQ(scene::numberLineMarker(s, Deal::FiveEach).x1(), 600)
        << "a marker no deal moved stands at its layout place";
    ASSERT_TRUE(s.check2.userClick());
    EXPECT_EQ(visibleCount(numberLine(s, Deal::FiveEach)), 0);
    EXPECT_EQ(visibleCount(numberLine(s, Deal::ThreeEach)), 0);
}

// --- Correspondence ---

TEST_F(LessonControlsTest, CorrespondenceShowsThenHidesTheArrows)
{
    load();
    s.command1.userClick();
    // Start leaves this button disabled, and a click on a disabled control is refused, so the
    // assertions below would fail without this.
    s.command7.setEnabled(true);  // as the five-each deal leaves it

    startRecording();
    ASSERT_TRUE(s.command7.userClick());
    std::vector<std::string> want;
    addRun(want, "Line3", 0, scene::kArrowLines - 1, "Visible");
    expectSameChanges(log.entries, want);
    EXPECT_EQ(visibleCount(s.line3.elements()), scene::kArrowLines);

    // Empties the log, so the second click is compared alone. The same list fits because showing
    // and hiding both report one Visible change per segment.
    startRecording();
    ASSERT_TRUE(s.command7.userClick());
    expectSameChanges(log.entries, want);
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
        // Sets every segment, the first included, so the line after it must come second to give
        // Line3(0) its own state.
        for (scene::Object* a : s.line3.elements()) a->setVisible(c.others);
        s.line3(0).setVisible(c.first);
        flow::command7Click(s);
        // With the first hidden and the other 14 shown, the click shows all 15; with the first
        // alone shown, it leaves none. A handler that went by the majority or flipped each segment
        // would fail.
        EXPECT_EQ(visibleCount(s.line3.elements()), c.first ? 0 : scene::kArrowLines);
    }
}

// --- Quit ---

TEST_F(LessonControlsTest, QuitEndsTheProgramFromTheTitleAndTheLessonScreen)
{
    load();
    // In the fake platform ending the program throws, which lets the test observe it and go on.
    EXPECT_THROW(s.command2.userClick(), testsupport::ProgramEnded);
    EXPECT_TRUE(platform.ended);

    // Cleared so that the check after the second click cannot pass on the first click's result.
    platform.ended = false;
    s.command1.userClick();
    EXPECT_THROW(s.command2.userClick(), testsupport::ProgramEnded);
    EXPECT_TRUE(platform.ended);
}

}  // namespace
}  // namespace flowtest
