// SPDX-License-Identifier: MIT
// Touch and pen on the real window offscreen, as a whiteboard sends them:
// the toolkit's touch events from a touch screen and tablet events from a
// pen go through the contact rules. One pointer writes at a time, a finger
// waits while the pen is in use, a pen takes over from a finger, two
// fingertips tapped together wipe the ink (not while the pen hovers), and a
// touch on a palette entry still chooses it.
#include <QApplication>
#include <QPointingDevice>
#include <QRadioButton>
#include <QTabletEvent>
#include <QWindow>
#include <memory>
#include <vector>

#include "scene/palette.h"
#include "ui/window_fixture.h"

namespace {

using uitest::settle;

class TouchWindowTest : public uitest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        click(s.command1);  // the lesson screen, where the pen lives
    }

    ui::PictureArea& area() const { return window->pictureArea(); }
    // A point of the picture area's interior, in design pixels, as a window
    // position (the window is at its design size).
    QPoint at(int x, int y) const
    {
        return area().mapTo(window.get(), area().interiorRect().topLeft()) + QPoint(x, y);
    }
    QTest::QTouchEventSequence touches() const
    {
        static QPointingDevice* const screen = QTest::createTouchDevice();
        return QTest::touchEvent(window->windowHandle(), screen);
    }
    // One finger writes from (x, y) 100 px to the right.
    void fingerStroke(int id, int x, int y)
    {
        touches().press(id, at(x, y));
        for (int i = 1; i <= 10; ++i) touches().move(id, at(x + 10 * i, y));
        touches().release(id, at(x + 100, y));
        settle();
    }
    // A pen's report at interior point (x, y): pressed, moved (touching
    // when `buttons`), released.
    void pen(QEvent::Type type, int x, int y, Qt::MouseButtons buttons = Qt::NoButton)
    {
        static const auto stylus = std::make_unique<QPointingDevice>(
            "pen", 2, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        const QPointF local = area().mapFrom(window.get(), at(x, y));
        const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
        QTabletEvent event(type, stylus.get(), local, area().mapToGlobal(local), buttons ? 0.5 : 0, 0, 0, 0,
                           0, 0, {}, button, buttons);
        QApplication::sendEvent(&area(), &event);
    }
    void penStroke(int x, int y)
    {
        pen(QEvent::TabletMove, x, y);
        pen(QEvent::TabletPress, x, y, Qt::LeftButton);
        for (int i = 1; i <= 10; ++i) pen(QEvent::TabletMove, x + 10 * i, y, Qt::LeftButton);
        pen(QEvent::TabletRelease, x + 100, y);
        settle();
    }
    void mouseStroke(int x, int y)
    {
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(x, y));
        QTest::mouseMove(window->windowHandle(), at(x + 100, y));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(x + 100, y));
        settle();
    }
    void twoFingerTap(int x, int y)
    {
        touches().press(1, at(x, y)).press(2, at(x + 80, y));
        touches().release(1, at(x, y)).release(2, at(x + 80, y));
        settle();
    }
    // The ink's strokes, each as the heights (interior twips) of its points.
    std::vector<std::vector<scene::Twips>> strokes() const
    {
        std::vector<std::vector<scene::Twips>> out;
        for (const pen::InkAction* a : lesson.ink.visibleActions()) {
            std::vector<scene::Twips> ys;
            for (const pen::InkPoint& p : a->points) ys.push_back(p.y);
            out.push_back(ys);
        }
        return out;
    }
    static scene::Twips twips(int designPx) { return static_cast<scene::Twips>(designPx * 15); }
    // The ink is one stroke, all along interior height `y` (design px).
    void expectOneStrokeAlong(int y) const
    {
        const auto ink = strokes();
        ASSERT_EQ(ink.size(), 1U);
        for (const scene::Twips h : ink[0]) EXPECT_EQ(h, twips(y));
    }
};

TEST_F(TouchWindowTest, AFingerWrites)
{
    fingerStroke(1, 100, 420);
    expectOneStrokeAlong(420);
    EXPECT_EQ(strokes()[0].size(), 11U);
}

