// SPDX-License-Identifier: MIT
// The pen: the Click of a palette entry and the press, move and release of
// the pointer on the picture area.
#pragma once

#include <cstdint>

#include "pen/ink_sheet.h"
#include "scene/events.h"
#include "scene/form_variables.h"
#include "scene/scene.h"

namespace pen {

// Choosing palette entry `index` (0..11) sets the pen's colour and width
// and, for an eraser, the cursor's width; it hides the cursor.
void option1Click(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink, std::int16_t index);
void gamenMouseDown(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink,
                    const scene::MouseEvent& e);
void gamenMouseMove(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink,
                    const scene::MouseEvent& e);
void gamenMouseUp(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink, const scene::MouseEvent& e);

}  // namespace pen
