// SPDX-License-Identifier: MIT
// The layout catalogue: every control and scene object of the window as it
// stands before start-up, as data. The scene walks these tables to build
// itself; nothing else in the program repeats a position or a colour.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "scene/object.h"
#include "scene/types.h"

namespace scene {

// The window's client area, twips (1024 x 687 pixels at 96 dpi).
inline constexpr Twips kClientWidth = 15360;
inline constexpr Twips kClientHeight = 10305;

// The window's background (dark green) and the picture area's (white).
inline constexpr Color kWindowGreen = 0x00008000;
inline constexpr Color kPictureWhite = 0x00FFFFFF;

// One object as designed: its identity and its properties before start-up.
struct LayoutEntry {
    std::string_view name;
    std::int16_t index = kNoIndex;
    Kind kind = Kind::Label;
    Container container = Container::Form;
    Properties props;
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

}  // namespace scene
