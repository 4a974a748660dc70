// SPDX-License-Identifier: MIT
// The window scaled for a projector: objects at their scaled places, strokes
// that stay on the scene, partial repaints, and device-resolution drawing.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWindow>
#include <cmath>

#include "ui/artwork.h"
#include "ui/fonts.h"
#include "window_fixture.h"

namespace {

using uitest::describe;
using uitest::isColor;
using uitest::settle;
using uitest::WindowTest;

// Where a twip point of the picture area's interior lands in a 1920 x 1080
// client area: scale 1080/687, the design centred with 155 px on the left,
// the picture area's box at (180, 88) and a 3 px border.
struct FullHd {
    static constexpr double kScale = 1080.0 / 687.0;
    static constexpr double kInteriorX = 183;
    static constexpr double kInteriorY = 91;
    static QPointF at(scene::Twips x, scene::Twips y)
    {
        return {kInteriorX + x / 15 * kScale, kInteriorY + y / 15 * kScale};
    }
    static QPoint pixel(scene::Twips x, scene::Twips y) { return at(x, y).toPoint(); }
};

// The mean colour of an image area.
QColor meanColor(const QImage& img, QRect area)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    }
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

bool closeColors(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST_F(WindowTest, FullHdWindowDrawsEverythingAtItsScaledPlace)
{
    click(s.command1);
    click(s.check1);
    resizeTo(1920, 1080);
    EXPECT_DOUBLE_EQ(window->viewport().scale(), FullHd::kScale);
    EXPECT_EQ(window->pictureArea().geometry().topLeft(), QPoint(180, 88));
    const QImage img = shot();
    ASSERT_EQ(img.size(), QSize(1920, 1080));

    // Margins in the form's green on both sides of the centred design.
    EXPECT_TRUE(isColor(img.pixel(100, 540), 0, 128, 0, 0));
    EXPECT_TRUE(isColor(img.pixel(1840, 540), 0, 128, 0, 0));

    // Dish Shape1(0): 25 px across at design size, 39.3 px here, border 5 px.
    const QPointF dish = FullHd::at(600, 2280);
    const double d = 25 * FullHd::kScale;
    const QPoint left = (dish + QPointF(2, d / 2)).toPoint();
    const QPoint top = (dish + QPointF(d / 2, 2)).toPoint();
    const QPoint centre = (dish + QPointF(d / 2, d / 2)).toPoint();
    EXPECT_TRUE(isColor(img.pixel(left), 0, 0, 255, 30)) << describe(img.pixel(left));
    EXPECT_TRUE(isColor(img.pixel(top), 0, 0, 255, 30)) << describe(img.pixel(top));
    EXPECT_TRUE(isColor(img.pixel(centre), 255, 255, 255, 0)) << describe(img.pixel(centre));
    EXPECT_TRUE(isColor(img.pixel((dish + QPointF(-2, d / 2)).toPoint()), 255, 255, 255, 0));

    // Sweet Image3(0): its middle looks as the picture's middle does.
    const QPointF sweet = FullHd::at(12120, 3240);
    const QSizeF sweetSize(75 * FullHd::kScale, 50 * FullHd::kScale);
    const QRect middle(
        QPoint(static_cast<int>(sweet.x() + sweetSize.width() * 0.3),
               static_cast<int>(sweet.y() + sweetSize.height() * 0.3)),
        QSize(static_cast<int>(sweetSize.width() * 0.4), static_cast<int>(sweetSize.height() * 0.4)));
    ui::Artwork art;
    const QImage natural = art.pixmap(scene::Picture::Sweet0, QSize(75, 50), 1.0).toImage();
    const QColor want = meanColor(natural, QRect(22, 15, 30, 20));
    EXPECT_TRUE(closeColors(meanColor(img, middle), want, 12))
        << meanColor(img, middle).name().toStdString() << " vs " << want.name().toStdString();
    EXPECT_FALSE(closeColors(want, Qt::white, 30)) << "the sample must show the sweet, not its white ground";

    // The three-each number line: the base line at y 1560, 5 px wide.
    for (const scene::Twips x : {1500.0f, 4000.0f, 7000.0f}) {
        const QPoint p = FullHd::pixel(x, 1560 + 7.5f);  // the middle of the design pixel
        EXPECT_TRUE(isColor(img.pixel(p), 0, 0, 255, 30)) << x << ": " << describe(img.pixel(p));
        EXPECT_TRUE(isColor(img.pixel(p + QPoint(0, 2)), 0, 0, 255, 60));
        EXPECT_TRUE(isColor(img.pixel(p - QPoint(0, 2)), 0, 0, 255, 60));
        EXPECT_TRUE(isColor(img.pixel(p + QPoint(0, 5)), 255, 255, 255, 0));
    }

    // Controls grow too: the Start button and a palette entry.
    EXPECT_EQ(widget(s.command1)->geometry(), QRect(734, 13, 139, 51));
    EXPECT_NEAR(widget(s.option1(0))->font().pointSizeF() * 96 / 72, 12 * FullHd::kScale, 0.01);
}

TEST_F(WindowTest, StrokeStaysOnTheSameScenePointAfterAResize)
{
    click(s.command1);
    click(s.option1(0));  // red, 3 px
    QWidget* area = &window->pictureArea();
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, at, area->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    };
    // From interior pixel (100, 420) to (200, 420) at design size, on white
    // between the children and the five-each dishes.
    send(QEvent::MouseButtonPress, QPointF(102, 422), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(202, 422), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPointF(202, 422), Qt::LeftButton, Qt::NoButton);
    settle();
    ASSERT_EQ(lesson.ink.visibleActions().size(), 1u);
    EXPECT_EQ(lesson.ink.visibleActions()[0]->points.front(), (pen::InkPoint{1500, 6300}));
    EXPECT_TRUE(isColor(shot().pixel(18 + 150, 58 + 420), 255, 0, 0, 40)) << describe(shot().pixel(168, 478));

    resizeTo(1920, 1080);
    const QImage img = shot();
    const QPoint mid = FullHd::pixel(2250, 6300 + 7.5f);
    EXPECT_TRUE(isColor(img.pixel(mid), 255, 0, 0, 40)) << describe(img.pixel(mid));
    EXPECT_TRUE(isColor(img.pixel(mid + QPoint(0, 8)), 255, 255, 255, 0));
    EXPECT_TRUE(isColor(img.pixel(FullHd::pixel(3300, 6300)), 255, 255, 255, 0))
        << "nothing past the stroke's end";
}

