// SPDX-License-Identifier: MIT
// Painting one scene object (image, circle, line segment or text label) onto
// its container through the container's viewport, at device resolution.
#pragma once

#include <QColor>
#include <QRect>

#include "scene/object.h"
#include "ui/paint_geometry.h"
#include "ui/viewport.h"

class QPainter;

namespace ui {

class Artwork;

QColor toQColor(scene::Color color);

// What painting needs to know about the surface it paints on.
struct PaintContext {
    Viewport map;  // twips of the container to the painter's logical pixels
    qreal devicePixelRatio = 1;
    double logicalDpi = 96;  // of the surface, for font sizes
    Artwork* artwork = nullptr;
};

// Paints `object` if it is a scene object; the caller skips hidden ones.
// Everything painted stays inside repaintRect(object.paintBounds()).
void paintObject(QPainter& painter, const scene::Object& object, const PaintContext& context);

// The logical-pixel rectangle to repaint for a paint box: it covers the box
// with 2 pixels to spare for antialiasing.
QRect repaintRect(const scene::Rect& paintBounds, const Viewport& map);

}  // namespace ui
