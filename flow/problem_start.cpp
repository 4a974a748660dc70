// SPDX-License-Identifier: MIT
#include "flow/problem_start.h"

#include <cstddef>
#include <cstdint>

#include "flow/startup.h"
#include "scene/lesson_parts.h"
#include "scene/problem_layout.h"

namespace flow {

namespace {

// Elements 0 .. count-1 of `array`, made where missing and shown or hidden
// as `shown` says; those beyond hidden.
void sizeArray(scene::Scene& scene, scene::ControlArray& array, int count, bool shown)
{
    // Counting upwards matters: a missing element i is made from its predecessor array(i - 1), so
    // element 0 must already exist.
    for (int i = 0; i < count; ++i) {
        if (!array.contains(static_cast<std::int16_t>(i)))
            scene.createElementAbove(array, static_cast<std::int16_t>(i), array(i - 1));
    }
    // Walks the whole array, not just the first `count`, so elements left over from a larger
    // design are hidden too.
    for (scene::Object* o : array.elements()) o->setVisible(shown && o->index() < count);
}

// Only the right-hand end follows the scale: the tick moves sideways to it and keeps its heights,
// and the base line keeps its left end.
void placeNumberLine(scene::Scene& scene, scene::Deal deal, const scene::NumberLineScale& scale)
{
    const scene::NumberLineParts& p = scene::partsOf(deal).numberLine;
    const auto end = static_cast<scene::Twips>(scale.endTick);
    scene::Object& tick = scene.line1(p.endTick);
    tick.setEnds(end, tick.y1(), end, tick.y2());
    scene::Object& base = scene.line2(p.baseLine);
    base.setEnds(base.x1(), base.y1(), end, base.y2());
}

void placePile(scene::Scene& scene, const scene::ProblemLayout& layout, scene::Platform& platform)
{
    const int sweets = layout.parts.sweets;
    // Start-up has already made sweets 0 to 62, so only a problem with more than 63 needs new
    // ones; 70 sweets make 63 to 69 here.
    for (int i = scene::kSweets; i < sweets; ++i) {
        scene::Object& sweet = scene.createElement(scene.image3, static_cast<std::int16_t>(i));
        // The designed pictures repeat in turn: sweet 63 takes picture 63 % 6 = 3.
        sweet.setPictureFrom(scene.image3(i % scene::kDesignedSweets));
        // Each draw has its own statement because C++ does not fix the order in which a call's
        // arguments are evaluated, and the top must be drawn first.
        const float rTop = platform.nextRandom();
        const scene::Twips top = pileTop(rTop);
        const float rLeft = platform.nextRandom();
        sweet.moveTo(pileLeft(rLeft), top);
    }
    // Comes after the creation loop, since it squeezes each sweet from the place it has now, new
    // sweets included.
    for (scene::Object* sweet : scene.image3.elements()) {
        if (sweet->index() >= sweets) {
            sweet->setVisible(false);
            continue;
        }
        sweet->moveTo(scene::squeezedPileLeft(sweet->left(), layout.pileLeftMin),
                      scene::squeezedPileTop(sweet->top(), layout.pileTopMin));
    }
}

}  // namespace

void layOutProblem(scene::Scene& scene, const scene::Problem& problem, scene::Platform& platform)
{
    if (problem == scene::kDesignedProblem) return;
    const scene::ProblemLayout layout = scene::problemLayout(problem);

    sizeArray(scene, scene.shape1, static_cast<int>(layout.dishes.size()), true);
    for (std::size_t i = 0; i < layout.dishes.size(); ++i) {
        scene.shape1(static_cast<int>(i)).moveTo(layout.dishes[i].x, layout.dishes[i].y);
    }
    // The markers get their places now but stay hidden.
    sizeArray(scene, scene.shape2, static_cast<int>(layout.markers.size()), false);
    for (std::size_t k = 0; k < layout.markers.size(); ++k) {
        scene.shape2(static_cast<int>(k)).moveTo(layout.markers[k].x, layout.markers[k].y);
    }
    for (std::size_t k = 0; k < layout.figures.size(); ++k) {
        scene.image2(static_cast<int>(k)).moveTo(layout.figures[k].x, layout.figures[k].y);
    }
    // The ellipses keep their centres whatever width their caption took.
    const scene::ObjectSizes& sizes = scene::objectSizes();
    for (std::size_t k = 0; k < layout.ellipses.size(); ++k) {
        scene::Object& label = scene.label2(static_cast<int>(k));
        // With a box at 1000 that is 400 wide, the centre is 1200; a label 300 wide then goes to
        // 1050.
        const scene::Twips centre = layout.ellipses[k].x + sizes.ellipses[k].width / 2;
        label.moveTo(centre - label.width() / 2, layout.ellipses[k].y);
        label.setVisible(layout.ellipsesShown);
    }
    for (const scene::Deal deal : scene::kDeals) {
        placeNumberLine(scene, deal, layout.scales[static_cast<std::size_t>(deal)]);
    }
    for (std::size_t j = 0; j < layout.arrows.size(); ++j) {
        const auto& ends = layout.arrows[j];
        scene.line3(static_cast<int>(j)).setEnds(ends[0].x, ends[0].y, ends[1].x, ends[1].y);
    }
    placePile(scene, layout, platform);
    scene.command3.setCaption(scene::dealCaption(problem.a));
    scene.command4.setCaption(scene::dealCaption(problem.b));
    // Hands the scene the same layout that was just applied, so later readers agree with what is
    // placed.
    scene.setProblemLayout(layout);
}

}  // namespace flow
