// SPDX-License-Identifier: MIT
// Starting the toolkit the way a classroom needs it: a window system that
// cannot be reached ends the program with one line and status 1 instead of
// an abort, and Qt's own texts are Japanese like the rest of the interface.
#pragma once

#include <QApplication>
#include <memory>

namespace app {

// Creates the application object from the program name alone (the command
// line has been read already, so Qt interprets none of it). When the window
// system cannot be started, prints one line naming the display and exits
// with kExitNoDisplay; no core dump, no Qt message.
std::unique_ptr<QApplication> startApplication(char* programName);

// Installs Qt's Japanese translations (context menus, dialogs) whatever the
// desktop's language. Returns false when they are not installed (the
// package qt6-translations-l10n); the program then keeps Qt's English.
bool loadJapaneseQtTexts(QCoreApplication& application);

}  // namespace app
