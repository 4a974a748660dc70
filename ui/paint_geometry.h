// SPDX-License-Identifier: MIT
// The pixel arithmetic of painting that every front end shares: where a
// circle sits in its box, how wide strokes and borders are on the device,
// where a stroke's centre line lies so that it covers whole device pixels,
// and how large fonts are. No toolkit types here.
#pragma once

#include <vector>

#include "scene/types.h"

namespace ui {

// The circle a shape draws: the largest square centred in its box.
scene::Rect circleBox(const scene::Rect& box);

// Whole device pixels of a stroke or border `designPixels` wide at `scale`
// (logical pixels per design pixel) and `devicePixelRatio`; at least one.
int deviceStrokeWidth(double designPixels, double scale, double devicePixelRatio);

// The centre line, in logical pixels, of a stroke `widthDevice` device pixels
// wide through `logical`: on a pixel centre for odd widths, on a pixel edge
// for even ones, so that a straight stroke covers whole device pixels.
double strokeCentre(double logical, int widthDevice, double devicePixelRatio);

// A point of the ink in device pixels of the ink's raster, snapped as
// strokeCentre snaps (whole design pixels map to whole device pixels).
double inkDeviceCoordinate(scene::Twips twips, double scale, double devicePixelRatio, int widthDevice);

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

// Pixel height of a font of `points` (0: the default size) at `scale`.
double fontPixels(float points, double scale);

}  // namespace ui
