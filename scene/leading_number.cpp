// SPDX-License-Identifier: MIT
#include "scene/leading_number.h"

#include <locale.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace scene {

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
}  // namespace

std::string foldFullWidth(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
        if (i + 2 < text.size() && byte(0) == 0xEF && byte(1) == 0xBC) {
            // U+FF00..U+FF3F: EF BC 80..BF; the ASCII form is 0x20 + (last byte - 0x80).
            const unsigned char last = byte(2);
            const bool folded =
                (last >= 0x90 && last <= 0x99) || last == 0x8E || last == 0x8B || last == 0x8D;
            if (folded) {
                out.push_back(static_cast<char>(0x20 + (last - 0x80)));
                i += 2;
                continue;
            }
        }
        if (i + 2 < text.size() && byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) {
            out.push_back(' ');  // U+3000 ideographic space
            i += 2;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

double readLeadingNumber(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (const char c : foldFullWidth(text)) {
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
    }

    // Longest prefix of the form [sign] digits-with-one-point [exponent].
    std::size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    bool anyDigit = false;
    bool seenPoint = false;
    while (pos < s.size()) {
        if (isDigit(s[pos])) {
            anyDigit = true;
        } else if (s[pos] == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
        ++pos;
    }
    if (!anyDigit) return 0.0;
    std::size_t end = pos;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        std::size_t e = pos + 1;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
        if (e < s.size() && isDigit(s[e])) {
            while (e < s.size() && isDigit(s[e])) ++e;
            end = e;  // the exponent counts only with at least one digit
        }
    }
    // strtod reads exactly this prefix form; overflow gives +-HUGE_VAL
    // (infinity). The C locale keeps the full stop as the decimal point
    // whatever locale the toolkit has switched the process to.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string number = s.substr(0, end);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

}  // namespace scene
