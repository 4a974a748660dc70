// SPDX-License-Identifier: MIT
#include "ui/ink_layer.h"

#include <QByteArray>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "ui/qt_color.h"
#include "view/look.h"
#include "view/object_geometry.h"

namespace ui {

// A tile's pixels row by row at its own width (premultiplied ARGB, as the
// raster holds them), raw or packed by qCompress. Keeps the layer's count of
// tile bytes up to date over its life.
struct InkTile {
    // The counters belong to the layer and must outlive the tile: the constructor, settle() and
    // the destructor all write to them.
    InkTile(QByteArray raw, InkTileBytes* count) : pixels(std::move(raw)), bytes(count)
    {
        bytes->waiting += pixels.size();
    }
    // Takes off exactly what was added, since settle() changes the size of pixels and moves the
    // amount to the other counter in one go.
    ~InkTile() { (settled ? bytes->settled : bytes->waiting) -= pixels.size(); }
    InkTile(const InkTile&) = delete;
    InkTile& operator=(const InkTile&) = delete;

    // Packs the pixels, unless packing would not make them smaller.
    void settle()
    {
        if (settled) return;
        // Subtracted at the raw size, before pixels may be replaced by the packed bytes; the final
        // size is added at the end.
        bytes->waiting -= pixels.size();
        const QByteArray z = qCompress(pixels, 1);
        // A full tile has 32 x 32 x 4 = 4096 raw bytes. If packing gives 4096 or more, the raw
        // bytes stay and packed remains false, but the tile still becomes settled, so packing is
        // not tried again.
        if (z.size() < pixels.size()) {
            // A copy of its own size: qCompress's buffer keeps the room it
            // reserved for the worst case, and shrunk in place it would
            // leave that room as a gap no later buffer fits.
            pixels = QByteArray(z.constData(), z.size());
            packed = true;
        }
        settled = true;
        bytes->settled += pixels.size();
    }
    // The raw pixels (unpacked when packed).
    QByteArray raw() const { return packed ? qUncompress(pixels) : pixels; }

    QByteArray pixels;
    bool packed = false;   // pixels hold qCompress's output
    bool settled = false;  // packing was tried: no longer waiting
    InkTileBytes* bytes;
};

// There is no raster until setGeometry() gives a size, and until then the observer methods return
// early. The destructor still calls the sheet, so the sheet must outlive the layer.
InkLayer::InkLayer(pen::InkSheet& sheet, SnapshotPolicy policy) : sheet_(sheet), policy_(policy)
{
    sheet_.setObserver(this);
}

InkLayer::~InkLayer()
{
    sheet_.setObserver(nullptr);
}

void InkLayer::setGeometry(QSize interiorLogical, double scale, qreal devicePixelRatio)
{
    if (interiorLogical == interior_ && scale == scale_ && devicePixelRatio == dpr_ && !image_.isNull())
        return;
    interior_ = interiorLogical;
    scale_ = scale;
    dpr_ = devicePixelRatio;
    // Rounded up so that a partly covered last pixel has room: 101 logical pixels at a ratio of
    // 1.25 are 126.25, hence 127 device pixels.
    const QSize device(static_cast<int>(std::ceil(interior_.width() * dpr_)),
                       static_cast<int>(std::ceil(interior_.height() * dpr_)));
    image_ = device.isEmpty() ? QImage() : QImage(device, QImage::Format_ARGB32_Premultiplied);
    // Snapshots hold pixels of the old size and scale, while restore() and copyTile() address them
    // by the tile index and row of the current raster. They must be gone before redrawAll() takes
    // new ones.
    snapshots_.clear();
    reference_.clear();
    waiting_.clear();
    redrawAll();
}

void InkLayer::paint(QPainter& painter, const QRect& dirty) const
{
    if (image_.isNull()) return;
    const QRectF dirtyDevice(dirty.x() * dpr_, dirty.y() * dpr_, dirty.width() * dpr_, dirty.height() * dpr_);
    // Grown outwards to whole device pixels, then mapped back for the target, so that pixels are
    // copied one to one. At a ratio of 1.5, a dirty x of 3 and width of 5 give 4.5 to 12, so the
    // source is 4 to 12 and the target 2.67 to 8.
    const QRect source = dirtyDevice.toAlignedRect() & inked_;
    if (source.isEmpty()) return;
    const QRectF target(source.x() / dpr_, source.y() / dpr_, source.width() / dpr_, source.height() / dpr_);
    painter.drawImage(target, image_, QRectF(source));
}

QRectF InkLayer::eraserArea(pen::InkPoint centre, int widthPx) const
{
    const view::EraserRing ring = view::eraserRing(centre.x, centre.y, widthPx, device());
    return {ring.left, ring.top, ring.diameter, ring.diameter};
}

void InkLayer::paintEraserRing(QPainter& painter, pen::InkPoint centre, int widthPx) const
{
    const view::EraserRing ring = view::eraserRing(centre.x, centre.y, widthPx, device());
    const QRectF area(ring.left, ring.top, ring.diameter, ring.diameter);
    const double dark = ring.darkBand;
    const double light = ring.lightBand;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(view::kEraserRingBands[0].color), dark));
    // A pen is centred on its path, so the ellipse is inset by half the band to keep the band's
    // outer edge on the edge of the area.
    painter.drawEllipse(area.adjusted(dark / 2, dark / 2, -dark / 2, -dark / 2));
    // The light band starts where the dark one ends: with bands of 2 and 1 its path is inset by
    // 2.5.
    const double inner = dark + light / 2;
    painter.setPen(QPen(toQColor(view::kEraserRingBands[1].color), light));
    painter.drawEllipse(area.adjusted(inner, inner, -inner, -inner));
    painter.restore();
}

