// SPDX-License-Identifier: MIT
// Which picture of the picture area travels as its own layer above the
// picture's canvas, so that a frame of a glide repaints nothing there: an
// image that moves while nothing painted above it meets it. It sinks back
// into the canvas when it hides, changes otherwise, or when something above
// it comes to meet it, so the layered picture always looks as the painted
// one would.
#pragma once

#include <vector>

#include "scene/object.h"
#include "view/viewport.h"

namespace view {

class MovingPicture {
public:
    // What one change of a picture-area object asks of the front end.
    struct Step {
        bool repaintBefore = true;  // the canvas repaints the object's old repaint box
        bool repaintAfter = true;   // and its new one
        // An object that left the layer and is painted in the canvas again:
        // its repaint box needs painting.
        const scene::Object* sunk = nullptr;
        // The layer shows floating() where it now stands, or hides when it is null.
        bool layerChanged = false;
    };

    // `paintOrder` lists the picture area's objects bottom to top, `map`
    // gives their repaint boxes; `before` is the object's paint bounds before
    // the change. Boxes meet when they share a pixel.
    Step changed(const std::vector<scene::Object*>& paintOrder, const scene::Object& object,
                 scene::Property what, const scene::Rect& before, const Viewport& map);

    // The picture in the layer, if any; the canvas leaves it out.
    const scene::Object* floating() const { return floating_; }
    // Empties the layer without a repaint (the canvas is about to be painted whole).
    void drop() { floating_ = nullptr; }

private:
    const scene::Object* floating_ = nullptr;
};

}  // namespace view
