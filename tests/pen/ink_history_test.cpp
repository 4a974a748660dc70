// SPDX-License-Identifier: MIT
// The ink's history over a plain pixel store: the packer, when snapshots are
// taken, which tiles an undo brings back, the budget, and undo and redo
// against a full redraw.
#include "pen/ink_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using pen::InkAction;
using pen::InkPoint;
using pen::PixelRect;

// A raster in memory that draws a segment over every pixel within half its
// width of the centre line (twips / 15 gives pixels), each stroke blending
// its colour in, opaque; an erase clears.
class MemoryPixels final : public pen::InkPixels {
public:
    // Blanks the whole raster to 0, even when the size stays the same. The width must change
    // together with the pixels, because at() turns a row into an offset with it.
    void setSize(int w, int h)
    {
        width = w;
        height = h;
        pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    }
    // Copies the rectangle row by row with no gaps, so out needs room for its width times its
    // height. The rectangle has to lie inside the raster, since at() checks no bounds. One call
    // counts as one read whatever its size, which is what the snapshot sharing test relies on.
    void read(const PixelRect& r, std::uint32_t* out) override
    {
        ++reads;
        for (int y = r.top; y < r.bottom(); ++y)
            for (int x = r.left; x < r.right(); ++x) *out++ = at(x, y);
    }
    // A null source blanks the rectangle, so a caller can clear tiles without handing over a
    // buffer of zeros.
    void write(const PixelRect& r, const std::uint32_t* in) override
    {
        for (int y = r.top; y < r.bottom(); ++y)
            for (int x = r.left; x < r.right(); ++x) at(x, y) = in != nullptr ? *in++ : 0;
    }
    void drawSegment(const InkAction& action, InkPoint from, InkPoint to) override
    {
        paint(action, from, to, {});
    }
    void drawActions(const std::vector<const InkAction*>& actions,
                     const std::vector<PixelRect>& clip) override
    {
        // With exact false this store stands for a canvas whose clip edges are soft. The check
        // fails the running test as soon as the history passes such a store a clip.
        if (!exact) {
            EXPECT_TRUE(clip.empty()) << "a store that clips inexactly is never asked to clip";
        }
        // Counts calls in replays and actions in replayed. A test that wants to prove that nothing
        // was redrawn zeroes replays first and looks at it afterwards.
        ++replays;
        replayed += actions.size();
        for (const InkAction* a : actions)
            for (std::size_t i = 1; i < a->points.size(); ++i)
                paint(*a, a->points[i - 1], a->points[i], clip);
    }
    // The box has to cover whatever paint() may colour, as paint() visits no pixel outside it.
    // Half the width plus one pixel is added on both sides, then rounded outwards: a 3 px line
    // from x = 40 to 44 gives floor(37.5) = 37 and ceil(46.5) = 47, so a width of 10.
    PixelRect segmentBox(const InkAction& action, InkPoint from, InkPoint to) const override
    {
        const double r = action.widthPx / 2.0 + 1;
        const int left = static_cast<int>(std::floor(std::min(from.x, to.x) / 15.0 - r));
        const int top = static_cast<int>(std::floor(std::min(from.y, to.y) / 15.0 - r));
        const int right = static_cast<int>(std::ceil(std::max(from.x, to.x) / 15.0 + r));
        const int bottom = static_cast<int>(std::ceil(std::max(from.y, to.y) / 15.0 + r));
        return {left, top, right - left, bottom - top};
    }
    bool clipsExactly() const override { return exact; }

