// SPDX-License-Identifier: MIT
// １次方程式の利用: builds the lesson, runs start-up before the window is
// first shown, then handles events until Quit or the window's closing ends
// the process.
#include <QApplication>

#include "lesson/lesson.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ichiji"));
    QApplication::setDesktopFileName(QStringLiteral("ichiji"));

    ui::QtPlatform platform;
    lesson::Lesson lesson(platform);
    ui::MainWindow window(lesson, platform);
    lesson.load();
    window.syncAll();
    window.show();
    return QApplication::exec();
}
