// SPDX-License-Identifier: MIT
#include "pen/ink_history.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pen {

// Keeps a raster of ink in step with a sheet of actions and undoes by copying back saved tiles and
// replaying only the actions after them. The event methods run once the sheet already holds the
// change, since they take their level from its action count. Drawing grows inked_ and marks
// touched_; a snapshot reads just the touched tiles and shares the rest with reference_, a null
// tile standing for blank. Fresh tiles wait raw, get packed a few per event, and the lowest
// snapshots are dropped when the budget is still exceeded.
PixelRect intersect(const PixelRect& a, const PixelRect& b)
{
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.right(), b.right());
    const int bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

// An empty side is passed over, so its corner cannot stretch the result; callers can start from a
// default rectangle and add boxes to it one by one.
PixelRect unite(const PixelRect& a, const PixelRect& b)
{
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

bool meet(const PixelRect& a, const PixelRect& b)
{
    return !intersect(a, b).empty();
}

namespace {

// Head bytes 0 to 127 announce 1 to 128 literal pixels; 128 and up announce a repeat.
constexpr std::size_t kLiteralMost = 128;  // pixels after a literal's byte
// Shorter runs of equal pixels stay in a literal: fewer, longer pieces
// unpack faster, for a few bytes more.
constexpr std::size_t kRepeatLeast = 4;
// The longest run a head byte can tell: 255 - 128 + 4 = 131.
constexpr std::size_t kRepeatMost = 131;

// The four bytes go out in the machine's own order, which is how unpackPixels copies them back.
void putPixel(std::vector<std::uint8_t>& out, std::uint32_t p)
{
    std::uint8_t bytes[4];
    std::memcpy(bytes, &p, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

// Bytes per 1920 x 1080 device pixels is the policy's unit.
constexpr std::int64_t kBudgetPixels = std::int64_t{1920} * 1080;

}  // namespace

// Run-length packing with a head byte before each piece. Pixels A A A A A B C become 129, A, then
// 1, B, C: 14 bytes instead of 28.
std::vector<std::uint8_t> packPixels(const std::uint32_t* pixels, std::size_t count)
{
    std::vector<std::uint8_t> out;
    out.reserve(count / 4 + 8);
    std::size_t i = 0;
    std::size_t literalStart = 0;
    // Writes the pixels passed over since the last repeat, in pieces a head byte can describe: 300
    // pending pixels go out as 128, 128 and 44.
    const auto flushLiterals = [&](std::size_t end) {
        while (literalStart < end) {
            const std::size_t n = std::min(end - literalStart, kLiteralMost);
            out.push_back(static_cast<std::uint8_t>(n - 1));
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels + literalStart);
            out.insert(out.end(), bytes, bytes + n * 4);
            literalStart += n;
        }
    };
    while (i < count) {
        std::size_t run = 1;
        while (i + run < count && run < kRepeatMost && pixels[i + run] == pixels[i]) ++run;
        // Pending literals go out before the repeat, or the pixels would come back in the wrong
        // order. A run that is too short moves on by one pixel and leaves literalStart alone, so
        // it joins the next literal.
        if (run >= kRepeatLeast) {
            flushLiterals(i);
            out.push_back(static_cast<std::uint8_t>(run - kRepeatLeast + kLiteralMost));
            putPixel(out, pixels[i]);
            i += run;
            literalStart = i;
        } else {
            ++i;
        }
    }
    // The pixels after the last repeat are still pending here.
    flushLiterals(count);
    // InkTile counts the packed size, not the capacity, so spare room would escape the budget.
    out.shrink_to_fit();
    return out;
}

// The stride is in pixels and at least the width; what lies between a row's end and the next row
// is left alone. The packed bytes must be a whole result of packPixels for the same number of
// pixels, because the piece lengths are taken as they stand.
void unpackPixels(const std::vector<std::uint8_t>& packed, std::uint32_t* out, int width, int height,
                  std::size_t stride)
{
    if (width <= 0 || height <= 0) return;
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    // The runs as they come, split where a row ends.
    std::size_t at = 0, x = 0, rows = 0;
    std::uint32_t* line = out;
    while (at < packed.size() && rows < h) {
        const std::uint8_t head = packed[at++];
        const bool literal = head < kLiteralMost;
        // The reverse of the packer's heads: 1 gives 2 literal pixels, 129 gives a repeat of 129 -
        // 128 + 4 = 5.
        std::size_t n = literal ? head + 1u : head - kLiteralMost + kRepeatLeast;
        std::uint32_t repeated = 0;
        if (!literal) std::memcpy(&repeated, packed.data() + at, 4);
        const std::uint8_t* from = packed.data() + at;
        at += literal ? n * 4 : 4;
        // A piece may cross row ends, as packing saw one long sequence. At width 4, a repeat of 6
        // starting at x = 2 fills 2 pixels, then the 4 of the next row.
        while (n > 0 && rows < h) {
            const std::size_t m = std::min(n, w - x);
            if (literal) {
                std::memcpy(line + x, from, m * 4);
                from += m * 4;
            } else {
                std::fill_n(line + x, m, repeated);
            }
            n -= m;
            x += m;
            if (x == w) {
                x = 0;
                ++rows;
                line += stride;
            }
        }
    }
}

// A tile's pixels row by row at its own width, raw or packed. Keeps the
// history's count of tile bytes up to date over its life.
struct InkTile {
    // A new tile counts as waiting until settle() moves it to the other total. The counter is held
    // by pointer and must outlive the tile, whose destructor writes to it.
    InkTile(std::vector<std::uint32_t> rawPixels, InkHistory::TileBytes* count)
        : raw(std::move(rawPixels)), bytes(count)
    {
        bytes->waiting += size();
    }
    // Takes the size off whichever total holds it now; size() still gives the number that was
    // added there.
    ~InkTile() { (settled ? bytes->settled : bytes->waiting) -= size(); }
    // A copy would take its size off the totals without having added it.
    InkTile(const InkTile&) = delete;
    InkTile& operator=(const InkTile&) = delete;

    // Its pixels' bytes, and its own with the shared pointer's count and the
    // allocator's headers, so that the budget holds what the heap holds.
    std::ptrdiff_t size() const
    {
        constexpr std::size_t kOwn = sizeof(InkTile) + 64;
        return static_cast<std::ptrdiff_t>((settled && packedOk ? packed.size() : raw.size() * 4) + kOwn);
    }
    // Packs the pixels, unless packing would not make them smaller.
    void settle()
    {
        if (settled) return;
        // The raw size must leave the waiting total before anything changes, since size() depends
        // on the fields set below.
        bytes->waiting -= size();
        packed = packPixels(raw.data(), raw.size());
        packedOk = packed.size() < raw.size() * 4;
        // Freed, not just emptied: `= {}` would keep the vector's room.
        if (packedOk) {
            std::vector<std::uint32_t>().swap(raw);
        } else {
            std::vector<std::uint8_t>().swap(packed);
        }
        // Set before size() is asked again: until then it would measure raw, which may just have
        // been freed.
        settled = true;
        bytes->settled += size();
    }
    // Its `width` x `height` pixels into `out`, rows `stride` pixels apart.
    void pixelsInto(std::uint32_t* out, int width, int height, std::size_t stride) const
    {
        const auto w = static_cast<std::size_t>(width);
        // Raw pixels serve both a tile still waiting and one that packing could not shrink.
        if (!(settled && packedOk)) {
            for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
                std::memcpy(out + y * stride, raw.data() + y * w, w * 4);
            return;
        }
        unpackPixels(packed, out, width, height, stride);
    }

    std::vector<std::uint32_t> raw;
    std::vector<std::uint8_t> packed;
    // False on a settled tile means raw still holds the pixels for good.
    bool packedOk = false;
    bool settled = false;  // packing was tried: no longer waiting
    InkHistory::TileBytes* bytes;
};

InkHistory::InkHistory(const InkSheet& sheet, InkPixels& pixels, SnapshotPolicy policy)
    : sheet_(sheet), pixels_(pixels), policy_(policy)
{
}

InkHistory::~InkHistory() = default;

// One zero side makes both zero, so the other methods need to test width_ alone. Old tiles fit the
// old grid only, so everything is drawn anew from the sheet.
void InkHistory::resize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    if (width_ == 0 || height_ == 0) width_ = height_ = 0;
    redrawAll();
}

// A raster up to the unit gets the whole budget, larger ones a share by area: 3840 x 2160 gives 64
// sixteenths, four times the budget, and 2560 x 1440 gives 28.4, rounded up to 29.
std::ptrdiff_t InkHistory::budgetBytes() const
{
    // In 64 bits: the products pass 2^31 on large rasters (ptrdiff_t has 32
    // in WebAssembly).
    const std::int64_t pixels = std::int64_t{width_} * height_;
    if (pixels <= kBudgetPixels) return policy_.budgetBytes;
    // Scaled in whole steps of 1/16 of the unit, so that rounding never takes
    // it below the exact share.
    const std::int64_t sixteenths = (pixels * 16 + kBudgetPixels - 1) / kBudgetPixels;
    return static_cast<std::ptrdiff_t>(policy_.budgetBytes / 16 * sixteenths);
}

// A tile shared by several snapshots counts once, as it adds itself to the totals when made; each
// snapshot's table of pointers counts separately.
std::ptrdiff_t InkHistory::snapshotBytes() const
{
    return tileBytes_.waiting + tileBytes_.settled + tableBytes();
}

// The levels come out ascending, the order in which snapshot() keeps its list. Level n is the
// raster showing the first n actions.
std::vector<std::size_t> InkHistory::snapshotLevels() const
{
    std::vector<std::size_t> levels;
    for (const Snapshot& s : snapshots_) levels.push_back(s.level);
    return levels;
}

PixelRect InkHistory::actionBox(std::size_t index) const
{
    return index < boxes_.size() ? boxes_[index] : PixelRect{};
}

void InkHistory::packAllTiles()
{
    while (!waiting_.empty()) packOldestTile();
    keepBudget();
}

// The queue must not be empty. It does not keep tiles alive, so an entry may be gone along with
// its snapshots; the result tells whether there was a tile to settle.
bool InkHistory::packOldestTile()
{
    const std::shared_ptr<InkTile> tile = waiting_.front().lock();
    waiting_.pop_front();
    if (tile) tile->settle();
    return tile != nullptr;
}

// Expects one call per point added, since just the newest segment is drawn. The second point is
// what starts the action here; a single point draws nothing.
void InkHistory::segmentAdded(const InkAction& action)
{
    if (width_ == 0 || action.points.size() < 2) return;
    const std::size_t index = sheet_.actionCount() - 1;
    if (boxes_.size() <= index) boxes_.resize(index + 1);
    if (action.points.size() == 2) {
        // A new action: snapshots past it showed actions that are gone.
        std::erase_if(snapshots_, [index](const Snapshot& s) { return s.level > index; });
        // Taken before the first segment is drawn, because this level must show the raster without
        // the new action.
        snapshot(index);
        // The entry may still hold the box of an undone action that had this index.
        boxes_[index] = {};
    }
    const InkPoint from = action.points[action.points.size() - 2];
    const InkPoint to = action.points.back();
    pixels_.drawSegment(action, from, to);
    const PixelRect box = intersect(pixels_.segmentBox(action, from, to), rasterRect());
    // Strokes alone extend inked_, but the tiles are marked touched for every kind of action,
    // since any change makes the shared copy stale.
    if (action.kind == InkAction::Kind::Stroke) inked_ = unite(inked_, box);
    boxes_[index] = unite(boxes_[index], box);
    touch(box);
    packSomeTiles();
}

void InkHistory::inkReset()
{
    if (width_ == 0) return;
    const std::size_t count = sheet_.actionCount();
    if (count > 0 && sheet_.action(count - 1).kind == InkAction::Kind::Wipe) {
        // A new wipe: the raster before it may serve an undo later.
        std::erase_if(snapshots_, [count](const Snapshot& s) { return s.level >= count; });
        // With 5 actions the wipe is number 4: level 4, the raster before it, stays or is taken
        // now, while levels from 5 up were dropped because they showed other actions.
        clearForWipe(count - 1);
        boxes_.resize(count);
        boxes_[count - 1] = rasterRect();
    } else {
        redrawAll();
    }
}

void InkHistory::actionUndone(const InkAction& undone)
{
    if (width_ == 0) return;
    // The sheet no longer counts the undone action, so its count is the level to return to.
    // Snapshots above that level stay, as a redo makes them valid again.
    restore(sheet_.actionCount(), undoArea(undone));
    packSomeTiles();
}

void InkHistory::actionRedone(const InkAction& redone)
{
    if (width_ == 0) return;
    const std::size_t index = sheet_.actionCount() - 1;
    if (boxes_.size() <= index) boxes_.resize(index + 1);
    if (redone.kind == InkAction::Kind::Wipe) {
        clearForWipe(index);
        boxes_[index] = rasterRect();
    } else {
        // Must come before the drawing. It returns at once if the snapshot from before the undo is
        // still there.
        snapshot(index);
        drawAndRecord(index, redone);
    }
    packSomeTiles();
}

// The box of the segments together, clipped to the raster; an action with fewer than two points
// gets an empty one.
PixelRect InkHistory::drawnBox(const InkAction& action) const
{
    if (action.kind == InkAction::Kind::Wipe) return rasterRect();
    PixelRect box;
    for (std::size_t i = 1; i < action.points.size(); ++i)
        box = unite(box, pixels_.segmentBox(action, action.points[i - 1], action.points[i]));
    return intersect(box, rasterRect());
}

void InkHistory::drawAndRecord(std::size_t index, const InkAction& action)
{
    pixels_.drawActions({&action}, {});
    const PixelRect box = drawnBox(action);
    boxes_[index] = box;
    if (action.kind == InkAction::Kind::Stroke) inked_ = unite(inked_, box);
    touch(box);
}

// Saves the raster as it stands now, so the caller must have drawn exactly the first `level`
// actions. Unforced, it acts on multiples of policy_.every (which must not be 0) that reach
// policy_.from: with 8 and 4 these are 8, 12, 16 and so on.
void InkHistory::snapshot(std::size_t level, bool forced)
{
    if (width_ == 0) return;
    if (!forced && (level == 0 || level < policy_.from || level % policy_.every != 0)) return;
    // The first level not below the new one is also the place to insert at, which keeps the list
    // ascending; baseFor() and keepBudget() rely on that order.
    const auto at = std::find_if(snapshots_.begin(), snapshots_.end(),
                                 [level](const Snapshot& s) { return s.level >= level; });
    if (at != snapshots_.end() && at->level == level) return;
    const std::size_t count = tileCount();
    TileTable tiles(count);
    // An empty reference table, as after a redraw, shares nothing and has every inked tile read.
    const bool shared = reference_.size() == count;
    const auto columns = static_cast<std::size_t>(tileColumns());
    // Runs of tiles to read along each row of the grid, one read a run.
    for (std::size_t rowStart = 0; rowStart < count; rowStart += columns) {
        std::size_t runStart = rowStart;
        // Goes one step past the row so that a run reaching its end is read too. In a row of 5
        // with tiles 1, 2 and 4 to capture, the runs are 1 to 2 and then 4 alone.
        for (std::size_t i = rowStart; i <= rowStart + columns; ++i) {
            const bool inRow = i < rowStart + columns;
            const bool changed = inRow && (!shared || touched_[i]);
            // Nothing was ever drawn outside inked_: a changed tile there is blank.
            const bool capture = changed && meet(tileRect(i), inked_);
            if (inRow && !changed) tiles[i] = reference_[i];
            if (capture) continue;
            if (runStart < i) captureRun(tiles, runStart, i);
            runStart = i + 1;
        }
    }
    // From here touched_ means changed since this snapshot, so it must be reset together with
    // reference_.
    touched_.assign(count, false);
    reference_ = tiles;
    // The position found above still holds, as nothing has changed the list since. The budget is
    // checked afterwards because that may erase entries, even this one.
    snapshots_.insert(at, {.level = level, .tiles = std::move(tiles), .inked = inked_});
    keepBudget();
}

void InkHistory::captureRun(TileTable& tiles, std::size_t first, std::size_t last)
{
    // The run lies within one row of the grid, from first up to but not including last, so its two
    // end tiles span it.
    const PixelRect run = unite(tileRect(first), tileRect(last - 1));
    buffer_.resize(static_cast<std::size_t>(run.width) * static_cast<std::size_t>(run.height));
    pixels_.read(run, buffer_.data());
    for (std::size_t i = first; i < last; ++i) {
        const PixelRect r = tileRect(i);
        std::vector<std::uint32_t> raw(static_cast<std::size_t>(r.width) *
                                       static_cast<std::size_t>(r.height));
        bool blank = true;
        for (int y = 0; y < r.height; ++y) {
            const std::uint32_t* line = buffer_.data() +
                                        static_cast<std::size_t>(y) * static_cast<std::size_t>(run.width) +
                                        static_cast<std::size_t>(r.left - run.left);
            std::uint32_t* out = raw.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width);
            std::memcpy(out, line, static_cast<std::size_t>(r.width) * 4);
            blank = blank && std::all_of(out, out + r.width, [](std::uint32_t p) { return p == 0; });
        }
        // Erased to nothing, or drawn and erased again: blank.
        if (blank) {
            tiles[i] = nullptr;
            continue;
        }
        tiles[i] = std::make_shared<InkTile>(std::move(raw), &tileBytes_);
        waiting_.push_back(tiles[i]);
    }
}

