// SPDX-License-Identifier: MIT
// The layout catalogue: every control and scene object of the window as it
// stands before start-up, as data. The scene walks these tables to build
// itself; nothing else in the program repeats a position or a colour.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "scene/object.h"
#include "scene/types.h"

namespace scene {

struct LayoutEntry {
    std::string_view name;
    std::int16_t index = kNoIndex;
    Kind kind = Kind::Label;
    Container container = Container::Form;
    // Box in twips (images, circles, labels, controls).
    Twips left = 0, top = 0, width = 0, height = 0;
    // End points in twips (line segments).
    Twips x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string_view caption;
    Font font;
    std::optional<Color> foreColor;
    std::optional<Color> backColor;
    std::optional<Color> borderColor;
    int borderWidth = 1;
    bool fillSolid = false;
    Color fillColor = 0;
    Picture picture = Picture::None;
    bool autoSize = false;
    bool selected = false;  // radio button marked at start
    std::string_view text;  // combo box text
};

// Every object in a fixed order (controls of the window first).
const std::vector<LayoutEntry>& layoutCatalogue();

// A run of array elements (or a single object when first == last ==
// kNoIndex) in stacking or tab order. Runs may go up or down.
struct ObjectRun {
    std::string_view name;
    std::int16_t first = kNoIndex;
    std::int16_t last = kNoIndex;
};

// Scene objects of the picture area, from the top of the stack down.
std::span<const ObjectRun> stackingTopToBottom();

// Focusable controls, first to last.
std::span<const ObjectRun> layoutTabOrder();

// The speed box's list entries, in order.
std::span<const std::string_view> speedEntries();

}  // namespace scene
