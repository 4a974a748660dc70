// SPDX-License-Identifier: MIT
// The raster ink as the picture area shows it: each test draws through the
// ink sheet and looks at the pixels the layer paints over a white (or
// patterned) picture.
#include "ui/ink_layer.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using pen::InkPoint;

constexpr QSize kInterior(990, 614);

constexpr scene::Color kRed = 0x0000FF;  // &H00BBGGRR&
constexpr scene::Color kYellow = 0x00FFFF;
constexpr scene::Color kBlue = 0xFF0000;

// A point given in design pixels.
InkPoint at(double x, double y)
{
    return {static_cast<scene::Twips>(x * 15), static_cast<scene::Twips>(y * 15)};
}

QRgb rgbOf(scene::Color c)
{
    return qRgb(scene::redOf(c), scene::greenOf(c), scene::blueOf(c));
}

// The layer painted, whole, over `background`.
QImage render(const ui::InkLayer& layer, QImage background)
{
    QPainter painter(&background);
    layer.paint(painter, QRect(QPoint(0, 0), background.deviceIndependentSize().toSize()));
    painter.end();
    return background.convertToFormat(QImage::Format_RGB32);
}

QImage white(QSize size = kInterior, qreal dpr = 1)
{
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    return image;
}

// Stripes of two scene colours, so that anything the eraser takes from the
// picture beneath would show.
QImage scenePicture()
{
    QImage image = white();
    QPainter painter(&image);
    for (int y = 0; y < image.height(); y += 8) painter.fillRect(0, y, image.width(), 4, QColor(0, 128, 0));
    return image;
}

class InkLayerTest : public ::testing::Test {
protected:
    InkLayerTest()
    {
        layer.setGeometry(kInterior, 1.0, 1.0);
        layer.onDirty = [this](const QRect& r) { dirty.push_back(r); };
    }
    void stroke(const std::vector<InkPoint>& points, scene::Color color, int width)
    {
        sheet.setStrokeWidth(width);
        for (std::size_t i = 1; i < points.size(); ++i) sheet.drawSegment(points[i - 1], points[i], color);
        sheet.endAction();
    }
    void erase(const std::vector<InkPoint>& points, int width)
    {
        sheet.setStrokeWidth(width);
        for (std::size_t i = 1; i < points.size(); ++i) sheet.eraseSegment(points[i - 1], points[i]);
        sheet.endAction();
    }
    QImage shown() const { return render(layer, white()); }

    pen::InkSheet sheet;
    ui::InkLayer layer{sheet};
    std::vector<QRect> dirty;
};

// Pixels from `from` stepping by `step` that are not white, each checked to
// be exactly `color`.
int inkRun(const QImage& image, QPoint from, QPoint step, int count, QRgb color)
{
    int n = 0;
    for (QPoint p = from; count-- > 0; p += step) {
        const QRgb c = image.pixel(p);
        if (c == qRgb(255, 255, 255)) continue;
        EXPECT_EQ(c, color) << "at " << p.x() << "," << p.y();
        ++n;
    }
    return n;
}

struct WidthCase {
    int widthPx;
    double scale;
    int across;  // device pixels across a horizontal or vertical stroke
    scene::Color color;
    friend void PrintTo(const WidthCase& c, std::ostream* os)
    {
        *os << c.widthPx << " px at scale " << c.scale;
    }
};

class StrokeWidthTest : public InkLayerTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(StrokeWidthTest, StraightStrokesAreExactlyTheirWidthInPureColour)
{
    const WidthCase& c = GetParam();
    const QSize size = kInterior * c.scale;
    layer.setGeometry(size, c.scale, 1.0);
    stroke({at(100, 100), at(300, 100)}, c.color, c.widthPx);
    stroke({at(400, 100), at(400, 300)}, c.color, c.widthPx);
    const QImage image = render(layer, white(size));

    const int s = static_cast<int>(c.scale);
    EXPECT_EQ(inkRun(image, QPoint(200 * s, 80 * s), {0, 1}, 40 * s, rgbOf(c.color)), c.across);
    EXPECT_EQ(inkRun(image, QPoint(380 * s, 200 * s), {1, 0}, 40 * s, rgbOf(c.color)), c.across);
}

