// SPDX-License-Identifier: MIT
#include "scene/problem_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "scene/layout.h"
#include "scene/require.h"

namespace scene {

namespace {

const LayoutEntry& designed(std::string_view name, std::int16_t index)
{
    for (const LayoutEntry& e : layoutCatalogue()) {
        if (e.name == name && e.index == index) return e;
    }
    SCENE_REQUIRE(false, "the catalogue lacks an object the problem layout sizes from");
    return layoutCatalogue().front();
}

// Room between groups of dishes: 105 twips in the top row and 165 in the
// bottom one, as designed; the top row's groups never closer than the
// figures above them need, the gap for its ellipsis 2145 wide, narrowed
// for the widest groups so that the leftovers keep room on the right.
constexpr Twips kTopGroupGap = 105;
constexpr Twips kBottomGroupGap = 165;
constexpr Twips kMinTopPitch = 960;
constexpr Twips kTopEllipsisGap = 2145;
constexpr Twips kTopEllipsisNarrowing = 495;  // for each dish beyond 6 a group
constexpr int kWidestFullGap = 6;
// Rows of leftover markers lie 420 twips apart (45 clear between rows).
constexpr Twips kMarkerRowPitch = 420;
constexpr Twips kRightEdge = kFiveEachEndTick;  // the rows' and lines' right end
// The arrows: shaft from under a figure to above its group; head lines 500
// long at 22 degrees either side of the shaft.
constexpr Twips kShaftTop = 5400;
constexpr Twips kShaftTip = 6960;
constexpr double kHeadLength = 500;
constexpr double kHeadAngle = 22.0 * std::numbers::pi / 180.0;
// Clearance kept between the pile and what lies beside or above it.
constexpr Twips kPileClearance = 120;

Twips groupWidth(int dishes)
{
    return kDishPitch * static_cast<Twips>(dishes - 1) + objectSizes().dish;
}

Point arrowHead(Point from, Point tip, double turn)
{
    const double dx = tip.x - from.x;
    const double dy = tip.y - from.y;
    const double back = std::atan2(-dy, -dx) + turn;
    return {static_cast<Twips>(std::round(tip.x + kHeadLength * std::cos(back))),
            static_cast<Twips>(std::round(tip.y + kHeadLength * std::sin(back)))};
}

}  // namespace

const ObjectSizes& objectSizes()
{
    static const ObjectSizes sizes = [] {
        const Properties& dish = designed("Shape1", 0).props;
        const Properties& marker = designed("Shape2", 0).props;
        const Properties& figure = designed("Image2", 0).props;
        const Properties& sweet = designed("Image3", 0).props;
        ObjectSizes s{dish.width, marker.width, figure.width, figure.height, sweet.width, sweet.height, {}};
        for (std::int16_t k = 0; k < 3; ++k) {
            const Properties& e = designed("Label2", k).props;
            s.ellipses[static_cast<std::size_t>(k)] = {e.left, e.top, e.width, e.height};
        }
        return s;
    }();
    return sizes;
}

ProblemParts partsFor(const Problem& p)
{
    if (p == kDesignedProblem) return kDesignedParts;
    const auto idx = [](int v) { return static_cast<std::int16_t>(v); };
    const int top = 5 * p.a;
    const int bottomFilled = kMinChildren * p.b - p.s;  // the drawn children's, short by s
    ProblemParts parts;
    parts.threeEach = {kThreeEachParts.numberLine, {0, idx(top - 1)}, {0, idx(p.r - 1)}};
    parts.fiveEach = {kFiveEachParts.numberLine, {idx(top), idx(top + bottomFilled - 1)}, {}};
    parts.sweets = sweetsOf(p);
    return parts;
}

Twips squeezedPileLeft(Twips left, Twips leftMin)
{
    return leftMin +
           std::floor((left - kPileLeftMin) * (kPileLeftMax - leftMin) / (kPileLeftMax - kPileLeftMin));
}

Twips squeezedPileTop(Twips top, Twips topMin)
{
    return topMin + std::floor((top - kPileTopMin) * (kPileTopMax - topMin) / (kPileTopMax - kPileTopMin));
}

namespace {

// The lefts of a row's five groups and the width of one.
struct Row {
    std::array<Twips, 5> groups{};
    Twips groupWidth = 0;
    Twips pitch = 0;