    std::uint32_t& at(int x, int y)
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool exact = true;  // as a canvas, when false: the history must not clip
    int reads = 0;
    int replays = 0;
    std::size_t replayed = 0;

private:
    // An empty clip means no clipping at all, not that nothing may be drawn; drawSegment() relies
    // on that by passing {}.
    void paint(const InkAction& action, InkPoint from, InkPoint to, const std::vector<PixelRect>& clip)
    {
        // Cutting the box to the raster keeps at() in range for strokes that run over an edge,
        // which the random tests draw on purpose.
        const PixelRect box = pen::intersect(segmentBox(action, from, to), {0, 0, width, height});
        const std::uint32_t value = action.kind == InkAction::Kind::Erase ? 0 : 0xFF000000u | action.color;
        for (int y = box.top; y < box.bottom(); ++y) {
            for (int x = box.left; x < box.right(); ++x) {
                // The pixel is tested as a 1 x 1 rectangle against the clip, so clipping here is
                // exact to the pixel and a clipped replay leaves its neighbours untouched.
                const PixelRect p{x, y, 1, 1};
                if (!clip.empty() && std::none_of(clip.begin(), clip.end(),
                                                  [&p](const PixelRect& c) { return pen::meet(c, p); }))
                    continue;
                // A pixel is 15 twips wide, so its centre is 7 twips in, in whole numbers. Passing
                // the centre as both ends of a segment makes segmentDistance() measure from a
                // point; a 3 px stroke then covers centres up to 22.5 twips from its line.
                const InkPoint centre{static_cast<scene::Twips>(x * 15 + 7),
                                      static_cast<scene::Twips>(y * 15 + 7)};
                if (pen::segmentDistance(centre, centre, from, to) > action.widthPx * 15 / 2.0) continue;
                // Half the colour over half of what was there, as a canvas
                // shades an edge: drawing twice differs from drawing once.
                std::uint32_t& old = at(x, y);
                // The mask drops the bit that the shift pushes into the next channel, and two
                // halves of at most 0x7F cannot carry. Colour 0x0000FF over blank gives
                // 0xFF00007F, and drawn again 0xFF0000BE, so a replay that draws a stroke once too
                // often shows up in a comparison.
                old = value == 0 ? 0 : 0xFF000000u | (((old >> 1) & 0x7F7F7Fu) + ((value >> 1) & 0x7F7F7Fu));
            }
        }
    }
};

// A sheet, its pixel store and its history, observed as a front end does.
struct Board : pen::InkObserver {
    // The store gets its clip mode and its size before history.resize(), because resizing draws
    // the sheet into the store.
    explicit Board(pen::SnapshotPolicy policy, int w = 200, int h = 150, bool exact = true)
        : history(sheet, pixels, policy)
    {
        sheet.setObserver(this);
        pixels.exact = exact;
        pixels.setSize(w, h);
        history.resize(w, h);
    }
    void segmentAdded(const InkAction& a) override { history.segmentAdded(a); }
    void inkReset() override { history.inkReset(); }
    // Undo and redo are passed on as themselves so that the history can work tile by tile. An
    // observer that leaves these two out hears of them through inkReset() instead, as the sheet's
    // own tests show.
    void actionUndone(const InkAction& a) override { history.actionUndone(a); }
    void actionRedone(const InkAction& a) override { history.actionRedone(a); }

    // A stroke through `points` given in pixels.
    void stroke(const std::vector<std::pair<int, int>>& points, scene::Color color = 0x0000FF, int width = 3)
    {
        sheet.setStrokeWidth(width);
        // Each segment starts where the last one ended, in one colour and width, so the sheet
        // joins them into a single action. endAction() then closes it, and a following stroke from
        // the same point still becomes an undo step of its own.
        for (std::size_t i = 1; i < points.size(); ++i)
            sheet.drawSegment(px(points[i - 1]), px(points[i]), color);
        sheet.endAction();
    }
    static InkPoint px(std::pair<int, int> p)
    {
        return {static_cast<scene::Twips>(p.first * 15), static_cast<scene::Twips>(p.second * 15)};
    }
    // The raster a fresh history draws from the sheet.
    std::vector<std::uint32_t> redrawn()
    {
        // Draws into a store of its own, so the board's pixels and counters stay as they were. The
        // fresh store clips exactly whatever the board's does, and resize() brings in all visible
        // actions at once. This is the reference that undo and redo are compared with.
        MemoryPixels fresh;
        fresh.setSize(pixels.width, pixels.height);
        pen::InkHistory other(sheet, fresh, history.policy());
        other.resize(pixels.width, pixels.height);
        return fresh.pixels;
    }

    // Members are built in this order, and the history is constructed from the other two, so it
    // has to stay last.
    pen::InkSheet sheet;
    MemoryPixels pixels;
    pen::InkHistory history;
};

struct PackCase {
    const char* what;
    std::vector<std::uint32_t> pixels;
    // The limits add up from blocks: a repeat takes 5 bytes and covers 4 to 131 equal pixels, a
    // literal takes 1 byte plus 4 per pixel for up to 128 pixels. 1024 blank pixels need 8
    // repeats, so 40 bytes; 300 different ones need literals of 128, 128 and 44, so 1200 + 3.
    std::size_t mostBytes;  // what packing may take at most
};