INSTANTIATE_TEST_SUITE_P(ThinAndThick, StrokeWidthTest,
                         ::testing::Values(WidthCase{1, 1, 1, kRed}, WidthCase{3, 1, 3, kYellow},
                                           WidthCase{6, 1, 6, kBlue}, WidthCase{1, 2, 2, kRed},
                                           WidthCase{3, 2, 6, kRed}, WidthCase{6, 2, 12, kBlue}),
                         [](const ::testing::TestParamInfo<WidthCase>& param) {
                             return "Width" + std::to_string(param.param.widthPx) + "Scale" +
                                    std::to_string(static_cast<int>(param.param.scale));
                         });

TEST_F(InkLayerTest, OnePixelStrokeCoversItsEndPixels)
{
    stroke({at(100, 100), at(300, 100)}, kRed, 1);
    const QImage image = shown();
    EXPECT_EQ(inkRun(image, QPoint(90, 100), {1, 0}, 220, rgbOf(kRed)), 201);
}

TEST_F(InkLayerTest, DiagonalsAreSmoothed)
{
    stroke({at(100, 100), at(300, 170)}, kRed, 3);
    const QImage image = shown();
    int partial = 0;
    for (int y = 90; y < 180; ++y) {
        for (int x = 90; x < 310; ++x) {
            const QRgb c = image.pixel(x, y);
            if (c != qRgb(255, 255, 255) && c != rgbOf(kRed)) ++partial;
        }
    }
    EXPECT_GT(partial, 100);
}

TEST_F(InkLayerTest, WideStrokesHaveRoundEnds)
{
    stroke({at(100, 100), at(300, 100)}, kBlue, 6);
    const QImage image = shown();
    EXPECT_EQ(image.pixel(300, 100), rgbOf(kBlue));  // the cap reaches past the end point
    EXPECT_EQ(image.pixel(301, 101), rgbOf(kBlue));
    // A square end would fill its corner; a round one leaves it nearly white.
    EXPECT_GT(qBlue(image.pixel(302, 97)), 128);
    EXPECT_GT(qRed(image.pixel(302, 97)), 128);
}

TEST_F(InkLayerTest, EachSegmentReportsABoxHoldingEverythingItChanged)
{
    stroke({at(100, 100), at(300, 100)}, kRed, 6);
    const QImage before = shown();
    dirty.clear();
    sheet.setStrokeWidth(6);
    sheet.drawSegment(at(300, 100), at(250, 180), kRed);
    const QImage after = shown();

    ASSERT_EQ(dirty.size(), 1u);
    EXPECT_LT(dirty[0].width() * dirty[0].height(), 80 * 110);
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y)) continue;
            ++changed;
            EXPECT_TRUE(dirty[0].contains(x, y)) << x << "," << y << " outside the reported box";
        }
    }
    EXPECT_GT(changed, 0);
}

TEST_F(InkLayerTest, PaintDrawsOnlyTheDirtyPart)
{
    stroke({at(100, 100), at(300, 100)}, kRed, 3);
    QImage image = white();
    {
        QPainter painter(&image);
        layer.paint(painter, QRect(0, 0, 200, kInterior.height()));
    }
    EXPECT_EQ(image.pixel(150, 100), rgbOf(kRed));
    EXPECT_EQ(image.pixel(250, 100), qRgb(255, 255, 255));
}

TEST_F(InkLayerTest, SegmentsLeavingTheInteriorAreClippedAndReportedInside)
{
    stroke({at(900, 300), at(1200, 300), at(1200, -100)}, kRed, 3);
    const QImage image = shown();
    EXPECT_EQ(image.pixel(kInterior.width() - 1, 300), rgbOf(kRed));
    for (const QRect& r : dirty) EXPECT_TRUE(QRect(QPoint(0, 0), kInterior).contains(r));
}