qsizetype InkLayer::snapshotBytes() const
{
    qsizetype whole = 0;
    // Tiles keep their own count in tileBytes_, so a shared one is not counted twice; the raster
    // kept for a wipe is outside that count and is added here.
    for (const Snapshot& s : snapshots_) whole += s.whole.sizeInBytes();
    return tileBytes_.waiting + tileBytes_.settled + tableBytes() + whole;
}

void InkLayer::packAllTiles()
{
    while (!waiting_.empty()) packOldestTile();
    keepBudget();
}

bool InkLayer::packOldestTile()
{
    // The tile may be gone already if its snapshots were dropped. The entry is removed either way,
    // so the callers' loops always advance.
    const std::shared_ptr<InkTile> tile = waiting_.front().lock();
    waiting_.pop_front();
    if (tile) tile->settle();
    return tile != nullptr;
}

void InkLayer::segmentAdded(const pen::InkAction& action)
{
    if (image_.isNull() || action.points.size() < 2) return;
    const std::size_t index = sheet_.actionCount() - 1;
    if (boxes_.size() <= index) boxes_.resize(index + 1);
    if (action.points.size() == 2) {
        // A new action: snapshots past it showed actions that are gone.
        std::erase_if(snapshots_, [index](const Snapshot& s) { return s.level > index; });
        // Must come before the segment is drawn: the snapshot at level `index` shows the first
        // `index` actions, without this one.
        snapshot(index);
        // An undone action may have left its box at this index.
        boxes_[index] = QRect();
    }
    const pen::InkPoint from = action.points[action.points.size() - 2];
    const pen::InkPoint to = action.points.back();
    {
        QPainter painter(&image_);
        const QRect drawn = drawSegment(painter, action, from, to);
        boxes_[index] |= drawn;
        touch(drawn);
    }
    packSomeTiles();
    if (!onDirty) return;
    // The segment's box in logical pixels, grown by half the width and a
    // margin that covers antialiasing and the snap to pixel centres.
    const view::Viewport map = device().map();
    const double grow = map.designToPixels(action.widthPx) / 2 + 2;
    const double left = map.xToPixels(std::min(from.x, to.x)) - grow;
    const double top = map.yToPixels(std::min(from.y, to.y)) - grow;
    const double right = map.xToPixels(std::max(from.x, to.x)) + grow;
    const double bottom = map.yToPixels(std::max(from.y, to.y)) + grow;
    const QRect box = QRectF(QPointF(left, top), QPointF(right, bottom)).toAlignedRect() & interiorRect();
    if (!box.isEmpty()) onDirty(box);
}