TEST(PackPixels, GivesBackEveryPixelAndPacksRuns)
{
    std::vector<std::uint32_t> counting(300);
    for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<std::uint32_t>(i * 7919);
    std::vector<std::uint32_t> mixed(1024, 0);
    // Steps of 37 put 28 dots into 1024 pixels, the last at 999. Each dot is followed by a run of
    // blanks, which makes 28 literals and 28 repeats of 5 bytes, with 10 bytes to spare in the
    // limit.
    for (std::size_t i = 0; i < mixed.size(); i += 37) mixed[i] = 0xFF112233u + static_cast<std::uint32_t>(i);
    const std::vector<PackCase> cases = {
        {"nothing", {}, 0},
        {"one pixel", {5}, 5},
        {"three alike stay a literal", {5, 5, 5}, 13},
        {"four alike, one repeat", {5, 5, 5, 5}, 5},
        {"a tile of blank", std::vector<std::uint32_t>(1024, 0), std::size_t{8} * 5},
        {"131 alike, one repeat", std::vector<std::uint32_t>(131, 9), 5},
        {"132 alike, a repeat and a literal", std::vector<std::uint32_t>(132, 9), 10},
        {"135 alike, two repeats", std::vector<std::uint32_t>(135, 9), 10},
        {"all different, literals of 128", counting, 300 * 4 + 3},
        {"sparse dots on blank", mixed, 28 * 5 + 28 * 5 + 10},
    };
    for (const PackCase& c : cases) {
        const std::vector<std::uint8_t> packed = pen::packPixels(c.pixels.data(), c.pixels.size());
        EXPECT_LE(packed.size(), c.mostBytes) << c.what;
        // The filler value occurs in none of the cases, so a pixel that unpacking skips cannot
        // pass for a correct one.
        std::vector<std::uint32_t> back(c.pixels.size(), 0xDEADBEEF);
        const int n = static_cast<int>(c.pixels.size());
        pen::unpackPixels(packed, back.data(), n, 1, c.pixels.size());
        EXPECT_EQ(back, c.pixels) << c.what;
        // As rows of a wider picture: each row lands at its stride, the gaps untouched.
        for (const int width : {1, 3, 32}) {
            // Only widths that divide the count make whole rows: 300 pixels fit 1 and 3, 1024 fit
            // 1 and 32. Blocks know nothing of rows, so at these widths a run has to continue over
            // the gap into the next row.
            if (n % width != 0) continue;
            const std::size_t stride = static_cast<std::size_t>(width) + 2;
            std::vector<std::uint32_t> wide(stride * static_cast<std::size_t>(n / width), 0xDEADBEEF);
            pen::unpackPixels(packed, wide.data(), width, n / width, stride);
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(
                    wide[static_cast<std::size_t>(i / width) * stride + static_cast<std::size_t>(i % width)],
                    c.pixels[static_cast<std::size_t>(i)])
                    << c.what << " at width " << width;
            }
            // Looks at the first of the two gap pixels after each row, where a write past the
            // row's end would land.
            for (std::size_t row = 0; row < wide.size() / stride; ++row) {
                EXPECT_EQ(wide[row * stride + static_cast<std::size_t>(width)], 0xDEADBEEF) << c.what;
            }
        }
    }
}

struct TimingCase {
    const char* what;
    pen::SnapshotPolicy policy;
    int strokes;
    int wipeAfter;  // strokes before one wipe; -1: none
    // A level is the number of actions whose ink the snapshot holds. Level 8 is taken when the
    // ninth action starts, before its ink is drawn, which is why eight strokes still give none.
    std::vector<std::size_t> levels;
};

