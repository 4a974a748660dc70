// SPDX-License-Identifier: MIT
// The designed window: positions, colours, stacking and tab order as built
// from the layout catalogue, and the palette.
#include "scene/layout.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "scene/lesson_parts.h"
#include "scene/palette.h"
#include "scene/scene.h"

namespace {

using scene::Color;
using scene::Object;

// Compares a freshly built scene with the design: positions, sizes, colours, fonts, stacking and
// tab order, and checks the palette that turns an index into a colour. Expected numbers are
// largely written out by hand, so a slip in the layout shows up as a mismatch. The fixture builds
// a new scene for each test and the tests only read it, so they do not depend on the order they
// run in. Stacking is judged by index in the paint order, where a lower index lies beneath a
// higher one.
constexpr Color kBlue = 0x00FF0000;
// Red sits in the lowest byte and blue in the third, so a value typed in the common RRGGBB order
// would swap the two.
constexpr Color kRed = 0x000000FF;
constexpr Color kWhite = 0x00FFFFFF;

// --- palette ---

TEST(Palette, GivesTheColoursTheLessonUses)
{
    const struct {
        int index;
        Color color;
    } cases[] = {
        {9, 0x00FF0000},  {10, 0x0000FF00}, {12, 0x000000FF},
        {13, 0x00FF00FF}, {14, 0x0000FFFF}, {15, 0x00FFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(scene::paletteColor(c.index), c.color) << c.index;
    // The channel helpers must agree with the byte order above: 0x000000FF gives red 255 and
    // 0x00FF0000 gives blue 255.
    EXPECT_EQ(scene::redOf(scene::paletteColor(12)), 255);
    EXPECT_EQ(scene::blueOf(scene::paletteColor(9)), 255);
}

TEST(PaletteDeathTest, AnIndexOutsideTheSixteenAborts)
{
    // The two bad values stand right next to the valid range 0 to 15, so an off-by-one in either
    // bound is caught. EXPECT_DEATH runs the call in a child process and matches the message
    // against its error output, so the abort does not end the test run.
    EXPECT_DEATH(scene::paletteColor(16), "contract broken");
    EXPECT_DEATH(scene::paletteColor(-1), "contract broken");
}

// --- the designed state ---

class LayoutTest : public ::testing::Test {
protected:
    // Finds an object by address, not by label or value, and gives its index in the paint order.
    int stackPosition(const Object& o) const
    {
        const auto& order = s.paintOrder();
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (order[i] == &o) return static_cast<int>(i);
        }
        // Without this failure a missing object would go unnoticed as the lower one of a pair,
        // since -1 is less than any real position.
        ADD_FAILURE() << o.label() << " is not in the paint order";
        return -1;
    }
    scene::Scene s;
};

TEST_F(LayoutTest, StartsWithEveryObjectShownAndEnabledAsDesigned)
{
    for (const Object* o : s.allObjects()) {
        EXPECT_TRUE(o->visible()) << o->label();
        EXPECT_TRUE(o->enabled()) << o->label();
    }
    EXPECT_EQ(s.form1.caption(), "Form1");
    EXPECT_EQ(s.command1.caption(), "スタート");
    EXPECT_EQ(s.check1.value(), 0);
    EXPECT_EQ(s.check2.value(), 0);
    EXPECT_EQ(s.combo1.text(), "10");
    // The one-digit entries carry a leading space, which is part of the text that code must set or
    // compare.
    EXPECT_EQ(s.combo1.entries(), (std::vector<std::string>{" 1", " 5", "10", "20", "50"}));
    // Exactly one radio button, index 0, starts out selected; the comparison also fails if another
    // one is marked.
    for (const Object* o : s.option1.elements()) EXPECT_EQ(o->selected(), o->index() == 0) << o->label();
    EXPECT_EQ(s.image3.size(), 6u);
}

TEST_F(LayoutTest, PlacesTheWindowAndItsTitle)
{
    EXPECT_EQ(scene::kClientWidth, 15360);
    EXPECT_EQ(scene::kClientHeight, 10305);
    EXPECT_EQ(s.form1.width(), scene::kClientWidth);
    EXPECT_EQ(s.form1.height(), scene::kClientHeight);
    EXPECT_EQ(s.form1.backColor(), 0x00008000u);
    EXPECT_EQ(s.label1.backColor(), 0x00FFFF00u);
    EXPECT_EQ(s.label1.foreColor(), kBlue);
    EXPECT_EQ(s.label1.font(), (scene::Font{24, true}));
    // A box is left, top, width, height. This one ends at 240 + 14895 = 15135 across and 840 +
    // 9255 = 10095 down, so it lies inside Image1, which runs from 120 to 15210 and from 720 to
    // 10185.
    EXPECT_EQ(s.gamen.box(), (scene::Rect{240, 840, 14895, 9255}));
    EXPECT_EQ(s.gamen.backColor(), kWhite);
    EXPECT_EQ(s.image1.box(), (scene::Rect{120, 720, 15090, 9465}));
    EXPECT_EQ(s.image1.picture(), scene::Picture::Title);
}

TEST_F(LayoutTest, DishesAreBlueRingsFilledWhite)
{
    ASSERT_EQ(s.shape1.size(), 40u);
    for (const Object* d : s.shape1.elements()) {
        SCOPED_TRACE(d->label());
        EXPECT_EQ(d->width(), 375);
        EXPECT_EQ(d->height(), 375);
        // Indexes 0 to 14 make the upper row and 15 to 39 the lower one.
        EXPECT_EQ(d->top(), d->index() < 15 ? 2280 : 7200);
        // ASSERT rather than EXPECT: the test stops at a dish that has no border colour of its
        // own, so the colour is read only where one is set.
        ASSERT_TRUE(d->hasBorderColor());
        EXPECT_EQ(d->borderColor(), kBlue);
        EXPECT_EQ(d->borderWidth(), 3);
        EXPECT_TRUE(d->fillSolid());
        EXPECT_EQ(d->fillColor(), kWhite);
    }
}

// The dishes stand in groups, one group a child: each group's first dish at
// its left, its neighbours 240 apart, save the one 360 gap after Shape1(31).
// Every dish is checked, so one moved by any amount breaks at least one gap.
TEST_F(LayoutTest, DishLeftsFollowTheirGroups)
{
    // Index of the dish to the left of the wide gap, so the 360 lies between Shape1(31) and
    // Shape1(32).
    constexpr int kWideGapAfter = 31;
    const struct {
        int first;
        int count;
        float left;
    } groups[] = {
        {0, 3, 600},  {3, 3, 1560},  {6, 3, 4560},   {9, 3, 5520},   {12, 3, 6480},
        {15, 5, 600}, {20, 5, 2100}, {25, 5, 10320}, {30, 5, 11760}, {35, 5, 13320},
    };
    // Index the next group has to start at. It ties the table to the array: a missing or doubled
    // dish in the table breaks the chain at the next group.
    int next = 0;
    for (const auto& g : groups) {
        ASSERT_EQ(g.first, next) << "the groups cover every dish, in order";
        next = g.first + g.count;
        // The gaps below only fix the dishes relative to each other; this pins the group itself to
        // an absolute place.
        EXPECT_EQ(s.shape1(g.first).left(), g.left) << g.first;
        for (int i = g.first + 1; i < g.first + g.count; ++i) {
            // For the group that starts at 30 the lefts come out as 11760, 12000, 12360, 12600 and
            // 12840.
            const float gap = i - 1 == kWideGapAfter ? 360 : 240;
            EXPECT_EQ(s.shape1(i).left() - s.shape1(i - 1).left(), gap) << "Shape1(" << i << ")";
        }
    }
    // Five groups of 3 and five of 5 make 40. This catches dishes past the last group, which the
    // loop would never reach.
    EXPECT_EQ(next, static_cast<int>(s.shape1.size()));
    // Each row's groups run left to right without overlapping.
    for (std::size_t k = 1; k < std::size(groups); ++k) {
        if (groups[k].left < groups[k - 1].left) continue;  // the second row starts again at the left
        // A group must start further on than one more 240 step. Shape1(2) stands at 600 + 480 =
        // 1080, so the second group has to start beyond 1320, and it starts at 1560.
        EXPECT_GT(groups[k].left, s.shape1(groups[k].first - 1).left() + 240) << groups[k].first;
    }
}

TEST_F(LayoutTest, LeftoverMarkersAreRedDiscsWithAWhiteRim)
{
    ASSERT_EQ(s.shape2.size(), 20u);
    for (const Object* m : s.shape2.elements()) {
        SCOPED_TRACE(m->label());
        // The markers are 240 apart but 375 wide, so neighbours overlap and their stacking decides
        // which rim is seen.
        EXPECT_EQ(m->box(), (scene::Rect{static_cast<float>(7440 + 240 * m->index()), 2280, 375, 375}));
        EXPECT_TRUE(m->fillSolid());
        EXPECT_EQ(m->fillColor(), kRed);
        EXPECT_EQ(m->borderColor(), kWhite);
        EXPECT_EQ(m->borderWidth(), 1);
    }
    // Pins the far end as a plain number, 7440 + 240 * 19, independent of the formula used in the
    // loop.
    EXPECT_EQ(s.shape2(19).left(), 12000);
}

TEST_F(LayoutTest, TheEraserCursorIsAnEmptyCircleInAWideBox)
{
    EXPECT_EQ(s.shape3.box(), (scene::Rect{14280, 600, 495, 375}));
    EXPECT_FALSE(s.shape3.fillSolid());
    EXPECT_EQ(s.shape3.borderWidth(), 1);
    // Having no border colour is a state of its own, distinct from having one that equals the
    // default.
    EXPECT_FALSE(s.shape3.hasBorderColor()) << "drawn in the default border colour";
}

TEST_F(LayoutTest, Label4HasOnlyElementsOneAndTwo)
{
    EXPECT_EQ(s.label4.size(), 2u);
    EXPECT_FALSE(s.label4.contains(0));
    // The lowest index matters beyond this test: an element created at run time copies the
    // lowest-indexed one, here element 1.
    EXPECT_EQ(s.label4.lowestIndex(), 1);
    EXPECT_EQ(s.label4(1).caption(), "細字");
    EXPECT_TRUE(s.label4(1).font().isDefault());
    EXPECT_EQ(s.label4(2).caption(), "太字");
    EXPECT_EQ(s.label4(2).font(), (scene::Font{9, true}));
}

TEST_F(LayoutTest, DesignedSweetsStandInThePile)
{
    const struct {
        float left, top;
        scene::Picture picture;
    } sweets[] = {
        {12120, 3240, scene::Picture::Sweet0}, {11640, 4320, scene::Picture::Sweet1},
        {12120, 5400, scene::Picture::Sweet2}, {13680, 3240, scene::Picture::Sweet3},
        {13200, 4440, scene::Picture::Sweet4}, {13560, 5640, scene::Picture::Sweet5},
    };
    for (int i = 0; i < 6; ++i) {
        const auto& w = sweets[i];
        EXPECT_EQ(s.image3(i).box(), (scene::Rect{w.left, w.top, 1125, 750})) << i;
        EXPECT_EQ(s.image3(i).picture(), w.picture) << i;
    }
    // The five pictures share one top and one size, so only their lefts are listed.
    const float childLefts[] = {720, 1800, 4560, 5520, 6600};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.image2(i).box(), (scene::Rect{childLefts[i], 3360, 750, 1800})) << i;
    }
}

