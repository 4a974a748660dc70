// SPDX-License-Identifier: MIT
#include "view/viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using view::Viewport;

// Window sizes that give the scales a projector needs, with the letterbox
// each leaves, and points of the layout with where they land.
struct MappingCase {
    double clientWidth, clientHeight;
    double scale, offsetX, offsetY;
    scene::Twips x, y;
    double px, py;
    friend void PrintTo(const MappingCase& c, std::ostream* os)
    {
        *os << c.clientWidth << "x" << c.clientHeight << ", twips (" << c.x << ", " << c.y << ")";
    }
};

const MappingCase kMappings[] = {
    // design size: 15 twips a pixel, no margin
    {1024, 687, 1.0, 0, 0, 240, 840, 16, 56},
    {1024, 687, 1.0, 0, 0, 15360, 10305, 1024, 687},
    {1024, 687, 1.0, 0, 0, 13519, 5499, 901.2666666666667, 366.6},
    // taller than the design: the margin goes above and below
    {1536, 1200, 1.5, 0, 84, 240, 840, 24, 168},
    {1536, 1200, 1.5, 0, 84, 7440, 1560, 744, 240},
    {1920, 1400, 1.875, 0, 55, 240, 840, 30, 160},
    {1920, 1400, 1.875, 0, 55, 15360, 10305, 1920, 1343.125},
    // wider than the design: the margin goes left and right
    {2760, 1717.5, 2.5, 100, 0, 240, 840, 140, 140},
    {2760, 1717.5, 2.5, 100, 0, 13519, 5499, 2353.1666666666667, 916.5},
    {3840, 2600, 3.75, 0, 11, 600, 1320, 150, 341},
    {3840, 2600, 3.75, 0, 11, 0, 0, 0, 11},
};

class ViewportMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(ViewportMapping, FitsScalesAndMapsBothWays)
{
    const MappingCase& c = GetParam();
    const view::Viewport v = view::Viewport::fit(c.clientWidth, c.clientHeight);
    EXPECT_DOUBLE_EQ(v.scale(), c.scale);
    EXPECT_DOUBLE_EQ(v.originX(), c.offsetX);
    EXPECT_DOUBLE_EQ(v.originY(), c.offsetY);
    EXPECT_NEAR(v.xToPixels(c.x), c.px, 1e-9);
    EXPECT_NEAR(v.yToPixels(c.y), c.py, 1e-9);
    EXPECT_FLOAT_EQ(v.xToTwips(c.px), c.x);
    EXPECT_FLOAT_EQ(v.yToTwips(c.py), c.y);
}

// "Scale1_875_At240x840" and the like.
std::string mappingName(const ::testing::TestParamInfo<MappingCase>& info)
{
    std::string scale = std::to_string(info.param.scale);
    scale.erase(scale.find_last_not_of('0') + 1);
    if (scale.back() == '.') scale.pop_back();
    for (char& ch : scale) ch = ch == '.' ? '_' : ch;
    return "Scale" + scale + "_At" + std::to_string(static_cast<int>(info.param.x)) + "x" +
           std::to_string(static_cast<int>(info.param.y));
}

INSTANTIATE_TEST_SUITE_P(Scales, ViewportMapping, ::testing::ValuesIn(kMappings), mappingName);

TEST(ViewportFit, DesignAlwaysFitsCentredWithOneSideTight)
{
    const double sizes[][2] = {{1024, 687}, {800, 800},  {1920, 1080}, {1280, 800}, {3840, 2160},
                               {500, 2000}, {2000, 300}, {1366, 768},  {1025, 688}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
        const view::Viewport v = view::Viewport::fit(size[0], size[1]);
        const double w = view::kDesignWidth * v.scale();
        const double h = view::kDesignHeight * v.scale();
        EXPECT_LE(w, size[0] + 1e-9);
        EXPECT_LE(h, size[1] + 1e-9);
        EXPECT_TRUE(std::fabs(w - size[0]) < 1e-9 || std::fabs(h - size[1]) < 1e-9);
        // Centred, the offset rounded down to a whole pixel: the far margin
        // is at least the near one and less than two pixels wider.
        EXPECT_EQ(v.originX(), std::floor(v.originX()));
        EXPECT_EQ(v.originY(), std::floor(v.originY()));
        const double farX = size[0] - w - v.originX();
        const double farY = size[1] - h - v.originY();
        EXPECT_GE(farX - v.originX(), -1e-9);
        EXPECT_LT(farX - v.originX(), 2.0);
        EXPECT_GE(farY - v.originY(), -1e-9);
        EXPECT_LT(farY - v.originY(), 2.0);
    }
}

TEST(ViewportFit, TinyOrEmptyClientKeepsAPositiveScale)
{
    EXPECT_GE(view::Viewport::fit(0, 0).scale(), view::kMinScale);
    EXPECT_GE(view::Viewport::fit(-10, 50).scale(), view::kMinScale);
    EXPECT_TRUE(std::isfinite(view::Viewport::fit(0, 0).xToTwips(10)));
}

