// SPDX-License-Identifier: MIT
// A raster copy of the teacher's ink, kept at the device resolution of the
// picture area so that a frame composes it in constant time. It follows the
// ink sheet: a new segment is drawn into it alone; a redo draws its one
// action; an undo brings back the undone action's tiles from a snapshot and
// replays, clipped to them, the few actions since. When snapshots are taken,
// their tiles, packing and budget, and what an undo brings back, are the ink
// history's (pen/ink_history.h); this layer is its pixel store, a QImage.
// Any change of scale redraws it from the sheet, so ink stays sharp and in
// place.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <functional>
#include <vector>

#include "pen/ink_history.h"
#include "pen/ink_sheet.h"
#include "view/device_map.h"

class QPainter;

namespace ui {

using SnapshotPolicy = pen::SnapshotPolicy;

class InkLayer : public pen::InkObserver, private pen::InkPixels {
public:
    explicit InkLayer(pen::InkSheet& sheet, SnapshotPolicy policy = {});
    ~InkLayer() override;
    InkLayer(const InkLayer&) = delete;
    InkLayer& operator=(const InkLayer&) = delete;

    // The picture area's interior in logical pixels, the scale (logical
    // pixels per design pixel; twips * scale / 15 gives logical pixels) and
    // the device pixel ratio. Redraws all ink when any of them changes; the
    // caller repaints (onDirty is not called).
    void setGeometry(QSize interiorLogical, double scale, qreal devicePixelRatio);

    // Paints the ink inside `dirty` (interior logical coordinates); the
    // painter's origin is the interior's top-left corner. Costs the area of
    // `dirty`, whatever the amount of ink.
    void paint(QPainter& painter, const QRect& dirty) const;

    // The disc an eraser of `widthPx` design pixels clears around `centre`
    // (picture-area twips), in interior logical coordinates: exactly where
    // an erase segment ending there clears ink.
    QRectF eraserArea(pen::InkPoint centre, int widthPx) const;
    // Paints the eraser's ring over the ink: its outer edge is the edge of
    // eraserArea(), a dark band with a light inner edge, so that it shows on
    // white paper and on ink of any colour.
    void paintEraserRing(QPainter& painter, pen::InkPoint centre, int widthPx) const;

    // Told which interior rectangle (logical pixels) needs repainting: the
    // box of a new segment, or the whole interior after a reset, an undo or
    // a redo.
    std::function<void(const QRect&)> onDirty;

    const SnapshotPolicy& snapshotPolicy() const { return history_.policy(); }
    // The budget of the snapshots at the raster's size.
    qsizetype snapshotBudgetBytes() const { return history_.budgetBytes(); }
    // Bytes the snapshots take now: their tiles (each counted once), packed
    // or waiting to be, and their tables of tiles.
    qsizetype snapshotBytes() const { return history_.snapshotBytes(); }
    std::size_t snapshotCount() const { return history_.snapshotCount(); }
    // Packs every tile still waiting (each ink event packs a few).
    void packAllTiles() { history_.packAllTiles(); }

    // pen::InkObserver
    void segmentAdded(const pen::InkAction& action) override;
    void inkReset() override;
    void actionUndone(const pen::InkAction& undone) override;
    void actionRedone(const pen::InkAction& redone) override;

private:
    // pen::InkPixels
    void read(const pen::PixelRect& r, std::uint32_t* out) override;
    void write(const pen::PixelRect& r, const std::uint32_t* in) override;
    void drawSegment(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to) override;
    void drawActions(const std::vector<const pen::InkAction*>& actions,
                     const std::vector<pen::PixelRect>& clip) override;
    pen::PixelRect segmentBox(const pen::InkAction& action, pen::InkPoint from,
                              pen::InkPoint to) const override;

    // Draws one segment of `action` with `painter`; the same call serves a
    // new segment and a replay, so both give equal pixels.
    void paintSegment(QPainter& painter, const pen::InkAction& action, pen::InkPoint from,
                      pen::InkPoint to) const;
    // Twips of the interior to device pixels of the image.
    view::DeviceMap device() const;
    void tellUndoRedo();
    QRect interiorRect() const { return {QPoint(0, 0), interior_}; }

    pen::InkSheet& sheet_;
    QImage image_;  // device pixels, transparent where there is no ink
    pen::InkHistory history_;
    QSize interior_;
    double scale_ = 1.0;
    qreal dpr_ = 1.0;
};

}  // namespace ui
