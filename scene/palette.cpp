// SPDX-License-Identifier: MIT
#include "scene/palette.h"

#include <array>

#include "scene/require.h"

namespace scene {

namespace {
// The classic sixteen: eight dark colours, then their bright forms.
constexpr std::array<Color, 16> kPalette = {
    rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
    rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
    rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255),
};
}  // namespace

Color paletteColor(int index)
{
    SCENE_REQUIRE(index >= 0 && index < static_cast<int>(kPalette.size()), "palette index out of range");
    return kPalette[static_cast<std::size_t>(index)];
}

}  // namespace scene
