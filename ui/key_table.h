// SPDX-License-Identifier: MIT
// The table of keys (view/keys.h) in Qt's terms: each row as the key
// combination Qt reports, and the command of a key press.
#pragma once

#include <QKeyCombination>
#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <optional>

#include "view/keys.h"

namespace ui {

// The table's named keys as Qt's.
struct QtNamedKey {
    view::Key key;
    Qt::Key qt;
};
inline constexpr std::array<QtNamedKey, 5> kQtNamedKeys = {{
    {view::Key::F11, Qt::Key_F11},
    {view::Key::Escape, Qt::Key_Escape},
    {view::Key::Tab, Qt::Key_Tab},
    {view::Key::Up, Qt::Key_Up},
    {view::Key::Down, Qt::Key_Down},
}};

// A row as Qt's key combination. Qt reports Shift+Tab as Shift+Backtab, and
// Ctrl as the Command key on a Mac keyboard.
constexpr QKeyCombination qtKeys(const view::KeyBinding& b)
{
    Qt::Key key = static_cast<Qt::Key>(b.letter);
    for (const QtNamedKey& named : kQtNamedKeys) {
        if (b.key == named.key) key = named.qt;
    }
    if (b.key == view::Key::Tab && b.shift) key = Qt::Key_Backtab;
    const Qt::KeyboardModifiers mods =
        (b.ctrl ? Qt::ControlModifier : Qt::NoModifier) | (b.shift ? Qt::ShiftModifier : Qt::NoModifier);
    return QKeyCombination(mods, key);
}

// The command of a key press, if the table has its key (keypad arrows count
// as arrows; Alt or Meta held is never one).
inline std::optional<view::Command> commandOf(QKeyCombination pressed)
{
    const Qt::KeyboardModifiers mods = pressed.keyboardModifiers();
    const Qt::Key code = pressed.key() == Qt::Key_Backtab ? Qt::Key_Tab : pressed.key();
    view::Key key = view::Key::Letter;
    char letter = 0;
    if (code >= Qt::Key_A && code <= Qt::Key_Z) {
        letter = static_cast<char>(code);
    } else {
        const auto* named = std::find_if(kQtNamedKeys.begin(), kQtNamedKeys.end(),
                                         [code](const QtNamedKey& k) { return k.qt == code; });
        if (named == kQtNamedKeys.end()) return std::nullopt;
        key = named->key;
    }
    return view::commandOf(key, letter, (mods & Qt::ControlModifier) != 0, (mods & Qt::ShiftModifier) != 0,
                           (mods & (Qt::AltModifier | Qt::MetaModifier)) != 0);
}
inline std::optional<view::Command> commandOf(const QKeyEvent& event)
{
    return commandOf(event.keyCombination());
}

}  // namespace ui