// Packing comes first because it loses nothing. Dropping a snapshot frees only the tiles that no
// other table shares, so several may have to go.
void InkHistory::keepBudget()
{
    const std::ptrdiff_t budget = budgetBytes();
    while (snapshotBytes() > budget && !waiting_.empty()) packOldestTile();
    // Then the lowest levels go first (the oldest history).
    while (!snapshots_.empty() && snapshotBytes() > budget) snapshots_.erase(snapshots_.begin());
    if (snapshots_.empty() && snapshotBytes() > budget) {
        // Only the tiles kept for sharing remain: the next snapshot reads anew.
        reference_.clear();
        touchAll();
    }
}

// At least 4 tiles, or a 32nd of the queue rounded up: 128 waiting give 4, 320 give 10. Entries
// whose tile is gone are passed over without counting.
void InkHistory::packSomeTiles()
{
    // A few tiles an event, more while many wait: a new snapshot's tiles are
    // packed within a few dozen events, each paying well under a millisecond.
    std::size_t count = std::max<std::size_t>(4, (waiting_.size() + 31) / 32);
    bool packed = false;
    while (count > 0 && !waiting_.empty()) {
        if (packOldestTile()) {
            packed = true;
            --count;
        }
    }
    if (packed) keepBudget();
}

void InkHistory::clearForWipe(std::size_t level)
{
    // The snapshot must be read before the raster is cleared. It is forced, as a wipe can fall
    // between the regular levels; below policy_.from an undo replays the few actions instead.
    if (level >= policy_.from) snapshot(level, true);
    pixels_.write(rasterRect(), nullptr);
    inked_ = {};
    touchAll();
}

