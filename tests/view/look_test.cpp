// SPDX-License-Identifier: MIT
#include "view/look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "scene/layout.h"
#include "view/device_map.h"
#include "view/object_geometry.h"

namespace {

const scene::LayoutEntry& entry(std::string_view name)
{
    const auto& all = scene::layoutCatalogue();
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const scene::LayoutEntry& e) { return e.name == name; });
    EXPECT_NE(it, all.end()) << name;
    return *it;
}

// The page paints the look's backgrounds before the lesson has loaded: they
// must be the ones the window and the picture area carry once it has.
TEST(Look, BackgroundsAreTheLayoutsWindowAndPictureArea)
{
    EXPECT_EQ(entry("Form1").props.backColor, view::kLook.window);
    EXPECT_EQ(entry("gamen").props.backColor, view::kLook.picture);
}

// At every window size and screen density, both rings of the eraser lie in
// the disc it clears, in whole device pixels, and the light band starts
// where the dark one ends: the ring never shows ink it does not erase.
TEST(Look, TheRingsBandsLieWithinTheErasedDiscAtAnyScale)
{
    for (const double scale : {0.1, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.875, 2.0, 2.5, 3.0, 3.75, 4.0}) {
        for (const double dpr : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            for (int widthPx = 1; widthPx <= 30; ++widthPx) {
                const view::DeviceMap device(view::Viewport(scale, 0, 0), dpr);
                const view::EraserRing r = view::eraserRing(1500, 1500, widthPx, device);
                const std::string at =
                    std::to_string(widthPx) + " px at " + std::to_string(scale) + " x " + std::to_string(dpr);
                EXPECT_GT(r.darkBand, 0) << at;
                EXPECT_GT(r.lightBand, 0) << at;
                EXPECT_LE(r.darkBand + r.lightBand, r.diameter / 2 + 1e-9) << at;
                // Where the disc has room, each band is its design width scaled.
                const double dark = device.strokeWidth(view::kEraserRingBands[0].designPixels) / dpr;
                const double light = device.strokeWidth(view::kEraserRingBands[1].designPixels) / dpr;
                if (4 * std::max(dark, light) <= r.diameter) {
                    EXPECT_DOUBLE_EQ(r.darkBand, dark) << at;
                    EXPECT_DOUBLE_EQ(r.lightBand, light) << at;
                    EXPECT_DOUBLE_EQ(std::round(r.darkBand * dpr), r.darkBand * dpr) << at;
                }
            }
        }
    }
}

int luminance(scene::Color c)
{
    return 299 * scene::redOf(c) + 587 * scene::greenOf(c) + 114 * scene::blueOf(c);
}

// A sunken border: each band darker along the top and left than along the
// bottom and right, and the inner band's shadow the deeper one.
TEST(Look, TheBorderLooksSunken)
{
    for (const view::BorderShade& s : view::kBorderShades)
        EXPECT_LT(luminance(s.topLeft), luminance(s.bottomRight));
    EXPECT_LT(luminance(view::kBorderShades[1].topLeft), luminance(view::kBorderShades[0].topLeft));
}

// The ring shows on the paper and on dark ink alike: its outer band is
// dark against the picture's background, its inner band light against ink.
TEST(Look, TheRingShowsOnPaperAndOnInk)
{
    const int paper = luminance(view::kLook.picture);
    const int ink = luminance(view::kLook.ink);
    EXPECT_GT(paper - luminance(view::kEraserRingBands[0].color), (paper - ink) / 2);
    EXPECT_GT(luminance(view::kEraserRingBands[1].color) - ink, (paper - ink) / 2);
}

// The front ends take the first face that is installed: the design face
// comes first, and no face is listed twice (the second could never win).
TEST(Look, TheDesignFaceIsTriedFirstAndNoFaceTwice)
{
    EXPECT_EQ(view::kFontFaces.front(), scene::kDesignFace);
    const auto lower = [](std::string_view face) {
        std::string s(face);
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
        return s;
    };
    for (std::size_t i = 0; i < view::kFontFaces.size(); ++i) {
        for (std::size_t j = i + 1; j < view::kFontFaces.size(); ++j)
            EXPECT_NE(lower(view::kFontFaces[i]), lower(view::kFontFaces[j]));
    }
}

}  // namespace