TEST(InkHistory, TakesSnapshotsFromItsFirstLevelEveryFewLevelsAndBeforeAWipe)
{
    // 64 MiB is far more than a few snapshots of a 200 x 150 raster can take, so no level is
    // missing here because of the budget.
    const std::ptrdiff_t plenty = std::ptrdiff_t{64} << 20;
    const std::vector<TimingCase> cases = {
        {"a short sheet has none", {.from = 8, .every = 4, .budgetBytes = plenty}, 7, -1, {}},
        {"none until the first level", {.from = 8, .every = 4, .budgetBytes = plenty}, 8, -1, {}},
        {"the first as the level's action starts",
         {.from = 8, .every = 4, .budgetBytes = plenty},
         9,
         -1,
         {8}},
        {"then every few levels", {.from = 8, .every = 4, .budgetBytes = plenty}, 17, -1, {8, 12, 16}},
        {"a first level off the step waits for it",
         {.from = 6, .every = 4, .budgetBytes = plenty},
         13,
         -1,
         {8, 12}},
        {"a wipe keeps the raster it clears", {.from = 4, .every = 4, .budgetBytes = plenty}, 6, 6, {4, 6}},
        {"a wipe below the first level keeps none", {.from = 8, .every = 4, .budgetBytes = plenty}, 5, 5, {}},
    };
    for (const TimingCase& c : cases) {
        Board b(c.policy);
        for (int i = 0; i < c.strokes; ++i) {
            b.stroke({{10 + 5 * i, 10}, {10 + 5 * i, 60}});
            // The wipe comes right after the stroke with that number. With a first level of 4 and
            // a wipe after 6 strokes, level 6 is kept although it is no multiple of 4.
            if (i + 1 == c.wipeAfter) b.sheet.wipe();
        }
        EXPECT_EQ(b.history.snapshotLevels(), c.levels) << c.what;
    }
}

struct RestoreCase {
    const char* what;
    std::vector<std::pair<int, int>> undone;  // the last stroke, in pixels
    // Tiles are numbered row by row. The expected numbers fit tiles of 32 pixels: the point (40,
    // 40) is in column 1 of row 1, so 1 * 7 + 1 = 8.
    std::vector<std::size_t> tiles;           // the tiles its undo brings back (7 columns)
};

TEST(InkHistory, AnUndoBringsBackOnlyTheTilesUnderTheUndoneSegments)
{
    const std::vector<RestoreCase> cases = {
        {"a dot inside one tile", {{40, 40}, {44, 42}}, {8}},
        {"a short line over a tile's edge", {{60, 40}, {70, 40}}, {8, 9}},
        {"an L along two edges: the tiles under it, not its box",
         {{5, 5}, {190, 5}, {190, 140}},
         {0, 1, 2, 3, 4, 5, 6, 12, 13, 19, 20, 26, 27, 33, 34}},
        {"a compact scribble: its box", {{40, 40}, {100, 40}, {100, 70}, {40, 70}}, {8, 9, 10, 15, 16, 17}},
    };
    for (const RestoreCase& c : cases) {
        Board b({.from = 2, .every = 2, .budgetBytes = std::ptrdiff_t{64} << 20});
        // These strokes lie at the right edge, where the L crosses them at x = 190, so its undo
        // has to bring back blended ink and not just blank paper. Levels 2 and 4 have snapshots;
        // the undo returns to level 5, so the fifth stroke must be drawn again on top of level 4.
        for (int i = 0; i < 5; ++i) b.stroke({{180, 10 + 20 * i}, {195, 10 + 20 * i}});
        b.stroke(c.undone, 0x00FF00, 3);
        ASSERT_TRUE(b.sheet.undo());
        EXPECT_EQ(b.history.lastRestoredTiles(), c.tiles) << c.what;
        EXPECT_EQ(b.pixels.pixels, b.redrawn()) << c.what;
        ASSERT_TRUE(b.sheet.redo());
        EXPECT_EQ(b.pixels.pixels, b.redrawn()) << c.what;
    }
}

TEST(InkHistory, AnUndoOfAWipeBringsBackEveryTileFromItsSnapshotWithoutReplaying)
{
    Board b({.from = 2, .every = 2, .budgetBytes = std::ptrdiff_t{64} << 20});
    for (int i = 0; i < 9; ++i) b.stroke({{10 + 20 * i, 10}, {30 + 10 * i, 140}}, 0xFF0000, 2 + i % 3);
    const std::vector<std::uint32_t> before = b.pixels.pixels;
    b.sheet.wipe();
    // Zeroed after the wipe, so that the count covers the undo alone. The wipe itself took a
    // snapshot at level 9, which is exactly the state the undo returns to, and nothing is left to
    // replay.
    b.pixels.replays = 0;
    ASSERT_TRUE(b.sheet.undo());
    EXPECT_EQ(b.pixels.pixels, before);
    EXPECT_EQ(b.pixels.replays, 0);
    // 200 x 150 pixels make 7 columns and 5 rows, the last of each only partly filled.
    EXPECT_EQ(b.history.lastRestoredTiles().size(), 7u * 5u);
}