void InkLayer::inkReset()
{
    if (image_.isNull()) return;
    const std::size_t count = sheet_.actionCount();
    if (count > 0 && sheet_.action(count - 1).kind == pen::InkAction::Kind::Wipe) {
        // A new wipe: the raster before it may serve an undo later.
        std::erase_if(snapshots_, [count](const Snapshot& s) { return s.level >= count; });
        // The wipe has index count - 1, which is also the number of actions the raster still shows
        // at this point.
        clearForWipe(count - 1);
        boxes_.resize(count);
        boxes_[count - 1] = image_.rect();
    } else {
        redrawAll();
    }
    if (onDirty) onDirty(interiorRect());
}

void InkLayer::actionUndone(const pen::InkAction& undone)
{
    if (image_.isNull()) return;
    // The sheet has already dropped the undone action: after undoing the 400th, the count is 399
    // and the raster must show 399 actions. Snapshots above that level stay, because a redo makes
    // them true again; a new action or wipe erases them.
    const std::size_t level = sheet_.actionCount();
    restore(level, undoArea(undone));
    packSomeTiles();
    tellUndoRedo();
}

void InkLayer::actionRedone(const pen::InkAction& redone)
{
    if (image_.isNull()) return;
    const std::size_t index = sheet_.actionCount() - 1;
    QRect box = image_.rect();
    if (redone.kind == pen::InkAction::Kind::Wipe) {
        clearForWipe(index);
    } else {
        // Taken before drawing, as in segmentAdded(). If the undo left a snapshot at this level,
        // it is still right and snapshot() keeps it.
        snapshot(index);
        QPainter painter(&image_);
        box = drawAction(painter, redone);
        touch(box);
    }
    if (boxes_.size() <= index) boxes_.resize(index + 1);
    boxes_[index] = box;
    packSomeTiles();
    tellUndoRedo();
}

void InkLayer::snapshot(std::size_t level)
{
    // With the default policy, levels 384, 416, 448 and so on pass. policy_.every must not be 0,
    // as it is the divisor.
    if (level == 0 || level < policy_.from || level % policy_.every != 0 || image_.isNull()) return;
    // The first snapshot at or above the level is also the insertion point that keeps the levels
    // ascending, which restore() and keepBudget() rely on.
    const auto at = std::find_if(snapshots_.begin(), snapshots_.end(),
                                 [level](const Snapshot& s) { return s.level >= level; });
    if (at != snapshots_.end() && at->level == level) return;
    TileTable tiles(tileCount());
    const bool shared = reference_.size() == tiles.size();
    // A tile untouched since the last snapshot is shared through its pointer instead of being
    // copied. When the table sizes differ, as after setGeometry(), each tile is captured anew.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        tiles[i] = shared && !touched_[i] ? reference_[i] : captureTile(i);
    touched_.assign(tiles.size(), false);
    // Copied before the table is moved into the snapshot below. It holds the tiles by itself, so
    // later snapshots can share them even after this one is dropped.
    reference_ = tiles;
    snapshots_.insert(at, {.level = level, .tiles = std::move(tiles), .whole = {}, .inked = inked_});
    // Raw tiles wait for at most one raster's worth: beyond, pack them now.
    while (tileBytes_.waiting > image_.sizeInBytes() && !waiting_.empty()) packOldestTile();
    keepBudget();
}

// One snapshot stays even when it exceeds the budget. Dropping a snapshot frees just the tiles
// that no other snapshot and not reference_ holds, so several may have to go. Waiting tiles and a
// whole raster do not count towards the limit.
void InkLayer::keepBudget()
{
    // Over the budget the lowest levels go first (the oldest history).
    while (snapshots_.size() > 1 && tileBytes_.settled + tableBytes() > policy_.budgetBytes)
        snapshots_.erase(snapshots_.begin());
}