TEST_F(TouchWindowTest, ASecondFingerDrawsNothingAndNoLineFansOut)
{
    touches().press(1, at(100, 420));
    touches().move(1, at(140, 420));  // past the tap's slop: no tap
    touches().move(1, at(140, 420)).press(2, at(100, 460));
    for (int i = 1; i <= 6; ++i) touches().move(1, at(140 + 10 * i, 420)).move(2, at(100 + 10 * i, 460));
    touches().release(1, at(200, 420)).release(2, at(160, 460));
    settle();
    expectOneStrokeAlong(420);
}

TEST_F(TouchWindowTest, TheMouseWaitsWhileAFingerWrites)
{
    touches().press(1, at(100, 420));
    touches().move(1, at(140, 420));
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at(100, 480));
    QTest::mouseMove(window->windowHandle(), at(200, 480));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at(200, 480));
    touches().move(1, at(180, 420));
    touches().release(1, at(180, 420));
    settle();
    expectOneStrokeAlong(420);
}

TEST_F(TouchWindowTest, APenWritesAndAFingerRightAfterItDoesNot)
{
    penStroke(100, 420);
    fingerStroke(1, 100, 460);
    expectOneStrokeAlong(420);
    EXPECT_EQ(strokes()[0].size(), 11U);
}

TEST_F(TouchWindowTest, APenTakesOverFromAFinger)
{
    touches().press(1, at(100, 460));
    touches().move(1, at(110, 460));
    penStroke(100, 420);
    touches().move(1, at(150, 460));
    touches().release(1, at(150, 460));
    settle();
    const auto ink = strokes();
    ASSERT_FALSE(ink.empty());
    // The pen's stroke is whole; the finger's, if any, ended where the pen came.
    EXPECT_EQ(ink.back().size(), 11U);
    for (const scene::Twips y : ink.back()) EXPECT_EQ(y, twips(420));
    for (std::size_t i = 0; i + 1 < ink.size(); ++i) EXPECT_LE(ink[i].size(), 2U);
}

TEST_F(TouchWindowTest, ATwoFingerTapWipesButNotWhileThePenHovers)
{
    mouseStroke(100, 420);
    pen(QEvent::TabletMove, 300, 300);
    twoFingerTap(200, 500);
    EXPECT_EQ(strokes().size(), 1U) << "a tap while the pen hovers wipes nothing";
}

TEST_F(TouchWindowTest, ATwoFingerTapWipes)
{
    mouseStroke(100, 420);
    mouseStroke(100, 460);
    twoFingerTap(200, 500);
    EXPECT_TRUE(strokes().empty());
}

TEST_F(TouchWindowTest, ATouchOnAPaletteEntryChoosesIt)
{
    click(s.option1(0));
    QWidget* entry = widget(s.option1(6));
    const QPoint centre = entry->mapTo(window.get(), entry->rect().center());
    touches().press(1, centre);
    touches().release(1, centre);
    settle();
    EXPECT_TRUE(qobject_cast<QRadioButton*>(entry)->isChecked());
    EXPECT_EQ(lesson.vars.penColor, scene::palette::kBlue);
    EXPECT_TRUE(strokes().empty());
}

// A finger's tap on the picture takes Tab's focus frame away, as a click
// does; the focus stays.
TEST_F(TouchWindowTest, AFingerOnThePictureTakesTabsFrameAway)
{
    // Dark pixels along the frame's top row, in the middle half.
    const auto frameDots = [this] {
        area().repaint();
        const QImage img = area().grab().toImage();
        const int row = area().interiorRect().top() + 2;
        int dark = 0;
        for (int x = img.width() / 4; x < img.width() * 3 / 4; ++x)
            dark += qGray(img.pixel(x, row)) < 64 ? 1 : 0;
        return dark;
    };
    for (int i = 0; i < 40 && QApplication::focusWidget() != &area(); ++i) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from != nullptr ? from : window.get(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), &area());
    settle();
    ASSERT_GT(frameDots(), 0);
    touches().press(1, at(300, 420));
    touches().release(1, at(300, 420));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), &area());
    EXPECT_EQ(frameDots(), 0);
}

}  // namespace
