// SPDX-License-Identifier: MIT
// The pixel arithmetic of painting that every front end shares, besides the
// device grid of view/device_map.h: where a circle sits in its box, the
// picture area's sunken border, and how large fonts are. No toolkit types
// here.
#pragma once

#include <vector>

#include "scene/types.h"

namespace view {

// The circle a shape draws: the largest square centred in its box.
scene::Rect circleBox(const scene::Rect& box);

// The picture area's border in logical pixels: 2 design pixels, at least 1.
int pictureBorderPixels(double scale);

// One band of the picture area's sunken border: `width` pixels starting
// `from` pixels inside the outer edge, dark along the top and left, light
// along the bottom and right.
struct BorderBand {
    int from = 0;
    int width = 0;
    scene::Color topLeft = 0;
    scene::Color bottomRight = 0;
    friend bool operator==(const BorderBand&, const BorderBand&) = default;
};
// The bands of a border `borderPixels` wide, outermost first: two, or one
// when the border is a single pixel; each takes its share of the width.
std::vector<BorderBand> pictureBorderBands(int borderPixels);

// Logical pixels of a font of `points` (0: the default size) at 96 dpi,
// times the window's `scale`.
double fontPixels(float points, double scale);

}  // namespace view
