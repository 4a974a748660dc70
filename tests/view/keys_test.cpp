// SPDX-License-Identifier: MIT
// The table of keys: each key does one thing, every command has a key, a
// press finds its row exactly (modifiers included), and the speed box's step.
#include "view/keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>

namespace {

using view::Command;
using view::Key;

TEST(Keys, EachKeyDoesOneThingAndEveryCommandHasOne)
{
    std::set<std::string> names;
    std::set<Command> commands;
    for (const view::KeyBinding& b : view::kKeyBindings) {
        const std::string name = view::keyName(b);
        EXPECT_TRUE(names.insert(name).second) << name << " is in the table twice";
        commands.insert(b.command);
        if (b.key == Key::Letter)
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(b.letter))) << name;
        else
            EXPECT_EQ(b.letter, 0) << name;
        // Each row finds itself, and no other.
        EXPECT_EQ(view::commandOf(b.key, b.letter, b.ctrl, b.shift, false), b.command) << name;
    }
    EXPECT_EQ(static_cast<int>(commands.size()), view::kCommandCount);
}

TEST(Keys, APressFindsItsRowWithExactlyItsModifiers)
{
    const struct {
        Key key;
        char letter;
        bool ctrl, shift, alt;
        std::optional<Command> command;
    } cases[] = {
        {Key::Letter, 'z', true, false, false, Command::Undo},
        {Key::Letter, 'Z', true, false, false, Command::Undo},
        {Key::Letter, 'Z', true, true, false, Command::Redo},
        {Key::Letter, 'y', true, false, false, Command::Redo},
        {Key::Letter, 'Y', true, true, false, std::nullopt},
        {Key::Letter, 'Z', false, false, false, std::nullopt},
        {Key::Letter, 'Z', true, false, true, std::nullopt},
        {Key::Letter, 'X', true, false, false, std::nullopt},
        {Key::F11, 0, false, false, false, Command::ToggleFullScreen},
        {Key::F11, 0, true, false, false, std::nullopt},
        {Key::Escape, 0, false, false, false, Command::LeaveFullScreen},
        {Key::Tab, 0, false, false, false, Command::FocusNext},
        {Key::Tab, 0, false, true, false, Command::FocusPrevious},
        {Key::Tab, 0, true, false, false, std::nullopt},
        {Key::Tab, 0, false, false, true, std::nullopt},
        {Key::Up, 0, false, false, false, Command::StepUp},
        {Key::Down, 0, false, false, false, Command::StepDown},
        {Key::Down, 0, false, false, true, std::nullopt},
        {Key::Up, 0, true, false, false, std::nullopt},
        {Key::Up, 0, false, true, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view::commandOf(c.key, c.letter, c.ctrl, c.shift, c.alt), c.command)
            << static_cast<int>(c.key) << " " << c.letter << " ctrl " << c.ctrl << " shift " << c.shift
            << " alt " << c.alt;
    }
}

TEST(Keys, NamesAsTheHelpPrintsThem)
{
    const struct {
        view::KeyBinding binding;
        const char* name;
    } cases[] = {
        {{.key = Key::Letter, .letter = 'Z', .ctrl = true}, "Ctrl+Z"},
        {{.key = Key::Letter, .letter = 'Z', .ctrl = true, .shift = true}, "Ctrl+Shift+Z"},
        {{.key = Key::F11}, "F11"},
        {{.key = Key::Escape}, "Esc"},
        {{.key = Key::Tab, .shift = true}, "Shift+Tab"},
        {{.key = Key::Up}, "Up"},
        {{.key = Key::Down}, "Down"},
    };
    for (const auto& c : cases) EXPECT_EQ(view::keyName(c.binding), c.name);
}

TEST(Keys, StepsTheSpeedBoxWithinItsEntries)
{
    const struct {
        int count, at;
        Command step;
        bool open;
        int want;
    } cases[] = {
        // The closed box: one step from the entry the text names, held at the ends.
        {5, 2, Command::StepDown, false, 3},
        {5, 2, Command::StepUp, false, 1},
        {5, 4, Command::StepDown, false, 4},
        {5, 0, Command::StepUp, false, 0},
        {5, 3, Command::StepDown, false, 4},
        {5, 1, Command::StepUp, false, 0},
        // A text that names no entry has no place to step from.
        {5, -1, Command::StepDown, false, -1},
        {5, -1, Command::StepUp, false, -1},
        // The open list steps the same from an entry, and from its ends from none.
        {5, 2, Command::StepDown, true, 3},
        {5, 4, Command::StepDown, true, 4},
        {5, -1, Command::StepDown, true, 0},
        {5, -1, Command::StepUp, true, 4},
        // No entries, or not a step: nothing moves.
        {0, -1, Command::StepDown, true, -1},
        {5, 2, Command::Undo, false, 2},
        {1, 0, Command::StepDown, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view::stepEntry(c.count, c.at, c.step, c.open), c.want)
            << c.count << " entries, at " << c.at << ", down " << (c.step == Command::StepDown) << ", open "
            << c.open;
    }
}

}  // namespace
