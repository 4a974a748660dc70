// SPDX-License-Identifier: MIT
// １次方程式の利用: reads the command line, starts the toolkit, builds the
// lesson, runs start-up before the window is first shown, then handles
// events until Quit or the window's closing ends the process.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/qt_start.h"
#include "lesson/lesson.h"
#include "ui/main_window.h"
#include "ui/qt_platform.h"

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const app::Language language = app::environmentLanguage();
    const app::Request request = app::parseArguments(args, language);
    switch (request.action) {
        case app::Action::Help:
            std::fputs(app::helpText(language, app::environmentTakesUtf8()).c_str(), stdout);
            return app::kExitOk;
        case app::Action::Version:
            std::fputs(app::versionText().c_str(), stdout);
            return app::kExitOk;
        case app::Action::Refuse:
            std::fprintf(stderr, "%s\n", request.message.c_str());
            return app::kExitUsage;
        case app::Action::Run:
            break;
    }

    static char fallbackName[] = "ichiji";
    const auto application = app::startApplication(argc > 0 ? argv[0] : fallbackName);
    QApplication::setApplicationName(QStringLiteral("ichiji"));
    QApplication::setApplicationVersion(QStringLiteral(ICHIJI_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("ichiji"));
    app::loadJapaneseQtTexts(*application);

    ui::QtPlatform platform;
    lesson::Lesson lesson(platform);
    // Checked by parseArguments(), so the lesson takes it.
    if (request.problem) lesson.setProblem(*request.problem);
    ui::MainWindow window(lesson, platform);
    lesson.load();
    window.syncAll();
    window.show();
    return QApplication::exec();
}