void InkLayer::packSomeTiles()
{
    // A few tiles an event, more while many wait: a new snapshot's tiles are
    // packed within a few dozen events, each paying well under a millisecond.
    std::size_t count = std::max<std::size_t>(4, (waiting_.size() + 31) / 32);
    bool packed = false;
    // With 1000 tiles waiting, count starts at 32; with 100 or fewer it is 4. Entries whose tile
    // is gone are removed without using up the count.
    while (count > 0 && !waiting_.empty()) {
        if (packOldestTile()) {
            packed = true;
            --count;
        }
    }
    if (packed) keepBudget();
}

void InkLayer::clearForWipe(std::size_t level)
{
    if (level < policy_.from) {
        // A short sheet replays quickly: no snapshot, as for any other action.
        image_.fill(Qt::transparent);
        inked_ = QRect();
        touchAll();
        return;
    }
    // A tiled snapshot at this level shows the same raster and is replaced. Dropping any other
    // whole one leaves at most one full raster in memory.
    std::erase_if(snapshots_, [level](const Snapshot& s) { return s.level == level || !s.whole.isNull(); });
    const auto at = std::find_if(snapshots_.begin(), snapshots_.end(),
                                 [level](const Snapshot& s) { return s.level > level; });
    // The raster itself moves into the snapshot and the blank image takes its place, so no pixels
    // are copied.
    QImage blank(image_.size(), image_.format());
    blank.fill(Qt::transparent);
    snapshots_.insert(at,
                      {.level = level, .tiles = {}, .whole = std::exchange(image_, blank), .inked = inked_});
    // Reset after the insertion above, because the snapshot needs the bounds of the ink that was
    // cleared.
    inked_ = QRect();
    touchAll();
}

void InkLayer::restore(std::size_t level, const UndoArea& area)
{
    const Snapshot* base = nullptr;
    for (auto it = snapshots_.rbegin(); it != snapshots_.rend() && base == nullptr; ++it) {
        if (it->level <= level) base = &*it;
    }
    // Replay starts after the actions the base already shows. Undoing a wipe whose raster was kept
    // finds a base at exactly `level`, so nothing is replayed.
    std::size_t from = base != nullptr ? base->level : 0;
    // A wipe since then leaves nothing: replay from just after the last one.
    for (std::size_t i = level; i > from; --i) {
        if (sheet_.action(i - 1).kind == pen::InkAction::Kind::Wipe) {
            // With a base at 384, a level of 400 and a wipe at index 390, i is 391 here: the area
            // is cleared and actions 391 to 399 are replayed.
            from = i;
            base = nullptr;
            break;
        }
    }
    // The area brought back: the box, or the marked tiles, which as runs
    // along each row of tiles (banded, as QRegion wants them) clip the replay.
    std::vector<QRect> runs;
    for (std::size_t i = 0; i < area.tiles.size(); ++i) {
        const QRect r = area.box.isEmpty() ? tileRect(i) : tileRect(i) & area.box;
        if (!area.tiles[i] || r.isEmpty()) continue;
        copyTile(base, i, r);
        // The raster may now differ from reference_ here, so the next snapshot must capture this
        // tile again.
        touched_[i] = true;
        // QRect::right() is the last pixel inside, so a neighbour in the same row starts at
        // right() + 1.
        if (!runs.empty() && runs.back().top() == r.top() && runs.back().right() + 1 == r.left()) {
            runs.back().setRight(r.right());
        } else {
            runs.push_back(r);
        }
    }
    // Nothing to bring back, for instance when the action had a single point or lay outside the
    // raster.
    if (runs.empty()) return;
    QRegion region;
    if (area.box.isEmpty()) {
        region.setRects(runs.data(), static_cast<int>(runs.size()));
    } else {
        region = area.box;
    }
    // The copied pixels may hold ink outside the current bounds, and paint() would skip it.
    // Replayed strokes add their own boxes in drawSegment().
    if (base != nullptr) inked_ |= base->inked & region.boundingRect();
    QPainter painter(&image_);
    // Outside the area the strokes are still in place. Drawn again there, their half-transparent
    // antialiased edges would add up and grow darker.
    painter.setClipRegion(region);
    // Replayed in the sheet's order, since an erase clears just the ink drawn before it.
    for (std::size_t i = from; i < level; ++i) {
        const pen::InkAction& action = sheet_.action(i);
        const QRect b = i < boxes_.size() ? boxes_[i] : actionBox(action);
        if (action.kind != pen::InkAction::Kind::Wipe && region.intersects(b)) drawAction(painter, action);
    }
}