// Puts the run's pixels from the snapshot into buffer_, packed at the run's own width. The run
// lies in one row of tiles and `first` is the tile at its left end.
void InkHistory::fillRun(const Snapshot& base, const PixelRect& run, std::size_t first)
{
    const auto runWidth = static_cast<std::size_t>(run.width);
    buffer_.resize(runWidth * static_cast<std::size_t>(run.height));
    const int lastColumn = (run.right() - 1) / kInkTile;
    // The right edge is exclusive, hence the -1. If tiles were 64 wide, a run from 100 to 300
    // would touch columns 1 to 4, four tiles.
    const int tiles = lastColumn - run.left / kInkTile + 1;
    for (std::size_t i = first; i < first + static_cast<std::size_t>(tiles); ++i) {
        const InkTile* source = base.tiles[i].get();
        const PixelRect tile = tileRect(i);
        const PixelRect part = intersect(tile, run);
        std::uint32_t* to = buffer_.data() + static_cast<std::size_t>(part.top - run.top) * runWidth +
                            static_cast<std::size_t>(part.left - run.left);
        // The buffer is reused between runs, so a blank tile has to be written as zeros.
        if (source == nullptr) {
            for (int y = 0; y < part.height; ++y)
                std::fill_n(to + static_cast<std::size_t>(y) * runWidth, part.width, 0u);
        } else if (part == tile) {
            source->pixelsInto(to, tile.width, tile.height, runWidth);
        } else {
            // Part of a tile (the box of a compact action cuts it).
            const auto tileWidth = static_cast<std::size_t>(tile.width);
            // Tiles unpack only whole, so a cut one goes through a scratch tile and its wanted
            // rows are copied from there.
            tilePixels_.resize(tileWidth * static_cast<std::size_t>(tile.height));
            source->pixelsInto(tilePixels_.data(), tile.width, tile.height, tileWidth);
            for (int y = part.top; y < part.bottom(); ++y) {
                std::memcpy(to + static_cast<std::size_t>(y - part.top) * runWidth,
                            tilePixels_.data() + static_cast<std::size_t>(y - tile.top) * tileWidth +
                                static_cast<std::size_t>(part.left - tile.left),
                            static_cast<std::size_t>(part.width) * 4);
            }
        }
    }
}

