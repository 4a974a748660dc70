// SPDX-License-Identifier: MIT
// The object model: control arrays and run-time creation, Click semantics of
// check boxes, buttons and radio buttons, and change notification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/scene.h"

namespace {

using scene::Object;
using scene::Property;
using scene::Rect;

// Drives the scene's objects through their setters, run-time creation and simulated user clicks,
// then checks the resulting state, the stacking and what the observer was told. The fixture
// installs a recorder as the scene's observer, and the recorder turns each notification into one
// entry holding the label, the property and the painted bounds before and after. Tests that make
// several changes clear the entries between steps, so the expected count covers just the step at
// hand. Changes made by code and clicks made by a user take different entry points and follow
// different rules.
struct Change {
    std::string label;
    Property what;
    Rect before;
    Rect after;
};

class Recorder : public scene::SceneObserver {
public:
    // The old bounds are passed in, while the new ones are read from the object during the call.
    // The recorded pair is therefore right only if the scene stores the new value before it
    // notifies.
    void objectChanged(const Object& o, Property what, const Rect& before) override
    {
        changes.push_back({o.label(), what, before, o.paintBounds()});
    }
    std::vector<Change> changes;
};

class SceneTest : public ::testing::Test {
protected:
    // The body runs after both members are built, so the recorder exists when its address is
    // handed over, and the building of the designed scene is not recorded.
    SceneTest() { s.setObserver(&recorder); }

    // Gives -1 for an object that is not painted and does not fail by itself; the callers compare
    // exact positions.
    int positionInPaintOrder(const Object& o) const
    {
        const auto& order = s.paintOrder();
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] == &o) return static_cast<int>(i);
        }
        return -1;
    }

    scene::Scene s;
    Recorder recorder;
};

// --- control arrays ---

TEST_F(SceneTest, CreatesAnElementAsAHiddenCopyOfTheLowestIndexed)
{
    // This reference is used again after the creation, so the test also relies on existing
    // elements staying where they are in memory when an array grows.
    Object& model = s.image3(0);
    Object& created = s.createElement(s.image3, 6);

    EXPECT_EQ(&s.image3(6), &created);
    EXPECT_EQ(created.label(), "Image3(6)");
    EXPECT_EQ(created.kind(), scene::Kind::Image);
    EXPECT_EQ(created.container(), scene::Container::Gamen);
    EXPECT_EQ(created.box(), (Rect{12120, 3240, 1125, 750}));
    EXPECT_EQ(created.picture(), model.picture());
    EXPECT_FALSE(created.visible());
    EXPECT_TRUE(model.visible());
    EXPECT_EQ(s.image3.size(), 7u);

    // A copy, not an alias: moving it leaves element 0 where it was.
    created.setLeft(11520);
    EXPECT_EQ(model.left(), 12120);
}

TEST_F(SceneTest, CreatesFromTheLowestIndexWhenTheArrayDoesNotStartAtZero)
{
    // Index 7 leaves a gap after 1 and 2: a new index has to be unused, not the next in line.
    // Element 0 does not exist here, so the model is element 1.
    Object& created = s.createElement(s.label4, 7);
    EXPECT_EQ(created.caption(), s.label4(1).caption());
    EXPECT_EQ(created.box(), s.label4(1).box());
    EXPECT_EQ(created.font(), s.label4(1).font());
    EXPECT_FALSE(created.visible());
}

