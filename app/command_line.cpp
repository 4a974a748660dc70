// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>

namespace app {

namespace {

constexpr std::array kOptions = {
    Option{"-h", "--help", Action::Help, "print this help and exit", "この説明を表示して終了する"},
    Option{"", "--version", Action::Version, "print the version and exit", "バージョンを表示して終了する"},
};

constexpr std::array kKeys = {
    Key{"F11", "switch full screen on and off", "全画面表示の切り替え"},
    Key{"Esc", "leave full screen", "全画面表示をやめる"},
    Key{"Ctrl+Z", "take back the last pen stroke, eraser pass or wipe",
        "最後に書いた線・消しゴム・全消去を取り消す"},
    Key{"Ctrl+Y, Ctrl+Shift+Z", "bring back what was taken back", "取り消したものをやり直す"},
};

// The fixed texts of each language.
struct Texts {
    std::string_view usage;
    std::string_view title;       // where the terminal takes UTF-8
    std::string_view plainTitle;  // in its place elsewhere
    std::string_view about;
    std::string_view keysHeading;
    std::string_view optionsHeading;
    std::string_view refusedBefore;  // the refused argument goes between these two
    std::string_view refusedAfter;
};

constexpr Texts kEnglish = {
    "Usage: ichiji [-h | --help | --version]\n",
    "１次方程式の利用: ",
    "ichiji: ",
    "a classroom demonstration of applying linear equations.\n"
    "Sweets are dealt to a row of children: three each leaves 20 over, five\n"
    "each falls 8 short, and the class finds the number of children.\n"
    "Started without arguments, it opens its window.\n",
    "In the window:\n",
    "Options:\n",
    "ichiji: unknown argument '",
    "' (ichiji takes no arguments; see ichiji --help)",
};

constexpr Texts kJapanese = {
    "使い方: ichiji [-h | --help | --version]\n",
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
};

const Texts& texts(Language language)
{
    return language == Language::Japanese ? kJapanese : kEnglish;
}

std::string_view inLanguage(Language language, std::string_view english, std::string_view japanese)
{
    return language == Language::Japanese ? japanese : english;
}

std::string optionLabel(const Option& option)
{
    return option.shortName.empty() ? "    " + std::string(option.longName)
                                    : std::string(option.shortName) + ", " + std::string(option.longName);
}

// "  <label>  <text>" lines with the texts in one column.
template <typename Row, typename Label>
void appendColumns(std::string& out, std::span<const Row> rows, Language language, Label label)
{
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
    return kKeys;
}

Language messageLanguage(const char* lcAll, const char* lcMessages, const char* lang)
{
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
    if (!environmentTakesUtf8()) return Language::English;
    return messageLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

Request parseArguments(std::span<const std::string_view> args, Language language)
{
    Request request;
    for (const std::string_view arg : args) {
        const auto* option = std::find_if(kOptions.begin(), kOptions.end(), [arg](const Option& o) {
            return arg == o.longName || (!o.shortName.empty() && arg == o.shortName);
        });
        if (option == kOptions.end()) {
            const Texts& t = texts(language);
            return {Action::Refuse,
                    std::string(t.refusedBefore) + std::string(arg) + std::string(t.refusedAfter)};
        }
        if (request.action != Action::Help) request.action = option->action;
    }
    return request;
}

std::string helpText(Language language, bool utf8)
{
    const Texts& t = texts(language);
    std::string out = std::string(t.usage) + "\n" + std::string(utf8 ? t.title : t.plainTitle) +
                      std::string(t.about) + "\n" + std::string(t.keysHeading);
    appendColumns<Key>(out, kKeys, language, [](const Key& k) { return std::string(k.names); });
    out += "\n";
    out += t.optionsHeading;
    appendColumns<Option>(out, kOptions, language, optionLabel);
    return out;
}

std::string versionText()
{
    return "ichiji " ICHIJI_VERSION
           "\n"
           "Released under the MIT licence.\n";
}

}  // namespace app
