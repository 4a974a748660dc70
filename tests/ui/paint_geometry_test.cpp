// SPDX-License-Identifier: MIT
#include "ui/paint_geometry.h"

#include <gtest/gtest.h>

namespace {

// A width is design times scale times dpr, rounded to the nearest pixel with a floor of one. 3 at
// 1.5 gives 4.5 and so 5, while 1 at 0.25 gives 0.25 and is raised to 1.
TEST(PaintGeometry, StrokeWidthsAreWholeDevicePixelsAndNeverVanish)
{
    struct Case {
        double design, scale, dpr;
        int device;
    };
    const Case cases[] = {
        {3, 1, 1, 3}, {3, 1.5, 1, 5}, {3, 1, 2, 6}, {1, 0.25, 1, 1}, {6, 1.875, 1.25, 14}, {25, 0.05, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::deviceStrokeWidth(c.design, c.scale, c.dpr), c.device)
            << c.design << " at " << c.scale << " x " << c.dpr;
    }
}

TEST(PaintGeometry, StrokesCentreOnPixelCentresWhenOddAndEdgesWhenEven)
{
    struct Case {
        double logical;
        int width;
        double dpr, centre;
    };
    // The choice depends on the device width. At ratio 2, 10.3 is device 20.6: width 3 centres on
    // 20.5, which is 10.25 logical, and width 6 on 21, which is 10.5.
    const Case cases[] = {
        {10.0, 3, 1, 10.5}, {10.4, 3, 1, 10.5},  {10.6, 2, 1, 11.0},
        {10.2, 2, 1, 10.0}, {10.3, 3, 2, 10.25}, {10.3, 6, 2, 10.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ui::strokeCentre(c.logical, c.width, c.dpr), c.centre)
            << c.logical << ", width " << c.width << ", ratio " << c.dpr;
    }
}

TEST(PaintGeometry, InkPointsOfWholeDesignPixelsLandOnWholeDevicePixels)
{
    struct Case {
        scene::Twips twips;
        double scale, dpr;
        int width;
        double device;
    };
    // 15 twips make one design pixel, so 150 twips are 10 pixels, and at 1.5 and ratio 2 device
    // 30, moved to 30.5 for the odd width 9. The result stays in device pixels, unlike that of
    // strokeCentre.
    const Case cases[] = {
        {150, 1, 1, 3, 10.5}, {150, 1, 1, 6, 10.0},  {150, 1.5, 2, 9, 30.5},
        {7, 1, 1, 1, 0.5},    {1500, 0.7, 1, 2, 70},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ui::inkDeviceCoordinate(c.twips, c.scale, c.dpr, c.width), c.device)
            << c.twips << " twips at " << c.scale << " x " << c.dpr;
    }
}

TEST(PaintGeometry, BorderAndFontSizesScaleWithTheWindow)
{
    EXPECT_EQ(ui::pictureBorderPixels(1), 2);
    EXPECT_EQ(ui::pictureBorderPixels(1.875), 4);
    // 2 times 0.25 is half a pixel, which still has to give a visible border.
    EXPECT_EQ(ui::pictureBorderPixels(0.25), 1);
    EXPECT_DOUBLE_EQ(ui::fontPixels(0, 1), 12);  // the default 9 pt
    // 24 pt is 32 pixels at 96 dpi, times 1.5 is 48.
    EXPECT_DOUBLE_EQ(ui::fontPixels(24, 1.5), 48);
    EXPECT_DOUBLE_EQ(ui::fontPixels(14.25f, 1), 19);
}

TEST(PaintGeometry, TheBorderSplitsIntoItsBandsOutermostFirst)
{
    const scene::Color grey = scene::rgb(128, 128, 128), white = scene::rgb(255, 255, 255);
    const scene::Color dark = scene::rgb(64, 64, 64), light = scene::rgb(212, 208, 200);
    using Bands = std::vector<ui::BorderBand>;
    EXPECT_EQ(ui::pictureBorderBands(2), (Bands{{0, 1, grey, white}, {1, 1, dark, light}}));
    // An odd total gives its spare pixel to the inner band: 5 splits into 2 and 3.
    EXPECT_EQ(ui::pictureBorderBands(5), (Bands{{0, 2, grey, white}, {2, 3, dark, light}}));
    // With a single pixel the outer band takes it and no empty inner band is listed.
    EXPECT_EQ(ui::pictureBorderBands(1), (Bands{{0, 1, grey, white}}));
}

}  // namespace
