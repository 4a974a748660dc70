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

double readLeadingNumber(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (const char c : text) {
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
