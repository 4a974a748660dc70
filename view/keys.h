// SPDX-License-Identifier: MIT
// The keys the lesson's window understands, in every edition: one table of
// key -> command. Both front ends bind their keys from it, the help and the
// manual pages list it, and each edition's tests press every row of it. Also
// the speed box's Up/Down step. No toolkit types here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace view {

// What a key does. The ink's undo and redo work wherever the focus is (also
// in the speed box); leaving full screen only in full screen; the focus
// moves over the layout's tab order; the steps only in the speed box.
enum class Command : std::uint8_t {
    Undo,
    Redo,
    ToggleFullScreen,
    LeaveFullScreen,
    FocusNext,
    FocusPrevious,
    StepUp,
    StepDown,
};
inline constexpr int kCommandCount = 8;

// A key, apart from its modifiers: a letter (KeyBinding::letter) or a named key.
enum class Key : std::uint8_t { Letter, F11, Escape, Tab, Up, Down };

// One row: `key` (with `letter`, upper case, for Key::Letter), with Ctrl (or
// Command on a Mac keyboard) when `ctrl`, Shift when `shift`, never Alt.
struct KeyBinding {
    Command command = Command::Undo;
    Key key = Key::Letter;
    char letter = 0;
    bool ctrl = false;
    bool shift = false;
};

inline constexpr std::array<KeyBinding, 9> kKeyBindings = {{
    {.command = Command::ToggleFullScreen, .key = Key::F11},
    {.command = Command::LeaveFullScreen, .key = Key::Escape},
    {.command = Command::Undo, .key = Key::Letter, .letter = 'Z', .ctrl = true},
    {.command = Command::Redo, .key = Key::Letter, .letter = 'Y', .ctrl = true},
    {.command = Command::Redo, .key = Key::Letter, .letter = 'Z', .ctrl = true, .shift = true},
    {.command = Command::FocusNext, .key = Key::Tab},
    {.command = Command::FocusPrevious, .key = Key::Tab, .shift = true},
    {.command = Command::StepUp, .key = Key::Up},
    {.command = Command::StepDown, .key = Key::Down},
}};

// The command of a key press, if any row names it. `letter` counts only for
// Key::Letter, in either case; Alt held is never a command.
std::optional<Command> commandOf(Key key, char letter, bool ctrl, bool shift, bool alt);

// A row as the help prints it: "Ctrl+Shift+Z", "F11", "Esc", "Shift+Tab", "Up".
std::string keyName(const KeyBinding& binding);

// The speed box's Up and Down over a list of `count` entries: the entry
// after one step from entry `at` (-1: the text names no entry). A closed box
// steps from the entry its text names and stops at the ends; a text that
// names none has no place to step from, so it stays (-1). An open list
// steps from its first entry down or its last entry up in that case.
int stepEntry(int count, int at, Command step, bool listOpen);

}  // namespace view
