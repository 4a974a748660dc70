// SPDX-License-Identifier: MIT
// Twips of a container to the device pixels of the surface it is painted on:
// a viewport and the surface's device pixel ratio. The one place where widths
// become whole device pixels and strokes snap to the device grid; every
// front end's scene painting and ink draw through it, so ink and scene lines
// land on the same pixels. No toolkit types here.
#pragma once

#include "scene/types.h"
#include "view/viewport.h"

namespace view {

class DeviceMap {
public:
    DeviceMap(const Viewport& map, double devicePixelRatio) : map_(map), ratio_(devicePixelRatio) {}

    const Viewport& map() const { return map_; }
    double ratio() const { return ratio_; }

    // The same mapping with device pixels as its logical pixels (ratio 1): a
    // placement worked out with it comes out in device pixels, each value
    // the ratio times the one this map gives, so that a surface painted in
    // device pixels converts in this one place.
    DeviceMap inDevicePixels() const
    {
        return {Viewport(map_.scale() * ratio_, map_.originX() * ratio_, map_.originY() * ratio_), 1.0};
    }

    // Whole device pixels of a stroke or border `designPixels` wide, at least one.
    int strokeWidth(double designPixels) const;

    // Positions in twips to device pixels. The twips are scaled last, so that
    // a whole design pixel in twips lands on a whole device pixel.
    double xToDevice(scene::Twips x) const;
    double yToDevice(scene::Twips y) const;

    // A logical coordinate rounded to the nearest device pixel, in logical pixels.
    double snap(double logical) const { return snapToDevice(logical, ratio_); }

    // The centre line of a stroke `widthDevice` device pixels wide through a
    // device coordinate: odd widths on a pixel centre, even widths on a pixel
    // edge, so that a horizontal or vertical stroke covers whole pixels.
    static double strokeCentre(double device, int widthDevice);
    // The same for a logical coordinate, in logical pixels.
    double strokeCentreLogical(double logical, int widthDevice) const
    {
        return strokeCentre(logical * ratio_, widthDevice) / ratio_;
    }

private:
    Viewport map_;
    double ratio_ = 1;
};

// An ink segment from (x1, y1) to (x2, y2) twips, `widthPx` design pixels
// wide, on the device grid: its whole-pixel width, its end points snapped as
// the scene's lines are, and the device pixels it may touch (antialiasing
// and the ends included). Every edition draws ink with these.
struct InkSegmentGeometry {
    int width = 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    IntRect box;
};
InkSegmentGeometry inkSegment(const DeviceMap& device, int widthPx, scene::Twips x1, scene::Twips y1,
                              scene::Twips x2, scene::Twips y2);

}  // namespace view
