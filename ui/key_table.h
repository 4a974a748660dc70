// SPDX-License-Identifier: MIT
// The table of keys (view/keys.h) in Qt's terms: each row as the key
// combination Qt reports, and the command of a key press.
#pragma once

#include <QKeyCombination>
#include <QKeyEvent>
#include <optional>

#include "view/keys.h"

namespace ui {

// A row as Qt's key combination. Qt reports Shift+Tab as Shift+Backtab, and
// Ctrl as the Command key on a Mac keyboard.
constexpr QKeyCombination qtKeys(const view::KeyBinding& b)
{
    Qt::Key key = Qt::Key_unknown;
    switch (b.key) {
        case view::Key::Letter: key = static_cast<Qt::Key>(b.letter); break;
        case view::Key::F11: key = Qt::Key_F11; break;
        case view::Key::Escape: key = Qt::Key_Escape; break;
        case view::Key::Tab: key = b.shift ? Qt::Key_Backtab : Qt::Key_Tab; break;
        case view::Key::Up: key = Qt::Key_Up; break;
        case view::Key::Down: key = Qt::Key_Down; break;
    }
    const Qt::KeyboardModifiers mods = (b.ctrl ? Qt::ControlModifier : Qt::NoModifier) |
                                       (b.shift ? Qt::ShiftModifier : Qt::NoModifier);
    return QKeyCombination(mods, key);
}

// The command of a key press, if the table has its key (keypad arrows count
// as arrows).
inline std::optional<view::Command> commandOf(QKeyCombination pressed)
{
    const Qt::KeyboardModifiers mods = pressed.keyboardModifiers() & ~Qt::KeypadModifier;
    const int code = pressed.key();
    view::Key key = view::Key::Letter;
    char letter = 0;
    switch (code) {
        case Qt::Key_F11: key = view::Key::F11; break;
        case Qt::Key_Escape: key = view::Key::Escape; break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: key = view::Key::Tab; break;
        case Qt::Key_Up: key = view::Key::Up; break;
        case Qt::Key_Down: key = view::Key::Down; break;
        default:
            if (code < Qt::Key_A || code > Qt::Key_Z) return std::nullopt;
            letter = static_cast<char>(code);
    }
    return view::commandOf(key, letter, (mods & Qt::ControlModifier) != 0, (mods & Qt::ShiftModifier) != 0,
                           (mods & (Qt::AltModifier | Qt::MetaModifier)) != 0);
}
inline std::optional<view::Command> commandOf(const QKeyEvent& event)
{
    return commandOf(event.keyCombination());
}

}  // namespace ui
