// SPDX-License-Identifier: MIT
// Reading a number from text by the leading-number rule: blanks, tabs and
// line feeds are dropped wherever they stand; then the longest leading run of
// [sign] digits [. digits] [E|e [sign] digits] is read; the rest is ignored.
// No digit read gives 0. Overflow gives an infinity of the number's sign.
// Full-width digits, point, plus and minus and the ideographic space, as a
// Japanese input method types them, count as their ASCII forms.
#pragma once

#include <string>
#include <string_view>

namespace scene {

// `text` (UTF-8) with U+FF10..U+FF19, U+FF0E, U+FF0B, U+FF0D and U+3000
// replaced by '0'..'9', '.', '+', '-' and ' '; every other byte kept.
std::string foldFullWidth(std::string_view text);

// `text` is UTF-8; after folding, any character outside ASCII ends the number.
double readLeadingNumber(std::string_view text);

}  // namespace scene