// Point sizes of the controls' fonts hold only for the logical density they
// were worked out for: a move to another screen must work them out again.
TEST_F(WindowTest, AScreenChangeSizesTheControlsFontsAgain)
{
    click(s.command1);
    resizeTo(1536, 1031);
    QWidget* start = widget(s.command1);
    QWidget* box = widget(s.check1);
    const QFont startFont = ui::fontFor(s.command1.font(), window->viewport().scale(), window->logicalDpiY());
    const QFont boxFont = ui::fontFor(s.check1.font(), window->viewport().scale(), window->logicalDpiY());
    ASSERT_EQ(start->font().pointSizeF(), startFont.pointSizeF());
    // Fonts as a screen of another density would have left them.
    start->setFont(ui::fontFor(s.command1.font(), window->viewport().scale(), 2 * window->logicalDpiY()));
    box->setFont(ui::fontFor(s.check1.font(), window->viewport().scale(), 2 * window->logicalDpiY()));

    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    emit handle->screenChanged(handle->screen());
    settle();

    EXPECT_DOUBLE_EQ(start->font().pointSizeF(), startFont.pointSizeF());
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), boxFont.pointSizeF());
}

// A real move to a screen of another logical density: the window hears of it
// through QWindow::screenChanged and sizes every control's font for it.
TEST_F(WindowTest, TwoScreensAMoveToADenserScreenSizesTheControlsFontsForIt)
{
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    QScreen* other = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->logicalDotsPerInchY() != handle->screen()->logicalDotsPerInchY()) other = screen;
    }
    if (other == nullptr) GTEST_SKIP() << "needs two screens of different densities";
    click(s.command1);
    const double scale = window->viewport().scale();
    const QFont before = ui::fontFor(s.command1.font(), scale, window->logicalDpiY());

    handle->setScreen(other);
    settle();

    ASSERT_EQ(window->logicalDpiY(), static_cast<int>(other->logicalDotsPerInchY()));
    const QFont after = ui::fontFor(s.command1.font(), scale, window->logicalDpiY());
    ASSERT_NE(after.pointSizeF(), before.pointSizeF());
    for (const scene::Object* o : {&s.command1, &s.check1, &s.combo1}) {
        const QFont want = ui::fontFor(o->font(), scale, window->logicalDpiY());
        EXPECT_DOUBLE_EQ(widget(*o)->font().pointSizeF(), want.pointSizeF()) << o->label();
    }
}

