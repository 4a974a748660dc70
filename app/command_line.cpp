// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "view/keys.h"

namespace app {

namespace {

// Turns program arguments into a Request and builds the help and version texts. The option table
// serves both parseArguments() and helpText(), so a row added here is accepted and listed at once,
// though what its action does is up to the caller. The environment functions settle the language
// and whether UTF-8 may be printed; that language then picks one of two fixed sets of texts for
// help and refusals. The tables are constant and the key lines are built once, so the views and
// spans handed out stay valid.
constexpr std::array kOptions = {
    Option{"", "--problem", "a,r,b,s", Action::Run, "the lesson for: a each leaves r over, b each is s short",
           "１人 a 個ずつで r 個余り、b 個ずつで s 個足りない問題で授業する"},
    Option{"-h", "--help", "", Action::Help, "print this help and exit", "この説明を表示して終了する"},
    Option{"", "--version", "", Action::Version, "print the version and exit",
           "バージョンを表示して終了する"},
};

// What each line of keys does: its commands (`also` the same as `command`
// when it has one), in the order the help lists them.
struct KeyText {
    view::Command command;
    view::Command also;
    std::string_view english;
    std::string_view japanese;
};
// A binding whose command appears in no row here is left out of the help.
constexpr std::array kKeyTexts = {
    KeyText{view::Command::ToggleFullScreen, view::Command::ToggleFullScreen, "switch full screen on and off",
            "全画面表示の切り替え"},
    KeyText{view::Command::LeaveFullScreen, view::Command::LeaveFullScreen, "leave full screen",
            "全画面表示をやめる"},
    KeyText{view::Command::Undo, view::Command::Undo, "take back the last pen stroke, eraser pass or wipe",
            "最後に書いた線・消しゴム・全消去を取り消す"},
    KeyText{view::Command::Redo, view::Command::Redo, "bring back what was taken back",
            "取り消したものをやり直す"},
    KeyText{view::Command::FocusNext, view::Command::FocusPrevious,
            "move to the next or the previous control", "フォーカスを次・前のボタンや欄に移す"},
    KeyText{view::Command::StepUp, view::Command::StepDown, "in the speed box: the entry above or below",
            "速度の欄で、一覧の１つ上・下の値にする"},
};

std::vector<Key> keyLines()
{
    // Names within a line follow the order of view::kKeyBindings, not `command` before `also`. A
    // row without any binding still yields a line, with empty names.
    std::vector<Key> lines;
    for (const KeyText& t : kKeyTexts) {
        Key line{.names = "", .english = t.english, .japanese = t.japanese};
        for (const view::KeyBinding& b : view::kKeyBindings) {
            if (b.command != t.command && b.command != t.also) continue;
            if (!line.names.empty()) line.names += ", ";
            line.names += view::keyName(b);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The fixed texts of each language.
struct Texts {
    // Usage, about and the headings bring their own newlines. The titles have none because the
    // about text continues on the same line, and the refusal pieces have none because the message
    // must stay one line.
    std::string_view usage;
    std::string_view title;       // where the terminal takes UTF-8
    std::string_view plainTitle;  // in its place elsewhere
    std::string_view about;
    std::string_view keysHeading;
    std::string_view optionsHeading;
    std::string_view refusedBefore;  // the refused argument goes between these two
    std::string_view refusedAfter;
    std::string_view badProblem;  // after the refused --problem value
    std::string_view needsValue;  // after an option given without its value
};

// Filled by position: a field added in the middle of Texts must be added at the same place in both
// languages, or the later strings shift into the wrong fields.
constexpr Texts kEnglish = {
    "Usage: ichiji [--problem a,r,b,s] [-h | --help | --version]\n",
    "１次方程式の利用: ",
    "ichiji: ",
    "a classroom demonstration of applying linear equations.\n"
    "Sweets are dealt to a row of children: three each leaves 20 over, five\n"
    "each falls 8 short, and the class finds the number of children.\n"
    "Started without arguments, it opens its window.\n",
    "In the window:\n",
    "Options:\n",
    "ichiji: unknown argument '",
    "' (ichiji takes only the options of ichiji --help)",
    "four whole numbers a,r,b,s are needed (see ichiji --help)",
    "needs a value (see ichiji --help)",
};

// Both titles are empty because the about text already opens with the program's name.
constexpr Texts kJapanese = {
    "使い方: ichiji [--problem a,r,b,s] [-h | --help | --version]\n",
    "",
    "",
    "ichiji は、中学校数学「１次方程式の利用」の授業で使う教材です。\n"
    "何人かの子どもにお菓子を配ります。\n"
    "１人３個ずつ配ると20個余り、１人５個ずつ配ると８個足りません。\n"
    "お菓子が山から皿へ動くのを見ながら、子どもの人数を考えます。\n"
    "引数を付けずに起動するとウィンドウが開きます。\n",
    "ウィンドウでのキー操作:\n",
    "オプション:\n",
    "ichiji: 認識できない引数 '",
    "' が指定されました（使い方は ichiji --help で表示できます）",
    "４つの整数 a,r,b,s を指定してください（使い方は ichiji --help で表示できます）",
    "には値が必要です（使い方は ichiji --help で表示できます）",
};

const Texts& texts(Language language)
{
    return language == Language::Japanese ? kJapanese : kEnglish;
}

std::string_view inLanguage(Language language, std::string_view english, std::string_view japanese)
{
    return language == Language::Japanese ? japanese : english;
}

// Appended piece by piece: GCC 12 at -O3 takes a literal + std::string for
// an overlapping copy (-Werror=restrict) and fails the release build.
std::string optionLabel(const Option& option)
{
    // Four spaces stand in for a missing "-h, ", so the long names start in one column.
    std::string label = option.shortName.empty() ? std::string(4, ' ') : std::string(option.shortName) + ", ";
    label += option.longName;
    if (!option.valueName.empty()) {
        label += ' ';
        label += option.valueName;
    }
    return label;
}

Request refused(std::string message)
{
    // This replaces whatever was gathered so far: `--help` followed by an unknown argument is
    // refused, not answered with help.
    return {Action::Refuse, std::move(message), std::nullopt};
}

// "ichiji: '--problem 3,20,5,7': <why>", the value as given.
Request refusedValue(std::string_view option, std::string_view value, std::string_view why)
{
    return refused("ichiji: '" + std::string(option) + " " + std::string(value) + "': " + std::string(why));
}

// "  <label>  <text>" lines with the texts in one column.
template <typename Row, typename Label>
void appendColumns(std::string& out, std::span<const Row> rows, Language language, Label label)
{
    // Two passes: the widest label must be known before the first line is padded. With the options
    // it is "    --problem a,r,b,s", 21 bytes, so "-h, --help" with 10 gets 13 spaces. Sizes are
    // bytes, so the columns line up for ASCII labels; the Japanese text comes last and needs no
    // padding.
    std::size_t width = 0;
    for (const Row& row : rows) width = std::max(width, label(row).size());
    for (const Row& row : rows) {
        const std::string name = label(row);
        out += "  " + name + std::string(width - name.size() + 2, ' ');
        out += inLanguage(language, row.english, row.japanese);
        out += '\n';
    }
}

// The codeset part of a locale name ("UTF-8" of "ja_JP.UTF-8@x"), empty
// when it names none.
std::string_view codesetOf(std::string_view locale)
{
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view rest = locale.substr(dot + 1);
    return rest.substr(0, rest.find('@'));
}

bool namesUtf8(std::string_view codeset)
{
    // Drops '-' and '_' and lowers ASCII letters, so "UTF-8", "utf8" and "UTF_8" all compare
    // equal, while "eucJP" becomes "eucjp" and fails.
    std::string folded;
    for (const char c : codeset) {
        if (c == '-' || c == '_') continue;
        folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return folded == "utf8";
}

// The first of the values that is set and not empty, nullptr for none.
const char* firstSet(std::initializer_list<const char*> values)
{
    for (const char* value : values) {
        if (value != nullptr && *value != '\0') return value;
    }
    return nullptr;
}

bool namesJapanese(std::string_view locale)
{
    // The size test must come before locale[2] is read. The third character has to be a separator,
    // so "ja_JP" passes and "jav" does not.
    return locale.starts_with("ja") &&
           (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
}

}  // namespace

std::span<const Option> options()
{
    return kOptions;
}

std::span<const Key> keys()
{
    // Built on the first call and kept until the program ends, since the returned span points into
    // it.
    static const std::vector<Key> lines = keyLines();
    return lines;
}

Language messageLanguage(const char* lcAll, const char* lcMessages, const char* lang)
{
    // The first set value decides alone: LC_ALL=C with LANG=ja_JP.UTF-8 gives English.
    const char* value = firstSet({lcAll, lcMessages, lang});
    return value != nullptr && namesJapanese(value) ? Language::Japanese : Language::English;
}

bool takesUtf8(const char* lcAll, const char* lcCtype, const char* lang)
{
    const char* value = firstSet({lcAll, lcCtype, lang});
    if (value == nullptr) return true;
    const std::string_view codeset = codesetOf(value);
    return codeset.empty() || namesUtf8(codeset);
}

bool environmentTakesUtf8()
{
    return takesUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

Language environmentLanguage()
{
    // Codeset and language can come from different variables: LC_CTYPE=ja_JP.eucJP with
    // LC_MESSAGES=ja_JP.UTF-8 gives English when LC_ALL is unset.
    if (!environmentTakesUtf8()) return Language::English;
    return messageLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

Request parseArguments(std::span<const std::string_view> args, Language language)
{
    const Texts& t = texts(language);
    Request request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const std::size_t equals = arg.find('=');
        // Without '=' the position is npos and substr() keeps the whole argument. Short options
        // are not split, so "-h=x" matches nothing.
        const std::string_view name = arg.starts_with("--") ? arg.substr(0, equals) : arg;
        const auto* option = std::find_if(kOptions.begin(), kOptions.end(), [name](const Option& o) {
            // The empty check keeps an empty argument from matching options that have no short
            // name.
            return name == o.longName || (!o.shortName.empty() && name == o.shortName);
        });
        // A shorter name means an '=' was cut off, so `equals` is a real position wherever
        // `joined` holds. "--help=x" is refused because that option takes no value.
        const bool joined = name.size() != arg.size();
        if (option == kOptions.end() || (joined && option->valueName.empty()))
            return refused(std::string(t.refusedBefore) + std::string(arg) + std::string(t.refusedAfter));
        if (!option->valueName.empty()) {
            if (!joined && i + 1 >= args.size())
                return refused("ichiji: '" + std::string(name) + "' " + std::string(t.needsValue));
            // The separate form consumes the next argument even if it starts with dashes; the
            // bounds test above makes ++i valid. "--problem=" gives an empty value, not a missing
            // one.
            const std::string_view value = joined ? arg.substr(equals + 1) : args[++i];
            const std::optional<scene::Problem> problem = scene::parseProblem(value);
            if (!problem) return refusedValue(name, value, t.badProblem);
            if (const auto fault = scene::checkProblem(*problem)) {
                return refusedValue(name, value,
                                    language == Language::Japanese ? scene::faultJapanese(*fault)
                                                                   : scene::faultEnglish(*fault));
            }
            // Stored after both checks pass, which lets main() hand it to the lesson unchecked.
            request.problem = problem;
        }
        // Help overrides any earlier action, while others replace just the initial Run. So
        // `--version --problem 3,20,5,8` stays Version, and `--help --version` stays Help.
        if (option->action == Action::Help || request.action == Action::Run) request.action = option->action;
    }
    return request;
}

std::string helpText(Language language, bool utf8)
{
    const Texts& t = texts(language);
    std::string out = std::string(t.usage) + "\n" + std::string(utf8 ? t.title : t.plainTitle) +
                      std::string(t.about) + "\n" + std::string(t.keysHeading);
    // The row type is spelled out because it cannot be deduced through the conversion to a span of
    // const rows.
    appendColumns<Key>(out, keys(), language, [](const Key& k) { return k.names; });
    out += "\n";
    out += t.optionsHeading;
    appendColumns<Option>(out, kOptions, language, optionLabel);
    return out;
}

std::string versionText()
{
    // Joined by the compiler, so ICHIJI_VERSION must be a string literal.
    return "ichiji " ICHIJI_VERSION
           "\n"
           "Released under the MIT licence.\n";
}

}  // namespace app
