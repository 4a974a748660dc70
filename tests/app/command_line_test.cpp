// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/qt_start.h"

namespace {

// Exercises the command-line layer through plain function calls: argument lists go to
// parseArguments, locale values to messageLanguage and takesUtf8, and the finished texts come from
// helpText and versionText. The larger tests are tables walked by a loop, with SCOPED_TRACE naming
// the row that failed. Locale variables are passed in as pointers, so no row depends on the
// environment the tests run in. The last test differs: it builds a QCoreApplication to check that
// Qt's own strings come out translated.
struct Case {
    std::vector<std::string_view> args;
    app::Action action;
    std::string_view refused;  // the argument a Refuse message names
};

// Options match as whole words: -h is accepted, while -help, --h and --helpme are refused. Help
// beats Version in either order, and one unknown argument refuses the line even after --help. With
// several unknown ones, as in -platform offscreen, the message names the first.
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
        {{"-h"}, Action::Help, ""},
        {{"-h", "--version"}, Action::Help, ""},
        {{"-v"}, Action::Refuse, "-v"},
        {{"-help"}, Action::Refuse, "-help"},
        {{"--h"}, Action::Refuse, "--h"},
        {{"--helpme"}, Action::Refuse, "--helpme"},
        {{"--help", "lesson.txt"}, Action::Refuse, "lesson.txt"},
        {{"-platform", "offscreen"}, Action::Refuse, "-platform"},
        {{""}, Action::Refuse, ""},
        {{"--"}, Action::Refuse, "--"},
    };
    // Both languages run the same table, because the action and the fixed pieces of a refusal must
    // not vary with the language.
    for (const app::Language language : {app::Language::English, app::Language::Japanese}) {
        for (const Case& c : cases) {
            // The first row has no arguments, and front() on an empty vector is undefined, hence
            // the placeholder.
            SCOPED_TRACE(c.args.empty() ? std::string("(none)") : std::string(c.args.front()));
            const app::Request r = app::parseArguments(c.args, language);
            EXPECT_EQ(r.action, c.action);
            if (c.action == Action::Refuse) {
                // The quotes are part of the search, so the argument must appear whole and not
                // merely inside a longer word.
                EXPECT_NE(r.message.find("'" + std::string(c.refused) + "'"), std::string::npos) << r.message;
                EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line";
                // rfind with position 0 can match only at the very start, so this is a prefix test
                // that does not scan the rest of the message.
                EXPECT_EQ(r.message.rfind("ichiji: ", 0), 0u) << r.message;
                EXPECT_NE(r.message.find("ichiji --help"), std::string::npos) << r.message;
            } else {
                EXPECT_TRUE(r.message.empty());
            }
        }
    }
}

TEST(CommandLineTest, ProblemTakesFourNumbersTheLessonCanDraw)
{
    using app::Action;
    // The children number (second + fourth) / (third - first). 2,3,3,2 gives 5 / 1 = 5, just
    // enough; 1,2,2,2 gives 4 / 1 = 4, too few. 8,40,9,6 gives 46 children and 8 * 46 + 40 = 408
    // sweets, over the limit of 400. When the option is repeated the last value wins, but a repeat
    // without a value still refuses the line.
    const struct {
        std::vector<std::string_view> args;
        Action action;
        std::optional<scene::Problem> problem;
        std::string_view inMessage;  // English, for a Refuse
    } cases[] = {
        {{"--problem", "4,23,6,3"}, Action::Run, scene::Problem{4, 23, 6, 3}, ""},
        {{"--problem=4,23,6,3"}, Action::Run, scene::Problem{4, 23, 6, 3}, ""},
        {{"--problem=3,20,5,8", "--problem", "2,3,3,2"}, Action::Run, scene::Problem{2, 3, 3, 2}, ""},
        {{"--problem", "4,23,6,3", "--help"}, Action::Help, scene::Problem{4, 23, 6, 3}, ""},
        {{"--version", "--problem=4,23,6,3"}, Action::Version, scene::Problem{4, 23, 6, 3}, ""},
        {{"--problem", "3,20,5,7"}, Action::Refuse, std::nullopt, "not a whole number"},
        {{"--problem=1,2,2,2"}, Action::Refuse, std::nullopt, "fewer than 5 children"},
        {{"--problem", "8,40,9,6"}, Action::Refuse, std::nullopt, "at most 400"},
        {{"--problem", "4,23,6"}, Action::Refuse, std::nullopt, "four whole numbers"},
        {{"--problem="}, Action::Refuse, std::nullopt, "four whole numbers"},
        {{"--problem"}, Action::Refuse, std::nullopt, "needs a value"},
        {{"--problem", "4,23,6,3", "--problem"}, Action::Refuse, std::nullopt, "needs a value"},
        {{"--help=1"}, Action::Refuse, std::nullopt, "'--help=1'"},
        {{"-h=1"}, Action::Refuse, std::nullopt, "'-h=1'"},
    };
    for (const auto& c : cases) {
        // Unlike the first table, each row here has at least one argument, so front() needs no
        // guard.
        SCOPED_TRACE(c.args.front());
        const app::Request r = app::parseArguments(c.args, app::Language::English);
        EXPECT_EQ(r.action, c.action);
        if (c.action == Action::Refuse) {
            EXPECT_NE(r.message.find(c.inMessage), std::string::npos) << r.message;
            EXPECT_EQ(r.message.rfind("ichiji: ", 0), 0u) << r.message;
        } else {
            // Compared for Help and Version as well: a valid problem is kept in the request even
            // when the action is not Run.
            EXPECT_EQ(r.problem, c.problem);
        }
    }
}

