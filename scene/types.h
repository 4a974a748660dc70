// SPDX-License-Identifier: MIT
// Plain value types shared by every layer: twips, colours, rectangles, fonts
// and the kinds of objects that make up the window.
#pragma once

#include <cstdint>
#include <string_view>

namespace scene {

// A position or size in twips (1/1440 inch; 15 twips per pixel at 96 dpi).
// Kept in single precision exactly as set.
using Twips = float;

inline constexpr Twips kTwipsPerPixel = 15.0f;

// A colour written &H00BBGGRR&: red in the lowest byte, blue in the third.
using Color = std::uint32_t;

constexpr Color rgb(int red, int green, int blue)
{
    return static_cast<Color>(red & 0xFF) | (static_cast<Color>(green & 0xFF) << 8) |
           (static_cast<Color>(blue & 0xFF) << 16);
}
constexpr int redOf(Color c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(Color c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(Color c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// An axis-aligned box in twips, measured from its container's interior.
struct Rect {
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;

    constexpr Twips right() const { return left + width; }
    constexpr Twips bottom() const { return top + height; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool intersects(const Rect& o) const
    {
        return !isEmpty() && !o.isEmpty() && left < o.right() && o.left < right() && top < o.bottom() &&
               o.top < bottom();
    }
    // The smallest box holding both; an empty box adds nothing.
    constexpr Rect united(const Rect& o) const
    {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        const Twips l = left < o.left ? left : o.left;
        const Twips t = top < o.top ? top : o.top;
        const Twips r = right() > o.right() ? right() : o.right();
        const Twips b = bottom() > o.bottom() ? bottom() : o.bottom();
        return {l, t, r - l, b - t};
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Which interior an object's position is measured from.
enum class Container : std::uint8_t { Form, Gamen };

enum class Kind : std::uint8_t {
    Window,
    CommandButton,
    CheckBox,
    ComboBox,
    RadioButton,
    PictureArea,
    Image,
    Circle,
    Line,
    Label,
};

// Images, circles, line segments and labels are painted by the picture; the
// other kinds are controls that lie above every painted object.
constexpr bool isSceneObjectKind(Kind k)
{
    return k == Kind::Image || k == Kind::Circle || k == Kind::Line || k == Kind::Label;
}

// The pictures carried inside the program. Each front end maps them to its
// artwork and knows their natural sizes.
enum class Picture : std::uint8_t {
    None,
    Title,
    Child0,
    Child1,
    Child2,
    Child3,
    Child4,
    Sweet0,
    Sweet1,
    Sweet2,
    Sweet3,
    Sweet4,
    Sweet5,
};

// A font as the layout names it. `points == 0` means the window's default
// font (9 pt regular in the design face).
struct Font {
    float points = 0;
    bool bold = false;

    constexpr bool isDefault() const { return points == 0; }
    friend constexpr bool operator==(const Font&, const Font&) = default;
};

inline constexpr float kDefaultFontPoints = 9.0f;

// The design face of every font in the window.
inline constexpr std::string_view kDesignFace = "ＭＳ Ｐゴシック";

}  // namespace scene
