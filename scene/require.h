// SPDX-License-Identifier: MIT
// A check that stays on in every build: a broken contract (an array index
// that does not exist, a second creation under one index) aborts loudly.
#pragma once

namespace scene {
[[noreturn]] void requireFailed(const char* what, const char* file, int line);
}

#define SCENE_REQUIRE(cond, what) \
    ((cond) ? static_cast<void>(0) : ::scene::requireFailed((what), __FILE__, __LINE__))