TEST_F(SceneTest, ACreatedElementHasEveryPropertyOfItsModelButVisible)
{
    // Run-time state too: a copy takes the model as it stands now.
    s.shape1(0).setFillColor(0x000000FF);
    s.label2(0).setCaption("・・");
    s.line3(0).setX2(99);
    // With a hidden model the copy is hidden as well, so the rule that a new element starts hidden
    // holds for either state.
    s.line3(0).setVisible(false);
    struct Case {
        // A reference, because the element has to be created in the scene's own array.
        scene::ControlArray& array;
        std::int16_t index;
    };
    const Case cases[] = {{s.option1, 12}, {s.shape1, 40}, {s.label2, 3}, {s.line3, 15}, {s.image3, 6}};
    for (const Case& c : cases) {
        const Object& model = c.array(c.array.lowestIndex());
        const Object& created = s.createElement(c.array, c.index);
        SCOPED_TRACE(created.label());
        // A copy of the model's properties, so clearing visible below changes the expectation and
        // not the model.
        scene::Properties want = model.properties();
        want.visible = false;
        EXPECT_TRUE(created.properties() == want);
        EXPECT_FALSE(created.visible());
        // For Option1 this leaves elements 0 and 12 both selected. Creation copies the mark and
        // does not run the step that moves the selection from one button to another.
        EXPECT_EQ(created.selected(), model.selected());
        EXPECT_EQ(created.tabIndex(), model.tabIndex());
        EXPECT_EQ(created.fillColor(), model.fillColor());
        EXPECT_EQ(created.caption(), model.caption());
        EXPECT_EQ(created.x2(), model.x2());
    }
    // The radio button copy is marked as its model is, and takes its place in the tab order.
    EXPECT_TRUE(s.option1(12).selected());
    EXPECT_EQ(s.option1(12).tabIndex(), s.option1(0).tabIndex());
}

TEST_F(SceneTest, StacksCreatedSweetsBeneathTheExistingOnes)
{
    Object& six = s.createElement(s.image3, 6);
    Object& seven = s.createElement(s.image3, 7);

    // Measured after both creations, since each one shifts what lies above it. From the bottom up
    // the order is now Label2(2), Image3(7), Image3(6), Image3(5), so the newest sweet goes below
    // the earlier ones.
    const int pos5 = positionInPaintOrder(s.image3(5));
    EXPECT_EQ(positionInPaintOrder(six), pos5 - 1);
    EXPECT_EQ(positionInPaintOrder(seven), pos5 - 2);
    EXPECT_EQ(positionInPaintOrder(s.label2(2)), pos5 - 3) << "still above what lay beneath the pile";
    // The 102 designed objects plus the two new ones; a hidden element already holds its place in
    // the paint order.
    EXPECT_EQ(s.paintOrder().size(), 104u);
}

TEST_F(SceneTest, StacksADishMadeAboveItsLeftNeighbourJustAboveIt)
{
    // The caller names the object to stack on, and the new dish goes directly above it. Chaining
    // the calls gives 39, 40, 41 and then Shape3, which moves up by two.
    Object& forty = s.createElementAbove(s.shape1, 40, s.shape1(39));
    Object& fortyOne = s.createElementAbove(s.shape1, 41, forty);
    EXPECT_EQ(positionInPaintOrder(forty), positionInPaintOrder(s.shape1(39)) + 1);
    EXPECT_EQ(positionInPaintOrder(fortyOne), positionInPaintOrder(forty) + 1);
    EXPECT_EQ(positionInPaintOrder(s.shape3), positionInPaintOrder(fortyOne) + 1)
        << "what lay above 39 lies above both";
    EXPECT_FALSE(fortyOne.visible());
}

TEST_F(SceneTest, CreationTellsNobodyBecauseTheNewElementIsHidden)
{
    // The copy is hidden, so nothing on the screen changes and no repaint is called for.
    s.createElement(s.image3, 6);
    EXPECT_TRUE(recorder.changes.empty());
}

using SceneDeathTest = SceneTest;

TEST_F(SceneDeathTest, CreatingUnderAnIndexInUseAborts)
{
    EXPECT_DEATH(s.createElement(s.image3, 0), "contract broken");
    EXPECT_DEATH(s.createElement(s.label4, 2), "contract broken");
    // Created in the test process itself. What EXPECT_DEATH runs happens in a child process and
    // leaves this scene unchanged, so index 6 has to be taken here before the second try can
    // abort.
    s.createElement(s.image3, 6);
    EXPECT_DEATH(s.createElement(s.image3, 6), "contract broken");
}

