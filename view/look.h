// SPDX-License-Identifier: MIT
// The lesson's look beyond the layout catalogue, the same in every front
// end: the backgrounds painted where no object names a colour, the default
// black, the picture area's border shades, the eraser's ring, where ink ends
// round and the faces tried for Japanese text (the keys are view/keys.h's).
// Plain data (colours as scene::Color, &H00BBGGRR&), so that the page
// can take it over its bridge as it stands. No toolkit types here.
#pragma once

#include <array>
#include <string_view>

#include "scene/layout.h"
#include "scene/types.h"

namespace view {

struct Look {
    // The window's background, also before the lesson has loaded.
    scene::Color window = 0;
    // The picture area's background.
    scene::Color picture = 0;
    // Text, circles and lines that name no colour of their own.
    scene::Color ink = 0;
    // An ink stroke this many device pixels wide or wider ends and joins
    // round; a narrower one keeps square ends, so that it covers its end
    // pixels fully (no half-tone dots where its segments meet).
    int roundInkFrom = 0;
};
inline constexpr Look kLook = {
    .window = scene::kWindowGreen,
    .picture = scene::kPictureWhite,
    .ink = scene::rgb(0, 0, 0),
    .roundInkFrom = 2,
};

// Whether ink `deviceWidth` device pixels wide ends round (else square).
constexpr bool inkEndsRound(int deviceWidth)
{
    return deviceWidth >= kLook.roundInkFrom;
}

// The shades of the picture area's sunken border, outermost band first: dark
// along the top and left, light along the bottom and right.
struct BorderShade {
    scene::Color topLeft = 0;
    scene::Color bottomRight = 0;
};
inline constexpr std::array<BorderShade, 2> kBorderShades = {{
    {scene::rgb(128, 128, 128), scene::rgb(255, 255, 255)},
    {scene::rgb(64, 64, 64), scene::rgb(212, 208, 200)},
}};

// The bands of the eraser's ring, from the rim of the erased disc inwards,
// each `designPixels` wide (scaled, whole device pixels): a dark band that
// shows on white, and a light one that shows on dark ink.
struct RingBand {
    scene::Color color = 0;
    double designPixels = 0;
};
inline constexpr std::array<RingBand, 2> kEraserRingBands = {{
    {scene::rgb(40, 40, 40), 2},
    {scene::rgb(255, 255, 255), 1},
}};

// The faces tried, in order, for every caption: the design face, then the
// Japanese faces that most schools' systems have (Windows, ChromeOS,
// iPadOS, Linux). A front end that finds none takes any face that shows
// Japanese.
inline constexpr std::array<std::string_view, 10> kFontFaces = {
    scene::kDesignFace, "MS PGothic",   "Meiryo",        "Yu Gothic",
    "Noto Sans CJK JP", "Noto Sans JP", "Hiragino Sans", "Hiragino Kaku Gothic ProN",
    "IPAPGothic",       "TakaoPGothic",
};

}  // namespace view