// Finds the newest snapshot not above the level and the first action to replay on it. With
// snapshots at 8 and 16, level 14 starts from 8 and replays 8 to 13; if action 10 is a wipe, it
// starts from blank and replays 11 to 13.
const InkHistory::Snapshot* InkHistory::baseFor(std::size_t level, std::size_t& from) const
{
    const Snapshot* base = nullptr;
    for (auto it = snapshots_.rbegin(); it != snapshots_.rend() && base == nullptr; ++it) {
        if (it->level <= level) base = &*it;
    }
    from = base != nullptr ? base->level : 0;
    // A wipe since then leaves nothing: replay from just after the last one.
    for (std::size_t i = level; i > from; --i) {
        if (sheet_.action(i - 1).kind == InkAction::Kind::Wipe) {
            from = i;
            return nullptr;
        }
    }
    return base;
}

void InkHistory::restore(std::size_t level, const UndoArea& area)
{
    lastRestored_.clear();
    std::size_t from = 0;
    const Snapshot* base = baseFor(level, from);
    // The area brought back: the box, or the marked tiles, as runs along
    // each row of tiles; each run is written at once and clips the replay.
    std::vector<PixelRect> runs;
    std::vector<std::size_t> runFirst;
    for (std::size_t i = 0; i < area.tiles.size(); ++i) {
        // An empty box means whole tiles; otherwise each tile counts only for its part inside the
        // box.
        const PixelRect r = area.box.empty() ? tileRect(i) : intersect(tileRect(i), area.box);
        if (!area.tiles[i] || r.empty()) continue;
        lastRestored_.push_back(i);
        // The tile no longer matches reference_, so the next snapshot must read it again.
        touched_[i] = true;
        if (!runs.empty() && runs.back().top == r.top && runs.back().right() == r.left) {
            runs.back().width += r.width;
        } else {
            runs.push_back(r);
            runFirst.push_back(i);
        }
    }
    if (runs.empty()) return;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (base != nullptr) fillRun(*base, runs[k], runFirst[k]);
        // Written before the next run is filled, since buffer_ holds one run at a time. Without a
        // snapshot the run is cleared.
        pixels_.write(runs[k], base != nullptr ? buffer_.data() : nullptr);
    }
    std::vector<PixelRect> clip = runs;
    PixelRect bounds;
    for (const PixelRect& r : runs) bounds = unite(bounds, r);
    if (!area.box.empty()) clip = {area.box};
    // The restored ink must lie inside inked_, or the next snapshot would take its tiles for
    // blank. Nothing outside the bounds was brought back.
    if (base != nullptr) inked_ = unite(inked_, intersect(base->inked, bounds));
    std::vector<const InkAction*> replay;
    std::vector<PixelRect> replayBoxes;
    for (std::size_t i = from; i < level; ++i) {
        const InkAction& action = sheet_.action(i);
        if (action.kind == InkAction::Kind::Wipe) continue;
        const PixelRect b = i < boxes_.size() ? boxes_[i] : drawnBox(action);
        // The single test against the bounds spares most distant actions the test against each
        // clip rectangle.
        if (!meet(b, bounds)) continue;
        if (std::none_of(clip.begin(), clip.end(), [&b](const PixelRect& r) { return meet(r, b); })) continue;
        replay.push_back(&action);
        replayBoxes.push_back(b);
        if (action.kind == InkAction::Kind::Stroke) inked_ = unite(inked_, intersect(b, bounds));
    }
    if (replay.empty()) return;
    if (pixels_.clipsExactly()) {
        pixels_.drawActions(replay, clip);
    } else {
        replayOver(replay, replayBoxes, area.tiles);
    }
}

