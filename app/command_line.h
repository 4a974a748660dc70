// SPDX-License-Identifier: MIT
// The program's command line: no argument starts the lesson, `--help` and
// `--version` print and end, anything else is refused. Plain C++, so it is
// read before the toolkit (and any display) is touched.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace app {

enum class Action { Run, Help, Version, Refuse };

struct Request {
    Action action = Action::Run;
    // For Refuse: the one-line message for standard error, without newline.
    std::string message;
};

// Reads the arguments after the program name. Only "--help" and "--version"
// are accepted (help wins when both are given); the first other argument
// makes the whole command line a Refuse.
Request parseArguments(std::span<const std::string_view> args);

// The text `--help` prints, ending with a newline.
std::string helpText();

// The text `--version` prints: "ichiji <version>" and the licence line.
std::string versionText();

// Exit statuses: success, no display to open the window on, bad usage.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;

}  // namespace app