TEST_F(LayoutTest, NumberLinesStartAtTheirLeftEnds)
{
    const struct {
        scene::Deal deal;
        // The tick runs an equal way above and below the base line, 1320 to 1800 around 1560, and
        // the bar lies 30 above the base line.
        float right, tickTop, tickBottom, baseY, barY;
    } lines[] = {
        {scene::Deal::ThreeEach, 7440, 1320, 1800, 1560, 1530},
        {scene::Deal::FiveEach, 14655, 8040, 8520, 8280, 8250},
    };
    for (const auto& l : lines) {
        // The order of the returned parts is relied on below, where each is checked by its
        // position.
        const auto parts = scene::numberLineObjects(s, l.deal);  // start, end, marker, base, bar
        const struct {
            // Refers to the object inside the scene, so the values are read from the scene itself.
            const Object& line;
            float x1, y1, x2, y2;
            Color color;
        } cases[] = {
            {*parts[0], 600, l.tickTop, 600, l.tickBottom, kBlue},
            {*parts[1], l.right, l.tickTop, l.right, l.tickBottom, kBlue},
            {*parts[2], 600, l.tickTop, 600, l.tickBottom, kRed},
            {*parts[3], 600, l.baseY, l.right, l.baseY, kBlue},
            {*parts[4], 600, l.barY, 615, l.barY, kRed},
        };
        // At the start the red marker coincides with the blue start tick, and the bar is just 15
        // long, from 600 to 615.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line.label());
            EXPECT_EQ(c.line.x1(), c.x1);
            EXPECT_EQ(c.line.y1(), c.y1);
            EXPECT_EQ(c.line.x2(), c.x2);
            EXPECT_EQ(c.line.y2(), c.y2);
            EXPECT_EQ(c.line.borderColor(), c.color);
            EXPECT_EQ(c.line.borderWidth(), 3);
        }
    }
}

