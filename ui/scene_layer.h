// SPDX-License-Identifier: MIT
// A raster of what does not move in the picture area: its background and the
// scene objects of the paint order below the lowest moving one, at device
// resolution and in the backing store's format, so that a repaint copies it
// and paints only the moving objects above it (identical pixels: the same
// painting calls on the same kind of surface).
//
// An object whose geometry changes is moving: the raster gives it up, and
// everything above it, by painting again where they were. Once nothing has
// moved for a while the layer takes them back in (one whole repaint). Any
// other change of an object below the split is painted into the raster
// where it happened.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <span>
#include <unordered_set>

#include "scene/object.h"
#include "ui/scene_painter.h"

class QPainter;

namespace ui {

class SceneLayer {
public:
    using Objects = std::span<const scene::Object* const>;

    // Milliseconds without a move after which moving objects settle.
    static constexpr std::int64_t kSettleMs = 1000;

    // The interior in logical pixels, its device pixel ratio and the pixel
    // format of the surface it is copied to. The layer is usable only at a
    // whole-number ratio (otherwise logical and device pixels of the
    // interior need not line up) and a non-empty size; any change empties it.
    void setGeometry(QSize interiorLogical, qreal devicePixelRatio, QImage::Format format);
    bool usable() const { return !image_.isNull(); }

    // Empties the raster (the scale or the artwork changed): the next
    // prepare() paints it afresh.
    void invalidate() { held_ = false; }

    // Marks `object` as moving, at `nowMs` on any monotonic millisecond
    // clock; `before` is its paint bounds before the move. When the raster
    // holds it, the raster drops it and the objects above it.
    void markMoving(const scene::Object& object, const scene::Rect& before, Objects order,
                    const PaintContext& context, std::int64_t nowMs);
    // True (and nothing moves any more) once kSettleMs have passed since the
    // last move; false while something still moves or nothing did.
    bool settle(std::int64_t nowMs);
    bool anyMoving() const { return !moving_.empty(); }
    std::int64_t lastMoveMs() const { return lastMoveMs_; }

    // The index in `order` of the lowest moving object (order.size() when
    // none moves): the raster is to hold everything below it.
    std::size_t split(Objects order) const;

    // Makes the raster hold `background` and every object below split():
    // paints it all again when it holds anything else. Returns the number of
    // objects below the split.
    std::size_t prepare(Objects order, QColor background, const PaintContext& context);

    // Paints the part `dirty` (interior logical pixels) of the raster again
    // from the objects it holds, after `object` changed there; nothing when
    // `object` is not held or the raster is to be painted afresh anyway.
    void refresh(const scene::Object& object, const QRect& dirty, Objects order, const PaintContext& context);

    // Copies the raster inside `dirty` (interior logical pixels); the
    // painter's origin is the interior's top-left corner.
    void paint(QPainter& painter, const QRect& dirty) const;

    // How many times the whole raster has been painted (for benchmarks).
    long rebuilds() const { return rebuilds_; }

private:
    bool holds(const scene::Object& object, Objects order) const;
    // Paints `dirty` of the raster again from the background and `objects`.
    void repaint(const QRect& dirty, Objects objects, const PaintContext& context);

    QImage image_;
    QSize interior_;
    qreal dpr_ = 1;
    bool held_ = false;
    // The first object of the paint order not in the raster (null: none).
    const scene::Object* heldSplit_ = nullptr;
    QColor heldBackground_;
    std::unordered_set<const scene::Object*> moving_;
    std::int64_t lastMoveMs_ = 0;
    long rebuilds_ = 0;
};

}  // namespace ui
