// SPDX-License-Identifier: MIT
// Where each kind of scene object paints, in logical pixels of its container
// snapped to the device grid: the arithmetic both front ends paint by, so
// that the same object lands on the same pixels in each. No toolkit types.
#pragma once

#include <functional>

#include "scene/object.h"
#include "scene/scene.h"
#include "view/device_map.h"

namespace view {

// A picture: its top-left corner and its size in whole device pixels.
struct ImagePlacement {
    double left = 0;
    double top = 0;
    int deviceWidth = 0;
    int deviceHeight = 0;
};
ImagePlacement imagePlacement(const scene::Object& image, const DeviceMap& device);

// A circle: its box (the largest centred square) and the pen's width; the
// border lies inside the box, so the pen's centre line is the ring
// left + penWidth / 2 ... left + diameter - penWidth / 2. Diameter 0: nothing.
struct CirclePlacement {
    double left = 0;
    double top = 0;
    double diameter = 0;
    double penWidth = 0;
};
CirclePlacement circlePlacement(const scene::Object& circle, const DeviceMap& device);

// A line segment: its end points on the pen's centre line and the pen's
// width in whole device pixels. An end point names a design pixel; the line
// runs through its centre.
struct LinePlacement {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    int deviceWidth = 1;
};
LinePlacement linePlacement(const scene::Object& line, const DeviceMap& device);

// A label's box (its back colour fills it, its caption starts top left).
struct BoxPlacement {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
BoxPlacement labelPlacement(const scene::Object& label, const DeviceMap& device);

// The disc an eraser of `widthPx` design pixels clears around a point of the
// ink (twips), exactly where an erase segment ending there clears, and the
// two bands of its ring (view::kEraserRingBands): the dark outer one and the
// light inner one, in logical pixels, each at least one device pixel and at
// most a quarter of the disc.
struct EraserRing {
    double left = 0;
    double top = 0;
    double diameter = 0;
    double darkBand = 0;
    double lightBand = 0;
};
EraserRing eraserRing(scene::Twips x, scene::Twips y, int widthPx, const DeviceMap& device);

// A caption's size in a front end's font at the design scale, in design
// pixels.
struct TextSize {
    double width = 0;
    double height = 0;
};
// Fits every auto-size label of `scene` to its caption as `measure` gives
// it, rounded up to whole design pixels.
void fitLabelsToCaptions(scene::Scene& scene, const std::function<TextSize(const scene::Object&)>& measure);

}  // namespace view
