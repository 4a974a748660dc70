// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string_view>
#include <vector>

#include "app/qt_start.h"

namespace {

struct Case {
    std::vector<std::string_view> args;
    app::Action action;
    std::string_view refused;  // the argument a Refuse message names
};

TEST(CommandLineTest, ArgumentsGiveTheirAction)
{
    using app::Action;
    const std::vector<Case> cases = {
        {{}, Action::Run, ""},
        {{"--help"}, Action::Help, ""},
        {{"--version"}, Action::Version, ""},
        {{"--version", "--help"}, Action::Help, ""},
        {{"--help", "--version"}, Action::Help, ""},
        {{"--help", "--help"}, Action::Help, ""},
        {{"-h"}, Action::Refuse, "-h"},
        {{"--helpme"}, Action::Refuse, "--helpme"},
        {{"--help", "lesson.txt"}, Action::Refuse, "lesson.txt"},
        {{"-platform", "offscreen"}, Action::Refuse, "-platform"},
        {{""}, Action::Refuse, ""},
        {{"--"}, Action::Refuse, "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : std::string(c.args.front()));
        const app::Request r = app::parseArguments(c.args);
        EXPECT_EQ(r.action, c.action);
        if (c.action == Action::Refuse) {
            EXPECT_NE(r.message.find("'" + std::string(c.refused) + "'"), std::string::npos) << r.message;
            EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line";
            EXPECT_EQ(r.message.rfind("ichiji: ", 0), 0u) << r.message;
        } else {
            EXPECT_TRUE(r.message.empty());
        }
    }
}

TEST(CommandLineTest, HelpNamesBothOptionsAndVersionNamesTheRelease)
{
    const std::string help = app::helpText();
    EXPECT_EQ(help.rfind("Usage: ichiji", 0), 0u);
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_EQ(app::versionText().rfind("ichiji " ICHIJI_VERSION "\n", 0), 0u);
}

TEST(QtStartTest, QtsOwnTextsAreJapanese)
{
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    ASSERT_TRUE(app::loadJapaneseQtTexts(application))
        << "Qt's Japanese translations are missing: install qt6-translations-l10n";
    // The line edit's context menu, as in the speed box.
    const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
    EXPECT_NE(undo, QStringLiteral("&Undo"));
    EXPECT_TRUE(undo.contains(QStringLiteral("元に戻す"))) << undo.toStdString();
}

}  // namespace
