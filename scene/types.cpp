// SPDX-License-Identifier: MIT
#include "scene/types.h"

namespace scene {

// Maps each picture to two fixed facts, its natural size in pixels and a short lower-case name.
// The two functions share no state and can be called in any order. Neither switch has a default,
// so a compiler that checks enum coverage can point out a picture added without a case here.
PixelSize naturalSize(Picture p)
{
    switch (p) {
        case Picture::None:
            return {0, 0};
        case Picture::Title:
            return {1006, 631};
        case Picture::Child0:
        case Picture::Child1:
        case Picture::Child2:
        case Picture::Child3:
        case Picture::Child4:
            return {50, 120};
        case Picture::Sweet0:
        case Picture::Sweet1:
        case Picture::Sweet2:
        case Picture::Sweet3:
        case Picture::Sweet4:
        case Picture::Sweet5:
            return {75, 50};
    }
    // Reached only by a value that matches no enumerator, such as one cast from a number; it gets
    // the same empty size as None.
    return {0, 0};
}

std::string_view pictureName(Picture p)
{
    switch (p) {
        case Picture::None:
            return {};
        case Picture::Title:
            return "title";
        case Picture::Child0:
            return "child0";
        case Picture::Child1:
            return "child1";
        case Picture::Child2:
            return "child2";
        case Picture::Child3:
            return "child3";
        case Picture::Child4:
            return "child4";
        case Picture::Sweet0:
            return "sweet0";
        case Picture::Sweet1:
            return "sweet1";
        case Picture::Sweet2:
            return "sweet2";
        case Picture::Sweet3:
            return "sweet3";
        case Picture::Sweet4:
            return "sweet4";
        case Picture::Sweet5:
            return "sweet5";
    }
    return {};
}

}  // namespace scene