TEST_F(LayoutTest, TheDealsPartsShareNothingAndCoverTheirArrays)
{
    // Every Line1 and Line2 element belongs to exactly one number line.
    std::multiset<const Object*> lineParts;
    // A multiset keeps duplicates, so a line used by both deals would count twice and differ from
    // the arrays' own list; a plain set would hide that.
    for (const scene::Deal deal : scene::kDeals) {
        for (const Object* o : scene::numberLineObjects(s, deal)) lineParts.insert(o);
    }
    std::multiset<const Object*> allLines;
    for (const Object* o : s.line1.elements()) allLines.insert(o);
    for (const Object* o : s.line2.elements()) allLines.insert(o);
    EXPECT_EQ(lineParts, allLines);

    // The dish ranges lie in Shape1 and do not overlap; the markers are Shape2.
    const scene::IndexRange three = scene::kThreeEachParts.dishes;
    const scene::IndexRange five = scene::kFiveEachParts.dishes;
    EXPECT_TRUE(s.shape1.contains(three.first) && s.shape1.contains(three.last));
    EXPECT_TRUE(s.shape1.contains(five.first) && s.shape1.contains(five.last));
    // Each range has its first and last index checked against Shape1; with the lower range ending
    // before the upper one starts, no dish belongs to both.
    EXPECT_LT(three.last, five.first);
    EXPECT_EQ(scene::kThreeEachParts.leftoverMarkers.count(), static_cast<int>(s.shape2.size()));
    EXPECT_EQ(scene::kFiveEachParts.leftoverMarkers.count(), 0);
    EXPECT_EQ(&scene::numberLineBox(s, scene::Deal::ThreeEach), &s.check1);
    EXPECT_EQ(&scene::numberLineBox(s, scene::Deal::FiveEach), &s.check2);

    EXPECT_EQ(s.image3.size(), static_cast<std::size_t>(scene::kDesignedSweets));
    EXPECT_EQ(s.line3.size(), static_cast<std::size_t>(scene::kArrowLines));
}