TEST(CommandLineTest, AProblemIsRefusedWithTheReasonInTheHelpsLanguage)
{
    // 20 over and 7 short make 27, shared by a difference of 2: 13.5 children, hence NotWhole.
    const std::vector<std::string_view> args = {"--problem", "3,20,5,7"};
    const app::Request ja = app::parseArguments(args, app::Language::Japanese);
    const app::Request en = app::parseArguments(args, app::Language::English);
    ASSERT_EQ(ja.action, app::Action::Refuse);
    // The expected wording is taken from the scene's own fault texts, so rephrasing a reason there
    // needs no change here.
    EXPECT_NE(ja.message.find(scene::faultJapanese(scene::ProblemFault::NotWhole)), std::string::npos);
    EXPECT_NE(en.message.find(scene::faultEnglish(scene::ProblemFault::NotWhole)), std::string::npos);
    // An option and its value given as two arguments are quoted back as one, joined by a space.
    EXPECT_NE(ja.message.find("'--problem 3,20,5,7'"), std::string::npos) << ja.message;
}

// "LC_ALL=(unset) LANG=\"ja_JP.UTF-8\"" for a trace.
std::string environment(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    std::string out;
    for (const auto& [name, value] : variables) {
        if (!out.empty()) out += ' ';
        // Null has to be tested before a std::string is built from the value, which would be
        // undefined. An empty value prints as a pair of quotes, so a trace tells it from an unset
        // one.
        out += std::string(name) + '=' +
               (value == nullptr ? std::string("(unset)") : '"' + std::string(value) + '"');
    }
    return out;
}

// The pointers stand in order of precedence, and nullptr means the variable is not set, as getenv
// reports it.
struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    app::Language expected;
};