TEST_F(InkLayerTest, TheEraserRemovesInkAlongItsPathAndNothingBeneath)
{
    stroke({at(100, 100), at(300, 100)}, kRed, 6);
    erase({at(200, 50), at(200, 150)}, 15);
    const QImage onWhite = shown();
    EXPECT_EQ(inkRun(onWhite, QPoint(180, 100), {1, 0}, 40, rgbOf(kRed)), 40 - 15);
    EXPECT_EQ(onWhite.pixel(150, 100), rgbOf(kRed));
    EXPECT_EQ(onWhite.pixel(250, 100), rgbOf(kRed));

    // Where the eraser passed the picture beneath shows untouched.
    const QImage picture = scenePicture();
    const QImage onPicture = render(layer, picture);
    for (int y = 40; y < 160; ++y) {
        for (int x = 193; x <= 206; ++x)
            EXPECT_EQ(onPicture.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
    }
}

TEST_F(InkLayerTest, UndoAndRedoRestoreExactlyThePixelsBeforeAndAfter)
{
    stroke({at(100, 100), at(250, 160), at(320, 90), at(330, 91)}, kRed, 6);
    stroke({at(120, 80), at(310, 150)}, kYellow, 3);
    const QImage drawn = shown();
    erase({at(200, 60), at(210, 170), at(260, 100)}, 25);
    const QImage erased = shown();
    sheet.wipe();
    const QImage wiped = shown();
    EXPECT_EQ(wiped, white().convertToFormat(QImage::Format_RGB32));

    const std::vector<std::pair<bool, const QImage*>> steps = {
        {true, &erased}, {true, &drawn}, {false, &erased}, {false, &wiped}};
    for (const auto& [isUndo, expected] : steps) {
        ASSERT_TRUE(isUndo ? sheet.undo() : sheet.redo());
        EXPECT_TRUE(shown() == *expected) << (isUndo ? "undo" : "redo");
        EXPECT_EQ(dirty.back(), QRect(QPoint(0, 0), kInterior));
    }
}

// The raster a layer made afresh from the sheet shows; `layer` goes on
// observing the sheet afterwards.
QImage redrawnFromScratch(pen::InkSheet& sheet, ui::InkLayer& layer, QSize size, double scale)
{
    QImage image;
    {
        ui::InkLayer fresh(sheet);
        fresh.setGeometry(size, scale, 1.0);
        image = render(fresh, scenePicture().scaled(size));
    }
    sheet.setObserver(&layer);
    return image;
}

TEST_F(InkLayerTest, SnapshotsAndReplayGiveTheFullRedrawAfterRandomUndoAndRedo)
{
    for (const double scale : {1.0, 0.75}) {
        const QSize size = (QSizeF(kInterior) * scale).toSize();
        pen::InkSheet ink;
        // Snapshots from the 16th action on, every 8: a short sheet tests them.
        const ui::SnapshotPolicy policy{.from = 16, .every = 8, .budgetBytes = qsizetype{12} << 20};
        ui::InkLayer subject(ink, policy);
        subject.setGeometry(size, scale, 1.0);
        std::mt19937 random(static_cast<unsigned>(scale * 100));
        const auto point = [&random] {
            return at(static_cast<double>(random() % 990), static_cast<double>(random() % 614));
        };
        int undos = 0, redos = 0;
        qsizetype mostSnapshotBytes = 0;
        std::size_t mostSnapshots = 0;
        for (int step = 0; step < 300; ++step) {
            const unsigned pick = random() % 100;
            if (pick < 62 || step < 70) {  // enough strokes first for a few snapshots
                ink.setStrokeWidth(1 + static_cast<int>(random() % 8));
                const scene::Color color = pick % 3 == 0 ? kRed : pick % 3 == 1 ? kYellow : kBlue;
                InkPoint from = point();
                for (int k = 0; k < 3; ++k) {
                    const InkPoint to = point();
                    ink.drawSegment(from, to, color);
                    from = to;
                }
                ink.endAction();
            } else if (pick < 68) {
                ink.setStrokeWidth(10 + static_cast<int>(random() % 20));
                ink.eraseSegment(point(), point());
                ink.endAction();
            } else if (pick < 70) {
                ink.wipe();
            } else if (pick < 88) {
                // Now and then a long run of undos reaches below the snapshots.
                for (unsigned n = 1 + random() % (pick < 73 ? 60 : 10); n > 0 && ink.undo(); --n) ++undos;
            } else {
                for (unsigned n = 1 + random() % 8; n > 0 && ink.redo(); --n) ++redos;
            }
            const QImage shownNow = render(subject, scenePicture().scaled(size));
            ASSERT_TRUE(shownNow == redrawnFromScratch(ink, subject, size, scale))
                << "step " << step << " at scale " << scale << " after " << undos << " undos, " << redos
                << " redos";
            mostSnapshotBytes = std::max(mostSnapshotBytes, subject.snapshotBytes());
            mostSnapshots = std::max(mostSnapshots, subject.snapshotCount());
        }
        EXPECT_GT(undos, 100);
        EXPECT_GT(redos, 20);
        EXPECT_GE(mostSnapshots, 4u) << "too few snapshots to test";
        // Tiles waiting to be packed and the raster a wipe cleared included.
        EXPECT_LE(mostSnapshotBytes, subject.snapshotBudgetBytes());
    }
}

TEST_F(InkLayerTest, SnapshotsStayWithinTheirBudgetAtFourK)
{
    // A 3840 x 2160 interior: a whole raster takes about 32 MiB.
    const QSize size(3840, 2160);
    layer.setGeometry(size, 3.9, 1.0);
    const ui::SnapshotPolicy& policy = layer.snapshotPolicy();
    // The budget scales with the raster's pixels: four times 1920 x 1080.
    EXPECT_EQ(layer.snapshotBudgetBytes(), 4 * policy.budgetBytes);
    qsizetype most = 0;
    for (int i = 0; i < static_cast<int>(policy.from + 40 * policy.every); ++i) {
        stroke({at(i % 900, 100 + i % 400), at(i % 900 + 50, 300 + i % 300)}, kRed, 2 + i % 5);
        most = std::max(most, layer.snapshotBytes());
    }
    sheet.wipe();
    most = std::max(most, layer.snapshotBytes());
    EXPECT_GT(layer.snapshotCount(), 1u);
    // Tiles waiting to be packed and the raster the wipe cleared included.
    EXPECT_LE(most, layer.snapshotBudgetBytes());
    layer.packAllTiles();
    EXPECT_LE(layer.snapshotBytes(), layer.snapshotBudgetBytes());
}

// Every step of a long history undone one by one and redone, through
// snapshots taken as ink is drawn, over pixels that undo brought back, by a
// full redraw and by redo, whose tiles are shared, blank, packed or still
// raw; at sizes whose edges cut tiles short, with a budget that holds every
// snapshot and with one that drops the oldest.
struct TiledCase {
    qreal dpr;
    qsizetype budgetBytes;
};

TEST_F(InkLayerTest, EachUndoAndRedoThroughTiledSnapshotsGivesThatStepsPictureExactly)
{
    for (const TiledCase c : {TiledCase{1.0, qsizetype{64} << 20}, TiledCase{1.5, qsizetype{256} << 10}}) {
        pen::InkSheet ink;
        const ui::SnapshotPolicy policy{.from = 8, .every = 8, .budgetBytes = c.budgetBytes};
        ui::InkLayer subject(ink, policy);
        subject.setGeometry(kInterior, 1.0, c.dpr);
        const auto picture = [&] { return render(subject, white(kInterior, c.dpr)); };
        std::mt19937 random(static_cast<unsigned>(c.dpr * 10));
        std::vector<QImage> steps{picture()};  // the picture after each number of actions
        const auto drawSome = [&](int count) {
            for (int n = 0; n < count; ++n) {
                const unsigned pick = random() % 20;
                // Mostly short strokes in one part, so that most tiles stay shared.
                InkPoint from = at(static_cast<double>(20 + random() % (pick < 16 ? 300 : 960)),
                                   static_cast<double>(10 + random() % 600));
                if (pick == 19 && n > 40) {
                    ink.wipe();
                } else if (pick >= 16) {
                    ink.setStrokeWidth(15 + 10 * static_cast<int>(pick % 2));
                    ink.eraseSegment(from, at(static_cast<double>(20 + random() % 960),
                                              static_cast<double>(10 + random() % 600)));
                    ink.endAction();
                } else {
                    ink.setStrokeWidth(pick % 2 == 0 ? 3 : 6);
                    for (int k = 0; k < 4; ++k) {
                        const InkPoint to{from.x + static_cast<scene::Twips>(random() % 900) - 450,
                                          from.y + static_cast<scene::Twips>(random() % 900) - 450};
                        ink.drawSegment(from, to, pick % 3 == 0 ? kBlue : kRed);
                        from = to;
                    }
                    ink.endAction();
                }
                if (ink.actionCount() == steps.size()) steps.push_back(picture());
            }
        };
        const auto undoTo = [&](std::size_t level) {
            while (ink.actionCount() > level) {
                ASSERT_TRUE(ink.undo());
                ASSERT_TRUE(picture() == steps[ink.actionCount()])
                    << "undo to step " << ink.actionCount() << " at DPR " << c.dpr;
            }
        };

        const auto redoAll = [&] {
            while (ink.canRedo()) {
                ASSERT_TRUE(ink.redo());
                ASSERT_TRUE(picture() == steps[ink.actionCount()])
                    << "redo to step " << ink.actionCount() << " at DPR " << c.dpr;
            }
        };

        drawSome(150);
        ASSERT_GT(steps.size(), 100u);
        ASSERT_GT(subject.snapshotCount(), 3u);
        if (c.budgetBytes > qsizetype{1} << 20) {
            // Shared and packed, the snapshots take a fraction of whole copies.
            const auto raster =
                static_cast<qsizetype>(kInterior.width() * kInterior.height() * 4 * c.dpr * c.dpr);
            EXPECT_LT(subject.snapshotBytes(), static_cast<qsizetype>(subject.snapshotCount()) * raster / 8);
        }
        // New snapshots over pixels that undo brought back.
        undoTo(steps.size() - 37);
        steps.resize(ink.actionCount() + 1);
        drawSome(60);
        // Snapshots taken by a full redraw and by redo.
        undoTo(steps.size() - 45);
        subject.setGeometry(kInterior, 1.0, 2.0);
        subject.setGeometry(kInterior, 1.0, c.dpr);
        redoAll();
        undoTo(0);
        redoAll();
    }
}

TEST_F(InkLayerTest, InkSurvivesAChangeOfScaleOnTheSameScenePoint)
{
    stroke({at(100, 100), at(300, 100)}, kRed, 3);
    erase({at(200, 50), at(200, 150)}, 15);
    const QImage atOne = shown();

    layer.setGeometry(kInterior * 2, 2.0, 1.0);
    const QImage atTwo = render(layer, white(kInterior * 2));
    EXPECT_EQ(inkRun(atTwo, QPoint(300, 180), {0, 1}, 40, rgbOf(kRed)), 6);
    EXPECT_EQ(atTwo.pixel(400, 200), qRgb(255, 255, 255));  // still erased
    EXPECT_EQ(atTwo.pixel(500, 200), rgbOf(kRed));

    layer.setGeometry(kInterior, 1.0, 1.0);
    EXPECT_TRUE(shown() == atOne);
}

TEST_F(InkLayerTest, HighDensityScreensGetInkAtDeviceResolution)
{
    layer.setGeometry(kInterior, 1.0, 2.0);
    stroke({at(100, 100), at(300, 100)}, kRed, 3);
    const QImage image = render(layer, white(kInterior, 2.0));
    EXPECT_EQ(inkRun(image, QPoint(400, 180), {0, 1}, 40, rgbOf(kRed)), 6);
}

TEST(InkLayerStart, InkDrawnBeforeTheLayerHasAGeometryAppearsWithIt)
{
    pen::InkSheet sheet;
    sheet.setStrokeWidth(3);
    sheet.drawSegment(at(100, 100), at(300, 100), kRed);
    ui::InkLayer layer(sheet);
    sheet.drawSegment(at(300, 100), at(300, 200), kRed);  // no geometry yet: kept, not drawn
    layer.setGeometry(kInterior, 1.0, 1.0);
    const QImage image = render(layer, white());
    EXPECT_EQ(image.pixel(200, 100), rgbOf(kRed));
    EXPECT_EQ(image.pixel(300, 150), rgbOf(kRed));
}

}  // namespace
