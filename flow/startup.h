// SPDX-License-Identifier: MIT
// Start-up: the Load handler of the window. Turns the designed window into
// the title screen and completes the pile from 6 sweets to 63.
#pragma once

#include "scene/form_variables.h"
#include "scene/platform.h"
#include "scene/scene.h"

namespace flow {

// The window caption start-up sets.
inline constexpr const char* kWindowCaption = "１次方程式の利用   by Quillbrook";

// Runs once, before the window is first shown. Draws 114 random numbers:
// top then left of sweet 6, then of sweet 7, ... to sweet 62.
void formLoad(scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform);

// Pile place of a created sweet from its random draw r in [0, 1):
// floor(r * 3000 + 2500) and floor(r * 2000 + 11520), in double precision.
scene::Twips pileTop(float r);
scene::Twips pileLeft(float r);

}  // namespace flow
