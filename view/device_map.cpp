// SPDX-License-Identifier: MIT
#include "view/device_map.h"

#include <algorithm>
#include <cmath>

namespace view {

namespace {
// Keeps a rounding error just below a whole pixel from dropping that pixel.
constexpr double kSnapBias = 1e-6;
}  // namespace

int DeviceMap::strokeWidth(double designPixels) const
{
    return std::max(1, static_cast<int>(std::lround(map_.designToPixels(designPixels) * ratio_)));
}

double DeviceMap::xToDevice(scene::Twips x) const
{
    return map_.originX() * ratio_ + x * (map_.scale() * ratio_) / scene::kTwipsPerPixel;
}

double DeviceMap::yToDevice(scene::Twips y) const
{
    return map_.originY() * ratio_ + y * (map_.scale() * ratio_) / scene::kTwipsPerPixel;
}

double DeviceMap::strokeCentre(double device, int widthDevice)
{
    const double d = device + kSnapBias;
    return widthDevice % 2 != 0 ? std::floor(d) + 0.5 : std::round(d);
}

}  // namespace view
