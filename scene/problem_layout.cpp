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

ProblemLayout problemLayout(const Problem& p)
{
    const ObjectSizes& size = objectSizes();
    ProblemLayout out;
    out.problem = p;
    out.children = childrenOf(p);
    out.parts = partsFor(p);
    const bool undrawn = out.children > kMinChildren;
    out.ellipsesShown = undrawn;

    // Top row: five groups of a, two on the left and three on the right.
    const Twips ga = groupWidth(p.a);
    const Twips pitchT = std::max(ga + kTopGroupGap, kMinTopPitch);
    const Twips gapT = p.a <= kWidestFullGap ? kTopEllipsisGap
                                             : kTopEllipsisGap - kTopEllipsisNarrowing *
                                                                     static_cast<Twips>(p.a - kWidestFullGap);
    std::array<Twips, 5> top{};
    top[0] = kNumberLineStart;
    top[1] = top[0] + pitchT;
    top[2] = top[1] + ga + gapT;
    top[3] = top[2] + pitchT;
    top[4] = top[3] + pitchT;
    // Bottom row: five groups of b, the right three ending at the right edge.
    const Twips gb = groupWidth(p.b);
    const Twips pitchB = gb + kBottomGroupGap;
    std::array<Twips, 5> bottom{};
    bottom[0] = kNumberLineStart;
    bottom[1] = bottom[0] + pitchB;
    bottom[4] = kRightEdge - gb;
    bottom[3] = bottom[4] - pitchB;
    bottom[2] = bottom[3] - pitchB;

    for (int g = 0; g < 5; ++g) {
        for (int k = 0; k < p.a; ++k)
            out.dishes.push_back({top[g] + kDishPitch * static_cast<Twips>(k), kTopRowTop});
    }
    for (int g = 0; g < 5; ++g) {
        for (int k = 0; k < p.b; ++k)
            out.dishes.push_back({bottom[g] + kDishPitch * static_cast<Twips>(k), kBottomRowTop});
    }

    // Number lines: one step a sweet for the drawn children, their share as
    // wide as a group's pitch on top; with every child drawn, no gap.
    NumberLineScale& first = out.scales[static_cast<std::size_t>(Deal::ThreeEach)];
    first.start = kNumberLineStart;
    first.sweetStep = static_cast<double>(pitchT) / p.a;
    first.leftEnd = first.start + 2.0 * pitchT;
    first.rightStart = undrawn ? top[2] : first.leftEnd;
    first.endTick = first.rightStart + 3.0 * pitchT;
    NumberLineScale& second = out.scales[static_cast<std::size_t>(Deal::FiveEach)];
    second.start = kNumberLineStart;
    second.sweetStep = static_cast<double>(kRightEdge - bottom[2]) / (3.0 * p.b);
    second.leftEnd = second.start + 2.0 * p.b * second.sweetStep;
    second.rightStart = undrawn ? bottom[2] : second.leftEnd;
    second.endTick = second.rightStart + 3.0 * p.b * second.sweetStep;

    // Leftover markers right of the top row, as many to a row as fit.
    const Twips topRowEnd = top[4] + ga;
    const Twips x0 = std::max(static_cast<Twips>(first.endTick), topRowEnd + kTopGroupGap);
    const int perRow = static_cast<int>(std::floor((kRightEdge - size.marker - x0) / kDishPitch)) + 1;
    for (int k = 0; k < p.r; ++k) {
        out.markers.push_back({x0 + kDishPitch * static_cast<Twips>(k % perRow),
                               kTopRowTop + kMarkerRowPitch * static_cast<Twips>(k / perRow)});
    }
    first.leftoverStep = p.r <= perRow ? kDishPitch : (kRightEdge - first.endTick) / p.r;
    second.leftoverStep = 0;

    // Figures centred over their top groups, ellipses centred in their gaps.
    const Twips figureTop = designed("Image2", 0).props.top;
    for (std::size_t k = 0; k < out.figures.size(); ++k)
        out.figures[k] = {top[k] + ga / 2 - size.figureWidth / 2, figureTop};
    const auto centred = [&](std::size_t label, Twips from, Twips to) {
        const Rect& e = size.ellipses[label];
        return Point{std::round((from + to) / 2 - e.width / 2), e.top};
    };
    out.ellipses[0] = centred(0, top[1] + ga, top[2]);
    out.ellipses[1] = centred(1, bottom[1] + gb, bottom[2]);
    out.ellipses[2] = centred(2, out.figures[1].x + size.figureWidth, out.figures[2].x);

    for (std::size_t k = 0; k < kArrows; ++k) {
        const Point from{out.figures[k].x + size.figureWidth / 2, kShaftTop};
        const Point tip{bottom[k] + gb / 2, kShaftTip};
        out.arrows[kLinesPerArrow * k] = {from, tip};
        out.arrows[kLinesPerArrow * k + 1] = {arrowHead(from, tip, kHeadAngle), tip};
        out.arrows[kLinesPerArrow * k + 2] = {arrowHead(from, tip, -kHeadAngle), tip};
    }

    // The pile keeps clear of the figures beside it and of the rows above.
    out.pileLeftMin = std::max(kPileLeftMin, out.figures[4].x + size.figureWidth + kPileClearance);
    Twips rowsBottom = 0;
    if (topRowEnd > out.pileLeftMin) rowsBottom = kTopRowTop + size.dish;
    for (const Point& m : out.markers) {
        if (m.x + size.marker > out.pileLeftMin) rowsBottom = std::max(rowsBottom, m.y + size.marker);
    }
    out.pileTopMin = std::max(kPileTopMin, rowsBottom > 0 ? rowsBottom + kPileClearance : kPileTopMin);
    return out;
}

}  // namespace scene