TEST(CommandLineTest, TheFirstLocaleSetDecidesTheLanguage)
{
    using enum app::Language;
    // The language code has to be exactly ja, ended by the end of the text, an underscore, a dot
    // or an at sign; jam is therefore English. The first variable that is set settles the matter
    // even when it is C or POSIX, and a Japanese one after it is not consulted.
    const std::vector<LocaleCase> cases = {
        {nullptr, nullptr, nullptr, English},
        {nullptr, nullptr, "ja_JP.UTF-8", Japanese},
        {nullptr, nullptr, "ja_JP", Japanese},
        {nullptr, nullptr, "ja", Japanese},
        {nullptr, nullptr, "ja.eucJP", Japanese},
        {nullptr, nullptr, "ja_JP@cjknarrow", Japanese},
        {nullptr, nullptr, "en_US.UTF-8", English},
        {nullptr, nullptr, "C.UTF-8", English},
        {nullptr, nullptr, "C", English},
        {nullptr, nullptr, "jam", English},
        {nullptr, nullptr, "", English},
        // LC_MESSAGES comes before LANG, LC_ALL before both.
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", Japanese},
        {nullptr, "C", "ja_JP.UTF-8", English},
        {"ja_JP.UTF-8", "C", "en_GB.UTF-8", Japanese},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", English},
        {"POSIX", nullptr, "ja_JP.UTF-8", English},
        // A variable set to nothing counts as unset.
        {"", "", "ja_JP.UTF-8", Japanese},
        {"", "en_US.UTF-8", "ja_JP.UTF-8", English},
        {"", nullptr, "", English},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(environment({{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}}));
        EXPECT_EQ(app::messageLanguage(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

struct CodesetCase {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool utf8;
};

TEST(CommandLineTest, TheFirstLocaleSetSaysWhetherTheTerminalTakesUtf8)
{
    // Only a named codeset other than UTF-8 gives false; a locale that names none, such as ja_JP
    // or C, counts as UTF-8. The part after the at sign is no part of the codeset, and utf8 is
    // accepted as a spelling of UTF-8.
    const std::vector<CodesetCase> cases = {
        {nullptr, nullptr, nullptr, true},
        {nullptr, nullptr, "ja_JP.UTF-8", true},
        {nullptr, nullptr, "ja_JP.utf8", true},
        {nullptr, nullptr, "en_US.UTF-8@euro", true},
        {nullptr, nullptr, "ja_JP", true},
        {nullptr, nullptr, "C", true},
        {nullptr, nullptr, "ja_JP.eucJP", false},
        {nullptr, nullptr, "ja_JP.EUC-JP", false},
        {nullptr, nullptr, "ja_JP.SJIS", false},
        {nullptr, nullptr, "de_DE.ISO-8859-1@euro", false},
        {nullptr, nullptr, "ja_JP.", true},
        // LC_CTYPE comes before LANG, LC_ALL before both; empty counts as unset.
        {nullptr, "ja_JP.eucJP", "ja_JP.UTF-8", false},
        {nullptr, "C.UTF-8", "ja_JP.eucJP", true},
        {"ja_JP.UTF-8", "ja_JP.eucJP", "ja_JP.eucJP", true},
        {"ja_JP.eucJP", "C.UTF-8", nullptr, false},
        {"", "", "ja_JP.eucJP", false},
        {"", "ja_JP.UTF-8", "ja_JP.eucJP", true},
    };
    for (const CodesetCase& c : cases) {
        SCOPED_TRACE(environment({{"LC_ALL", c.lcAll}, {"LC_CTYPE", c.lcCtype}, {"LANG", c.lang}}));
        EXPECT_EQ(app::takesUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8);
    }
}

TEST(CommandLineTest, HelpForATerminalWithoutUtf8IsPlainAscii)
{
    const std::string help = app::helpText(app::Language::English, false);
    EXPECT_EQ(help.rfind("Usage: ichiji", 0), 0u);
    // Where char is signed, a byte of 0x80 or more is negative and would pass this comparison
    // without the cast.
    for (const char c : help) EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << help;
    // The default form does carry the Japanese title, which shows that the false argument above is
    // what removes it.
    EXPECT_NE(app::helpText(app::Language::English).find("１次方程式の利用"), std::string::npos);
}

TEST(CommandLineTest, HelpIsInItsLanguageAndVersionNamesTheRelease)
{
    const std::string english = app::helpText(app::Language::English);
    const std::string japanese = app::helpText(app::Language::Japanese);
    EXPECT_EQ(english.rfind("Usage: ichiji", 0), 0u);
    EXPECT_EQ(japanese.rfind("使い方: ichiji", 0), 0u);
    EXPECT_EQ(english.find("使い方"), std::string::npos);
    EXPECT_EQ(japanese.find("Usage"), std::string::npos);
    // The class's view of the problem: 20 over, 8 short (a full-width ８ in
    // Japanese prose); the pile's 63 is no total of it.
    for (const auto& [help, eight] : {std::pair{english, "8"}, std::pair{japanese, "８個"}}) {
        EXPECT_EQ(help.back(), '\n');
        EXPECT_NE(help.find("20"), std::string::npos);
        EXPECT_NE(help.find(eight), std::string::npos);
        EXPECT_EQ(help.find("63"), std::string::npos);
    }
    // ICHIJI_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time. The newline in the prefix makes a version with anything appended fail.
    EXPECT_EQ(app::versionText().rfind("ichiji " ICHIJI_VERSION "\n", 0), 0u);
}

TEST(QtStartTest, QtsOwnTextsAreJapanese)
{
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these are
    // declared before it and outlive it.
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    // Asserted, since without the translations loaded the checks below would only fail again with
    // a less helpful message.
    ASSERT_TRUE(app::loadJapaneseQtTexts(application))
        << "Qt's Japanese translations are missing: install qt6-translations-l10n";
    // The line edit's context menu, as in the speed box.
    const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
    // translate hands back the source text when it finds no translation, so an unchanged string
    // means the lookup failed.
    EXPECT_NE(undo, QStringLiteral("&Undo"));
    // Looks for the phrase inside the text, leaving room for additions such as a keyboard
    // mnemonic.
    EXPECT_TRUE(undo.contains(QStringLiteral("元に戻す"))) << undo.toStdString();
}

}  // namespace
