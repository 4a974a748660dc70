// SPDX-License-Identifier: MIT
#include "flow/lesson_controls.h"

#include <cstdlib>

#include "scene/lesson_parts.h"
#include "scene/palette.h"

namespace flow {

namespace {

using scene::Deal;

void setNumberLine(scene::Scene& scene, Deal deal, bool visible)
{
    for (scene::Object* o : scene::numberLineObjects(scene, deal)) o->setVisible(visible);
}

void whitenDishes(scene::Scene& scene, scene::IndexRange dishes)
{
    const scene::Color white = scene::paletteColor(scene::palette::kWhite);
    for (int i = dishes.first; i <= dishes.last; ++i) scene.shape1(i).setFillColor(white);
}

void hideLeftoverMarkers(scene::Scene& scene, scene::IndexRange markers)
{
    for (int k = markers.first; k <= markers.last; ++k) scene.shape2(k).setVisible(false);
}

// The whole pile of the scene's problem; sweets beyond it stay hidden.
void showAllSweets(scene::Scene& scene)
{
    const int sweets = scene.parts().sweets;
    for (int i = 0; i < sweets; ++i) scene.image3(i).setVisible(true);
}

void setArrows(scene::Scene& scene, bool visible)
{
    for (scene::Object* line : scene.line3.elements()) line->setVisible(visible);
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
    for (const Deal deal : scene::kDeals) {
        if (scene::numberLineBox(scene, deal).value() != 0) continue;
        const scene::DealParts& parts = scene.parts().of(deal);
        setNumberLine(scene, deal, false);
        hideLeftoverMarkers(scene, parts.leftoverMarkers);
        whitenDishes(scene, parts.dishes);
    }
    showAllSweets(scene);
}

void command5Click(scene::Scene& scene)
{
    const scene::Color white = scene::paletteColor(scene::palette::kWhite);
    for (scene::Object* dish : scene.shape1.elements()) dish->setFillColor(white);
    for (scene::Object* marker : scene.shape2.elements()) marker->setVisible(false);
    // Unticking a ticked box raises its Click, which hides its number line.
    for (const Deal deal : scene::kDeals) scene::numberLineBox(scene, deal).setValue(0);
    // Then the ticks and base lines of both; the bars went with the boxes' Click.
    for (const Deal deal : scene::kDeals) {
        const scene::NumberLineParts& p = scene::partsOf(deal).numberLine;
        for (const std::int16_t tick : {p.startTick, p.endTick, p.markerTick})
            scene.line1(tick).setVisible(false);
        scene.line2(p.baseLine).setVisible(false);
    }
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
    setNumberLine(scene, Deal::ThreeEach, scene.check1.ticked());
}

void check2Click(scene::Scene& scene)
{
    setNumberLine(scene, Deal::FiveEach, scene.check2.ticked());
}

void command7Click(scene::Scene& scene)
{
    // Line3(0) stands for the whole set of arrows.
    setArrows(scene, !scene.line3(0).visible());
}

}  // namespace flow
