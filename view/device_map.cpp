// SPDX-License-Identifier: MIT
#include "view/device_map.h"

#include <algorithm>
#include <cmath>

namespace view {

namespace {
// Keeps a rounding error just below a whole pixel from dropping that pixel.
constexpr double kSnapBias = 1e-6;
}  // namespace

// Rounded to whole device pixels and never below 1, so a thin line stays visible however small the
// scale.
int DeviceMap::strokeWidth(double designPixels) const
{
    return std::max(1, static_cast<int>(std::lround(map_.designToPixels(designPixels) * ratio_)));
}

// The origin is in logical pixels, so it takes the ratio too. The result stays fractional;
// strokeCentre() does the snapping.
double DeviceMap::xToDevice(scene::Twips x) const
{
    return map_.originX() * ratio_ + x * (map_.scale() * ratio_) / scene::kTwipsPerPixel;
}

double DeviceMap::yToDevice(scene::Twips y) const
{
    return map_.originY() * ratio_ + y * (map_.scale() * ratio_) / scene::kTwipsPerPixel;
}

// Puts both edges of the stroke on whole pixels: at 10.2 a width of 3 centres on 10.5 and covers 9
// to 12, a width of 2 centres on 10 and covers 9 to 11.
double DeviceMap::strokeCentre(double device, int widthDevice)
{
    const double d = device + kSnapBias;
    return widthDevice % 2 != 0 ? std::floor(d) + 0.5 : std::round(d);
}

InkSegmentGeometry inkSegment(const DeviceMap& device, int widthPx, scene::Twips x1, scene::Twips y1,
                              scene::Twips x2, scene::Twips y2)
{
    InkSegmentGeometry g;
    // Comes first, because whether the width is odd decides how the ends snap.
    g.width = device.strokeWidth(widthPx);
    g.x1 = DeviceMap::strokeCentre(device.xToDevice(x1), g.width);
    g.y1 = DeviceMap::strokeCentre(device.yToDevice(y1), g.width);
    g.x2 = DeviceMap::strokeCentre(device.xToDevice(x2), g.width);
    g.y2 = DeviceMap::strokeCentre(device.yToDevice(y2), g.width);
    // Half the width, and a margin for antialiasing and square ends.
    const double grow = g.width / 2.0 + 2;
    // Rounded outwards: width 3 from 10.5 to 20.5 grows by 3.5, giving 7 to 24.
    const int left = static_cast<int>(std::floor(std::min(g.x1, g.x2) - grow));
    const int top = static_cast<int>(std::floor(std::min(g.y1, g.y2) - grow));
    const int right = static_cast<int>(std::ceil(std::max(g.x1, g.x2) + grow));
    const int bottom = static_cast<int>(std::ceil(std::max(g.y1, g.y2) + grow));
    g.box = {left, top, right - left, bottom - top};
    return g;
}

}  // namespace view
