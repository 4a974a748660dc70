// SPDX-License-Identifier: MIT
// The sixteen palette colours, chosen by index 0..15.
#pragma once

#include "scene/types.h"

namespace scene {

// Index 0..15 to its colour; an index outside that range is a programming
// error and aborts.
Color paletteColor(int index);

namespace palette {
inline constexpr int kBlue = 9;
inline constexpr int kGreen = 10;
inline constexpr int kRed = 12;
inline constexpr int kPurple = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
}  // namespace palette

}  // namespace scene
