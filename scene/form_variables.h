// SPDX-License-Identifier: MIT
// The little state that outlives a handler: the form's variables.
#pragma once

#include <cstdint>

#include "scene/types.h"

namespace scene {

struct FormVariables {
    std::int16_t penColor = 0;     // palette colour of the pen; 15 is the eraser
    std::int16_t penDown = 0;      // 1 from a left press on the picture area to any release
    std::int16_t nextPressed = 0;  // set by Next, cleared by the wait for it
    Twips lastX = 0;               // the pen's last point, picture-area twips
    Twips lastY = 0;
};

}  // namespace scene
