// SPDX-License-Identifier: MIT
#include "flow/lesson_controls.h"

#include <array>
#include <cstdlib>

#include "scene/palette.h"

namespace flow {

namespace {

constexpr int kSweets = 63;
constexpr int kLeftoverMarkers = 20;
constexpr int kAllDishes = 40;
constexpr int kThreeEachDishes = 15;    // Shape1(0..14)
constexpr int kFiveEachFirstDish = 15;  // the five-each deal fills Shape1(15..31)
constexpr int kFiveEachLastFilled = 31;
constexpr int kArrowSegments = 15;

// A line segment by array and index.
struct LineRef {
    bool line2;  // Line2 rather than Line1
    int index;
};

scene::Object& lineOf(scene::Scene& scene, LineRef ref)
{
    return ref.line2 ? scene.line2(ref.index) : scene.line1(ref.index);
}

// Each number line's five objects (end ticks, base line and marker), in the
// order the box handlers and Re-deal show and hide them.
constexpr std::array<LineRef, 5> kThreeEachLine = {{
    {false, 0},
    {false, 1},
    {false, 2},
    {true, 0},
    {true, 2},
}};
constexpr std::array<LineRef, 5> kFiveEachLine = {{
    {false, 3},
    {false, 4},
    {false, 5},
    {true, 1},
    {true, 3},
}};

// What Initial screen hides after unticking the boxes: ticks and base lines
// of both number lines. The growing bars went with the boxes' Click.
constexpr std::array<LineRef, 8> kInitialScreenLines = {{
    {false, 0},
    {false, 1},
    {false, 2},
    {true, 0},
    {false, 3},
    {false, 4},
    {false, 5},
    {true, 1},
}};

template <std::size_t N>
void setLines(scene::Scene& scene, const std::array<LineRef, N>& lines, bool visible)
{
    for (const LineRef ref : lines) lineOf(scene, ref).setVisible(visible);
}

void fillDishes(scene::Scene& scene, int first, int last, int paletteIndex)
{
    const scene::Color color = scene::paletteColor(paletteIndex);
    for (int i = first; i <= last; ++i) scene.shape1(i).setFillColor(color);
}

void setLeftoverMarkers(scene::Scene& scene, bool visible)
{
    for (int k = 0; k < kLeftoverMarkers; ++k) scene.shape2(k).setVisible(visible);
}

void showAllSweets(scene::Scene& scene)
{
    for (int i = 0; i < kSweets; ++i) scene.image3(i).setVisible(true);
}

void setArrows(scene::Scene& scene, bool visible)
{
    for (int i = 0; i < kArrowSegments; ++i) scene.line3(i).setVisible(visible);
}

}  // namespace

void command1Click(scene::Scene& scene)
{
    scene.command3.setVisible(true);
    scene.command4.setVisible(true);
    scene.command3.setEnabled(true);
    scene.command4.setEnabled(true);
    scene.command5.setVisible(true);
    scene.command6.setVisible(true);
    scene.command7.setVisible(true);
    scene.command6.setEnabled(false);
    scene.command7.setEnabled(false);
    scene.check1.setVisible(true);
    scene.check2.setVisible(true);
    scene.gamen.setVisible(true);
    scene.image1.setVisible(false);
    scene.command1.setCaption("配り直し");

    // A deal's result stays on screen while its number-line box is ticked.
    if (scene.check1.value() == 0) {
        setLines(scene, kThreeEachLine, false);
        setLeftoverMarkers(scene, false);
        fillDishes(scene, 0, kThreeEachDishes - 1, scene::palette::kWhite);
    }
    if (scene.check2.value() == 0) {
        setLines(scene, kFiveEachLine, false);
        fillDishes(scene, kFiveEachFirstDish, kFiveEachLastFilled, scene::palette::kWhite);
    }
    showAllSweets(scene);
}

void command5Click(scene::Scene& scene)
{
    fillDishes(scene, 0, kAllDishes - 1, scene::palette::kWhite);
    setLeftoverMarkers(scene, false);
    // Unticking a ticked box raises its Click, which hides its number line.
    scene.check1.setValue(0);
    scene.check2.setValue(0);
    setLines(scene, kInitialScreenLines, false);
    showAllSweets(scene);
    setArrows(scene, false);
}

void command2Click(scene::Platform& platform)
{
    platform.endProgram();
    // endProgram never returns; should a platform ever break that, stop here
    // rather than run on.
    std::abort();
}

void check1Click(scene::Scene& scene)
{
    setLines(scene, kThreeEachLine, scene.check1.ticked());
}

void check2Click(scene::Scene& scene)
{
    setLines(scene, kFiveEachLine, scene.check2.ticked());
}

void command7Click(scene::Scene& scene)
{
    // Line3(0) stands for the whole set of arrows.
    setArrows(scene, !scene.line3(0).visible());
}

}  // namespace flow