TEST(ViewportPixels, LayoutBoxesLandOnWholePixelsAtDesignSize)
{
    const view::Viewport v;  // scale 1, no margin
    // gamen, Label1, a dish; Command6's top of 200 twips lies between pixels.
    EXPECT_EQ(v.toWholePixels({240, 840, 14895, 9255}), (view::IntRect{16, 56, 993, 617}));
    EXPECT_EQ(v.toWholePixels({240, 120, 3810, 495}), (view::IntRect{16, 8, 254, 33}));
    EXPECT_EQ(v.toWholePixels({600, 2280, 375, 375}), (view::IntRect{40, 152, 25, 25}));
    EXPECT_EQ(v.toWholePixels({9480, 200, 495, 420}), (view::IntRect{632, 13, 33, 28}));
}

TEST(ViewportPixels, NeighboursStayAdjacentWhenScaled)
{
    // Boxes that touch in twips touch on screen at a fractional scale.
    const view::Viewport v = view::Viewport::fit(1920, 1400);
    const view::IntRect a = v.toWholePixels({600, 2280, 375, 375});
    const view::IntRect b = v.toWholePixels({975, 2280, 375, 375});
    EXPECT_EQ(a.left + a.width, b.left);
}

TEST(ViewportPixels, CoveringRectHoldsTheBoxWithItsMargin)
{
    const view::Viewport v(1.875, 3, 0);
    const view::PixelRect exact = v.toPixels({12120.5f, 3240.25f, 1125, 750});
    const view::IntRect r = v.covering({12120.5f, 3240.25f, 1125, 750}, 2);
    EXPECT_LE(r.left, exact.left - 2);
    EXPECT_LE(r.top, exact.top - 2);
    EXPECT_GE(r.left + r.width, exact.right() + 2);
    EXPECT_GE(r.top + r.height, exact.bottom() + 2);
    EXPECT_LT(r.width, exact.width + 6);
}

TEST(ViewportPixels, RepaintBoxCoversThePaintBoundsWithTheSharedMargin)
{
    const view::Viewport v(1.875, 3, 0);
    const scene::Rect bounds{12120.5f, 3240.25f, 1125, 750};
    EXPECT_EQ(v.repaintBox(bounds), v.covering(bounds, view::kRepaintMargin));
}

TEST(ViewportPixels, AnotherOriginKeepsTheScale)
{
    const view::Viewport v(view::Viewport::fit(1536, 1200).scale(), 3, 3);
    EXPECT_DOUBLE_EQ(v.scale(), 1.5);
    EXPECT_DOUBLE_EQ(v.xToPixels(600), 63);
    EXPECT_FLOAT_EQ(v.yToTwips(3), 0);
}

TEST(ViewportPixels, BoxesMeetOnlyWhenTheyShareAPixel)
{
    const view::IntRect box{10, 20, 30, 40};
    struct Case {
        view::IntRect other;
        bool meets;
    } const cases[] = {
        {{39, 59, 5, 5}, true},    // shares the bottom-right pixel
        {{40, 20, 5, 5}, false},   // touches the right edge
        {{10, 60, 30, 5}, false},  // touches the bottom edge
        {{0, 0, 10, 20}, false},   // touches the top-left corner
        {{0, 0, 100, 100}, true},  // holds it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view::meet(box, c.other), c.meets) << c.other.left << "," << c.other.top;
        EXPECT_EQ(view::meet(c.other, box), c.meets) << c.other.left << "," << c.other.top;
    }
}

TEST(ViewportPixels, UnitesBoxesIntoTheBoxAroundBoth)
{
    const view::IntRect box{10, 20, 30, 40};
    struct Case {
        view::IntRect other;
        view::IntRect united;
    } const cases[] = {
        {{12, 22, 5, 5}, {10, 20, 30, 40}},    // inside it
        {{16, 18, 30, 40}, {10, 18, 36, 42}},  // a glide's step up and right
        {{0, 0, 100, 100}, {0, 0, 100, 100}},  // holds it
        {{40, 60, 1, 1}, {10, 20, 31, 41}},    // apart, at the bottom-right corner
        {{-5, 25, 10, 10}, {-5, 20, 45, 40}},  // sticks out on the left
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view::unite(box, c.other), c.united) << c.other.left << "," << c.other.top;
        EXPECT_EQ(view::unite(c.other, box), c.united) << c.other.left << "," << c.other.top;
    }
}

TEST(ViewportPixels, SnapsToDevicePixels)
{
    EXPECT_DOUBLE_EQ(view::snapToDevice(10.3, 1), 10);
    EXPECT_DOUBLE_EQ(view::snapToDevice(10.3, 2), 10.5);
    EXPECT_DOUBLE_EQ(view::snapToDevice(10.2, 2), 10);
}

}  // namespace

namespace {

TEST(FirstClientSize, TheDesignSizeShrunkToFitNeverGrown)
{
    struct Case {
        int availableWidth, availableHeight;
        view::ClientSize size;
    };
    const Case cases[] = {
        {1920, 1040, {1024, 687}},                          // room to spare: the design size
        {1024, 687, {1024, 687}},  {800, 600, {800, 536}},  // width-bound
        {640, 370, {551, 370}},                             // 1280 x 800 at twice the density, less a panel
        {1366, 500, {745, 500}},                            // height-bound
        {0, 0, {1024, 687}},                                // unknown screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view::firstClientSize(c.availableWidth, c.availableHeight), c.size)
            << c.availableWidth << "x" << c.availableHeight;
    }
}

}  // namespace
