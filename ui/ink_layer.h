// SPDX-License-Identifier: MIT
// A raster copy of the teacher's ink, kept at the device resolution of the
// picture area so that a frame composes it in constant time. It follows the
// ink sheet: a new segment is drawn into it alone; a redo draws its one
// action; an undo copies the undone action's box from the latest snapshot at
// or below the action it goes back to (or clears it) and replays, clipped to
// that box, the actions since that meet it. Snapshots follow a
// SnapshotPolicy: none while the sheet is short (replaying it all is cheap,
// and a lesson's memory stays as it was), then one every few actions within
// a memory budget, the newest kept. A wipe, and any change of scale, redraw
// it from the sheet, so ink stays sharp and in place.
//
// A snapshot is a grid of 32 x 32 tiles. A tile that did not change since
// the previous snapshot is shared with it, a blank one takes no memory, and
// a new one is copied raw and packed losslessly (zlib) a few tiles per ink
// event afterwards, so that no single event pays for a whole raster. An undo
// brings back only the tiles under the undone action's segments. On a long
// sheet the raster the newest wipe cleared is kept whole, so that undoing
// the wipe is one copy.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "pen/ink_sheet.h"
#include "view/device_map.h"

class QPainter;

namespace ui {

// When the ink layer keeps raster snapshots for undo.
struct SnapshotPolicy {
    std::size_t from = 384;  // first level with snapshots
    std::size_t every = 32;  // levels between two snapshots
    // The snapshots' tiles together once packed. On top come the tiles that
    // still wait to be packed (never more than one raster) and the raster
    // the newest wipe cleared, kept whole.
    qsizetype budgetBytes = qsizetype{6} << 20;
};

// One tile of a snapshot, shared by the snapshots it did not change between.
struct InkTile;
// Bytes of the live tiles: raw ones waiting to be packed, and settled ones.
struct InkTileBytes {
    qsizetype waiting = 0;
    qsizetype settled = 0;
};

class InkLayer : public pen::InkObserver {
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

    const SnapshotPolicy& snapshotPolicy() const { return policy_; }
    // Bytes the snapshots take now: their tiles (each counted once), packed
    // or waiting to be, and their tables of tiles.
    qsizetype snapshotBytes() const;
    std::size_t snapshotCount() const { return snapshots_.size(); }
    // Packs every tile still waiting (each ink event packs a few).
    void packAllTiles();

    // pen::InkObserver
    void segmentAdded(const pen::InkAction& action) override;
    void inkReset() override;
    void actionUndone(const pen::InkAction& undone) override;
    void actionRedone(const pen::InkAction& redone) override;

private:
    static constexpr int kTile = 32;                          // edge of a snapshot's tile, device pixels
    using TileTable = std::vector<std::shared_ptr<InkTile>>;  // by tile index; null: blank
    // The raster after the first `level` recorded actions of the sheet, as
    // tiles, or whole (then `tiles` is empty).
    struct Snapshot {
        std::size_t level = 0;
        TileTable tiles;
        QImage whole;
        QRect inked;
    };

    // Draws one segment of `action` into the image with `painter`; the same
    // call serves a new segment and a full redraw, so both give equal pixels.
    // Returns the device pixels it may have touched.
    QRect drawSegment(QPainter& painter, const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to);
    QRect drawAction(QPainter& painter, const pen::InkAction& action);
    // The device pixels one segment of `action` may touch.
    QRect segmentBox(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to) const;
    QRect actionBox(const pen::InkAction& action) const;
    void redrawAll();
    // Twips of the interior to device pixels of the image.
    view::DeviceMap device() const;
    // Keeps a snapshot of the raster as it is, after the first `level`
    // actions, when the policy asks for one at `level`.
    void snapshot(std::size_t level);
    // Blanks the raster for a wipe at `level`. From the policy's first level
    // on, the raster it clears becomes the snapshot at `level`, kept whole in
    // place of any other whole one.
    void clearForWipe(std::size_t level);
    // Where undoing an action brings the raster back: the tiles its
    // segments may touch, or for a compact action (its segments meet at
    // least half the tiles of its box) only its box, then non-empty.
    struct UndoArea {
        std::vector<bool> tiles;
        QRect box;
    };
    UndoArea undoArea(const pen::InkAction& action) const;
    // Makes `area` of the raster show the first `level` actions.
    void restore(std::size_t level, const UndoArea& area);
    // Copies `part` of tile `index` of the raster from `base` (null: clears it).
    void copyTile(const Snapshot* base, std::size_t index, const QRect& part);
    // The tile grid of the raster: tiles of kTile device pixels, row by row.
    int tileColumns() const;
    std::size_t tileCount() const;
    std::size_t tileIndex(int row, int column) const;
    QRect tileRect(std::size_t index) const;
    // Bytes of the snapshots' tables of tiles.
    qsizetype tableBytes() const;
    // Notes that `box` (device pixels) of the raster changed since the last snapshot.
    void touch(const QRect& box);
    void touchAll();
    // A raw copy of one tile of the raster; null when it is blank.
    std::shared_ptr<InkTile> captureTile(std::size_t index);
    // Packs waiting tiles: a few, more when many wait, then keeps the budget.
    void packSomeTiles();
    // Packs the oldest waiting tile, if it is still held; returns whether it was.
    bool packOldestTile();
    // Drops the lowest snapshots until the settled ones fit the budget.
    void keepBudget();
    void tellUndoRedo();
    int deviceWidth(int widthPx) const;
    QPointF devicePoint(pen::InkPoint p, int deviceWidth) const;
    QRect interiorRect() const { return {QPoint(0, 0), interior_}; }

    pen::InkSheet& sheet_;
    SnapshotPolicy policy_;
    QImage image_;                     // device pixels, transparent where there is no ink
    QRect inked_;                      // device pixels: nothing outside has ink (paint skips it)
    std::vector<QRect> boxes_;         // device box of each recorded action, by index
    InkTileBytes tileBytes_;           // declared before every tile holder: tiles update it as they go
    std::vector<Snapshot> snapshots_;  // ascending levels, each still valid
    // The tiles of the last snapshot taken, which the raster still equals
    // wherever `touched_` is false (whether or not that snapshot is kept).
    TileTable reference_;
    std::vector<bool> touched_;
    std::deque<std::weak_ptr<InkTile>> waiting_;  // raw tiles, oldest first
    QSize interior_;
    double scale_ = 1.0;
    qreal dpr_ = 1.0;
};

}  // namespace ui
