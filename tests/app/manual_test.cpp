// SPDX-License-Identifier: MIT
// The manual pages say what --help says: the same synopsis, the same options
// and the same keys, in the same order, in English and in Japanese.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "view/keys.h"

namespace {

// Reads the manual page sources as plain lines and compares them with the tables and text behind
// --help. Lines from readLines() go to sectionTags() and synopsis(), which find the wanted macro
// lines and pass them through printed() to get the visible text. The first test holds the pages
// against app::options(), app::keys() and the help's usage line. The second leaves the pages aside
// and checks that the help shows those same tables, which ties the pages to the help.
struct Page {
    const char* source;
    app::Language language;
    std::string_view optionsHeading;
    std::string_view keysHeading;
};

const std::vector<Page>& pages()
{
    static const std::vector<Page> list = {
        {ICHIJI_MAN_SOURCE_DIR "/ichiji.1.in", app::Language::English, "OPTIONS", "KEYS"},
        {ICHIJI_MAN_SOURCE_DIR "/ichiji.ja.1.in", app::Language::Japanese, "オプション", "キー操作"},
    };
    return list;
}

// A fatal ASSERT cannot be used in a function that returns a value, so an unreadable file records
// a failure and yields no lines; the caller then stops at its empty synopsis.
std::vector<std::string> readLines(const char* path)
{
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text a font-macro line (".B x", ".BR a ", " b") prints: its arguments
// joined, quotes removed (the spaces inside them kept), "\-" as "-".
std::string printed(std::string_view line)
{
    // Drops the macro name up to the first space; a macro without arguments prints nothing.
    const std::size_t space = line.find(' ');
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    std::string out;
    bool quoted = false;
    // For example, the arguments \-h ", " \-\-help come out as "-h, --help": the spaces between
    // arguments vanish, while the one inside the quotes stays. That is the form optionTag()
    // builds.
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            continue;
        } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
            out += '-';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The tags (the line after each .TP) of one section.
std::vector<std::string> sectionTags(const std::vector<std::string>& lines, std::string_view heading)
{
    std::vector<std::string> tags;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each .SH line opens or closes the section, so tags under any other heading are passed
        // over.
        if (lines[i].starts_with(".SH ")) inside = std::string_view(lines[i]).substr(4) == heading;
        // A .TP on the last line has no tag after it and is skipped, which keeps the read of the
        // next line in range.
        if (inside && lines[i] == ".TP" && i + 1 < lines.size()) tags.push_back(printed(lines[i + 1]));
    }
    return tags;
}

// The line after ".B ichiji" in the synopsis, as printed.
std::string synopsis(const std::vector<std::string>& lines)
{
    // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty list.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == ".B ichiji") return printed(lines[i + 1]);
    }
    return {};
}

std::string optionTag(const app::Option& option)
{
    const std::string value = option.valueName.empty() ? "" : " " + std::string(option.valueName);
    return option.shortName.empty()
               ? std::string(option.longName) + value
               : std::string(option.shortName) + ", " + std::string(option.longName) + value;
}

TEST(ManualTest, EachPageListsTheOptionsAndKeysOfItsHelp)
{
    for (const Page& page : pages()) {
        SCOPED_TRACE(page.source);
        const std::vector<std::string> lines = readLines(page.source);
        std::vector<std::string> options;
        for (const app::Option& o : app::options()) options.push_back(optionTag(o));
        std::vector<std::string> keys;
        for (const app::Key& k : app::keys()) keys.emplace_back(k.names);
        // Vectors compare element by element, so a missing, extra or reordered entry fails, not
        // just a misspelt one.
        EXPECT_EQ(sectionTags(lines, page.optionsHeading), options);
        EXPECT_EQ(sectionTags(lines, page.keysHeading), keys);

        // The help's usage line ends with the page's synopsis.
        const std::string help = app::helpText(page.language);
        const std::string usage = help.substr(0, help.find('\n'));
        const std::string shown = synopsis(lines);
        // An empty synopsis means the page has no usable ".B ichiji" line; stopping here also
        // leaves any later page unchecked.
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(usage.ends_with("ichiji " + shown)) << usage << " / " << shown;
    }
}

TEST(ManualTest, HelpShowsEveryOptionAndKeyInItsLanguage)
{
    for (const app::Language language : {app::Language::English, app::Language::Japanese}) {
        const std::string help = app::helpText(language);
        const bool ja = language == app::Language::Japanese;
        for (const app::Option& o : app::options()) {
            EXPECT_NE(help.find(o.longName), std::string::npos) << o.longName;
            EXPECT_NE(help.find(ja ? o.japanese : o.english), std::string::npos) << o.longName;
            // The other language's description must be absent, so an option whose two descriptions
            // were identical would fail here.
            EXPECT_EQ(help.find(ja ? o.english : o.japanese), std::string::npos) << o.longName;
        }
        for (const app::Key& k : app::keys()) {
            EXPECT_NE(help.find(k.names), std::string::npos) << k.names;
            EXPECT_NE(help.find(ja ? k.japanese : k.english), std::string::npos) << k.names;
        }
    }
}

// The help's lines of keys are the table's: every row in exactly one line,
// and no key the table does not have.
TEST(ManualTest, HelpListsEveryKeyOfTheTableOnce)
{
    std::vector<std::string> listed;
    for (const app::Key& k : app::keys()) {
        for (std::size_t from = 0; from <= k.names.size();) {
            const std::size_t comma = std::min(k.names.find(", ", from), k.names.size());
            listed.push_back(k.names.substr(from, comma - from));
            from = comma + 2;
        }
    }
    std::vector<std::string> table(view::kKeyBindings.size());
    std::transform(view::kKeyBindings.begin(), view::kKeyBindings.end(), table.begin(), view::keyName);
    std::sort(listed.begin(), listed.end());
    std::sort(table.begin(), table.end());
    EXPECT_EQ(listed, table);
}

}  // namespace
