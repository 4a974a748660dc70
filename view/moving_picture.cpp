// SPDX-License-Identifier: MIT
#include "view/moving_picture.h"

#include <algorithm>

namespace view {

namespace {

// Whether any visible object painted above `object` meets `box`.
bool coveredAt(const std::vector<scene::Object*>& order, const scene::Object& object, const IntRect& box,
               const Viewport& map)
{
    const auto at = std::find(order.begin(), order.end(), &object);
    if (at == order.end()) return true;
    return std::any_of(at + 1, order.end(), [&](const scene::Object* o) {
        return o->visible() && meet(map.repaintBox(o->paintBounds()), box);
    });
}

}  // namespace

MovingPicture::Step MovingPicture::changed(const std::vector<scene::Object*>& paintOrder,
                                           const scene::Object& object, scene::Property what,
                                           const scene::Rect& before, const Viewport& map)
{
    Step step;
    const bool moves =
        object.kind() == scene::Kind::Image && what == scene::Property::Geometry && object.visible();
    const auto clear = [&](const scene::Object& o) {
        return !coveredAt(paintOrder, o, map.repaintBox(o.paintBounds()), map);
    };
    if (&object == floating_) {
        step.layerChanged = true;
        step.repaintBefore = false;
        if (moves && clear(object)) {
            step.repaintAfter = false;
            return step;
        }
        floating_ = nullptr;
        // Hidden, it is in neither the canvas nor the layer.
        step.repaintAfter = object.visible();
        return step;
    }
    // Something painted above the layered picture comes to meet it.
    if (floating_ != nullptr &&
        std::find(paintOrder.begin(), paintOrder.end(), &object) != paintOrder.end()) {
        const IntRect layer = map.repaintBox(floating_->paintBounds());
        const auto above = std::find(paintOrder.begin(), paintOrder.end(), floating_) <
                           std::find(paintOrder.begin(), paintOrder.end(), &object);
        if (above &&
            (meet(map.repaintBox(object.paintBounds()), layer) || meet(map.repaintBox(before), layer))) {
            step.sunk = floating_;
            step.layerChanged = true;
            floating_ = nullptr;
        }
    }
    if (moves && clear(object) &&
        std::find(paintOrder.begin(), paintOrder.end(), &object) != paintOrder.end()) {
        if (floating_ != nullptr) step.sunk = floating_;
        floating_ = &object;
        step.layerChanged = true;
        // The canvas forgets it where it stood.
        step.repaintAfter = false;
    }
    return step;
}

}  // namespace view
