// SPDX-License-Identifier: MIT
#include "view/viewport.h"

#include <algorithm>
#include <cmath>

namespace view {

// Fits the design into a client area and turns twip boxes into pixel boxes. Both whole-pixel
// conversions start from toPixels and differ in rounding: toWholePixels goes to the nearest edge,
// covering goes outward. firstClientSize needs no viewport.
Viewport Viewport::fit(double width, double height)
{
    const double scale = std::max(kMinScale, std::min(width / kDesignWidth, height / kDesignHeight));
    // At kMinScale the design can exceed the area; the spare is then 0 and the origin stays at 0.
    const double spareX = std::max(0.0, width - kDesignWidth * scale);
    const double spareY = std::max(0.0, height - kDesignHeight * scale);
    return {scale, std::floor(spareX / 2), std::floor(spareY / 2)};
}

PixelRect Viewport::toPixels(const scene::Rect& r) const
{
    return {xToPixels(r.left), yToPixels(r.top), lengthToPixels(r.width), lengthToPixels(r.height)};
}

IntRect Viewport::toWholePixels(const scene::Rect& r) const
{
    const PixelRect p = toPixels(r);
    const int left = static_cast<int>(std::lround(p.left));
    const int top = static_cast<int>(std::lround(p.top));
    // Rounds the far edge, not the width: from 0.4 to 1.6 gives 0 to 2, where a width of 1.2 alone
    // would round to 1.
    const int right = static_cast<int>(std::lround(p.right()));
    const int bottom = static_cast<int>(std::lround(p.bottom()));
    return {left, top, right - left, bottom - top};
}

IntRect Viewport::covering(const scene::Rect& r, int margin) const
{
    const PixelRect p = toPixels(r);
    const int left = static_cast<int>(std::floor(p.left)) - margin;
    const int top = static_cast<int>(std::floor(p.top)) - margin;
    // Edges 10.2 and 20.5 with a margin of 2 become 8 and 23.
    const int right = static_cast<int>(std::ceil(p.right())) + margin;
    const int bottom = static_cast<int>(std::ceil(p.bottom())) + margin;
    return {left, top, right - left, bottom - top};
}

double snapToDevice(double logical, double devicePixelRatio)
{
    return std::round(logical * devicePixelRatio) / devicePixelRatio;
}

ClientSize firstClientSize(int availableWidth, int availableHeight)
{
    if (availableWidth <= 0 || availableHeight <= 0) return {kDesignWidth, kDesignHeight};
    const double scale = std::min({1.0, static_cast<double>(availableWidth) / kDesignWidth,
                                   static_cast<double>(availableHeight) / kDesignHeight});
    // Rounded down, so that the size never passes the available area.
    return {std::min(availableWidth, static_cast<int>(std::floor(kDesignWidth * scale + 1e-9))),
            std::min(availableHeight, static_cast<int>(std::floor(kDesignHeight * scale + 1e-9)))};
}

}  // namespace view
