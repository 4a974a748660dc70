// SPDX-License-Identifier: MIT
#include "scene/lesson_parts.h"

#include "scene/scene.h"

namespace scene {

namespace {

// For a Scene or a const Scene alike.
template <typename S>
auto numberLineIn(S& scene, Deal d)
{
    // For FiveEach the indices {3, 4, 5, 1, 3} give Line1(3), Line1(4), Line1(5), Line2(1) and
    // Line2(3).
    const NumberLineParts& p = partsOf(d).numberLine;
    // The pointers take their constness from S, which lets both overloads below share this body.
    // Keep the order: the array carries no names.
    return std::array{&scene.line1(p.startTick), &scene.line1(p.endTick), &scene.line1(p.markerTick),
                      &scene.line2(p.baseLine), &scene.line2(p.bar)};
}

}  // namespace

std::array<Object*, 5> numberLineObjects(Scene& scene, Deal d)
{
    return numberLineIn(scene, d);
}

std::array<const Object*, 5> numberLineObjects(const Scene& scene, Deal d)
{
    return numberLineIn(scene, d);
}

Object& numberLineMarker(Scene& scene, Deal d)
{
    return scene.line1(partsOf(d).numberLine.markerTick);
}

const Object& numberLineMarker(const Scene& scene, Deal d)
{
    return scene.line1(partsOf(d).numberLine.markerTick);
}

Object& numberLineBar(Scene& scene, Deal d)
{
    // The bar is numbered among the Line2 elements, the marker among Line1: for FiveEach these are
    // Line2(3) and Line1(5), so the indices must not be swapped.
    return scene.line2(partsOf(d).numberLine.bar);
}

const Object& numberLineBar(const Scene& scene, Deal d)
{
    return scene.line2(partsOf(d).numberLine.bar);
}

Object& numberLineBox(Scene& scene, Deal d)
{
    return d == Deal::ThreeEach ? scene.check1 : scene.check2;
}

const Object& numberLineBox(const Scene& scene, Deal d)
{
    return d == Deal::ThreeEach ? scene.check1 : scene.check2;
}

}  // namespace scene