struct BudgetCase {
    int width;
    int height;
    std::ptrdiff_t budget;  // at 6 MiB per 1920 x 1080
};

// Above 1920 x 1080 the budget grows in sixteenths of the policy's, rounded up. 2560 x 1440 has
// 1.78 times the pixels, or 28.4 sixteenths, so it gets 29; a single extra column already costs
// one more sixteenth.
TEST(InkHistory, TheBudgetScalesWithTheRastersPixelsAndNeverFallsBelowThePolicys)
{
    const std::ptrdiff_t mib = std::ptrdiff_t{1} << 20;
    const std::vector<BudgetCase> cases = {
        {200, 150, 6 * mib},
        {1024, 687, 6 * mib},
        {1920, 1080, 6 * mib},
        {1921, 1080, 6 * mib + 6 * mib / 16},
        {2560, 1440, 6 * mib / 16 * 29},
        {3840, 2160, 24 * mib},
        {7680, 4320, 96 * mib},
    };
    for (const BudgetCase& c : cases) {
        pen::InkSheet sheet;
        MemoryPixels pixels;
        pen::InkHistory history(sheet, pixels);
        pixels.setSize(c.width, c.height);
        history.resize(c.width, c.height);
        EXPECT_EQ(history.budgetBytes(), c.budget) << c.width << " x " << c.height;
        // Multiplied out instead of divided, so no rounding can hide a budget that is slightly too
        // small. The products reach about 2 * 10^14 and need 64 bits.
        EXPECT_GE(std::int64_t{history.budgetBytes()} * 1920 * 1080,
                  std::int64_t{6} * mib * c.width * c.height)
            << c.width;
    }
}

TEST(InkHistory, OverItsBudgetTheLowestSnapshotsGoAndEverythingStaysWithin)
{
    for (const std::ptrdiff_t budget :
         {std::ptrdiff_t{48} << 10, std::ptrdiff_t{16} << 10, std::ptrdiff_t{2} << 10}) {
        Board b({.from = 4, .every = 4, .budgetBytes = budget});
        std::mt19937 random(7);
        std::size_t most = 0;
        for (int i = 0; i < 120; ++i) {
            const int x = static_cast<int>(random() % 190), y = static_cast<int>(random() % 140);
            // The cast comes before the subtraction because the generator's values are unsigned
            // and would wrap below zero. Ends lie from 30 pixels before the start to 29 after it,
            // so some strokes leave the raster.
            b.stroke({{x, y},
                      {x + static_cast<int>(random() % 60) - 30, y + static_cast<int>(random() % 60) - 30}},
                     0x0000FF + static_cast<scene::Color>(i % 3) * 0x3300, 1 + i % 6);
            EXPECT_LE(b.history.snapshotBytes(), budget) << "stroke " << i << " budget " << budget;
            most = std::max(most, b.history.snapshotCount());
            const std::vector<std::size_t> levels = b.history.snapshotLevels();
            // The newest history is kept: the levels kept run up to the newest taken.
            if (!levels.empty() && i >= 8) {
                // With a snapshot every 4 levels the newest may trail by that much: at 12 actions
                // it is level 8, and 8 + 4 >= 11 holds. If the budget dropped the newest levels
                // instead of the lowest, this would fail.
                EXPECT_GE(levels.back() + 4, b.sheet.actionCount() - 1) << budget;
            }
        }
        // Shows that the larger budgets really hold several snapshots at once; a history that kept
        // none would pass the byte limit too. 2 KiB is too little to demand that.
        if (budget > std::ptrdiff_t{8} << 10) {
            EXPECT_GT(most, 1u) << budget;
        }
        // However little the budget holds, undo gives the full redraw.
        for (int n = 0; n < 50; ++n) {
            ASSERT_TRUE(b.sheet.undo());
            ASSERT_EQ(b.pixels.pixels, b.redrawn()) << "undo " << n << " budget " << budget;
        }
    }
}