// Joins marked neighbours within a row: tiles 0, 1 and 3 give two rectangles. Rows stay apart
// because their tops differ.
std::vector<PixelRect> InkHistory::tileRuns(const std::vector<bool>& tiles) const
{
    std::vector<PixelRect> runs;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i]) continue;
        const PixelRect r = tileRect(i);
        if (!runs.empty() && runs.back().top == r.top && runs.back().right() == r.left) {
            runs.back().width += r.width;
        } else {
            runs.push_back(r);
        }
    }
    return runs;
}

// For drawing that cannot clip exactly: the tiles the actions reach outside the area are read
// first, everything is drawn unclipped, then those tiles are written back. They were already
// right, and drawing over them again could change them.
void InkHistory::replayOver(const std::vector<const InkAction*>& actions, const std::vector<PixelRect>& boxes,
                            const std::vector<bool>& area)
{
    std::vector<bool> over(tileCount(), false);
    for (const PixelRect& box : boxes) markTiles(over, box);
    for (std::size_t i = 0; i < over.size(); ++i) over[i] = over[i] && !area[i];
    const std::vector<PixelRect> runs = tileRuns(over);
    std::size_t pixels = 0;
    for (const PixelRect& r : runs)
        pixels += static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    // One block holds all runs end to end, so reading and writing back must walk them in the same
    // order.
    std::vector<std::uint32_t> kept(pixels);
    std::size_t at = 0;
    for (const PixelRect& r : runs) {
        pixels_.read(r, kept.data() + at);
        at += static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    }
    pixels_.drawActions(actions, {});
    at = 0;
    for (const PixelRect& r : runs) {
        pixels_.write(r, kept.data() + at);
        at += static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    }
}

