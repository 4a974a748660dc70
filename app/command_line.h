// SPDX-License-Identifier: MIT
// The program's command line: no argument starts the lesson (`--problem
// a,r,b,s` with the teacher's numbers), `-h`/`--help` and `--version` print
// and end, anything else is refused. Help and refusals are in Japanese under
// a Japanese locale whose terminal takes UTF-8, in English otherwise. Plain
// C++, so it is read before the toolkit (and any display) is touched.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scene/problem.h"

namespace app {

enum class Action { Run, Help, Version, Refuse };

enum class Language { English, Japanese };

// One option of the command line, with its help line in both languages.
// The manual pages list the same options; a test holds them to this table.
struct Option {
    std::string_view shortName;  // "" when there is none
    std::string_view longName;
    std::string_view valueName;  // "" for an option without a value
    Action action;
    std::string_view english;
    std::string_view japanese;
};
std::span<const Option> options();

// One line of the keys the window understands (view::kKeyBindings), as
// --help and the manual pages list it: the keys of its commands in the
// table's order, and what they do.
struct Key {
    std::string names;  // "Ctrl+Y, Ctrl+Shift+Z"
    std::string_view english;
    std::string_view japanese;
};
std::span<const Key> keys();

// The language of messages by the usual precedence: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides (nullptr = unset).
// Japanese when it names the language "ja" ("ja", "ja_JP.UTF-8", "ja.eucJP",
// "ja_JP@x"); English for anything else, "C" and none at all included.
Language messageLanguage(const char* lcAll, const char* lcMessages, const char* lang);

// Whether the terminal takes the UTF-8 the texts are written in, by the
// first of LC_ALL, LC_CTYPE and LANG that is set and not empty: not when it
// names another codeset ("ja_JP.eucJP", "ja_JP.SJIS"); when it names UTF-8
// ("ja_JP.UTF-8", "ja_JP.utf8") or none ("ja_JP", "C"), and when none is set.
bool takesUtf8(const char* lcAll, const char* lcCtype, const char* lang);
bool environmentTakesUtf8();

// messageLanguage() of this process's environment; English where the
// terminal takes no UTF-8, as Japanese would show as stray bytes there.
Language environmentLanguage();

struct Request {
    Action action = Action::Run;
    // For Refuse: the one-line message for standard error, without newline.
    std::string message;
    // For Run: the problem of `--problem a,r,b,s` (the last one given);
    // a problem the lesson cannot draw is refused with its reason.
    std::optional<scene::Problem> problem;
};

// Reads the arguments after the program name. Only the options of options()
// are accepted (help wins when both are given), a value after its option or
// joined to it by "="; the first other argument, or a value that cannot be
// used, makes the whole command line a Refuse, its message in `language`.
Request parseArguments(std::span<const std::string_view> args, Language language);

// The text `--help` prints, ending with a newline: usage, what the program
// is, the keys and the options. Without `utf8`, the English text names the
// program in place of the lesson's Japanese title and is plain ASCII.
std::string helpText(Language language, bool utf8 = true);

// The text `--version` prints: "ichiji <version>" and the licence line.
std::string versionText();

// Exit statuses: success, no display to open the window on, bad usage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;

}  // namespace app