// Records the rectangles the picture area repaints.
class PaintRecorder : public QObject {
public:
    QRect painted;
    int paints = 0;
    void reset()
    {
        painted = {};
        paints = 0;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted = painted.united(static_cast<QPaintEvent*>(event)->rect());
            ++paints;
        }
        return false;
    }
};

// A client area size, printed as "1920x1080".
struct ClientSize {
    int width, height;
    friend void PrintTo(const ClientSize& c, std::ostream* os) { *os << c.width << "x" << c.height; }
};

class PartialRepaint : public WindowTest, public ::testing::WithParamInterface<ClientSize> {};

TEST_P(PartialRepaint, MovingOneSweetRepaintsOnlyItsOldAndNewPlaces)
{
    click(s.command1);
    resizeTo(GetParam().width, GetParam().height);
    ui::PictureArea& area = window->pictureArea();
    PaintRecorder recorder;
    area.installEventFilter(&recorder);
    settle();
    recorder.reset();

    scene::Object& sweet = s.image3(40);
    const view::Viewport map = area.interiorMap();
    const view::PixelRect before = map.toPixels(sweet.box());
    sweet.setLeft(sweet.left() - 160);  // one frame of a glide
    sweet.setTop(sweet.top() - 96);
    const view::PixelRect after = map.toPixels(sweet.box());
    settle();

    ASSERT_GE(recorder.paints, 1);
    const QRectF both = QRectF(before.left, before.top, before.width, before.height)
                            .united(QRectF(after.left, after.top, after.width, after.height));
    const QRect painted = recorder.painted;
    EXPECT_TRUE(QRectF(painted).contains(both.adjusted(0.5, 0.5, -0.5, -0.5)))
        << "painted " << painted.x() << "," << painted.y() << " " << painted.width() << "x"
        << painted.height();
    EXPECT_TRUE(both.adjusted(-4, -4, 4, 4).contains(QRectF(painted)))
        << "painted " << painted.x() << "," << painted.y() << " " << painted.width() << "x"
        << painted.height();
    EXPECT_LT(area.lastPaintedObjects(), static_cast<int>(s.paintOrder().size()) / 2)
        << "objects outside the dirty rectangle are skipped";

    // A hidden sweet moves without any repaint.
    sweet.setVisible(false);
    settle();
    recorder.reset();
    sweet.setLeft(sweet.left() + 500);
    settle();
    EXPECT_EQ(recorder.paints, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, PartialRepaint,
                         ::testing::Values(ClientSize{1024, 687}, ClientSize{1920, 1080},
                                           ClientSize{2560, 1440}, ClientSize{3840, 2160}),
                         [](const ::testing::TestParamInfo<ClientSize>& param) {
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });

// Run with QT_SCALE_FACTOR=2 (a test of its own): a device pixel ratio of 2.
TEST_F(WindowTest, HighDensityDrawsPicturesAndLinesAtDeviceResolution)
{
    if (window->devicePixelRatioF() != 2.0) GTEST_SKIP() << "needs a device pixel ratio of 2";
    click(s.command1);
    click(s.check1);
    const QPixmap grabbed = window->grab();
    EXPECT_EQ(grabbed.devicePixelRatio(), 2.0);
    const QImage img = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(2048, 1374));

    // Sweet Image3(0) at design pixel (826, 274): its picture rendered at 150 x 100.
    ui::Artwork art;
    const QImage want = art.pixmap(scene::Picture::Sweet0, QSize(150, 100), 2.0)
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    int wrong = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 150; ++x) {
            const QRgb w = want.pixel(x, y);
            wrong += isColor(img.pixel(2 * 826 + x, 2 * 274 + y), qRed(w), qGreen(w), qBlue(w), 2) ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0);

    // The base line Line2(0), 3 design px = 6 device px, crisp: rows 322 to 327.
    const int x = 2 * (18 + 300);
    for (int y = 322; y <= 327; ++y)
        EXPECT_TRUE(isColor(img.pixel(x, y), 0, 0, 255, 0)) << y << describe(img.pixel(x, y));
    EXPECT_TRUE(isColor(img.pixel(x, 321), 255, 255, 255, 0));
    EXPECT_TRUE(isColor(img.pixel(x, 328), 255, 255, 255, 0));

    // Text drawn at device resolution: the title label's glyph edges have
    // pixels at device positions between two design pixels.
    int oddEdges = 0;
    for (int yy = 2 * 8; yy < 2 * 41; ++yy) {
        for (int xx = 2 * 16 + 1; xx < 2 * 270; xx += 2) {
            oddEdges += img.pixel(xx, yy) != img.pixel(xx - 1, yy) ? 1 : 0;
        }
    }
    EXPECT_GT(oddEdges, 200);
}

