// SPDX-License-Identifier: MIT
#include "app/command_line.h"

namespace app {

Request parseArguments(std::span<const std::string_view> args)
{
    Request request;
    for (const std::string_view arg : args) {
        if (arg == "--help") {
            request.action = Action::Help;
        } else if (arg == "--version") {
            if (request.action != Action::Help) request.action = Action::Version;
        } else {
            return {Action::Refuse, "ichiji: unknown argument '" + std::string(arg) +
                                        "' (ichiji takes no arguments; see ichiji --help)"};
        }
    }
    return request;
}

std::string helpText()
{
    return "Usage: ichiji [--help | --version]\n"
           "\n"
           "１次方程式の利用: a classroom demonstration of applying linear equations.\n"
           "63 sweets are dealt to a row of children, three each and then five each,\n"
           "so that the class finds the number of children.\n"
           "授業で１次方程式の利用を示す教材です。引数なしで起動します。\n"
           "\n"
           "In the window: F11 switches full screen on and off, Esc leaves it;\n"
           "Ctrl+Z and Ctrl+Y undo and redo the pen's ink.\n"
           "\n"
           "  --help     print this help and exit\n"
           "  --version  print the version and exit\n";
}

std::string versionText()
{
    return "ichiji " ICHIJI_VERSION
           "\n"
           "Released under the MIT licence.\n";
}

}  // namespace app