TEST(InkHistory, RandomUndoAndRedoGiveTheFullRedrawAtEveryStep)
{
    // Seeds 3 and 4 with a store whose clip is not exact: replayed unclipped,
    // with what lies outside the undone tiles put back.
    for (const int seed : {1, 2, 3, 4}) {
        // The size changes with the seed, 163 x 107 for the first, so that tiles cut off at the
        // right edge are covered as well. Points reach 169 x 124, which lets some strokes start
        // outside the smaller rasters.
        Board b({.from = 6, .every = 3, .budgetBytes = std::ptrdiff_t{24} << 10}, 150 + 13 * seed,
                100 + 7 * seed, seed < 3);
        std::mt19937 random(static_cast<unsigned>(seed));
        const auto point = [&] {
            return std::pair<int, int>{static_cast<int>(random() % 170), static_cast<int>(random() % 125)};
        };
        // Short strokes: the plain painter here costs each pixel of a box.
        const auto near = [&](std::pair<int, int> p) {
            return std::pair<int, int>{p.first + static_cast<int>(random() % 40) - 20,
                                       p.second + static_cast<int>(random() % 40) - 20};
        };
        for (int step = 0; step < 250; ++step) {
            const unsigned pick = random() % 100;
            // The first 30 steps are strokes whatever was picked, so that later undos have
            // snapshots and ink to work on. After that about 55 in 100 steps draw, 8 erase, 3
            // wipe, 20 undo and 14 redo.
            if (pick < 55 || step < 30) {
                const std::pair<int, int> start = point();
                const std::pair<int, int> middle = near(start);
                b.stroke({start, middle, near(middle)}, pick % 2 == 0 ? 0x0000FF : 0xFF0000,
                         1 + static_cast<int>(pick % 7));
            } else if (pick < 63) {
                b.sheet.setStrokeWidth(8 + static_cast<int>(pick % 12));
                const std::pair<int, int> start = point();
                // A pass that meets no ink records nothing, so this step may leave the sheet
                // unchanged; the comparison below has to hold either way.
                b.sheet.eraseSegment(Board::px(start), Board::px(near(start)));
                b.sheet.endAction();
            } else if (pick < 66) {
                b.sheet.wipe();
            } else if (pick < 86) {
                // Picks 66 to 68 undo up to 40 steps, far enough to go back over several
                // snapshots; the others undo at most 6. The loop also ends at the first undo that
                // finds nothing to take back.
                for (unsigned n = 1 + random() % (pick < 69 ? 40 : 6); n > 0 && b.sheet.undo(); --n) {
                }
            } else {
                // Right after a new action there is nothing to redo, so the first call returns
                // false and the step changes nothing.
                for (unsigned n = 1 + random() % 6; n > 0 && b.sheet.redo(); --n) {
                }
            }
            ASSERT_EQ(b.pixels.pixels, b.redrawn()) << "seed " << seed << " step " << step;
            ASSERT_LE(b.history.snapshotBytes(), b.history.budgetBytes())
                << "seed " << seed << " step " << step;
        }
    }
}

TEST(InkHistory, ASnapshotReadsOnlyTheTilesThatChangedAndSharesTheRest)
{
    Board b({.from = 2, .every = 2, .budgetBytes = std::ptrdiff_t{64} << 20});
    for (int i = 0; i < 2; ++i) b.stroke({{10, 10 + 10 * i}, {190, 10 + 10 * i}});
    b.stroke({{10, 120}, {20, 120}});  // level 2: the first snapshot reads the inked tiles
    // Packing before both measurements compares like with like: the bytes would otherwise depend
    // on which tiles happen to be packed already.
    b.history.packAllTiles();
    const std::ptrdiff_t first = b.history.snapshotBytes();
    b.stroke({{100, 120}, {105, 120}});
    // Drops the reads of the first snapshot. The next stroke starts the fifth action and so
    // triggers level 4, which needs the tiles of the third and fourth strokes: columns 0 and 3 of
    // one row, not adjacent, hence two reads.
    b.pixels.reads = 0;
    b.stroke({{150, 120}, {152, 121}});  // level 4: only the tiles changed since level 2
    EXPECT_EQ(b.pixels.reads, 2);        // the tiles of two short strokes, one run each
    b.history.packAllTiles();
    EXPECT_LT(b.history.snapshotBytes() - first, first);
}

}  // namespace