void InkLayer::copyTile(const Snapshot* base, std::size_t index, const QRect& part)
{
    const QRect tile = tileRect(index);
    const auto rowBytes = static_cast<std::size_t>(part.width()) * 4;
    const auto left = static_cast<std::ptrdiff_t>(part.left()) * 4;
    // The whole raster has the same size as image_, so rows and offsets match without any tile
    // arithmetic.
    if (base != nullptr && !base->whole.isNull()) {
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(image_.scanLine(y) + left, base->whole.constScanLine(y) + left, rowBytes);
        return;
    }
    const InkTile* source = base != nullptr ? base->tiles[index].get() : nullptr;
    const QByteArray pixels = source != nullptr ? source->raw() : QByteArray();
    const auto tileRowBytes = static_cast<std::size_t>(tile.width()) * 4;
    // Offsets inside a tile count from its own corner: a part starting at x 70 in the tile at 64
    // begins 24 bytes into the row. Tiles at the right edge can be narrower, hence the row length
    // from tile.width().
    const auto inTile = static_cast<std::size_t>(part.left() - tile.left()) * 4;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        uchar* line = image_.scanLine(y) + left;
        if (pixels.isEmpty()) {
            std::memset(line, 0, rowBytes);
        } else {
            std::memcpy(line,
                        pixels.constData() + static_cast<std::size_t>(y - tile.top()) * tileRowBytes + inTile,
                        rowBytes);
        }
    }
}

InkLayer::UndoArea InkLayer::undoArea(const pen::InkAction& action) const
{
    if (action.kind == pen::InkAction::Kind::Wipe)
        return {std::vector<bool>(tileCount(), true), image_.rect()};
    std::vector<bool> tiles(tileCount(), false);
    // The box must be non-empty and lie within the raster, as its corners become tile indexes
    // unchecked; segmentBox() clips it.
    const auto mark = [&](const QRect& box) {
        for (int row = box.top() / kTile; row <= box.bottom() / kTile; ++row) {
            for (int column = box.left() / kTile; column <= box.right() / kTile; ++column)
                tiles[tileIndex(row, column)] = true;
        }
    };
    QRect bounds;
    for (std::size_t i = 1; i < action.points.size(); ++i) {
        const QRect box = segmentBox(action, action.points[i - 1], action.points[i]);
        if (box.isEmpty()) continue;
        mark(box);
        bounds |= box;
    }
    // A compact action gives its box: a rectangular clip, no larger than
    // needed, replays faster than a ragged one.
    if (bounds.isEmpty()) return {std::move(tiles), QRect()};
    const int columns = bounds.right() / kTile - bounds.left() / kTile + 1;
    const int rows = bounds.bottom() / kTile - bounds.top() / kTile + 1;
    const auto marked = std::count(tiles.begin(), tiles.end(), true);
    // In a box of 3 by 4 tiles, 5 marked tiles give 10 < 12 and the tiles alone are used; 6 give
    // 12, which is not less, and the box is used.
    if (2 * marked < std::ptrdiff_t{columns} * rows) return {std::move(tiles), QRect()};
    // restore() copies marked tiles only but replays into the whole box, so the tiles between the
    // segments must be marked too, or strokes there would be drawn twice.
    mark(bounds);
    return {std::move(tiles), bounds};
}

