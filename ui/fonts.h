// SPDX-License-Identifier: MIT
// Fonts of the window: the first installed face of view::kFontFaces (the
// layout's face, then close Japanese proportional Gothic faces), otherwise
// any face that shows Japanese, saying so on standard error when none does;
// sizes in points at 96 dpi, scaled with the window.
#pragma once

#include <QFont>
#include <QString>

#include "scene/types.h"
#include "view/paint_geometry.h"

namespace ui {

// The face every caption is drawn in, chosen once from the installed faces:
// the first of view::kFontFaces, else the first face that covers Japanese,
// else the toolkit's default face.
const QString& designFamily();

// The font for a layout font (the default font is 9 pt regular) at `scale`,
// sized in points for a device of `logicalDpi` dots per inch, so that it is
// view::fontPixels(points, scale) logical pixels high on that device.
QFont fontFor(scene::Font font, double scale, double logicalDpi);

}  // namespace ui
