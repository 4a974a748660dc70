// SPDX-License-Identifier: MIT
// The picture of a problem other than the designed one, on the designed
// pattern: the same bands and object sizes, five drawn children, the top row
// five groups of a dishes, the bottom row five groups of b, r leftover
// markers right of the top row in as many rows as they need, and number
// lines whose steps follow the rows. Pure data; flow/ applies it to a scene.
#pragma once

#include <array>
#include <vector>

#include "scene/lesson_parts.h"
#include "scene/problem.h"
#include "scene/types.h"

namespace scene {

// Which objects make up each deal and how many sweets the pile holds.
struct ProblemParts {
    DealParts threeEach;  // the first deal (a each)
    DealParts fiveEach;   // the second deal (b each)
    int sweets = 0;

    constexpr const DealParts& of(Deal d) const { return d == Deal::ThreeEach ? threeEach : fiveEach; }
};
inline constexpr ProblemParts kDesignedParts{kThreeEachParts, kFiveEachParts, kSweets};

// The parts of an accepted problem: the designed ones for the designed
// problem; otherwise dishes 0 .. 5a-1 on top (all filled), 5a .. 5a+5b-1
// below (the last s left empty), markers 0 .. r-1, T sweets.
ProblemParts partsFor(const Problem& p);

struct Point {
    Twips x = 0;
    Twips y = 0;
};

// Where a deal's number line counts its sweets: the two children on the left
// from `start`, one `sweetStep` a sweet, to `leftEnd`; the undrawn children
// squeezed between `leftEnd` and `rightStart`; the three on the right from
// `rightStart` in the same steps, a full share ending at `endTick`;
// leftovers beyond it, one `leftoverStep` a sweet.
struct NumberLineScale {
    double start = 0;
    double leftEnd = 0;
    double rightStart = 0;
    double endTick = 0;
    double sweetStep = 0;
    double leftoverStep = 0;
};

struct ProblemLayout {
    Problem problem{};
    int children = 0;
    ProblemParts parts;
    std::vector<Point> dishes;              // Shape1 left/top, index order
    std::vector<Point> markers;             // Shape2 left/top, index order
    std::array<Point, kArrows> figures;     // Image2 left/top
    std::array<Point, 3> ellipses;          // Label2 left/top, catalogue sizes
    bool ellipsesShown = true;              // hidden when every child is drawn
    std::array<NumberLineScale, 2> scales;  // by Deal
    // Arrow k: Line3(3k) the shaft, 3k+1 and 3k+2 the head, each ending at the tip.
    std::array<std::array<Point, 2>, kArrowLines> arrows;
    // The pile is squeezed into the box from these to its designed far edges
    // (left 13519, top 5499), clear of the children and the markers.
    Twips pileLeftMin = 0;
    Twips pileTopMin = 0;
};

// The layout of an accepted problem that is not the designed one.
ProblemLayout problemLayout(const Problem& p);

// Sizes of the objects, read from the designed catalogue.
struct ObjectSizes {
    Twips dish, marker, figureWidth, figureHeight, sweetWidth, sweetHeight;
    std::array<Rect, 3> ellipses;  // designed boxes of Label2(0..2)
};
const ObjectSizes& objectSizes();

// Number-line geometry shared with the designed catalogue.
inline constexpr Twips kNumberLineStart = 600;
inline constexpr Twips kFiveEachEndTick = 14655;
// A dish row's designed pitch and top.
inline constexpr Twips kDishPitch = 240;
inline constexpr Twips kTopRowTop = 2280;
inline constexpr Twips kBottomRowTop = 7200;
// The pile's designed place box (lefts and tops of its sweets).
inline constexpr Twips kPileLeftMin = 11520;
inline constexpr Twips kPileLeftMax = 13519;
inline constexpr Twips kPileTopMin = 2500;
inline constexpr Twips kPileTopMax = 5499;

// A sweet's place in a squeezed pile: its designed left and top mapped
// linearly from the designed box onto the one from (leftMin, topMin).
Twips squeezedPileLeft(Twips left, Twips leftMin);
Twips squeezedPileTop(Twips top, Twips topMin);

}  // namespace scene
