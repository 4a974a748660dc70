// SPDX-License-Identifier: MIT
#include "view/moving_picture.h"

#include <algorithm>

namespace view {

MovingPicture::Step MovingPicture::changed(const std::vector<scene::Object*>& paintOrder,
                                           const scene::Object& object, scene::Property what,
                                           const scene::Rect& before, const Viewport& map)
{
    Step step;
    const auto at = std::find(paintOrder.begin(), paintOrder.end(), &object);
    const bool listed = at != paintOrder.end();
    const IntRect box = map.repaintBox(object.paintBounds());
    // A visible image of the picture area that moves, and that no visible
    // object painted above it meets.
    const bool glidesClear = listed && object.kind() == scene::Kind::Image &&
                             what == scene::Property::Geometry && object.visible() &&
                             std::none_of(at + 1, paintOrder.end(), [&](const scene::Object* o) {
                                 return o->visible() && meet(map.repaintBox(o->paintBounds()), box);
                             });
    if (&object == floating_) {
        step.layerChanged = true;
        step.repaintBefore = false;
        if (glidesClear) {
            step.repaintAfter = false;
            return step;
        }
        floating_ = nullptr;
        // Hidden, it is in neither the canvas nor the layer.
        step.repaintAfter = object.visible();
        return step;
    }
    // Something painted above the layered picture comes to meet it.
    if (floating_ != nullptr && listed && std::find(paintOrder.begin(), at, floating_) != at) {
        const IntRect layer = map.repaintBox(floating_->paintBounds());
        if (meet(box, layer) || meet(map.repaintBox(before), layer)) {
            step.sunk = floating_;
            step.layerChanged = true;
            floating_ = nullptr;
        }
    }
    if (glidesClear) {
        if (floating_ != nullptr) step.sunk = floating_;
        floating_ = &object;
        step.layerChanged = true;
        // The canvas forgets it where it stood.
        step.repaintAfter = false;
    }
    return step;
}

}  // namespace view
