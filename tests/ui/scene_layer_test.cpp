// SPDX-License-Identifier: MIT
// The layer of what does not move changes no pixel: after any run of moves,
// shows, hides and caption changes, and after the moving objects settle,
// the picture area paints exactly what it paints without the layer.
#include <gtest/gtest.h>

#include <QThread>
#include <chrono>
#include <random>

#include "window_fixture.h"

namespace {

using uitest::WindowTest;

class SceneLayerTest : public WindowTest {
protected:
    ui::PictureArea& area() { return window->pictureArea(); }

    QImage areaShot() { return area().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The area painted with the layer, then without it.
    void expectSamePixelsAsWithoutLayer(const std::string& when)
    {
        uitest::settle();
        const QImage layered = areaShot();
        area().setLayerEnabled(false);
        const QImage plain = areaShot();
        area().setLayerEnabled(true);
        ASSERT_EQ(layered.size(), plain.size());
        EXPECT_TRUE(layered == plain) << when;
    }

    // Lets the settle timer take the moving objects back into the layer.
    void rest()
    {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(ui::SceneLayer::kSettleMs + 150);
        while (std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }

    // One random change to a random scene object of the picture area.
    void randomChange(std::mt19937& random)
    {
        const auto& order = s.paintOrder();
        scene::Object& o = *order[random() % order.size()];
        switch (random() % 4) {
            case 0:
            case 1:
                if (o.kind() == scene::Kind::Line) {
                    o.setX1(o.x1() + static_cast<scene::Twips>(random() % 601) - 300);
                } else {
                    o.setLeft(o.left() + static_cast<scene::Twips>(random() % 1201) - 600);
                    o.setTop(o.top() + static_cast<scene::Twips>(random() % 601) - 300);
                }
                break;
            case 2:
                o.setVisible(!o.visible());
                break;
            default:
                if (o.kind() == scene::Kind::Label) o.setCaption(std::to_string(random() % 100));
                break;
        }
    }
};

TEST_F(SceneLayerTest, RandomChangesPaintWhatPaintingWithoutTheLayerPaints)
{
    click(s.command1);  // Start: the pile of sweets
    ASSERT_TRUE(area().sceneLayer().usable());
    expectSamePixelsAsWithoutLayer("after Start");
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        for (int step = 1; step <= 60; ++step) {
            randomChange(random);
            if (step % 3 == 0) uitest::settle();  // some changes meet a drawn layer, some do not
            if (step % 15 == 0)
                expectSamePixelsAsWithoutLayer("seed " + std::to_string(seed) + ", step " +
                                               std::to_string(step));
        }
        EXPECT_TRUE(area().sceneLayer().anyMoving());
        rest();
        EXPECT_FALSE(area().sceneLayer().anyMoving());
        expectSamePixelsAsWithoutLayer("after the rest, seed " + std::to_string(seed));
    }
}

TEST_F(SceneLayerTest, AGlidingSweetRepaintsOnlyTheLayerWhereItWas)
{
    click(s.command1);
    uitest::settle();
    scene::Object& sweet = s.image3(0);
    const long rebuilds = area().sceneLayer().rebuilds();
    for (int i = 1; i <= 10; ++i) {
        sweet.setLeft(sweet.left() - 90);
        uitest::settle();
    }
    EXPECT_EQ(area().sceneLayer().rebuilds(), rebuilds) << "a move must not repaint the whole layer";
    expectSamePixelsAsWithoutLayer("after the glide");
}

}  // namespace
