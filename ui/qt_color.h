// SPDX-License-Identifier: MIT
// The scene's colours as Qt's.
#pragma once

#include <QColor>

#include "scene/types.h"

namespace ui {

inline QColor toQColor(scene::Color color)
{
    return {scene::redOf(color), scene::greenOf(color), scene::blueOf(color)};
}

}  // namespace ui
