// SPDX-License-Identifier: MIT
// The glide of one sweet to its target, the mark a deal leaves at the target
// afterwards, and the number-line marker that grows by one sweet per glide.
// All positions are single-precision twips; every step of the glide is
// rounded to single precision, which decides how many frames it shows.
#pragma once

#include <cstdint>

#include "scene/lesson_parts.h"
#include "scene/platform.h"
#include "scene/scene.h"

namespace deal {

// How a glide waits after each frame: the frame delay read afresh from the
// speed box before every frame, or a fixed 10 ms that ignores the box.
enum class Pace : std::uint8_t { SpeedBox, Fixed10ms };

inline constexpr std::int32_t kFixedFrameMs = 10;

// What the deal does to the target once the glide has returned.
enum class PostAction : std::uint8_t {
    None,                // an ellipsis label: nothing
    FillDish,            // the dish turns palette colour 12 (red)
    ShowLeftoverMarker,  // the leftover marker appears
};

// --- step arithmetic (single precision, each operation rounded) ---

// Horizontal step of one frame: (dx * -1) / n, where dx is the sweet's left
// minus the target's left and n > 0.
float glideStep(float dx, int n);

// Vertical step of one frame: dy / n, subtracted from the sweet's top.
float verticalStep(float dy, int n);

// The loop test made before every frame: a negative step goes on while the
// counter is at or right of `end`, a zero or positive one while it is at or
// left of it.
bool glideGoesOn(float counter, float end, float step);

// Moves `sweet` from where it stands toward `target`'s left in frames of one
// n-th of the horizontal distance (n > 0); every frame also takes one n-th of
// dy = sweet's top - target's top + e off the sweet's top. Waits after every
// frame by `pace`. The target's left and top are read once, at the
// start; the sweet's top is read back every frame. Returns with the sweet at
// the left and top it started from, hidden.
//
// A counter that stops moving (zero distance: the sweet stands at the
// target's left) would never pass the end; the glide then shows n + 1 frames
// in all, at that left with the usual vertical steps, and returns as usual.
//
// Events are processed in every wait, so any handler may run between frames;
// if one ends the program, the glide ends with it and draws nothing more.
void glide(scene::Scene& scene, scene::Platform& platform, scene::Object& sweet, const scene::Object& target,
           int n, scene::Twips e, Pace pace);

// Leaves the mark of `action` at `target`.
void applyPostAction(PostAction action, scene::Object& target);

// Puts the marker tick of `deal`'s number line at x (both ends, single
// precision; it keeps its height) and ends its growing bar there, level at
// the bar's height, its Y1 (1530 for the three-each line, 8250 for the
// five-each line).
void moveNumberLineMarker(scene::Scene& scene, scene::Deal deal, double x);

}  // namespace deal
