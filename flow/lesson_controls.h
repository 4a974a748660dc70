// SPDX-License-Identifier: MIT
// The buttons and boxes that move the window between its screen states:
// Start / Re-deal, Initial screen, Quit, the two number-line boxes and
// Correspondence. Each is the Click handler of its control.
#pragma once

#include "scene/platform.h"
#include "scene/scene.h"

namespace flow {

void command1Click(scene::Scene& scene);                     // Start, then Re-deal
void command5Click(scene::Scene& scene);                     // Initial screen
[[noreturn]] void command2Click(scene::Platform& platform);  // Quit
void check1Click(scene::Scene& scene);                       // shows or hides the three-each number line
void check2Click(scene::Scene& scene);                       // shows or hides the five-each number line
void command7Click(scene::Scene& scene);                     // Correspondence arrows on or off

}  // namespace flow
