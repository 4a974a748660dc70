// SPDX-License-Identifier: MIT
// The two deals: the Click handlers of the three-each and five-each buttons.
// Each runs from its first sweet to its last inside the handler, pausing
// between frames so that other handlers run nested inside it.
#pragma once

#include "scene/form_variables.h"
#include "scene/platform.h"
#include "scene/scene.h"

namespace deal {

void command3Click(scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform);
void command4Click(scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform);

}  // namespace deal
