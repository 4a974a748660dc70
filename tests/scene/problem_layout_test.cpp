// SPDX-License-Identifier: MIT
// Every problem the lesson accepts is drawn on the designed pattern with
// nothing overlapping and everything inside the picture area.
#include "scene/problem_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/layout.h"

namespace {

using scene::Point;
using scene::Problem;
using scene::Rect;
using scene::Twips;

// Checks the geometry that problemLayout() returns against the designed catalogue, whose entries
// entry() looks up. The main test sweeps the problems listed by everyProblem(): boxesOf() turns
// each layout into named boxes, through helpers that append to one vector, and the test compares
// those boxes with the picture area and with one another. The other tests check counts, rows and
// pitch for chosen problems, and the parts of the designed problem, which the sweep leaves out.
// The tests share no state, so their order does not matter.
const scene::LayoutEntry& entry(std::string_view name, std::int16_t index = scene::kNoIndex)
{
    for (const scene::LayoutEntry& e : scene::layoutCatalogue()) {
        // Members of an array share a name and differ by index, so both must match.
        if (e.name == name && e.index == index) return e;
    }
    ADD_FAILURE() << name << "(" << index << ") not in the catalogue";
    // ADD_FAILURE marks the test failed but does not leave the function, and a reference must
    // still be returned.
    return scene::layoutCatalogue().front();
}

Rect boxOf(const scene::Properties& p)
{
    return {p.left, p.top, p.width, p.height};
}

// The smallest box around circles of one size at these places.
Rect around(std::span<const Point> places, Twips size)
{
    // A place is a circle's top left corner: places at x = 0 and x = 50 with size 100 give a box
    // 150 wide. No places leave the default Rect.
    Rect r;
    for (const Point& p : places) r = r.united({p.x, p.y, size, size});
    return r;
}

// Every problem checkProblem() accepts, the designed one aside.
std::vector<Problem> everyProblem()
{
    std::vector<Problem> out;
    // The loops must reach at least as far as the limits in checkProblem(), or accepted problems
    // would go undrawn. Starting b at a + 1 loses none, since b <= a is refused as NotOrdered.
    for (int a = scene::kMinEach; a <= scene::kMaxEach; ++a) {
        for (int b = a + 1; b <= scene::kMaxEach; ++b) {
            for (int r = 0; r <= scene::kMaxLeftover; ++r) {
                for (int s = 0; s <= 3 * b; ++s) {
                    const Problem p{a, r, b, s};
                    if (!scene::checkProblem(p) && p != scene::kDesignedProblem) out.push_back(p);
                }
            }
        }
    }
    return out;
}

// The name serves only the failure messages, to tell which object left the picture or met another.
struct Named {
    std::string name;
    Rect box;
};

// Each group of dishes; each row of markers (its circles overlap at the
// designed pitch, as in a group of dishes).
void addRowBoxes(std::vector<Named>& out, const scene::ProblemLayout& l)
{
    const Problem& p = l.problem;
    const scene::ObjectSizes& size = scene::objectSizes();
    const std::span<const Point> dishes(l.dishes);
    const auto a = static_cast<std::size_t>(p.a);
    const auto b = static_cast<std::size_t>(p.b);
    for (std::size_t g = 0; g < 5; ++g) {
        // The list holds five top groups of a dishes, then five bottom groups of b. With a = 4 and
        // b = 6, top group 2 is dishes 8 to 11 and bottom group 1 starts at 5 * 4 + 6 = 26.
        out.push_back({"top group " + std::to_string(g), around(dishes.subspan(g * a, a), size.dish)});
        out.push_back(
            {"bottom group " + std::to_string(g), around(dishes.subspan(5 * a + g * b, b), size.dish)});
    }
    // A row is a run of neighbouring markers with the same y: tops 100, 100, 100, 200 give one box
    // for markers 0 to 2 and one for marker 3. This needs each row's markers to be consecutive in
    // the list. With no leftovers the loop adds nothing.
    for (std::size_t first = 0; first < l.markers.size();) {
        std::size_t last = first;
        while (last + 1 < l.markers.size() && l.markers[last + 1].y == l.markers[first].y) ++last;
        out.push_back(
            {"marker row at " + std::to_string(l.markers[first].y),
             around(std::span<const Point>(l.markers).subspan(first, last - first + 1), size.marker)});
        first = last + 1;
    }
}

// The figures and the ellipses shown.
void addFigureBoxes(std::vector<Named>& out, const scene::ProblemLayout& l)
{
    const scene::ObjectSizes& size = scene::objectSizes();
    for (std::size_t k = 0; k < l.figures.size(); ++k) {
        out.push_back({"figure " + std::to_string(k),
                       {l.figures[k].x, l.figures[k].y, size.figureWidth, size.figureHeight}});
    }
    // Hidden ellipses must not count, or they could be reported as meeting objects that are drawn
    // in their place.
    if (!l.ellipsesShown) return;
    for (std::size_t k = 0; k < l.ellipses.size(); ++k) {
        out.push_back({"ellipsis " + std::to_string(k),
                       {l.ellipses[k].x, l.ellipses[k].y, size.ellipses[k].width, size.ellipses[k].height}});
    }
}

// Both number lines, the first with its leftovers beyond the end tick.
void addNumberLineBoxes(std::vector<Named>& out, const scene::ProblemLayout& l)
{
    const scene::NumberLineScale& first = l.scales[0];
    const auto& startTick1 = entry("Line1", scene::kThreeEachParts.numberLine.startTick).props;
    // With r = 0 this equals the end tick; otherwise it lies r steps beyond it, and the wider of
    // the two ends sets the box.
    const auto leftoversEnd = static_cast<Twips>(first.endTick + l.problem.r * first.leftoverStep);
    out.push_back({"first number line",
                   {startTick1.x1, startTick1.y1,
                    std::max(static_cast<Twips>(first.endTick), leftoversEnd) - startTick1.x1,
                    startTick1.y2 - startTick1.y1}});
    const auto& startTick2 = entry("Line1", scene::kFiveEachParts.numberLine.startTick).props;
    out.push_back({"second number line",
                   {startTick2.x1, startTick2.y1, static_cast<Twips>(l.scales[1].endTick) - startTick2.x1,
                    startTick2.y2 - startTick2.y1}});
}

// The pen palette, and the pile: the designed sweets' places and the drawn
// ones' box, squeezed.
void addPaletteAndPile(std::vector<Named>& out, const scene::ProblemLayout& l)
{
    const scene::ObjectSizes& size = scene::objectSizes();
    Rect palette = boxOf(entry("Shape3").props);
    // The palette becomes one box, so its own parts may touch or overlap without failing the test.
    for (std::int16_t k = 0; k < 12; ++k) palette = palette.united(boxOf(entry("Option1", k).props));
    palette = palette.united(boxOf(entry("Label4", 1).props)).united(boxOf(entry("Label4", 2).props));
    out.push_back({"palette", palette});
    // These are the furthest left and top edges of a sweet, not the pile's outer edges; the
    // sweet's size is added below, after squeezing.
    Twips right = scene::kPileLeftMax;
    Twips bottom = scene::kPileTopMax;
    for (std::int16_t i = 0; i < scene::kDesignedSweets; ++i) {
        right = std::max(right, entry("Image3", i).props.left);
        bottom = std::max(bottom, entry("Image3", i).props.top);
    }
    const Twips left = l.pileLeftMin;
    const Twips top = l.pileTopMin;
    out.push_back({"pile",
                   {left, top, scene::squeezedPileLeft(right, left) + size.sweetWidth - left,
                    scene::squeezedPileTop(bottom, top) + size.sweetHeight - top}});
}

// The boxes that must not meet.
std::vector<Named> boxesOf(const scene::ProblemLayout& l)
{
    std::vector<Named> out;
    addRowBoxes(out, l);
    addFigureBoxes(out, l);
    addNumberLineBoxes(out, l);
    addPaletteAndPile(out, l);
    return out;
}

TEST(ProblemLayout, EveryAcceptedProblemIsDrawnWithNothingOverlappingInsideThePicture)
{
    const std::vector<Problem> problems = everyProblem();
    // Guards the sweep itself: with an empty or much shortened list the loop below would pass
    // without checking anything.
    ASSERT_GT(problems.size(), 1000u);
    const scene::Properties& gamen = entry("gamen").props;
    // The picture starts at 0, 0 and not at gamen's own place, because the boxes are measured from
    // its top left corner.
    const Rect picture{0, 0, gamen.width, gamen.height};
    int checked = 0;
    for (const Problem& p : problems) {
        const scene::ProblemLayout l = scene::problemLayout(p);
        const std::vector<Named> boxes = boxesOf(l);
        const std::string what = scene::formatProblem(p);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Rect& b = boxes[i].box;
            ASSERT_TRUE(b.left >= picture.left && b.top >= picture.top && b.right() <= picture.right() &&
                        b.bottom() <= picture.bottom())
                << what << ": " << boxes[i].name << " leaves the picture";
            // Starting at i + 1 compares each pair once and never a box with itself.
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                ASSERT_FALSE(b.intersects(boxes[j].box))
                    << what << ": " << boxes[i].name << " meets " << boxes[j].name;
            }
        }
        // An empty box covers nothing, so the checks above would say nothing about the object it
        // stands for.
        for (const Named& b : boxes) ASSERT_FALSE(b.box.isEmpty()) << what << ": " << b.name;
        // The pile keeps at least a third of its designed box either way.
        ASSERT_LE(l.pileTopMin, scene::kPileTopMax - (scene::kPileTopMax - scene::kPileTopMin) / 3) << what;
        // If the designed left edges ran from 3000 to 6000, the pile's left edge could move in to
        // 5000 at most.
        ASSERT_LE(l.pileLeftMin, scene::kPileLeftMax - (scene::kPileLeftMax - scene::kPileLeftMin) / 3)
            << what;
        // Arrows are not among the boxes, so this test lets them cross other objects and only
        // keeps their ends inside the picture.
        for (const auto& ends : l.arrows) {
            for (const Point& e : ends) {
                ASSERT_TRUE(e.x >= 0 && e.x <= picture.width && e.y >= 0 && e.y <= picture.height) << what;
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(problems.size()));
}

TEST(ProblemLayout, RowsHoldTheProblemsDishesAndMarkersInTheDesignedSizes)
{
    // The cases include r = 0 and r = 40, s = 0 and s = 3b = 27, and a = 1, where a top group is a
    // single dish. {2, 3, 3, 2} has exactly 5 children, the largest number without ellipses.
    const Problem cases[] = {{4, 23, 6, 3}, {2, 3, 3, 2},  {8, 14, 9, 7},
                             {8, 40, 9, 5}, {1, 40, 2, 0}, {1, 0, 9, 27}};
    const scene::Properties& dish0 = entry("Shape1", 0).props;
    // Five top groups of three take indexes 0 to 14, so 15 is the first dish of the designed
    // bottom row.
    const scene::Properties& bottomDish = entry("Shape1", 15).props;
    for (const Problem& p : cases) {
        SCOPED_TRACE(scene::formatProblem(p));
        const scene::ProblemLayout l = scene::problemLayout(p);
        ASSERT_EQ(l.dishes.size(), static_cast<std::size_t>(5 * p.a + 5 * p.b));
        ASSERT_EQ(l.markers.size(), static_cast<std::size_t>(p.r));
        for (std::size_t i = 0; i < l.dishes.size(); ++i) {
            EXPECT_EQ(l.dishes[i].y, i < static_cast<std::size_t>(5 * p.a) ? dish0.top : bottomDish.top) << i;
        }
        // Within a group the dishes stand at the designed pitch.
        if (p.a > 1) {
            // With a = 1, dish 1 would already belong to the next group, and the distance would
            // not be the pitch.
            EXPECT_EQ(l.dishes[1].x - l.dishes[0].x, entry("Shape1", 1).props.left - dish0.left);
        }
        EXPECT_EQ(l.parts.threeEach.dishes.count(), 5 * p.a);
        // The layout has places for all 5b bottom dishes, but the deal's range stops s short: 30 -
        // 3 = 27 for {4, 23, 6, 3}.
        EXPECT_EQ(l.parts.fiveEach.dishes.count(), 5 * p.b - p.s);
        EXPECT_EQ(l.parts.threeEach.leftoverMarkers.count(), p.r);
        EXPECT_EQ(l.parts.sweets, scene::sweetsOf(p));
        EXPECT_EQ(l.ellipsesShown, scene::childrenOf(p) > 5);
        // The second line: a full share of the drawn children ends at its end tick.
        const scene::NumberLineScale& second = l.scales[1];
        // Three children's shares lie to the right of rightStart, so b = 6 takes 18 steps. The
        // tolerance allows for floating-point rounding.
        EXPECT_NEAR(second.rightStart + 3 * p.b * second.sweetStep, second.endTick, 1e-6);
        // The line may end short of the designed end tick but not beyond it.
        EXPECT_LE(second.endTick, entry("Line1", scene::kFiveEachParts.numberLine.endTick).props.x1);
    }
}

TEST(ProblemLayout, TheDesignedProblemKeepsTheDesignedParts)
{
    // The sweep skips this problem, so its parts are compared here with the designed constants.
    const scene::ProblemParts parts = scene::partsFor(scene::kDesignedProblem);
    EXPECT_EQ(parts.sweets, scene::kSweets);
    EXPECT_EQ(parts.threeEach.dishes.last, scene::kThreeEachParts.dishes.last);
    EXPECT_EQ(parts.fiveEach.dishes.last, scene::kFiveEachParts.dishes.last);
    EXPECT_EQ(parts.threeEach.leftoverMarkers.last, scene::kThreeEachParts.leftoverMarkers.last);
}

}  // namespace
