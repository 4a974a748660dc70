// SPDX-License-Identifier: MIT
// The real window on the offscreen platform, after start-up, with helpers to
// click its controls and read its pixels.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>

#include "lesson/lesson.h"
#include "scripted_qt_platform.h"
#include "ui/main_window.h"
#include "ui/picture_area.h"

namespace uitest {

inline void settle()
{
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Whether a pixel is within `tolerance` of a colour on every channel.
inline bool isColor(QRgb p, int r, int g, int b, int tolerance = 40)
{
    return std::abs(qRed(p) - r) <= tolerance && std::abs(qGreen(p) - g) <= tolerance &&
           std::abs(qBlue(p) - b) <= tolerance;
}

inline std::string describe(QRgb p)
{
    return "rgb(" + std::to_string(qRed(p)) + "," + std::to_string(qGreen(p)) + "," +
           std::to_string(qBlue(p)) + ")";
}

class WindowTest : public ::testing::Test {
protected:
    ScriptedQtPlatform platform;
    lesson::Lesson lesson{platform};
    scene::Scene& s = lesson.scene;
    std::unique_ptr<ui::MainWindow> window;

    void SetUp() override
    {
        window = std::make_unique<ui::MainWindow>(lesson, platform);
        // The offscreen screen is smaller than the design size the tests measure at.
        window->resize(view::kDesignWidth, view::kDesignHeight);
        lesson.load();
        window->syncAll();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }

    QWidget* widget(const scene::Object& o) const { return window->widgetFor(o); }
    template <typename W>
    W* widgetAs(const scene::Object& o) const
    {
        return qobject_cast<W*>(widget(o));
    }

    void click(const scene::Object& o)
    {
        QWidget* w = widget(o);
        ASSERT_NE(w, nullptr) << o.label();
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }

    // The window as shown, one pixel per device pixel.
    QImage shot() const { return window->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void resizeTo(int width, int height)
    {
        window->resize(width, height);
        settle();
    }
};

}  // namespace uitest