TEST_F(SceneDeathTest, AddressingAMissingElementAborts)
{
    EXPECT_DEATH(s.shape1(40), "contract broken");
    EXPECT_DEATH(s.shape1(-1), "contract broken");
    // Label4 starts at 1, so an index below the lowest one is as invalid as one past the end.
    EXPECT_DEATH(s.label4(0), "contract broken");
    EXPECT_DEATH(s.image3(6), "contract broken") << "not created yet";
    EXPECT_DEATH(s.line3(15), "contract broken");
    EXPECT_DEATH(s.option1(12), "contract broken");
    // Lookup through a const scene has to make the same check.
    const scene::Scene& cs = s;
    EXPECT_DEATH(cs.shape2(20), "contract broken");
}

TEST_F(SceneDeathTest, AnIndexBeyondSixteenBitsAbortsRatherThanWrapping)
{
    // Cut down to 16 bits, 65536 + 3 would become 3 and -65536 would become 0, both of which
    // exist. The range check therefore has to come before the index is narrowed.
    EXPECT_DEATH(s.shape1(65536 + 3), "contract broken");
    EXPECT_DEATH(s.line1(-65536), "contract broken");
}

TEST_F(SceneTest, FindsObjectsByNameAndIndex)
{
    EXPECT_EQ(s.find("Shape1", 7), &s.shape1(7));
    EXPECT_EQ(s.find("Command3"), &s.command3);
    // Unlike addressing an element directly, which aborts, a lookup by name answers a missing
    // element with a null pointer that the caller has to test.
    EXPECT_EQ(s.find("Shape1", 40), nullptr);
    EXPECT_EQ(s.find("Label4", 0), nullptr);
    EXPECT_EQ(s.find("Shape1"), nullptr) << "an array has no element without an index";
    EXPECT_EQ(s.find("Nothing"), nullptr);
}

// --- check boxes ---

TEST_F(SceneTest, CodeSettingACheckBoxRaisesClickOnceAfterTheChange)
{
    std::vector<int> seen;
    // The handler reads the box itself, so the list shows both how often Click came and which
    // value was already in place by then.
    s.check1.onClick = [&] { seen.push_back(s.check1.value()); };

    s.check1.setValue(1);
    s.check1.setValue(0);
    EXPECT_EQ(seen, (std::vector<int>{1, 0})) << "the handler reads the new value";

    seen.clear();
    // Only a real change raises Click. A handler that sets its own box to the value it already has
    // therefore does not call itself again.
    s.check1.setValue(0);
    EXPECT_TRUE(seen.empty()) << "the same value raises nothing";
    s.check1.setValue(1);
    s.check1.setValue(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST_F(SceneTest, CodeSettingACheckBoxRaisesClickWhileDisabledOrHidden)
{
    int clicks = 0;
    s.check2.onClick = [&] { ++clicks; };
    // Being disabled or hidden holds back a user's click, not a change made by code, so handlers
    // must expect Click from a box nobody can reach.
    s.check2.setEnabled(false);
    s.check2.setValue(1);
    EXPECT_EQ(clicks, 1);
    s.check2.setVisible(false);
    s.check2.setValue(0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(SceneTest, ACheckBoxReadsAnyNonZeroValueAsTicked)
{
    const struct {
        std::int16_t value;
        // Any value other than 0 counts as ticked, -1 included, so code should ask ticked() rather
        // than compare with 1.
        bool ticked;
    } cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}};
    for (const auto& c : cases) {
        s.check1.setValue(c.value);
        EXPECT_EQ(s.check1.ticked(), c.ticked) << c.value;
    }
}

TEST_F(SceneTest, AUserClickTogglesACheckBoxThenRaisesClick)
{
    std::vector<int> seen;
    s.check1.onClick = [&] { seen.push_back(s.check1.value()); };
    EXPECT_TRUE(s.check1.userClick());
    EXPECT_TRUE(s.check1.userClick());
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));

    s.check1.setValue(2);
    // Setting 2 from code has raised Click and added an entry, which has to go before the user's
    // click is judged.
    seen.clear();
    s.check1.userClick();
    // The toggle goes by ticked or not: 2 becomes 0, not 1.
    EXPECT_EQ(seen, (std::vector<int>{0})) << "a ticked box of any value unticks";
}

// A user's click does nothing on a control that cannot be reached.
struct Unreachable {
    const char* why;
    // Puts a scene into the state under test. It takes the scene as an argument because each case
    // gets a new one.
    void (*prepare)(scene::Scene&);
    // Fetches the control from that same scene; the table cannot hold an object, since the scenes
    // do not exist yet.
    Object& (*control)(scene::Scene&);
};