// Dark pixels along row `y` of `img`, between a quarter and three quarters
// of its width (clear of the palette and the pictures).
int darkInRow(const QImage& img, int y)
{
    int dark = 0;
    for (int x = img.width() / 4; x < img.width() * 3 / 4; ++x) dark += qGray(img.pixel(x, y)) < 64 ? 1 : 0;
    return dark;
}

TEST_F(WindowTest, ThePictureAreaShowsAFocusFrameWhereTabPutsTheFocus)
{
    click(s.command1);
    for (const QSize size : {QSize(1024, 687), QSize(2048, 1374)}) {
        resizeTo(size.width(), size.height());
        ui::PictureArea& area = window->pictureArea();
        const double scale = size.width() / 1024.0;
        const int border = area.interiorRect().left();
        const int row = border + static_cast<int>(std::lround(2 * scale));
        area.setFocus(Qt::MouseFocusReason);
        window->setAttribute(Qt::WA_KeyboardFocusChange, false);
        area.repaint();
        EXPECT_EQ(darkInRow(area.grab().toImage(), row), 0) << size.width() << ": a frame without Tab";
        window->setFocus();
        for (int i = 0; i < 40 && QApplication::focusWidget() != &area; ++i) {
            QTest::keyClick(
                QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window.get(),
                Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), &area);
        settle();
        const QImage img = area.grab().toImage();
        const int dots = darkInRow(img, row);
        EXPECT_GT(dots, img.width() / 8) << size.width() << ": the dotted frame";
        EXPECT_LT(dots, img.width() * 3 / 8) << size.width() << ": the frame is dotted";
        // A press on the picture takes the frame away, though the focus stays.
        QTest::mouseClick(&area, Qt::LeftButton, {}, area.rect().center());
        settle();
        ASSERT_EQ(QApplication::focusWidget(), &area);
        EXPECT_EQ(darkInRow(area.grab().toImage(), row), 0) << size.width() << ": the frame after a click";
        // Tab away and back brings it again; Tab on to the next control takes it away.
        QTest::keyClick(&area, Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), &area);
        EXPECT_GT(darkInRow(area.grab().toImage(), row), img.width() / 8) << size.width() << ": framed again";
        QTest::keyClick(&area, Qt::Key_Tab);
        settle();
        EXPECT_EQ(darkInRow(area.grab().toImage(), row), 0)
            << size.width() << ": the frame after Tab moved on";
    }
}

