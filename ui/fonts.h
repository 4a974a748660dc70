// SPDX-License-Identifier: MIT
// Fonts of the window: the layout's face where it is installed, otherwise a
// close Japanese proportional Gothic face, otherwise any face that shows
// Japanese, saying so on standard error when none does; sizes in points at
// 96 dpi, scaled with the window.
#pragma once

#include <QFont>
#include <QString>

#include "scene/types.h"
#include "view/paint_geometry.h"

namespace ui {

// The face every caption is drawn in, chosen once from the installed faces:
// "ＭＳ Ｐゴシック", else "IPAPGothic", else the first face that covers
// Japanese, else the toolkit's default face.
const QString& designFamily();

// The font for a layout font (the default font is 9 pt regular) at `scale`,
// sized in points for a device of `logicalDpi` dots per inch, so that it is
// view::fontPixels(points, scale) logical pixels high on that device.
QFont fontFor(scene::Font font, double scale, double logicalDpi);

}  // namespace ui
