// SPDX-License-Identifier: MIT
#include "view/paint_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "scene/scene.h"
#include "view/device_map.h"
#include "view/look.h"
#include "view/object_geometry.h"

namespace {

// Boxes are left, top, width and height in twips. The expected values are compared exactly, which
// works because halves such as 2087.5 have an exact float form.
struct CircleCase {
    scene::Rect box;
    scene::Rect circle;
};

// The longer side's surplus is split evenly: a 200 by 375 box gives diameter 200 and moves the top
// down by (375 - 200) / 2 = 87.5, while a 495 wide one moves the left in by 60. A box without
// width still gives a circle of diameter 0 at its middle height.
TEST(CircleGeometry, DiameterIsTheSmallerSideCentredInTheBox)
{
    const CircleCase cases[] = {
        {{1000, 2000, 200, 375}, {1000, 2087.5f, 200, 200}},  // thin eraser
        {{1000, 2000, 400, 375}, {1012.5f, 2000, 375, 375}},  // thick eraser
        {{14280, 600, 495, 375}, {14340, 600, 375, 375}},     // eraser as designed
        {{600, 2280, 375, 375}, {600, 2280, 375, 375}},       // a dish
        {{0, 0, 0, 375}, {0, 187.5f, 0, 0}},
    };
    for (const CircleCase& c : cases) {
        EXPECT_EQ(view::circleBox(c.box), c.circle)
            << c.box.left << "," << c.box.top << " " << c.box.width << "x" << c.box.height;
    }
}

// The ink's points go through the same grid as the scene's lines.
TEST(DeviceMap, InkPointsOfWholeDesignPixelsLandOnWholeDevicePixels)
{
    struct Case {
        scene::Twips twips;
        double scale, dpr;
        int width;
        double device;
    };
    // At 15 twips to the design pixel, 150 twips is 10 design pixels, or 30 device pixels at 1.5 x
    // 2. The odd width 9 then centres on 30.5, while the even width 6 at scale 1 stays on the edge
    // at 10. The 7 twips fall inside pixel 0, so a one-pixel stroke centres on 0.5.
    const Case cases[] = {
        {150, 1, 1, 3, 10.5}, {150, 1, 1, 6, 10.0},  {150, 1.5, 2, 9, 30.5},
        {7, 1, 1, 1, 0.5},    {1500, 0.7, 1, 2, 70},
    };
    for (const Case& c : cases) {
        const view::DeviceMap map(view::Viewport(c.scale, 0, 0), c.dpr);
        EXPECT_DOUBLE_EQ(view::DeviceMap::strokeCentre(map.xToDevice(c.twips), c.width), c.device)
            << c.twips << " twips at " << c.scale << " x " << c.dpr;
    }
}

TEST(PaintGeometry, BorderAndFontSizesScaleWithTheWindow)
{
    // The border is two design pixels wide before scaling: 3.75 rounds to 4, and 0.5 still gives
    // one pixel, so the border does not vanish in a small window.
    EXPECT_EQ(view::pictureBorderPixels(1), 2);
    EXPECT_EQ(view::pictureBorderPixels(1.875), 4);
    EXPECT_EQ(view::pictureBorderPixels(0.25), 1);
    // Sizes are in points, with size 0 taken as the default. A point is 4/3 of a design pixel, so
    // 24 pt is 32 pixels, and 48 at scale 1.5.
    EXPECT_DOUBLE_EQ(view::fontPixels(0, 1), 12);  // the default 9 pt
    EXPECT_DOUBLE_EQ(view::fontPixels(24, 1.5), 48);
    EXPECT_DOUBLE_EQ(view::fontPixels(14.25f, 1), 19);
}

TEST(PaintGeometry, TheBorderSplitsIntoItsBandsOutermostFirst)
{
    const auto [grey, white] = view::kBorderShades[0];
    const auto [dark, light] = view::kBorderShades[1];
    using Bands = std::vector<view::BorderBand>;
    // A band is its offset from the outer edge, its width, then its top-left and bottom-right
    // colours. An odd pixel goes to the inner band, so 5 splits into 2 and 3. A one-pixel border
    // has the outer band alone, with no empty second entry.
    EXPECT_EQ(view::pictureBorderBands(2), (Bands{{0, 1, grey, white}, {1, 1, dark, light}}));
    EXPECT_EQ(view::pictureBorderBands(5), (Bands{{0, 2, grey, white}, {2, 3, dark, light}}));
    EXPECT_EQ(view::pictureBorderBands(1), (Bands{{0, 1, grey, white}}));
}

// The ring is the disc the eraser clears: centred where an erase segment's
// end lands, as wide as its stroke, its bands whole device pixels that never
// fill more than half the disc, even in a tiny window.
TEST(EraserRing, IsTheClearedDiscWithBandsThatFitInside)
{
    struct Case {
        double scale, dpr;
        int widthPx;
        double diameter, dark, light;
    };
    // The last row is the tight one: 15 design pixels at 0.1 make 1.5, rounded to a stroke of 2.
    // The radius of 1 cannot hold the usual bands, so they share it at 0.5 apiece.
    const Case cases[] = {
        {1, 1, 15, 15, 2, 1},  // thin eraser at the design size
        {1, 2, 15, 15, 2, 1},  // a dense screen: bands of 4 and 2 device pixels
        {2, 1, 30, 60, 4, 2},  // twice the size
        {0.1, 1, 15, 2, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        const view::DeviceMap device(view::Viewport(c.scale, 0, 0), c.dpr);
        const view::EraserRing r = view::eraserRing(1500, 1500, c.widthPx, device);
        const int width = device.strokeWidth(c.widthPx);
        EXPECT_DOUBLE_EQ(r.diameter, width / c.dpr) << c.scale << " x " << c.dpr;
        // The left edge is logical, so the centre is multiplied by the ratio before it is compared
        // with the stroke's. At scale 1, 1500 twips is pixel 100 and the odd width 15 centres on
        // 100.5.
        EXPECT_DOUBLE_EQ((r.left + r.diameter / 2) * c.dpr,
                         view::DeviceMap::strokeCentre(device.xToDevice(1500), width))
            << c.scale << " x " << c.dpr;
        EXPECT_DOUBLE_EQ(r.darkBand, c.dark) << c.scale << " x " << c.dpr;
        EXPECT_DOUBLE_EQ(r.lightBand, c.light) << c.scale << " x " << c.dpr;
        EXPECT_LE(r.darkBand + r.lightBand, r.diameter / 2) << c.scale << " x " << c.dpr;
    }
}

// A surface painted in device pixels takes its placements from the device
// pixel map: every value is the ratio times the logical one, none left out.
TEST(DeviceMap, InDevicePixelsGivesEveryPlacementTimesTheRatio)
{
    const scene::Scene s;
    struct Case {
        double scale, originX, originY, dpr;
    };
    // Origins other than zero matter here: they must be multiplied by the ratio too. At scale 1.5,
    // origin 12.5 and ratio 2, 150 twips lie at 27.5 logical and 55 device pixels.
    const Case cases[] = {
        {1, 0, 0, 1}, {1, 0, 0, 2}, {1.5, 12.5, 7, 2}, {0.7, 3, 40, 1.25}, {2, 0, 0, 3}, {1.875, 16, 0, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "scale " << c.scale << " at " << c.originX << "," << c.originY << " x " << c.dpr);
        const view::DeviceMap logical(view::Viewport(c.scale, c.originX, c.originY), c.dpr);
        const view::DeviceMap device = logical.inDevicePixels();
        EXPECT_DOUBLE_EQ(device.ratio(), 1);
        // Each pair: the device-pixel value, then the logical one it scales.
        const auto scaled = [&c](const char* what, std::initializer_list<std::pair<double, double>> values) {
            // The two maps multiply in a different order, so factors such as 0.7 may leave
            // rounding differences; hence a tolerance instead of equality.
            for (const auto& [inDevice, inLogical] : values)
                EXPECT_NEAR(inDevice, inLogical * c.dpr, 1e-9) << what;
        };

        const view::ImagePlacement i = view::imagePlacement(s.image2(0), logical);
        const view::ImagePlacement di = view::imagePlacement(s.image2(0), device);
        scaled("image", {{di.left, i.left}, {di.top, i.top}});
        // Image sizes are already counted in device pixels, so they must stay equal and not be
        // multiplied again. The same holds for the line widths below, whereas the circle's pen
        // width is logical and does scale.
        EXPECT_EQ(di.deviceWidth, i.deviceWidth);
        EXPECT_EQ(di.deviceHeight, i.deviceHeight);

        const view::CirclePlacement ci = view::circlePlacement(s.shape1(3), logical);
        const view::CirclePlacement dc = view::circlePlacement(s.shape1(3), device);
        scaled(
            "circle",
            {{dc.left, ci.left}, {dc.top, ci.top}, {dc.diameter, ci.diameter}, {dc.penWidth, ci.penWidth}});

        for (const scene::Object* line : {&s.line1(0), &s.line2(1), &s.line3(4)}) {
            const view::LinePlacement l = view::linePlacement(*line, logical);
            const view::LinePlacement dl = view::linePlacement(*line, device);
            scaled(line->label().c_str(), {{dl.x1, l.x1}, {dl.y1, l.y1}, {dl.x2, l.x2}, {dl.y2, l.y2}});
            EXPECT_EQ(dl.deviceWidth, l.deviceWidth) << line->label();
        }

        const view::BoxPlacement b = view::labelPlacement(s.label2(0), logical);
        const view::BoxPlacement db = view::labelPlacement(s.label2(0), device);
        scaled("label", {{db.left, b.left}, {db.top, b.top}, {db.right, b.right}, {db.bottom, b.bottom}});

        // Width 1 covers the ring whose bands have to shrink: at scale 1 and ratio 1 its radius is
        // half a pixel, less than the dark band's usual two.
        for (const int width : {1, 15, 30}) {
            const view::EraserRing e = view::eraserRing(4500, 3000, width, logical);
            const view::EraserRing de = view::eraserRing(4500, 3000, width, device);
            scaled("eraser ring", {{de.left, e.left},
                                   {de.top, e.top},
                                   {de.diameter, e.diameter},
                                   {de.darkBand, e.darkBand},
                                   {de.lightBand, e.lightBand}});
        }
    }
}

TEST(LabelFit, AutoSizeLabelsTakeTheirMeasuredCaptionInWholeDesignPixels)
{
    scene::Scene s;
    // These are copies taken before the fit, which changes the label boxes in place.
    const scene::Rect title = s.label1.box();
    const scene::Rect quitButton = s.command2.box();
    std::vector<std::string> measured;
    view::fitLabelsToCaptions(s, [&](const scene::Object& label) {
        measured.push_back(label.caption());
        // A fraction of a pixel takes a whole one.
        return view::TextSize{label.font().bold ? 100.2 : 20.0, 16.5};
    });
    // The corner stays put and the size alone changes: 100.2 by 16.5 becomes 101 by 17. A measure
    // that is already whole, like label3's 20, gains no extra pixel.
    EXPECT_EQ(s.label1.box().left, title.left);
    EXPECT_EQ(s.label1.box().top, title.top);
    EXPECT_EQ(s.label1.box().width, 101 * scene::kTwipsPerPixel);
    EXPECT_EQ(s.label1.box().height, 17 * scene::kTwipsPerPixel);
    EXPECT_EQ(s.label3.box().width, 20 * scene::kTwipsPerPixel);
    EXPECT_EQ(s.command2.box().width, quitButton.width) << "only labels are fitted";
    EXPECT_NE(std::find(measured.begin(), measured.end(), s.label1.caption()), measured.end());
    // The search goes by caption, so it relies on no fitted label sharing the button's text.
    EXPECT_EQ(std::find(measured.begin(), measured.end(), s.command2.caption()), measured.end());
}

}  // namespace
