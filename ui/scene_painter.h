// SPDX-License-Identifier: MIT
// Painting one scene object (image, circle, line segment or text label) onto
// its container through the container's viewport, at device resolution.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <compare>
#include <map>
#include <span>
#include <string>

#include "scene/object.h"
#include "view/device_map.h"
#include "view/viewport.h"

class QPainter;

namespace ui {

class Artwork;

// Circles and text labels rendered once at device resolution and kept, so
// that painting one again is a copy: an antialiased ring or a line of text
// costs many times more to draw than to copy, and a gliding sweet passes
// over the same dishes and captions frame after frame. Each rendering is
// keyed by everything that decides its pixels (size, widths, colours,
// caption, font, scale, device pixel ratio), so nothing needs invalidating:
// a change makes a new one. Past kMaxShapes the oldest half is dropped.
class ShapeCache {
public:
    static constexpr std::size_t kMaxShapes = 256;

    // The key of one rendering; for circles the caption is empty.
    struct Key {
        int kind = 0;
        double width = 0;  // logical pixels
        double height = 0;
        double penWidth = 0;
        QRgb line = 0;  // border or text colour
        bool filled = false;
        QRgb fill = 0;
        float points = 0;  // the caption's font
        bool bold = false;
        std::string caption;
        double scale = 1;
        double logicalDpi = 96;
        qreal devicePixelRatio = 1;
        auto operator<=>(const Key&) const = default;
    };

    // The rendering for `key`, made by `render` when there is none.
    template <typename Render>
    const QImage& find(const Key& key, Render&& render)
    {
        const auto at = shapes_.find(key);
        if (at != shapes_.end()) return at->second.image;
        if (shapes_.size() >= kMaxShapes) dropOldest();
        ++renders_;
        return shapes_.emplace(key, Entry{render(), renders_}).first->second.image;
    }

    void clear() { shapes_.clear(); }
    std::size_t size() const { return shapes_.size(); }
    // How many renderings have been made (for tests and benchmarks).
    long renders() const { return renders_; }

private:
    struct Entry {
        QImage image;
        long made = 0;
    };
    void dropOldest();

    std::map<Key, Entry> shapes_;
    long renders_ = 0;
};

// What painting needs to know about the surface it paints on.
struct PaintContext {
    view::Viewport map;  // twips of the container to the painter's logical pixels
    qreal devicePixelRatio = 1;
    double logicalDpi = 96;  // of the surface, for font sizes
    Artwork* artwork = nullptr;
    // Where circles and labels are kept once rendered; without it they are
    // drawn afresh each time. Whoever compares pixels paints both ways alike.
    ShapeCache* shapes = nullptr;

    view::DeviceMap device() const { return {map, devicePixelRatio}; }
};

// Paints `object` if it is a scene object; the caller skips hidden ones.
// Everything painted stays inside repaintRect(object.paintBounds()); a
// label's caption stays inside its box.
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