    Twips end() const { return groups[4] + groupWidth; }
    Twips centre(std::size_t g) const { return groups[g] + groupWidth / 2; }
};

// Top row: five groups of a, two on the left and three on the right; with
// every child drawn there is no ellipsis and the groups close up.
Row topRow(int a, bool undrawn)
{
    Row row;
    row.groupWidth = groupWidth(a);
    row.pitch = std::max(row.groupWidth + kTopGroupGap, kMinTopPitch);
    const Twips gap = a <= kWidestFullGap
                          ? kTopEllipsisGap
                          : kTopEllipsisGap - kTopEllipsisNarrowing * static_cast<Twips>(a - kWidestFullGap);
    row.groups[0] = kNumberLineStart;
    row.groups[1] = row.groups[0] + row.pitch;
    row.groups[2] = row.groups[1] + (undrawn ? row.groupWidth + gap : row.pitch);
    row.groups[3] = row.groups[2] + row.pitch;
    row.groups[4] = row.groups[3] + row.pitch;
    return row;
}

// Bottom row: five groups of b, the right three ending at the right edge
// (or, with every child drawn, following the left two).
Row bottomRow(int b, bool undrawn)
{
    Row row;
    row.groupWidth = groupWidth(b);
    row.pitch = row.groupWidth + kBottomGroupGap;
    row.groups[0] = kNumberLineStart;
    row.groups[1] = row.groups[0] + row.pitch;
    row.groups[2] = undrawn ? kRightEdge - row.groupWidth - 2 * row.pitch : row.groups[1] + row.pitch;
    row.groups[3] = row.groups[2] + row.pitch;
    row.groups[4] = row.groups[3] + row.pitch;
    return row;
}

void addDishes(std::vector<Point>& dishes, const Row& row, int perGroup, Twips top)
{
    for (const Twips left : row.groups) {
        for (int k = 0; k < perGroup; ++k) dishes.push_back({left + kDishPitch * static_cast<Twips>(k), top});
    }
}

// Number lines: one step a sweet for the drawn children, on top their share
// as wide as a group's pitch, below the right three's share ending with the
// row; the undrawn children squeezed in between (no gap when all are drawn).
NumberLineScale firstScale(const Row& row, int a, bool undrawn)
{
    NumberLineScale l;
    l.start = kNumberLineStart;
    l.sweetStep = static_cast<double>(row.pitch) / a;
    l.leftEnd = l.start + 2.0 * row.pitch;
    l.rightStart = undrawn ? row.groups[2] : l.leftEnd;
    l.endTick = l.rightStart + 3.0 * row.pitch;
    return l;
}

NumberLineScale secondScale(const Row& row, int b, bool undrawn)
{
    NumberLineScale l;
    l.start = kNumberLineStart;
    l.sweetStep = static_cast<double>(row.end() - row.groups[2]) / (3.0 * b);
    l.leftEnd = l.start + 2.0 * b * l.sweetStep;
    l.rightStart = undrawn ? row.groups[2] : l.leftEnd;
    l.endTick = l.rightStart + 3.0 * b * l.sweetStep;
    return l;
}

// Leftover markers right of the top row, as many to a row as fit; their
// number-line steps match them while they fit one row.
void addMarkers(ProblemLayout& out, const Row& top, int r)
{
    NumberLineScale& first = out.scales[static_cast<std::size_t>(Deal::ThreeEach)];
    const Twips x0 = std::max(static_cast<Twips>(first.endTick), top.end() + kTopGroupGap);
    const int perRow =
        static_cast<int>(std::floor((kRightEdge - objectSizes().marker - x0) / kDishPitch)) + 1;
    for (int k = 0; k < r; ++k) {
        const int row = k / perRow;
        const int column = k % perRow;
        out.markers.push_back({x0 + kDishPitch * static_cast<Twips>(column),
                               kTopRowTop + kMarkerRowPitch * static_cast<Twips>(row)});
    }
    first.leftoverStep = r <= perRow ? kDishPitch : (kRightEdge - first.endTick) / r;
}

// Figures centred over their top groups, ellipses centred in their gaps,
// arrows from under each figure to above its bottom group.
void addFiguresEllipsesAndArrows(ProblemLayout& out, const Row& top, const Row& bottom)
{
    const ObjectSizes& size = objectSizes();
    const Twips figureTop = designed("Image2", 0).props.top;
    for (std::size_t k = 0; k < out.figures.size(); ++k)
        out.figures[k] = {top.centre(k) - size.figureWidth / 2, figureTop};
    const auto centred = [&](std::size_t label, Twips from, Twips to) {
        const Rect& e = size.ellipses[label];
        return Point{std::round((from + to) / 2 - e.width / 2), e.top};
    };
    out.ellipses[0] = centred(0, top.groups[1] + top.groupWidth, top.groups[2]);
    out.ellipses[1] = centred(1, bottom.groups[1] + bottom.groupWidth, bottom.groups[2]);
    out.ellipses[2] = centred(2, out.figures[1].x + size.figureWidth, out.figures[2].x);
    for (std::size_t k = 0; k < kArrows; ++k) {
        const Point from{out.figures[k].x + size.figureWidth / 2, kShaftTop};
        const Point tip{bottom.centre(k), kShaftTip};
        out.arrows[kLinesPerArrow * k] = {from, tip};
        out.arrows[kLinesPerArrow * k + 1] = {arrowHead(from, tip, kHeadAngle), tip};
        out.arrows[kLinesPerArrow * k + 2] = {arrowHead(from, tip, -kHeadAngle), tip};
    }
}

// The pile keeps clear of the figures beside it and of the rows above.
void placePile(ProblemLayout& out, const Row& top)
{
    const ObjectSizes& size = objectSizes();
    out.pileLeftMin = std::max(kPileLeftMin, out.figures[4].x + size.figureWidth + kPileClearance);
    Twips rowsBottom = 0;
    if (top.end() > out.pileLeftMin) rowsBottom = kTopRowTop + size.dish;
    for (const Point& m : out.markers) {
        if (m.x + size.marker > out.pileLeftMin) rowsBottom = std::max(rowsBottom, m.y + size.marker);
    }
    out.pileTopMin = std::max(kPileTopMin, rowsBottom > 0 ? rowsBottom + kPileClearance : kPileTopMin);
}

}  // namespace

ProblemLayout problemLayout(const Problem& p)
{
    ProblemLayout out;
    out.problem = p;
    out.children = childrenOf(p);
    out.parts = partsFor(p);
    const bool undrawn = out.children > kMinChildren;
    out.ellipsesShown = undrawn;
    const Row top = topRow(p.a, undrawn);
    const Row bottom = bottomRow(p.b, undrawn);
    addDishes(out.dishes, top, p.a, kTopRowTop);
    addDishes(out.dishes, bottom, p.b, kBottomRowTop);
    out.scales[static_cast<std::size_t>(Deal::ThreeEach)] = firstScale(top, p.a, undrawn);
    out.scales[static_cast<std::size_t>(Deal::FiveEach)] = secondScale(bottom, p.b, undrawn);
    addMarkers(out, top, p.r);
    addFiguresEllipsesAndArrows(out, top, bottom);
    placePile(out, top);
    return out;
}

}  // namespace scene