// In the picture area case the radio button itself stays visible and enabled. Only its container
// is hidden, so a check of the button's own flags would not be enough.
const Unreachable kUnreachable[] = {
    {"check box disabled", [](scene::Scene& s) { s.check1.setEnabled(false); },
     [](scene::Scene& s) -> Object& { return s.check1; }},
    {"check box hidden", [](scene::Scene& s) { s.check1.setVisible(false); },
     [](scene::Scene& s) -> Object& { return s.check1; }},
    {"button disabled", [](scene::Scene& s) { s.command3.setEnabled(false); },
     [](scene::Scene& s) -> Object& { return s.command3; }},
    {"button hidden", [](scene::Scene& s) { s.command3.setVisible(false); },
     [](scene::Scene& s) -> Object& { return s.command3; }},
    {"radio button in a hidden picture area", [](scene::Scene& s) { s.gamen.setVisible(false); },
     [](scene::Scene& s) -> Object& { return s.option1(4); }},
    {"radio button disabled", [](scene::Scene& s) { s.option1(4).setEnabled(false); },
     [](scene::Scene& s) -> Object& { return s.option1(4); }},
};

TEST(UserClick, DoesNothingOnAControlThatCannotBeReached)
{
    for (const Unreachable& u : kUnreachable) {
        SCOPED_TRACE(u.why);
        scene::Scene s;
        u.prepare(s);
        Object& control = u.control(s);
        int clicks = 0;
        control.onClick = [&] { ++clicks; };
        Recorder recorder;
        // Installed after the preparation, so that disabling or hiding the control does not count
        // as a change caused by the click.
        s.setObserver(&recorder);

        EXPECT_FALSE(control.userClick());
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(recorder.changes.empty());
        // The selection and the tick are looked at directly too, in case a state changes without a
        // notification.
        EXPECT_EQ(s.check1.value(), 0);
        EXPECT_TRUE(s.option1(0).selected());
    }
}

TEST_F(SceneTest, ACommandButtonClickRaisesItsHandler)
{
    int clicks = 0;
    s.command5.onClick = [&] { ++clicks; };
    EXPECT_TRUE(s.command5.userClick());
    EXPECT_EQ(clicks, 1);
    // A command button has no value to change, so its click reaches the handler without any
    // notification.
    EXPECT_TRUE(recorder.changes.empty());
}

// --- radio buttons ---

TEST_F(SceneTest, SelectingARadioButtonMovesTheSelectionBeforeClick)
{
    std::vector<int> selectedAtClick;
    for (Object* o : s.option1.elements()) {
        // Takes o by value, since the loop variable is gone by the time the handler runs; the list
        // and the scene are captured by reference.
        o->onClick = [&, o] {
            for (Object* p : s.option1.elements()) {
                // Lists each button selected at the moment of the click. If the old button were
                // still marked the list would read 0, 7, and a second Click would add more
                // entries. A plain 7 shows one Click after the move was complete.
                if (p->selected()) selectedAtClick.push_back(p->index());
            }
            EXPECT_TRUE(o->selected());
        };
    }

    EXPECT_TRUE(s.option1(7).userClick());
    EXPECT_EQ(selectedAtClick, (std::vector<int>{7}));
    // Button 0 loses the mark and button 7 gains it; the other ten stay silent. The order of the
    // two reports is not fixed here.
    ASSERT_EQ(recorder.changes.size(), 2u) << "only the two buttons whose state changed";
    EXPECT_EQ(recorder.changes[0].what, Property::Value);
    EXPECT_EQ(recorder.changes[1].what, Property::Value);

    selectedAtClick.clear();
    EXPECT_TRUE(s.option1(2).userClick());
    EXPECT_EQ(selectedAtClick, (std::vector<int>{2}));
    for (Object* p : s.option1.elements()) EXPECT_EQ(p->selected(), p->index() == 2) << p->label();
}

// --- property changes ---

