// SPDX-License-Identifier: MIT
// The ink's history as raster snapshots, so that an undo costs the undone
// action's few tiles, whatever the amount of ink. Each front end keeps the
// ink's raster in a pixel store of its own (InkPixels) and forwards the ink
// sheet's events here; this class decides everything else, the same for
// every edition:
//
// - When: no snapshot while the sheet is short (replaying it all is cheap),
//   then one every few actions, and one of the raster a wipe clears.
// - What: a snapshot is a grid of 32 x 32 tiles. A tile that did not change
//   since the previous snapshot is shared with it, a blank one takes no
//   memory, and a new one is read raw and packed (packPixels) a few tiles per
//   ink event afterwards, so that no single event pays for a whole raster.
// - Undo: brings back only the tiles under the undone action's segments from
//   the newest snapshot at or below the level it goes back to (or clears
//   them), and replays, clipped to them, the actions since that meet them.
// - Budget: everything the snapshots hold (packed tiles, tiles waiting to be
//   packed, their tables) stays within budgetBytes() at every window size:
//   the policy's bytes per 1920 x 1080 device pixels, scaled with the
//   raster's pixel count and never less than the policy's bytes. Over it,
//   waiting tiles are packed at once, then the lowest snapshots go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "pen/ink_sheet.h"

namespace pen {

// A rectangle of device pixels: `left` and `top` inside, `width` and
// `height` never negative (0: empty).
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }  // one past the last column
    int bottom() const { return top + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};
// The common part of two rectangles (empty when they do not meet), and the
// smallest rectangle holding both (an empty one adds nothing).
PixelRect intersect(const PixelRect& a, const PixelRect& b);
PixelRect unite(const PixelRect& a, const PixelRect& b);
bool meet(const PixelRect& a, const PixelRect& b);

// Packs 32-bit pixels losslessly as runs: a byte n < 128 followed by n + 1
// pixels as they are, or a byte n >= 128 followed by one pixel repeated
// n - 124 times (4..131). Ink is mostly blank paper and solid lines, which
// pack to a small part of their size; packing and unpacking run at memory speed.
std::vector<std::uint8_t> packPixels(const std::uint32_t* pixels, std::size_t count);
// Unpacks what packPixels packed from `width` x `height` pixels (row by row)
// into `out`, its rows `stride` pixels apart.
void unpackPixels(const std::vector<std::uint8_t>& packed, std::uint32_t* out, int width, int height,
                  std::size_t stride);

// A front end's raster of the ink: 4 bytes a device pixel, all zero where
// there is no ink, drawn exactly alike by a new segment and by a replay.
class InkPixels {
public:
    virtual ~InkPixels() = default;
    // Copies `r` (inside the raster) row by row into `out`, r.width a row.
    virtual void read(const PixelRect& r, std::uint32_t* out) = 0;
    // Writes `r` from `in`, laid out as read() gives it; clears `r` to no
    // ink when `in` is null.
    virtual void write(const PixelRect& r, const std::uint32_t* in) = 0;
    // Draws one segment of `action` unclipped.
    virtual void drawSegment(const InkAction& action, InkPoint from, InkPoint to) = 0;
    // Draws every segment of each action, oldest first, clipped to the union
    // of `clip` (disjoint rectangles), unclipped when `clip` is empty.
    virtual void drawActions(const std::vector<const InkAction*>& actions,
                             const std::vector<PixelRect>& clip) = 0;
    // The device pixels one segment of `action` may touch, antialiasing
    // included (it may reach past the raster's edges).
    virtual PixelRect segmentBox(const InkAction& action, InkPoint from, InkPoint to) const = 0;
    // Whether drawActions() inside its clip gives exactly the pixels an
    // unclipped drawing gives. When not, an undo replays unclipped and puts
    // back the whole tiles it drew over outside the undone area (for a
    // moment they take up to one raster of memory).
    virtual bool clipsExactly() const { return true; }
};

// When snapshots are taken, and the memory they may take.
struct SnapshotPolicy {
    std::size_t from = 384;  // first level with snapshots
    std::size_t every = 32;  // levels between two snapshots
    // Bytes per 1920 x 1080 device pixels (see the header's comment).
    std::ptrdiff_t budgetBytes = std::ptrdiff_t{6} << 20;
};

// Edge of a snapshot's tile, device pixels.
inline constexpr int kInkTile = 32;

struct InkTile;

class InkHistory {
public:
    InkHistory(const InkSheet& sheet, InkPixels& pixels, SnapshotPolicy policy = {});
    ~InkHistory();
    InkHistory(const InkHistory&) = delete;
    InkHistory& operator=(const InkHistory&) = delete;

    // The raster is now `width` x `height` device pixels (0 x 0: none):
    // forgets every snapshot, clears it and draws all visible ink from the
    // sheet, taking the snapshots the budget may hold for the newest levels.
    void resize(int width, int height);
    // Draws everything from the sheet again, at the same size.
    void redrawAll();

