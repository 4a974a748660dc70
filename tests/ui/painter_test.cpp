// SPDX-License-Identifier: MIT
// The scene's colours in Qt, the pointer codes, the artwork, the fonts,
// and circles and captions painted through the shape cache.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <functional>
#include <string>

#include "scene/scene.h"
#include "ui/artwork.h"
#include "ui/fonts.h"
#include "ui/picture_area.h"
#include "ui/qt_color.h"
#include "ui/scene_painter.h"

namespace {

TEST(SceneColours, KeepTheirChannelsInQt)
{
    EXPECT_EQ(ui::toQColor(scene::rgb(255, 0, 0)), QColor(255, 0, 0));
    // Three different small values reveal swapped channels, which a grey could not.
    EXPECT_EQ(ui::toQColor(scene::rgb(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ui::toQColor(scene::rgb(0, 128, 255)), QColor(0, 128, 255));
}

// Each code is a bit, so combinations add up: left 1 and middle 4 give 5. Buttons and modifiers
// without a code, such as Back, Forward and Meta, contribute 0 and leave the others unchanged.
TEST(PointerCodes, ButtonsAndModifiersAsTheLessonCountsThem)
{
    EXPECT_EQ(ui::buttonCode(Qt::LeftButton), 1);
    EXPECT_EQ(ui::buttonCode(Qt::RightButton), 2);
    EXPECT_EQ(ui::buttonCode(Qt::MiddleButton), 4);
    EXPECT_EQ(ui::buttonCode(Qt::BackButton), 0);
    EXPECT_EQ(ui::buttonsHeld(Qt::LeftButton | Qt::RightButton), 3);
    EXPECT_EQ(ui::buttonsHeld(Qt::LeftButton | Qt::MiddleButton | Qt::ForwardButton), 5);
    EXPECT_EQ(ui::buttonsHeld(Qt::NoButton), 0);
    EXPECT_EQ(ui::shiftState(Qt::ShiftModifier), 1);
    EXPECT_EQ(ui::shiftState(Qt::ControlModifier | Qt::AltModifier), 6);
    EXPECT_EQ(ui::shiftState(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier),
              7);
}

TEST(Artwork, EveryPictureIsEmbeddedAtItsNaturalSize)
{
    // The resources are registered before any renderer opens an artwork path.
    ui::initArtworkResources();
    // The loop steps through the enum's integer values, so it covers whatever lies from Title to
    // Sweet5. A picture placed outside that range would go unchecked here.
    for (int i = static_cast<int>(scene::Picture::Title); i <= static_cast<int>(scene::Picture::Sweet5);
         ++i) {
        const auto picture = static_cast<scene::Picture>(i);
        QSvgRenderer renderer(ui::artworkPath(picture));
        SCOPED_TRACE(ui::artworkPath(picture).toStdString());
        // An invalid renderer has no meaningful default size, so the test stops here, and the
        // trace names the path.
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.defaultSize(), ui::naturalSize(picture));
    }
    EXPECT_TRUE(QSvgRenderer(QStringLiteral(":/artwork/icon.svg")).isValid());
}

TEST(Artwork, RendersAtDeviceResolutionAndKeepsTheRendering)
{
    ui::Artwork art;
    // The requested size is in device pixels. At ratio 2 the 150 by 100 pixmap therefore covers 75
    // by 50 logical units.
    const QPixmap sharp = art.pixmap(scene::Picture::Sweet3, QSize(150, 100), 2.0);
    EXPECT_EQ(sharp.size(), QSize(150, 100));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(75, 50));
    EXPECT_EQ(art.renderCount(), 1);

    art.pixmap(scene::Picture::Sweet3, QSize(150, 100), 2.0);
    EXPECT_EQ(art.renderCount(), 1) << "the same size again costs no rendering";
    // Both the size and the ratio differ from the kept rendering, so it can't be reused and the
    // count rises to 2.
    art.pixmap(scene::Picture::Sweet3, QSize(112, 75), 1.0);
    EXPECT_EQ(art.renderCount(), 2);
    EXPECT_TRUE(art.pixmap(scene::Picture::None, QSize(10, 10), 1.0).isNull());
}

TEST(Artwork, PicturesAreOpaque)
{
    ui::Artwork art;
    const QImage img = art.pixmap(scene::Picture::Sweet0, QSize(75, 50), 1.0).toImage();
    for (int y = 0; y < img.height(); ++y) {
        // ASSERT ends the test at the first transparent pixel instead of reporting up to 3750 of
        // them.
        for (int x = 0; x < img.width(); ++x) ASSERT_EQ(qAlpha(img.pixel(x, y)), 255) << x << "," << y;
    }
}

TEST(Fonts, FaceCoversJapanese)
{
    const QString& face = ui::designFamily();
    EXPECT_TRUE(QFontDatabase::writingSystems(face).contains(QFontDatabase::Japanese)) << face.toStdString();
}

TEST(Fonts, SizesScaleWithTheWindow)
{
    struct Case {
        float points;
        double scale;
        // Expected pixels are points times 96/72 times the scale: 9 pt at 3.75 is 12 times 3.75,
        // or 45. Zero points stand for the default 9 pt.
        int pixels;
    } const cases[] = {{0, 1, 12},  {9, 1, 12},  {12, 1, 16},   {14.25f, 1, 19}, {24, 1, 32},
                       {36, 1, 48}, {12, 2, 32}, {24, 1.5, 48}, {9, 3.75, 45}};
    for (const Case& c : cases) {
        const QFont f = ui::fontFor(scene::Font{c.points, false}, c.scale, 96);
        // QFontInfo reports the font Qt really matched, so this checks the size in use and not
        // just the one asked for.
        EXPECT_EQ(QFontInfo(f).pixelSize(), c.pixels) << c.points << " pt at " << c.scale;
    }
    EXPECT_TRUE(ui::fontFor(scene::Font{24, true}, 1, 96).bold());
    // The same pixels on a surface of another density.
    EXPECT_DOUBLE_EQ(ui::fontFor(scene::Font{9, false}, 1, 120).pointSizeF(), 7.2);
}

// --------------------------------------------------------------- shape cache

class ShapeCacheTest : public ::testing::Test {
protected:
    // `o` painted onto a light green surface (so that the circles' corners
    // show their blending) at `scale` and `ratio`, through `cache` or, when
    // it is null, drawn afresh.
    static QImage paint(const scene::Object& o, double scale, qreal ratio, ui::ShapeCache* cache)
    {
        // The image is enlarged by the ratio so that its logical area stays 260 by 140. The cast
        // drops fractions, so only whole ratios keep that area.
        QImage image(QSize(260, 140) * static_cast<int>(ratio), QImage::Format_RGB32);
        // Set before the painter is opened, so that painting uses logical coordinates at either
        // density.
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(200, 240, 200));
        QPainter p(&image);
        const ui::PaintContext context{view::Viewport(scale, 0, 0), ratio, 96, nullptr, cache};
        ui::paintObject(p, o, context);
        return image;
    }

