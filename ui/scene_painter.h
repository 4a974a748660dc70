// SPDX-License-Identifier: MIT
// Painting one scene object (image, circle, line segment or text label) onto
// its container through the container's viewport, at device resolution.
#pragma once

#include <QColor>
#include <QRect>
#include <span>

#include "scene/object.h"
#include "view/device_map.h"
#include "view/viewport.h"

class QPainter;

namespace ui {

class Artwork;

// What painting needs to know about the surface it paints on.
struct PaintContext {
    view::Viewport map;  // twips of the container to the painter's logical pixels
    qreal devicePixelRatio = 1;
    double logicalDpi = 96;  // of the surface, for font sizes
    Artwork* artwork = nullptr;

    view::DeviceMap device() const { return {map, devicePixelRatio}; }
};

// Paints `object` if it is a scene object; the caller skips hidden ones.
// Everything painted stays inside repaintRect(object.paintBounds()).
void paintObject(QPainter& painter, const scene::Object& object, const PaintContext& context);

// Fills `dirty` with `background`, then paints the visible objects of
// `objects` (bottom first) whose repaint rectangles meet it. Returns how
// many it painted.
int paintObjects(QPainter& painter, const QRect& dirty, QColor background,
                 std::span<const scene::Object* const> objects, const PaintContext& context);
// The same without the background fill.
int paintObjects(QPainter& painter, const QRect& dirty, std::span<const scene::Object* const> objects,
                 const PaintContext& context);

// The logical-pixel rectangle to repaint for a paint box: it covers the box
// with 2 pixels to spare for antialiasing.
QRect repaintRect(const scene::Rect& paintBounds, const view::Viewport& map);

}  // namespace ui