    // The sheet's events, each drawn into the pixel store.
    void segmentAdded(const InkAction& action);
    void inkReset();
    void actionUndone(const InkAction& undone);
    void actionRedone(const InkAction& redone);

    // Nothing outside this rectangle has ink (a painter may skip the rest).
    const PixelRect& inked() const { return inked_; }
    PixelRect rasterRect() const { return {0, 0, width_, height_}; }
    // The device box of the recorded action `index` (empty when unknown).
    PixelRect actionBox(std::size_t index) const;

    const SnapshotPolicy& policy() const { return policy_; }
    // The budget at the raster's size (see the header's comment).
    std::ptrdiff_t budgetBytes() const;
    // Bytes the snapshots take now: their tiles, each counted once, packed
    // or waiting to be, and their tables of tiles.
    std::ptrdiff_t snapshotBytes() const;
    std::size_t snapshotCount() const { return snapshots_.size(); }
    // The levels of the snapshots kept, ascending.
    std::vector<std::size_t> snapshotLevels() const;
    // Packs every tile still waiting (each ink event packs a few).
    void packAllTiles();
    // Tiles the last undo brought back (in tile-grid order: index = row *
    // columns + column), for tests and benchmarks.
    const std::vector<std::size_t>& lastRestoredTiles() const { return lastRestored_; }
    int tileColumns() const { return (width_ + kInkTile - 1) / kInkTile; }

    // Bytes of live tiles, raw ones waiting to be packed and settled ones.
    struct TileBytes {
        std::ptrdiff_t waiting = 0;
        std::ptrdiff_t settled = 0;
    };

private:
    using TileTable = std::vector<std::shared_ptr<InkTile>>;  // by tile index; null: blank
    // The raster after the first `level` recorded actions of the sheet.
    struct Snapshot {
        std::size_t level = 0;
        TileTable tiles;
        PixelRect inked;
    };
    // Where undoing an action brings the raster back: the tiles its segments
    // may touch, or for a compact action (its segments meet at least half
    // the tiles of its box) only its box, then non-empty.
    struct UndoArea {
        std::vector<bool> tiles;
        PixelRect box;
    };

    PixelRect drawnBox(const InkAction& action) const;
    void drawAndRecord(std::size_t index, const InkAction& action);
    // Keeps a snapshot of the raster as it is, after the first `level`
    // actions, when the policy asks for one at `level` (or `forced`).
    void snapshot(std::size_t level, bool forced = false);
    // Blanks the raster for a wipe at `level`; from the policy's first level
    // on, the raster it clears is kept as the snapshot at `level`.
    void clearForWipe(std::size_t level);
    UndoArea undoArea(const InkAction& action) const;
    // Makes `area` of the raster show the first `level` actions.
    void restore(std::size_t level, const UndoArea& area);
    // The snapshot an undo to `level` starts from (null: blank), and the
    // first action to replay after it.
    const Snapshot* baseFor(std::size_t level, std::size_t& from) const;
    // Fills buffer_ with `run` of `base`, from tile `first` on along its row.
    void fillRun(const Snapshot& base, const PixelRect& run, std::size_t first);
    std::size_t tileCount() const;
    PixelRect tileRect(std::size_t index) const;
    std::ptrdiff_t tableBytes() const;
    void touch(const PixelRect& box);
    void touchAll();
    void markTiles(std::vector<bool>& tiles, const PixelRect& box) const;
    // Replays `actions` unclipped, then puts back the tiles their `boxes`
    // meet that `area` leaves out.
    void replayOver(const std::vector<const InkAction*>& actions, const std::vector<PixelRect>& boxes,
                    const std::vector<bool>& area);
    // Runs of marked tiles along each row of the grid, as rectangles.
    std::vector<PixelRect> tileRuns(const std::vector<bool>& tiles) const;
    // Reads tiles [first, last) of one row of the grid, all to be captured.
    void captureRun(TileTable& tiles, std::size_t first, std::size_t last);
    void packSomeTiles();
    bool packOldestTile();
    // Packs waiting tiles, then drops the lowest snapshots, until the
    // snapshots fit the budget.
    void keepBudget();

    const InkSheet& sheet_;
    InkPixels& pixels_;
    SnapshotPolicy policy_;
    int width_ = 0;
    int height_ = 0;
    PixelRect inked_;
    std::vector<PixelRect> boxes_;     // device box of each recorded action, by index
    TileBytes tileBytes_;              // declared before every tile holder: tiles update it as they go
    std::vector<Snapshot> snapshots_;  // ascending levels, each still valid
    // The tiles of the last snapshot taken, which the raster still equals
    // wherever `touched_` is false (whether or not that snapshot is kept).
    TileTable reference_;
    std::vector<bool> touched_;
    std::deque<std::weak_ptr<InkTile>> waiting_;  // raw tiles, oldest first
    std::vector<std::size_t> lastRestored_;
    std::vector<std::uint32_t> buffer_;      // a run of tiles' pixels
    std::vector<std::uint32_t> tilePixels_;  // one tile's
};

}  // namespace pen