TEST_F(LayoutTest, EveryArrowSegmentEndsAtItsTip)
{
    const struct {
        float x, y;
    } tips[] = {{1320, 6960}, {2760, 6960}, {10320, 7080}, {11880, 6960}, {13800, 6960}};
    // Segments are numbered arrow by arrow, three to each: arrow 2 owns Line3(6) to Line3(8). The
    // second end of a segment is the one at the tip, so code that moves an arrow can rely on x2
    // and y2. The tips table needs an entry for each arrow.
    for (int k = 0; k < scene::kArrows; ++k) {
        for (int j = 0; j < scene::kLinesPerArrow; ++j) {
            const Object& seg = s.line3(scene::kLinesPerArrow * k + j);
            EXPECT_EQ(seg.x2(), tips[k].x) << seg.label();
            EXPECT_EQ(seg.y2(), tips[k].y) << seg.label();
            EXPECT_EQ(seg.borderWidth(), 3);
            EXPECT_FALSE(seg.hasBorderColor());
        }
    }
    EXPECT_EQ(s.line3(6).x1(), 5040);  // arrow 2's shaft
    EXPECT_EQ(s.line3(8).y1(), 7080);  // arrow 2's second head line
}

// --- stacking ---

TEST_F(LayoutTest, PaintsEverySceneObjectOfThePictureAreaOnce)
{
    std::set<const Object*> want;
    for (const Object* o : s.allObjects()) {
        // Takes both conditions: being inside the picture area and being of a kind that is painted
        // as part of the scene. Image1 fails the first and the radio buttons fail the second.
        if (o->container() == scene::Container::Gamen && scene::isSceneObjectKind(o->kind())) want.insert(o);
    }
    const std::set<const Object*> got(s.paintOrder().begin(), s.paintOrder().end());
    // Sets drop duplicates, so the count is checked too. It adds up as 40 + 20 + 1 shapes, 5 + 6
    // images, 10 number line parts, 15 arrow lines and 3 + 2 labels.
    EXPECT_EQ(s.paintOrder().size(), 102u);
    EXPECT_EQ(got, want);
    EXPECT_EQ(got.count(&s.image1), 0u) << "the window's own objects are not in the picture area";
    EXPECT_EQ(got.count(&s.option1(0)), 0u) << "radio buttons lie above every scene object";
}

