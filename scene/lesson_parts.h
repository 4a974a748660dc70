// SPDX-License-Identifier: MIT
// Which objects make up each part of the lesson: per deal its number line,
// the dishes it fills, its number-line box and its leftover markers; and the
// size of the pile and of the set of arrows. The layout, the handlers and the
// tests read these facts here and nowhere else.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace scene {

class Object;
class Scene;

// The two deals: three sweets to each child (Command3) and five (Command4).
enum class Deal : std::uint8_t { ThreeEach, FiveEach };
inline constexpr std::array<Deal, 2> kDeals = {Deal::ThreeEach, Deal::FiveEach};

// "three each" or "five each", for messages.
constexpr std::string_view dealName(Deal d)
{
    return d == Deal::ThreeEach ? "three each" : "five each";
}

// Control-array indices first..last, both included; empty when last < first.
struct IndexRange {
    std::int16_t first = 0;
    std::int16_t last = -1;

    constexpr int count() const { return last < first ? 0 : last - first + 1; }
    constexpr bool contains(int index) const { return index >= first && index <= last; }
};

// The five segments of a number line.
struct NumberLineParts {
    std::int16_t startTick;   // Line1: fixed tick at the line's left end
    std::int16_t endTick;     // Line1: fixed tick at its right end
    std::int16_t markerTick;  // Line1: the tick that moves on with every sweet
    std::int16_t baseLine;    // Line2: the line itself
    std::int16_t bar;         // Line2: the bar that grows from the left end to the marker
};

struct DealParts {
    NumberLineParts numberLine;
    IndexRange dishes;           // Shape1 elements the deal fills, in dealing order
    IndexRange leftoverMarkers;  // Shape2 elements it shows, in dealing order
};

inline constexpr DealParts kThreeEachParts = {{0, 1, 2, 0, 2}, {0, 14}, {0, 19}};
inline constexpr DealParts kFiveEachParts = {{3, 4, 5, 1, 3}, {15, 31}, {}};  // no leftovers

constexpr const DealParts& partsOf(Deal d)
{
    return d == Deal::ThreeEach ? kThreeEachParts : kFiveEachParts;
}

// The deal's number line as objects: start tick, end tick, marker tick, base
// line, bar (the order in which the handlers show and hide them).
std::array<Object*, 5> numberLineObjects(Scene& scene, Deal d);
std::array<const Object*, 5> numberLineObjects(const Scene& scene, Deal d);

// The tick that moves with every sweet, and the bar that grows to it.
Object& numberLineMarker(Scene& scene, Deal d);
const Object& numberLineMarker(const Scene& scene, Deal d);
Object& numberLineBar(Scene& scene, Deal d);
const Object& numberLineBar(const Scene& scene, Deal d);

// The box that shows the deal's number line: Check1 or Check2.
Object& numberLineBox(Scene& scene, Deal d);
const Object& numberLineBox(const Scene& scene, Deal d);

// The pile: Image3(0..5) stand in the layout, start-up creates the rest.
inline constexpr int kSweets = 63;
inline constexpr int kDesignedSweets = 6;

// One arrow from each drawn child of the first deal to the same child of the
// second, each a shaft and two head lines: Line3(3k .. 3k + 2) is arrow k.
inline constexpr int kArrows = 5;
inline constexpr int kLinesPerArrow = 3;
inline constexpr int kArrowLines = kArrows * kLinesPerArrow;

}  // namespace scene
