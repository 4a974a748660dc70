// SPDX-License-Identifier: MIT
#include "view/object_geometry.h"

#include <algorithm>
#include <cmath>

#include "view/look.h"
#include "view/paint_geometry.h"

namespace view {

// Places scene boxes, line ends and eraser points, given in twips, on the device grid. The image,
// circle, line and label functions take the viewport out of the DeviceMap, convert to logical
// pixels, then snap corners or centre strokes; the eraser ring is worked out in device pixels and
// divided by the ratio at the end. fitLabelsToCaptions stands apart: it changes the scene, sizing
// labels by the caller's measure function.
ImagePlacement imagePlacement(const scene::Object& image, const DeviceMap& device)
{
    const PixelRect r = device.map().toPixels(image.box());
    // The size is rounded on its own, not taken from snapped edges, so a picture keeps its device
    // size wherever it stands.
    return {device.snap(r.left), device.snap(r.top), static_cast<int>(std::lround(r.width * device.ratio())),
            static_cast<int>(std::lround(r.height * device.ratio()))};
}

CirclePlacement circlePlacement(const scene::Object& circle, const DeviceMap& device)
{
    const PixelRect r = device.map().toPixels(circleBox(circle.box()));
    const double diameter = std::max(0.0, device.snap(r.width));
    // Capped at the radius: a pen of 6 on a circle of 8 becomes 4.
    const double pen =
        std::min<double>(device.strokeWidth(circle.borderWidth()) / device.ratio(), diameter / 2);
    return {device.snap(r.left), device.snap(r.top), diameter, pen};
}

LinePlacement linePlacement(const scene::Object& line, const DeviceMap& device)
{
    const Viewport& map = device.map();
    const int width = device.strokeWidth(line.borderWidth());
    const double half = map.designToPixels(0.5);
    const auto centre = [&](double logical) { return device.strokeCentreLogical(logical + half, width); };
    return {centre(map.xToPixels(line.x1())), centre(map.yToPixels(line.y1())),
            centre(map.xToPixels(line.x2())), centre(map.yToPixels(line.y2())), width};
}

BoxPlacement labelPlacement(const scene::Object& label, const DeviceMap& device)
{
    const PixelRect r = device.map().toPixels(label.box());
    return {device.snap(r.left), device.snap(r.top), device.snap(r.right()), device.snap(r.bottom())};
}

EraserRing eraserRing(scene::Twips x, scene::Twips y, int widthPx, const DeviceMap& device)
{
    const int width = device.strokeWidth(widthPx);
    const double ratio = device.ratio();
    const double cx = DeviceMap::strokeCentre(device.xToDevice(x), width);
    const double cy = DeviceMap::strokeCentre(device.yToDevice(y), width);
    const double diameter = width / ratio;
    // Band widths in whole device pixels, scaled from the look's design widths.
    const auto band = [&](const RingBand& b) {
        // The cap keeps both bands within the radius: a diameter of 8 allows 2 each, 4 together.
        return std::min(device.strokeWidth(b.designPixels) / ratio, diameter / 4);
    };
    return {(cx - width / 2.0) / ratio, (cy - width / 2.0) / ratio, diameter, band(kEraserRingBands[0]),
            band(kEraserRingBands[1])};
}

void fitLabelsToCaptions(scene::Scene& scene, const std::function<TextSize(const scene::Object&)>& measure)
{
    for (scene::Object* o : scene.allObjects()) {
        if (o->kind() != scene::Kind::Label || !o->autoSize()) continue;
        const TextSize size = measure(*o);
        // Rounding up comes before the conversion to twips: a width of 40.2 becomes 41 pixels, 615
        // twips.
        o->fitCaption(static_cast<scene::Twips>(std::ceil(size.width) * scene::kTwipsPerPixel),
                      static_cast<scene::Twips>(std::ceil(size.height) * scene::kTwipsPerPixel));
    }
}

}  // namespace view