// Marks tiles segment by segment, so a long diagonal stroke takes the tiles along it rather than
// its whole bounding box. An empty box in the result tells restore() to take whole tiles.
InkHistory::UndoArea InkHistory::undoArea(const InkAction& action) const
{
    if (action.kind == InkAction::Kind::Wipe) return {std::vector<bool>(tileCount(), true), rasterRect()};
    std::vector<bool> tiles(tileCount(), false);
    PixelRect bounds;
    for (std::size_t i = 1; i < action.points.size(); ++i) {
        const PixelRect box =
            intersect(pixels_.segmentBox(action, action.points[i - 1], action.points[i]), rasterRect());
        if (box.empty()) continue;
        markTiles(tiles, box);
        bounds = unite(bounds, box);
    }
    // A compact action gives its box: a rectangular clip, no larger than
    // needed, replays faster than a ragged one. Unclipped replays take whole tiles.
    if (bounds.empty() || !pixels_.clipsExactly()) return {std::move(tiles), {}};
    const int columns = (bounds.right() - 1) / kInkTile - bounds.left / kInkTile + 1;
    const int rows = (bounds.bottom() - 1) / kInkTile - bounds.top / kInkTile + 1;
    const auto marked = std::count(tiles.begin(), tiles.end(), true);
    // Compact means at least half the grid under the bounds is marked: of 3 x 3 tiles, 5 marked
    // give the box and 4 keep the ragged shape.
    if (2 * marked < std::ptrdiff_t{columns} * rows) return {std::move(tiles), {}};
    // The box also covers tiles no segment reached; restore() goes by the marks, so these need one
    // too.
    markTiles(tiles, bounds);
    return {std::move(tiles), bounds};
}

