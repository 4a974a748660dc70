// SPDX-License-Identifier: MIT
#include "app/qt_start.h"

#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace app {

namespace {

// Messages Qt prints while it starts, held back until start-up has worked.
// The context's strings are static in Qt's code, so keeping the pointers is safe.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    // A copy of its own, since the handler receives the text only by reference.
    QString text;
};
// Filled by holdDuringStart, searched by noDisplayLine if start-up fails, replayed and emptied by
// startApplication if it works.
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

std::string displayName()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

// The one line for a window system that could not be started.
std::string noDisplayLine()
{
    const std::string display = displayName();
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset, and a Wayland display alone is enough to go on to the
    // later cases.
    if (display.empty() && (wayland == nullptr || *wayland == '\0'))
        return "ichiji: no display to show the window on (DISPLAY is not set)";
    // The cause arrives in an earlier message than the fatal one, so it is looked for by its
    // wording among those held.
    for (const HeldMessage& m : held) {
        if (m.text.contains(QStringLiteral("could not connect to display")))
            return "ichiji: cannot connect to the display \"" + display + "\"";
    }
    return "ichiji: the window system could not be started (display \"" + display +
           "\"); is qt6-qpa-plugins installed?";
}

void holdDuringStart(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", noDisplayLine().c_str());
        std::fflush(stderr);
        // Qt aborts once a handler returns from a fatal message, so the process must end here.
        // _Exit runs no destructors on the half-built application.
        std::_Exit(kExitNoDisplay);
    }
    held.push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

std::unique_ptr<QApplication> startApplication(char* programName)
{
    // QApplication keeps references to argc and argv, so both must outlive it; being static, they
    // take programName from the first call only.
    static int argc = 1;
    static char* argv[] = {programName, nullptr};
    previousHandler = qInstallMessageHandler(holdDuringStart);
    auto application = std::make_unique<QApplication>(argc, argv);
    // The old handler must be back before the replay, or each message would be pushed onto held
    // again while the loop walks it.
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& m : held)
        qt_message_output(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
    held.clear();
    return application;
}

bool loadJapaneseQtTexts(QCoreApplication& application)
{
    auto translator = std::make_unique<QTranslator>();
    // Until release() below, the unique_ptr frees the translator on either failure return.
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    translator.release()->setParent(&application);  // the application owns it from here
    return true;
}

}  // namespace app