    // The largest difference of one channel between two images of one size.
    static int largestDifference(const QImage& a, const QImage& b)
    {
        // The loops run over the size of `a`, so `b` must be at least as large. Alpha is left out,
        // as RGB32 images are opaque.
        int worst = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                  std::abs(qBlue(p) - qBlue(q))});
            }
        }
        return worst;
    }

    // GoogleTest builds a new fixture for each test, so changed captions and colours don't carry
    // over into the next one.
    scene::Scene s;
};

TEST_F(ShapeCacheTest, AChangeOfWhatDecidesThePixelsNeverShowsAnOldRendering)
{
    scene::Object& dish = s.shape1(0);
    scene::Object& marker = s.shape2(0);
    scene::Object& ellipsis = s.label2(0);
    scene::Object& bold = s.label4(2);
    for (scene::Object* o : {&dish, &marker, &ellipsis, &bold}) {
        o->setLeft(150);
        o->setTop(150);
    }
    struct Step {
        const char* what;
        std::function<void()> change;
        double scale;
        qreal ratio;
    };
    // The steps build on one another: each change stays in the scene for the later steps. The dish
    // is still 90 wider in the last step, so that step does not simply repeat the first.
    const Step steps[] = {
        {"as laid out", [] {}, 1, 1},
        {"the dish turns red", [&] { dish.setFillColor(scene::rgb(255, 0, 0)); }, 1, 1},
        {"a wider dish", [&] { dish.setWidth(dish.width() + 90); }, 1, 1},
        {"new captions",
         [&] {
             ellipsis.setCaption("１２");
             bold.setCaption("ab");
         },
         1, 1},
        {"a larger scale", [] {}, 1.5, 1},
        {"a denser screen", [] {}, 1.5, 2},
        {"back to the design size", [&] { dish.setFillColor(scene::rgb(255, 255, 255)); }, 1, 1},
    };
    // Declared outside the loop so that renderings from earlier steps are still there to be picked
    // up by mistake.
    ui::ShapeCache kept;
    for (const Step& step : steps) {
        step.change();
        for (const scene::Object* o : {&dish, &marker, &ellipsis, &bold}) {
            SCOPED_TRACE(std::string(step.what) + ", " + o->label());
            // An empty cache for each object has nothing old to return, which makes its image the
            // reference for the kept one.
            ui::ShapeCache fresh;
            const QImage throughKept = paint(*o, step.scale, step.ratio, &kept);
            // Both images go through a cache, so they must match exactly. A key that missed the
            // colour, width, caption, scale or ratio would return an older picture and differ
            // here.
            EXPECT_TRUE(throughKept == paint(*o, step.scale, step.ratio, &fresh));
            // A copy blends the antialiased edge once instead of twice.
            EXPECT_LE(largestDifference(throughKept, paint(*o, step.scale, step.ratio, nullptr)), 2);
        }
    }
    // Four objects need at most four renderings for the first step. A higher count proves that
    // later changes really caused new ones.
    EXPECT_GT(kept.renders(), 4);
}

TEST_F(ShapeCacheTest, PaintingAgainCopiesTheKeptRenderingAndTheCacheStaysBounded)
{
    ui::ShapeCache cache;
    paint(s.shape1(0), 1, 1, &cache);
    paint(s.shape1(1), 1, 1, &cache);  // another dish of the same look
    paint(s.label2(0), 1, 1, &cache);
    // Three paints cost two renderings, because the second dish shares the first one's: the key is
    // the look and not the object.
    EXPECT_EQ(cache.renders(), 2);
    // Every number is a new caption, so each pass needs a new rendering, and three times the limit
    // forces the cache to drop entries repeatedly.
    for (int i = 0; i < 3 * static_cast<int>(ui::ShapeCache::kMaxShapes); ++i) {
        s.label2(0).setCaption(std::to_string(i));
        paint(s.label2(0), 1, 1, &cache);
        // Checked after each paint, so even a brief overshoot of the limit fails.
        ASSERT_LE(cache.size(), ui::ShapeCache::kMaxShapes);
    }
    // The 2 are the dish and the first label from above, and each new caption adds exactly one. A
    // lower total would mean a caption was shown from another's rendering.
    EXPECT_EQ(cache.renders(), 2 + 3 * static_cast<long>(ui::ShapeCache::kMaxShapes));
}

}  // namespace