// The title's blue text ends inside its cyan band at every window size: no
// character is cut at the band's right edge.
class TitleAtASize : public WindowTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(TitleAtASize, ShowsItsWholeCaption)
{
    resizeTo(GetParam().width(), GetParam().height());
    const QImage img = shot();
    const view::IntRect box = window->viewport().toWholePixels(s.label1.box());
    const auto isText = [](QRgb p) { return qBlue(p) > 150 && qGreen(p) < 100 && qRed(p) < 100; };
    const auto isBand = [](QRgb p) { return isColor(p, 0, 255, 255, 60); };
    // The band's last column, found on the image.
    const int middle = box.top + box.height / 2;
    int right = box.left;
    for (int x = box.left; x < std::min(img.width(), box.left + box.width + 4); ++x) {
        const QRgb p = img.pixel(x, middle);
        if (isBand(p) || isText(p)) right = x;
    }
    int cut = 0;
    int textNearTheEnd = 0;
    for (int y = box.top; y < box.top + box.height; ++y) {
        cut += isText(img.pixel(right, y)) ? 1 : 0;
        for (int x = right - std::max(3, box.width / 10); x < right; ++x)
            textNearTheEnd += isText(img.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(cut, 0) << "text on the band's last column " << right;
    EXPECT_GT(textNearTheEnd, 0) << "the caption still reaches the end of its band";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, TitleAtASize,
                         ::testing::Values(QSize(256, 172), QSize(320, 215), QSize(400, 300), QSize(400, 269),
                                           QSize(512, 344), QSize(640, 430), QSize(1024, 687),
                                           QSize(3840, 2160)),
                         [](const ::testing::TestParamInfo<QSize>& param) {
                             return std::to_string(param.param.width()) + "x" +
                                    std::to_string(param.param.height());
                         });

// On a 4K screen every palette entry's circle and caption show as the entry
// paints them: no neighbour's background lies over them.
TEST_F(WindowTest, PaletteEntriesDoNotCoverEachOther)
{
    resizeTo(3840, 2160);
    click(s.command1);
    const QImage img = shot();
    for (const scene::Object* o : s.option1.elements()) {
        auto* radio = qobject_cast<QRadioButton*>(widget(*o));
        ASSERT_NE(radio, nullptr);
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        const QRect circle = radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio);
        QRect caption = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        caption.setWidth(static_cast<int>(std::ceil(radio->fontMetrics().horizontalAdvance(radio->text()))));
        const QImage own = radio->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint at = radio->mapTo(window.get(), QPoint(0, 0));
        for (const QRect& part : {circle, caption}) {
            int differ = 0;
            for (int y = part.top(); y <= part.bottom(); ++y) {
                for (int x = part.left(); x <= part.right(); ++x) {
                    differ += img.pixel(at.x() + x, at.y() + y) != own.pixel(x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(differ, 0) << o->label() << " \"" << o->caption()
                                 << "\": " << (part == circle ? "circle" : "caption");
        }
    }
}

// The speed box's arrow grows with the window as the rest of the box does:
// at a window size's scale its dark mark is about 8 design pixels wide, as
// the page draws it.
class SpeedArrowAtASize : public WindowTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(SpeedArrowAtASize, GrowsWithTheWindow)
{
    resizeTo(GetParam().width(), GetParam().height());
    auto* box = widgetAs<QComboBox>(s.combo1);
    ASSERT_NE(box, nullptr);
    const double scale = std::min(GetParam().width() / double(view::kDesignWidth),
                                  GetParam().height() / double(view::kDesignHeight));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    const QImage img = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int left = arrow.right(), right = arrow.left();
    for (int y = arrow.top(); y <= arrow.bottom(); ++y) {
        for (int x = arrow.left(); x <= arrow.right(); ++x) {
            if (qGray(img.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    const int width = right - left + 1;
    EXPECT_GE(width, std::lround(6 * scale)) << "the arrow's mark is " << width << " px wide";
    EXPECT_LE(width, std::lround(10 * scale)) << "the arrow's mark is " << width << " px wide";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, SpeedArrowAtASize,
                         ::testing::Values(QSize(1024, 687), QSize(1920, 1080), QSize(3840, 2160)));

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(window->close(), ::testing::ExitedWithCode(0), "");
}

TEST_F(WindowTest, ClosingTheWindowDuringADealEndsItAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    click(s.command1);
    EXPECT_EXIT(
        {
            platform.onPass = [this] {
                if (platform.passes == 30) window->close();
            };
            QTest::mouseClick(widget(s.command3), Qt::LeftButton);
            std::fprintf(stderr, "the deal went on after the window closed\n");
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
