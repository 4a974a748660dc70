// SPDX-License-Identifier: MIT
// The controls' designed light colours as one palette, the same whatever
// platform theme or desktop colour scheme Qt has loaded: dark text on light
// grey buttons, white boxes.
#pragma once

#include <QPalette>

namespace ui {

// Every role of every colour group set (the resolve mask is full), so a
// widget given it inherits nothing from a theme's palettes.
QPalette designedPalette();

// Makes `palette` the application's palette: the theme's palettes for
// particular widget classes are dropped with it. Does nothing when the
// application already has it, so that it may be called on every palette
// or theme change.
void holdApplicationPalette(const QPalette& palette);

}  // namespace ui