// Adds marks and clears none; the vector must have tileCount() entries. Clipping to the raster
// first keeps the indices within it.
void InkHistory::markTiles(std::vector<bool>& tiles, const PixelRect& box) const
{
    const PixelRect area = intersect(box, rasterRect());
    if (area.empty()) return;
    const auto columns = static_cast<std::size_t>(tileColumns());
    for (int row = area.top / kInkTile; row <= (area.bottom() - 1) / kInkTile; ++row) {
        for (int column = area.left / kInkTile; column <= (area.right() - 1) / kInkTile; ++column)
            tiles[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column)] = true;
    }
}

std::size_t InkHistory::tileCount() const
{
    return static_cast<std::size_t>(tileColumns()) *
           static_cast<std::size_t>((height_ + kInkTile - 1) / kInkTile);
}

// Tiles are numbered row by row, and those at the right and bottom edges are cut to the raster.
// With 5 columns of 64-pixel tiles, index 7 is column 2, row 1, at 128, 64.
PixelRect InkHistory::tileRect(std::size_t index) const
{
    const int columns = tileColumns();
    const int i = static_cast<int>(index);
    return intersect({(i % columns) * kInkTile, (i / columns) * kInkTile, kInkTile, kInkTile}, rasterRect());
}

std::ptrdiff_t InkHistory::tableBytes() const
{
    std::size_t entries = 0;
    for (const Snapshot& s : snapshots_) entries += s.tiles.size();
    return static_cast<std::ptrdiff_t>(entries * sizeof(TileTable::value_type));
}

