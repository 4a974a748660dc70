// SPDX-License-Identifier: MIT
// The device grid the scene painter and the ink layer share: widths in whole
// device pixels, positions in device pixels, stroke centres that make
// straight strokes cover whole pixels.
#include "view/device_map.h"

#include <gtest/gtest.h>

namespace {

using view::DeviceMap;
using view::Viewport;

TEST(DeviceMap, StrokeWidthsAreWholeDevicePixelsAndAtLeastOne)
{
    struct Case {
        double designPixels, scale, ratio;
        int device;
    };
    const Case cases[] = {
        {1, 1, 1, 1}, {3, 1, 1, 3},       {3, 1.5, 1, 5},  // 4.5 rounds up
        {2, 1, 2, 4}, {6, 1.25, 1.5, 11}, {1, 0.25, 1, 1}, {0.2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view::DeviceMap(view::Viewport(c.scale, 0, 0), c.ratio).strokeWidth(c.designPixels),
                  c.device)
            << c.designPixels << " design px at scale " << c.scale << ", ratio " << c.ratio;
    }
}

TEST(DeviceMap, PositionsInTwipsLandOnDevicePixels)
{
    struct Case {
        view::Viewport map;
        double ratio;
        scene::Twips twips;
        double x, y;
    };
    const Case cases[] = {
        {view::Viewport(1, 0, 0), 1, 15, 1, 1},       {view::Viewport(1, 0, 0), 2, 15, 2, 2},
        {view::Viewport(1.5, 10, 4), 2, 150, 50, 38}, {view::Viewport(1.5, 10, 4), 1, 7, 10.7, 4.7},
        {view::Viewport(0.3, 0, 0), 1, 150, 3, 3},
    };
    for (const Case& c : cases) {
        const view::DeviceMap d(c.map, c.ratio);
        EXPECT_DOUBLE_EQ(d.xToDevice(c.twips), c.x) << c.twips << " twips, ratio " << c.ratio;
        EXPECT_DOUBLE_EQ(d.yToDevice(c.twips), c.y) << c.twips << " twips, ratio " << c.ratio;
    }
}

TEST(DeviceMap, OddStrokesCentreOnAPixelAndEvenOnesOnAnEdge)
{
    struct Case {
        double device;
        int width;
        double centre;
    };
    const Case cases[] = {
        {10.3, 1, 10.5},
        {10.9, 3, 10.5},
        {10.3, 2, 10},
        {10.7, 2, 11},
        {-0.3, 1, -0.5},
        // a whole pixel that a rounding error put just below itself
        {10.9999999, 1, 11.5},
        {10.9999999, 2, 11},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(view::DeviceMap::strokeCentre(c.device, c.width), c.centre)
            << c.device << ", width " << c.width;
    }
    const view::DeviceMap half(view::Viewport(1, 0, 0), 2);
    EXPECT_DOUBLE_EQ(half.strokeCentreLogical(10.3, 1), 10.25);
    EXPECT_DOUBLE_EQ(half.strokeCentreLogical(10.3, 2), 10.5);
    EXPECT_DOUBLE_EQ(half.snap(10.3), 10.5);
}

}  // namespace