TEST_F(SceneTest, SettingTheValueAPropertyHasTellsNobody)
{
    // Each setter is given the value the designed scene already holds, for instance 600 for the
    // marker's x1 and 1530 for the bar's y2. Changing the layout means changing these numbers as
    // well.
    s.shape1(3).setLeft(s.shape1(3).left());
    s.image3(0).moveTo(s.image3(0).left(), s.image3(0).top());
    s.shape1(3).setFillColor(s.shape1(3).fillColor());
    s.command1.setVisible(true);
    s.command1.setEnabled(true);
    s.command1.setCaption("スタート");
    s.combo1.setText("10");
    s.check1.setValue(0);
    s.line1(2).setX1(600);
    s.line2(2).setY2(1530);
    // Copying a picture from the object itself has to work and counts as no change.
    s.image3(1).setPictureFrom(s.image3(1));
    EXPECT_TRUE(recorder.changes.empty());
}

TEST_F(SceneTest, AMoveReportsTheOldBoxAsBefore)
{
    Object& sweet = s.image3(0);
    sweet.setTop(3144.5f);
    ASSERT_EQ(recorder.changes.size(), 1u);
    const Change& c = recorder.changes[0];
    EXPECT_EQ(c.label, "Image3(0)");
    EXPECT_EQ(c.what, Property::Geometry);
    EXPECT_EQ(c.before, (Rect{12120, 3240, 1125, 750}));
    EXPECT_EQ(c.after, (Rect{12120, 3144.5f, 1125, 750}));
}

TEST_F(SceneTest, MovingBothCornersReportsOnceFromTheOldBoxToTheNew)
{
    // A change of either coordinate alone reports too.
    for (const Rect after : {Rect{11000, 3144.5f, 1125, 750}, Rect{11000, 3240, 1125, 750}}) {
        SCOPED_TRACE(after.left + after.top);
        recorder.changes.clear();
        // Puts the sweet back at its designed place, so that both rounds start from the same box;
        // the clear that follows drops the reports of this reset.
        s.image3(0).setLeft(12120);
        s.image3(0).setTop(3240);
        recorder.changes.clear();
        s.image3(0).moveTo(after.left, after.top);
        // Setting left and top one after the other would report twice here and pass through a box
        // the sweet was never meant to occupy.
        ASSERT_EQ(recorder.changes.size(), 1u);
        EXPECT_EQ(recorder.changes[0].what, Property::Geometry);
        EXPECT_EQ(recorder.changes[0].before, (Rect{12120, 3240, 1125, 750}));
        EXPECT_EQ(recorder.changes[0].after, after);
    }
}

TEST_F(SceneTest, ALineEndMoveReportsTheOldSegmentGrownByItsWidth)
{
    // Line2(2) runs from (600, 1530) to (615, 1530), 3 pixels wide.
    s.line2(2).setX2(4560.080078125f);
    ASSERT_EQ(recorder.changes.size(), 1u);
    // Three pixels are 45 units, added in full on each side: left 600 - 45 = 555, top 1530 - 45 =
    // 1485, width 15 + 90 = 105 and height 0 + 90 = 90. Without the margin a level line would have
    // bounds of no height.
    EXPECT_EQ(recorder.changes[0].before, (Rect{555, 1485, 105, 90}));
    EXPECT_EQ(recorder.changes[0].after.right(), 4560.080078125f + 45);
}