// Rounded up: a raster 100 pixels wide has 4 columns, the last one 4 pixels wide.
int InkLayer::tileColumns() const
{
    return (image_.width() + kTile - 1) / kTile;
}

std::size_t InkLayer::tileCount() const
{
    if (image_.isNull()) return 0;
    return static_cast<std::size_t>(tileColumns()) *
           static_cast<std::size_t>((image_.height() + kTile - 1) / kTile);
}

std::size_t InkLayer::tileIndex(int row, int column) const
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(tileColumns()) +
           static_cast<std::size_t>(column);
}

qsizetype InkLayer::tableBytes() const
{
    // A table has one pointer per tile of the grid, blank or not, so even a snapshot of an almost
    // empty raster counts here.
    std::size_t entries = 0;
    for (const Snapshot& s : snapshots_) entries += s.tiles.size();
    return static_cast<qsizetype>(entries) * static_cast<qsizetype>(sizeof(TileTable::value_type));
}

QRect InkLayer::tileRect(std::size_t index) const
{
    // Index 5 in a grid of 4 columns is row 1, column 1, so the tile starts at (32, 32). Clipping
    // trims the tiles at the right and bottom edges.
    const int columns = tileColumns();
    const int i = static_cast<int>(index);
    return QRect((i % columns) * kTile, (i / columns) * kTile, kTile, kTile) & image_.rect();
}

void InkLayer::touch(const QRect& box)
{
    const QRect area = box & image_.rect();
    if (area.isEmpty()) return;
    for (int row = area.top() / kTile; row <= area.bottom() / kTile; ++row) {
        for (int column = area.left() / kTile; column <= area.right() / kTile; ++column)
            touched_[tileIndex(row, column)] = true;
    }
}

void InkLayer::touchAll()
{
    // Also sizes touched_ to the current grid, which touch(), snapshot() and restore() index
    // without a check.
    touched_.assign(tileCount(), true);
}

std::shared_ptr<InkTile> InkLayer::captureTile(std::size_t index)
{
    const QRect r = tileRect(index);
    // Spares copying and scanning tiles outside the ink's bounds.
    if (!r.intersects(inked_)) return nullptr;  // nothing was ever drawn there
    const std::size_t rowBytes = static_cast<std::size_t>(r.width()) * 4;
    QByteArray raw(static_cast<qsizetype>(rowBytes) * r.height(), Qt::Uninitialized);
    char* out = raw.data();
    for (int y = r.top(); y <= r.bottom(); ++y, out += rowBytes)
        std::memcpy(out, image_.constScanLine(y) + static_cast<std::ptrdiff_t>(r.left()) * 4, rowBytes);
    // Erased to nothing, or drawn and erased again: blank.
    if (std::all_of(raw.cbegin(), raw.cend(), [](char c) { return c == 0; })) return nullptr;
    auto tile = std::make_shared<InkTile>(std::move(raw), &tileBytes_);
    // The queue holds a weak pointer, so waiting to be packed does not keep a tile alive once its
    // last table is gone.
    waiting_.push_back(tile);
    return tile;
}

void InkLayer::redrawAll()
{
    if (image_.isNull()) return;
    image_.fill(Qt::transparent);
    inked_ = QRect();
    touchAll();
    const std::size_t count = sheet_.actionCount();
    const std::size_t visible = sheet_.visibleActions().size();
    boxes_.assign(count, QRect());
    // The actions before the visible ones are not drawn, but their boxes are needed if an undo
    // brings them back.
    for (std::size_t i = 0; i < count - visible; ++i) boxes_[i] = actionBox(sheet_.action(i));
    // Snapshots for the newest levels that the budget may hold, reckoning
    // that about a quarter of busy ink's tiles change between two.
    const qsizetype perSnapshot = std::max<qsizetype>(image_.sizeInBytes() / 4, 1);
    const std::size_t kept =
        static_cast<std::size_t>(std::max<qsizetype>(policy_.budgetBytes / perSnapshot, 1));
    // For a raster of 800 x 600, a quarter is 480000 bytes, and 6 MiB hold 13 of those. At 32
    // levels apart that is 416 levels, so with 1000 actions the snapshots start from level 584.
    const std::size_t lowest = count > kept * policy_.every ? count - kept * policy_.every : 0;
    QPainter painter(&image_);
    for (std::size_t i = count - visible; i < count; ++i) {
        if (i >= lowest) {
            // snapshot() reads the image, so the painter is closed around it. Reopening loses the
            // painter's state, which is harmless because drawSegment() sets what it needs for each
            // segment.
            painter.end();
            snapshot(i);
            painter.begin(&image_);
        }
        boxes_[i] = drawAction(painter, sheet_.action(i));
        // Marked after each action, so that the next snapshot shares the tiles no action has
        // reached since the one before.
        touch(boxes_[i]);
    }
}

