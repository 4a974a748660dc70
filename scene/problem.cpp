// SPDX-License-Identifier: MIT
#include "scene/problem.h"

#include <array>
#include <cstdint>

namespace scene {

// Does the arithmetic of the sharing problem and turns its numbers into text and back.
// parseProblem() judges only the form of a text and checkProblem() only the numbers, so input
// needs both, in that order. childrenOf() and sweetsOf() divide by b - a in plain int and rely on
// a problem that checkProblem() accepts. For 3, 20, 5, 8 they give 28 / 2 = 14 children and 3 * 14
// + 20 = 62 sweets. A refusal is a fault code, whose sentence in either language comes from one
// table.
int childrenOf(const Problem& p)
{
    return (p.r + p.s) / (p.b - p.a);
}

int sweetsOf(const Problem& p)
{
    return p.a * childrenOf(p) + p.r;
}

std::optional<ProblemFault> checkProblem(const Problem& p)
{
    const auto each = [](int v) { return v >= kMinEach && v <= kMaxEach; };
    if (!each(p.a) || !each(p.b)) return ProblemFault::EachOutOfRange;
    if (p.r < 0 || p.s < 0) return ProblemFault::Negative;
    // Must come before the remainder: past it b - a lies in 1..8, so nothing below divides by
    // zero.
    if (p.a >= p.b) return ProblemFault::NotOrdered;
    // In 64 bits: r and s may be anything up to INT_MAX here.
    const std::int64_t sum = std::int64_t{p.r} + p.s;
    const int diff = p.b - p.a;
    if (sum % diff != 0) return ProblemFault::NotWhole;
    const std::int64_t n = sum / diff;
    if (n < kMinChildren) return ProblemFault::TooFewChildren;
    if (p.s > kShortPerDrawnChild * p.b) return ProblemFault::ShortTooLarge;
    if (p.r > kMaxLeftover) return ProblemFault::LeftoverTooLarge;
    // Still needed after the limits on r and s: 8, 40, 9, 27 passes every test above, yet makes 67
    // children and 576 sweets.
    if (p.a * n + p.r > kMaxSweets) return ProblemFault::TooManySweets;
    return std::nullopt;
}

namespace {

struct Reason {
    ProblemFault fault;
    std::string_view japanese;
    std::string_view english;
};

// clang-format off
constexpr std::array<Reason, 8> kReasons = {{
    {ProblemFault::EachOutOfRange, "１人に配る数は、１から９までにしてください。",
     "Each child's share must be from 1 to 9 sweets."},
    {ProblemFault::Negative, "余りと足りない数は、０以上にしてください。",
     "The sweets over and the sweets short must be 0 or more."},
    {ProblemFault::NotOrdered, "あとで配る数を、はじめに配る数より大きくしてください。",
     "The second share must be larger than the first."},
    {ProblemFault::NotWhole, "この数では、子どもの人数が整数になりません。",
     "With these numbers the number of children is not a whole number."},
    {ProblemFault::TooFewChildren, "子どもが５人より少なくなるので、絵にできません。",
     "That makes fewer than 5 children, too few to draw."},
    {ProblemFault::ShortTooLarge, "足りない数が大きすぎて、絵にできません（あとで配る数の３倍まで）。",
     "Too many sweets short to draw (at most 3 times the second share)."},
    {ProblemFault::LeftoverTooLarge, "余りが多すぎて、絵にできません（40個まで）。",
     "Too many sweets over to draw (at most 40)."},
    {ProblemFault::TooManySweets, "お菓子が多すぎて、絵にできません（400個まで）。",
     "Too many sweets to draw (at most 400)."},
}};
// clang-format on

const Reason& reasonOf(ProblemFault f)
{
    // Searched by fault, so the order of the table is free.
    for (const Reason& r : kReasons) {
        if (r.fault == f) return r;
    }
    return kReasons[0];  // unreachable: every fault has its reason
}

// Reads one digit at `text[at]`, ASCII or full-width (U+FF10..U+FF19, three
// bytes in UTF-8); advances `at` past it.
std::optional<int> digitAt(std::string_view text, std::size_t& at)
{
    // Reads without a bounds check, so the caller must make sure that `at` is inside the text.
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= '0' && c <= '9') {
        ++at;
        return c - '0';
    }
    // The size test keeps a character cut off at the end of the text from being read past it. The
    // full-width comma shares these two bytes, but its third, 0x8C, is below the digits, so `at`
    // stays put for commaAt().
    if (c == 0xEF && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xBC) {
        const auto last = static_cast<unsigned char>(text[at + 2]);
        if (last >= 0x90 && last <= 0x99) {
            at += 3;
            return last - 0x90;
        }
    }
    return std::nullopt;
}

// A comma, ASCII or full-width (U+FF0C).
bool commaAt(std::string_view text, std::size_t& at)
{
    if (text[at] == ',') {
        ++at;
        return true;
    }
    // substr() shortens itself near the end, so a cut-off comma just compares unequal.
    if (text.substr(at, 3) == "\xEF\xBC\x8C") {
        at += 3;
        return true;
    }
    return false;
}

void skipBlanks(std::string_view text, std::size_t& at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

// Nine digits reach 999999999, which fits a 32-bit int; ten might not. Leading zeros count too.
constexpr int kMaxDigits = 9;

}  // namespace

std::string_view faultJapanese(ProblemFault f)
{
    return reasonOf(f).japanese;
}

std::string_view faultEnglish(ProblemFault f)
{
    return reasonOf(f).english;
}

std::optional<Problem> parseProblem(std::string_view text)
{
    std::array<int, 4> v{};
    std::size_t at = 0;
    for (std::size_t k = 0; k < v.size(); ++k) {
        // Every number but the first needs a comma before it.
        if (k > 0 && (at >= text.size() || !commaAt(text, at))) return std::nullopt;
        skipBlanks(text, at);
        int digits = 0;
        int value = 0;
        while (at < text.size()) {
            const std::optional<int> d = digitAt(text, at);
            if (!d) break;
            if (++digits > kMaxDigits) return std::nullopt;
            value = value * 10 + *d;
        }
        // Refuses an empty field, as in "3,,5,8", and also a minus sign, so no parsed number is
        // negative.
        if (digits == 0) return std::nullopt;
        v[k] = value;
        skipBlanks(text, at);
    }
    // Anything after the fourth number, even a lone comma, makes the text malformed.
    if (at != text.size()) return std::nullopt;
    return Problem{v[0], v[1], v[2], v[3]};
}

std::string formatProblem(const Problem& p)
{
    return std::to_string(p.a) + "," + std::to_string(p.r) + "," + std::to_string(p.b) + "," +
           std::to_string(p.s);
}

std::string fullWidthNumber(int value)
{
    std::string out;
    // Each ASCII digit becomes three bytes: '2' gives EF BC 92.
    for (const char c : std::to_string(value)) {
        if (c == '-') {
            out += "\xEF\xBC\x8D";  // full-width hyphen-minus
            continue;
        }
        out += "\xEF\xBC";
        out += static_cast<char>(0x90 + (c - '0'));
    }
    return out;
}

// Negative numbers stay in ASCII, minus sign included.
std::string proseNumber(int value)
{
    return value >= 0 && value <= 9 ? fullWidthNumber(value) : std::to_string(value);
}

std::string dealCaption(int each)
{
    return fullWidthNumber(each) + "個ずつ";
}

}  // namespace scene
