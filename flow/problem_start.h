// SPDX-License-Identifier: MIT
// Lays the scene out for the teacher's problem, once, at the first Start:
// the dishes, markers and sweets it needs made and placed, the rest hidden,
// the figures, ellipses, number lines and arrows moved, the deal buttons
// captioned. The designed problem leaves the scene as it is.
#pragma once

#include "scene/platform.h"
#include "scene/problem.h"
#include "scene/scene.h"

namespace flow {

// `problem` must be accepted by checkProblem(). Sweets the pile lacks are
// made as start-up makes them, each drawing its top then its left.
void layOutProblem(scene::Scene& scene, const scene::Problem& problem, scene::Platform& platform);

}  // namespace flow