TEST_F(SceneTest, ReportsEachKindOfChangeOnce)
{
    const struct {
        // Takes the scene as an argument and captures nothing, so the table can hold plain
        // function pointers.
        void (*change)(scene::Scene&);
        const char* label;
        Property what;
    } cases[] = {
        {[](scene::Scene& sc) { sc.shape1(0).setFillColor(0x000000FF); }, "Shape1(0)", Property::Fill},
        {[](scene::Scene& sc) { sc.shape2(4).setVisible(false); }, "Shape2(4)", Property::Visible},
        {[](scene::Scene& sc) { sc.command6.setEnabled(false); }, "Command6", Property::Enabled},
        {[](scene::Scene& sc) { sc.command1.setCaption("配り直し"); }, "Command1", Property::Caption},
        {[](scene::Scene& sc) { sc.check2.setValue(1); }, "Check2", Property::Value},
        {[](scene::Scene& sc) { sc.combo1.setText(" 5"); }, "Combo1", Property::Text},
        {[](scene::Scene& sc) { sc.image3(0).setPictureFrom(sc.image3(4)); }, "Image3(0)", Property::Picture},
        {[](scene::Scene& sc) { sc.shape3.setWidth(195); }, "Shape3", Property::Geometry},
        {[](scene::Scene& sc) { sc.line1(5).setX1(10319.900390625f); }, "Line1(5)", Property::Geometry},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        recorder.changes.clear();
        c.change(s);
        // Stops at a wrong count, because the next lines read entry 0. The cases share one scene,
        // and each changes something no earlier case has touched.
        ASSERT_EQ(recorder.changes.size(), 1u);
        EXPECT_EQ(recorder.changes[0].label, c.label);
        EXPECT_EQ(recorder.changes[0].what, c.what);
    }
}

TEST_F(SceneTest, ReadsPositionsBackExactlyAsSet)
{
    // Fractions, a negative value and 0.1f, which has no exact binary form, must come back bit for
    // bit. Setters may not round to whole pixels or clamp at the edge.
    const float values[] = {3960.198486328125f, 4560.00146484375f, 7211.0f, -15.5f, 0.1f};
    for (const float v : values) {
        s.image3(2).setLeft(v);
        s.image3(2).setTop(v);
        s.line1(2).setX1(v);
        EXPECT_EQ(s.image3(2).left(), v);
        EXPECT_EQ(s.image3(2).top(), v);
        EXPECT_EQ(s.line1(2).x1(), v);
    }
}

TEST_F(SceneTest, APictureBringsItsSizeWithIt)
{
    // The sweet starts as 1125 by 750 and takes over 750 by 1800, so code that swaps in a picture
    // of another shape must expect a new box.
    s.image3(0).setPictureFrom(s.image2(1));
    EXPECT_EQ(s.image3(0).picture(), scene::Picture::Child1);
    EXPECT_EQ(s.image3(0).width(), 750);
    EXPECT_EQ(s.image3(0).height(), 1800);
}

TEST_F(SceneTest, HidingThePictureAreaHidesWhatIsInsideButNotItsProperties)
{
    s.shape1(0).setVisible(false);
    s.gamen.setVisible(false);
    // isShown takes the container into account, while visible() gives the object's own flag and
    // stays true.
    EXPECT_FALSE(s.isShown(s.shape1(1)));
    EXPECT_FALSE(s.isShown(s.option1(0)));
    EXPECT_TRUE(s.shape1(1).visible());
    EXPECT_TRUE(s.isShown(s.command1)) << "controls of the window do not follow the picture area";

    s.gamen.setVisible(true);
    EXPECT_TRUE(s.isShown(s.shape1(1)));
    // Showing the area again does not revive a dish hidden by its own flag, so the two states have
    // to be kept apart.
    EXPECT_FALSE(s.isShown(s.shape1(0)));
}

}  // namespace

namespace {

TEST_F(SceneTest, OnlyAnAutoSizeLabelTakesItsCaptionsSize)
{
    struct Case {
        Object* object;
        bool fits;
    };
    const Case cases[] = {
        {&s.label1, true},    {&s.label3, true},  {&s.label4(1), true}, {&s.label2(0), true},
        {&s.command1, false}, {&s.shape3, false}, {&s.image1, false},
    };
    for (const Case& c : cases) {
        // A snapshot by value, taken before the call, so that it keeps the old box for comparison.
        const Rect before = c.object->box();
        c.object->fitCaption(1234, 321);
        const Rect after = c.object->box();
        EXPECT_EQ(after.left, before.left) << c.object->label();
        EXPECT_EQ(after.top, before.top) << c.object->label();
        // A label that fits its caption takes exactly the measured 1234 by 321 and keeps its top
        // left corner, so it grows to the right and down. For the other objects the call is
        // harmless and leaves the box as it was.
        EXPECT_EQ(after.width, c.fits ? 1234 : before.width) << c.object->label();
        EXPECT_EQ(after.height, c.fits ? 321 : before.height) << c.object->label();
    }
}

}  // namespace
