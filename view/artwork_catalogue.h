// SPDX-License-Identifier: MIT
// Which artwork file each picture is drawn from and its size in design
// pixels: one table that both front ends read (the desktop from its
// resources, the page from the files inlined into it).
#pragma once

#include <array>
#include <string_view>

#include "scene/types.h"

namespace view {

struct PictureArt {
    std::string_view name;  // the file under assets/ without ".svg"; empty for Picture::None
    int width = 0;
    int height = 0;
};

inline constexpr std::size_t kPictureCount = static_cast<std::size_t>(scene::Picture::Sweet5) + 1;

// Indexed by scene::Picture.
inline constexpr std::array<PictureArt, kPictureCount> kPictureArt = {{
    {"", 0, 0},
    {"title", 1006, 631},
    {"child0", 50, 120},
    {"child1", 50, 120},
    {"child2", 50, 120},
    {"child3", 50, 120},
    {"child4", 50, 120},
    {"sweet0", 75, 50},
    {"sweet1", 75, 50},
    {"sweet2", 75, 50},
    {"sweet3", 75, 50},
    {"sweet4", 75, 50},
    {"sweet5", 75, 50},
}};

inline const PictureArt& artOf(scene::Picture picture)
{
    return kPictureArt.at(static_cast<std::size_t>(picture));
}

}  // namespace view
