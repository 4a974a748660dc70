// SPDX-License-Identifier: MIT
#include "scene/require.h"

#include <cstdio>
#include <cstdlib>

namespace scene {
// Prints the place and text of the broken check, then aborts, so the caller never resumes.
void requireFailed(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: contract broken: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}
}  // namespace scene