void InkHistory::touch(const PixelRect& box)
{
    markTiles(touched_, box);
}

// Also sizes the marks to the present grid, which touch() depends on after a resize.
void InkHistory::touchAll()
{
    touched_.assign(tileCount(), true);
}

void InkHistory::redrawAll()
{
    snapshots_.clear();
    reference_.clear();
    waiting_.clear();
    inked_ = {};
    touchAll();
    const std::size_t count = sheet_.actionCount();
    boxes_.assign(count, {});
    if (width_ == 0) return;
    pixels_.write(rasterRect(), nullptr);
    const std::size_t visible = sheet_.visibleActions().size();
    // Actions no longer visible are not drawn, but undoing a wipe may replay them, so their boxes
    // are recorded.
    for (std::size_t i = 0; i < count - visible; ++i) boxes_[i] = drawnBox(sheet_.action(i));
    // Snapshots for the newest levels that the budget may hold, reckoning
    // that about a quarter of busy ink's tiles change between two.
    const std::ptrdiff_t raster = std::ptrdiff_t{width_} * height_ * 4;
    const std::ptrdiff_t perSnapshot = std::max<std::ptrdiff_t>(raster / 4, 1);
    // At 1920 x 1080 a snapshot is reckoned at 2,073,600 bytes, so 16 MiB would hold 8. With one
    // every 4 actions and 100 actions, snapshots then start at level 68.
    const auto kept = static_cast<std::size_t>(std::max<std::ptrdiff_t>(budgetBytes() / perSnapshot, 1));
    const std::size_t lowest = count > kept * policy_.every ? count - kept * policy_.every : 0;
    std::vector<const InkAction*> batch;
    const auto drawBatch = [&] {
        if (!batch.empty()) pixels_.drawActions(batch, {});
        batch.clear();
    };
    for (std::size_t i = count - visible; i < count; ++i) {
        const InkAction& action = sheet_.action(i);
        if (i >= lowest && i >= policy_.from && i % policy_.every == 0) {
            // The snapshot reads the raster, so the actions collected before this one have to be
            // drawn first.
            drawBatch();
            snapshot(i);
        }
        batch.push_back(&action);
        boxes_[i] = drawnBox(action);
        if (action.kind == InkAction::Kind::Stroke) inked_ = unite(inked_, boxes_[i]);
        touch(boxes_[i]);
    }
    drawBatch();
}

}  // namespace pen