TEST_F(LayoutTest, StacksAsTheLayoutLists)
{
    EXPECT_EQ(s.paintOrder().front(), &s.image2(0));
    EXPECT_EQ(s.paintOrder().back(), &s.line3(14));

    // Each pair: the first lies beneath the second.
    const struct {
        // Stacking does not follow the index. Shape1 is split, with 0 to 23 below the markers and
        // sweets and 24 to 39 above them; Image3(5) lies beneath Image3(0), and Label4(2) beneath
        // Label4(1).
        const Object& lower;
        const Object& upper;
    } pairs[] = {
        {s.image2(0), s.image2(4)},   {s.image2(4), s.shape1(0)},   {s.shape1(0), s.shape1(23)},
        {s.shape1(23), s.line1(0)},   {s.line1(0), s.line2(0)},     {s.line2(0), s.line1(1)},
        {s.line1(3), s.line2(1)},     {s.line2(1), s.line1(4)},     {s.line1(4), s.label2(0)},
        {s.label2(0), s.label2(1)},   {s.label2(1), s.line1(5)},    {s.line1(5), s.line2(2)},
        {s.line2(2), s.line2(3)},     {s.line2(3), s.shape2(0)},    {s.shape2(0), s.shape2(5)},
        {s.shape2(5), s.label2(2)},   {s.label2(2), s.image3(5)},   {s.image3(5), s.image3(0)},
        {s.image3(0), s.shape2(6)},   {s.shape2(6), s.shape2(19)},  {s.shape2(19), s.shape1(24)},
        {s.shape1(23), s.shape1(24)}, {s.shape1(24), s.shape1(39)}, {s.shape1(39), s.shape3},
        {s.shape3, s.label4(2)},      {s.label4(2), s.label4(1)},   {s.label4(1), s.line3(0)},
        {s.line3(0), s.line3(14)},
    };
    for (const auto& p : pairs) {
        EXPECT_LT(stackPosition(p.lower), stackPosition(p.upper))
            << p.lower.label() << " should lie beneath " << p.upper.label();
    }
}

// --- focus ---

TEST_F(LayoutTest, TabOrderRunsAsDesigned)
{
    // The picture area comes third, but the radio buttons follow only after Combo1, so tab order
    // cannot be derived from containment.
    std::vector<std::string> want = {"Command1", "Command2", "gamen",  "Command3",
                                     "Check1",   "Command4", "Check2", "Combo1"};
    for (int i = 0; i <= 11; ++i) want.push_back("Option1(" + std::to_string(i) + ")");
    for (const char* name : {"Command5", "Command6", "Command7"}) want.emplace_back(name);

    std::vector<std::string> got;
    for (const Object* o : s.tabOrder()) got.push_back(o->label());
    EXPECT_EQ(got, want);
    // An index of -1 marks an object that is not a tab stop.
    EXPECT_EQ(s.label1.tabIndex(), -1) << "labels take no focus";
    EXPECT_EQ(s.image3(0).tabIndex(), -1);
}

}  // namespace
