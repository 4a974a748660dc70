// SPDX-License-Identifier: MIT
// Pointer events of the picture area as plain values, in twips of the
// picture area's interior (may lie outside it or be negative while a button
// is held: the picture area keeps the pointer from press to last release).
#pragma once

#include <cstdint>

#include "scene/types.h"

namespace scene {

namespace mouse {
inline constexpr std::int16_t kLeft = 1;
inline constexpr std::int16_t kRight = 2;
inline constexpr std::int16_t kMiddle = 4;
inline constexpr std::int16_t kShift = 1;
inline constexpr std::int16_t kCtrl = 2;
inline constexpr std::int16_t kAlt = 4;
}  // namespace mouse

struct MouseEvent {
    // MouseDown and MouseUp: the one button pressed or released (1, 2, 4).
    // MouseMove: the buttons held, as a sum of 1, 2 and 4.
    std::int16_t button = 0;
    std::int16_t shift = 0;  // sum of 1 Shift, 2 Ctrl, 4 Alt
    Twips x = 0;
    Twips y = 0;
};

}  // namespace scene
