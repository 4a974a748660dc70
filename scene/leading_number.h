// SPDX-License-Identifier: MIT
// Reading a number from text by the leading-number rule: blanks, tabs and
// line feeds are dropped wherever they stand; then the longest leading run of
// [sign] digits [. digits] [E|e [sign] digits] is read; the rest is ignored.
// No digit read gives 0. Overflow gives an infinity of the number's sign.
#pragma once

#include <string_view>

namespace scene {

// `text` is UTF-8; any character outside ASCII ends the number.
double readLeadingNumber(std::string_view text);

}  // namespace scene
