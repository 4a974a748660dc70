// SPDX-License-Identifier: MIT
// The pen: the Click of a palette entry and the press, move and release of
// the pointer on the picture area.
#pragma once

#include <array>
#include <cstdint>

#include "pen/ink_sheet.h"
#include "scene/events.h"
#include "scene/form_variables.h"
#include "scene/scene.h"

namespace pen {

// What choosing a palette entry sets, by the entry's index 0..11.
struct PaletteEntry {
    std::int16_t color;        // palette colour; 15 is the eraser
    int widthPx;               // stroke width in pixels
    scene::Twips cursorWidth;  // eraser cursor width, 0 when not changed
};
extern const std::array<PaletteEntry, 12> kPaletteEntries;

void option1Click(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink, std::int16_t index);
void gamenMouseDown(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink,
                    const scene::MouseEvent& e);
void gamenMouseMove(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink,
                    const scene::MouseEvent& e);
void gamenMouseUp(scene::Scene& scene, scene::FormVariables& vars, InkSheet& ink, const scene::MouseEvent& e);

}  // namespace pen
