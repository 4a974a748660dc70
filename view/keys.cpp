// SPDX-License-Identifier: MIT
#include "view/keys.h"

#include <algorithm>
#include <cctype>

namespace view {

// Scans the binding table for a row whose modifiers match exactly: Ctrl+Shift+Z finds Redo, not
// Undo, and Shift+F11 finds nothing.
std::optional<Command> commandOf(Key key, char letter, bool ctrl, bool shift, bool alt)
{
    if (alt) return std::nullopt;
    // The cast to unsigned char matters, since toupper on a negative char is undefined behaviour.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    const auto* row = std::find_if(kKeyBindings.begin(), kKeyBindings.end(), [&](const KeyBinding& b) {
        return b.key == key && (key != Key::Letter || b.letter == upper) && b.ctrl == ctrl &&
               b.shift == shift;
    });
    if (row == kKeyBindings.end()) return std::nullopt;
    return row->command;
}

std::string keyName(const KeyBinding& binding)
{
    std::string out = binding.ctrl ? "Ctrl+" : "";
    if (binding.shift) out += "Shift+";
    switch (binding.key) {
        case Key::Letter:
            out += binding.letter;
            break;
        case Key::F11:
            out += "F11";
            break;
        case Key::Escape:
            out += "Esc";
            break;
        case Key::Tab:
            out += "Tab";
            break;
        case Key::Up:
            out += "Up";
            break;
        case Key::Down:
            out += "Down";
            break;
    }
    return out;
}

int stepEntry(int count, int at, Command step, bool listOpen)
{
    const bool down = step == Command::StepDown;
    // An empty list or a command other than a step leaves the position unchanged, so count - 1
    // below is at least 0.
    if (count <= 0 || (step != Command::StepUp && !down)) return at;
    // A position past the end counts as no entry too, so a closed box turns it into -1.
    if (at < 0 || at >= count) return !listOpen ? -1 : down ? 0 : count - 1;
    // Clamped at both ends: with 5 entries, Down from 4 stays at 4.
    return down ? std::min(count - 1, at + 1) : std::max(0, at - 1);
}

}  // namespace view