QRect InkLayer::drawAction(QPainter& painter, const pen::InkAction& action)
{
    QRect box;
    for (std::size_t i = 1; i < action.points.size(); ++i)
        box |= drawSegment(painter, action, action.points[i - 1], action.points[i]);
    return box;
}

QRect InkLayer::actionBox(const pen::InkAction& action) const
{
    if (action.kind == pen::InkAction::Kind::Wipe) return image_.rect();
    QRect box;
    for (std::size_t i = 1; i < action.points.size(); ++i)
        box |= segmentBox(action, action.points[i - 1], action.points[i]);
    return box;
}

QRect InkLayer::segmentBox(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to) const
{
    const int width = deviceWidth(action.widthPx);
    const QPointF a = devicePoint(from, width);
    const QPointF b = devicePoint(to, width);
    // Half the width plus 2 pixels for antialiasing: a width of 6 adds 5 on each side, so a line
    // from x 100 to 120 covers 95 to 125. The points are snapped as in drawSegment(), so the box
    // fits what is drawn.
    const double grow = width / 2.0 + 2;
    return QRectF(QPointF(std::min(a.x(), b.x()) - grow, std::min(a.y(), b.y()) - grow),
                  QPointF(std::max(a.x(), b.x()) + grow, std::max(a.y(), b.y()) + grow))
               .toAlignedRect() &
           image_.rect();
}

QRect InkLayer::drawSegment(QPainter& painter, const pen::InkAction& action, pen::InkPoint from,
                            pen::InkPoint to)
{
    const int width = deviceWidth(action.widthPx);
    const bool erase = action.kind == pen::InkAction::Kind::Erase;
    const Qt::PenCapStyle cap = view::inkEndsRound(width) ? Qt::RoundCap : Qt::SquareCap;
    // The colour does not matter when erasing, as the Clear mode makes the covered pixels
    // transparent.
    const QColor color = erase ? QColor(Qt::black) : toQColor(action.color);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(erase ? QPainter::CompositionMode_Clear
                                     : QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(color, width, Qt::SolidLine, cap, Qt::RoundJoin));
    painter.drawLine(devicePoint(from, width), devicePoint(to, width));
    const QRect box = segmentBox(action, from, to);
    // An erase never shrinks the bounds: they may be larger than the ink but must not be smaller.
    if (!erase) inked_ |= box;
    return box;
}

void InkLayer::tellUndoRedo()
{
    // The whole interior, as after a reset: a full repaint of the picture
    // area is cheap next to the step, and the view need not know its box.
    if (onDirty) onDirty(interiorRect());
}

view::DeviceMap InkLayer::device() const
{
    return {view::Viewport(scale_, 0, 0), dpr_};
}

int InkLayer::deviceWidth(int widthPx) const
{
    return device().strokeWidth(widthPx);
}

// On the same device grid as the scene's lines: crisp at its exact width,
// while antialiasing still smooths diagonals.
QPointF InkLayer::devicePoint(pen::InkPoint p, int deviceWidth) const
{
    const view::DeviceMap d = device();
    return {view::DeviceMap::strokeCentre(d.xToDevice(p.x), deviceWidth),
            view::DeviceMap::strokeCentre(d.yToDevice(p.y), deviceWidth)};
}

}  // namespace ui
