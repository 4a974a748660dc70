// SPDX-License-Identifier: MIT
// The one mapping between twips and pixels. A viewport is a scale (logical
// pixels per design pixel: 1.0 when the window's client area is the design
// size of 1024 x 687) and an origin in logical pixels where twip 0 lies.
// Twips to logical pixels: origin + twips * scale / 15, and back. No toolkit
// types here: the arithmetic is tested on its own. view/device_map.h carries a
// viewport on to the device pixels that the scene and the ink are drawn in.
#pragma once

#include "scene/layout.h"
#include "scene/types.h"

namespace view {

// The design size of the window's client area, pixels at 96 dpi (1024 x 687).
inline constexpr int kDesignWidth = static_cast<int>(scene::kClientWidth / scene::kTwipsPerPixel);
inline constexpr int kDesignHeight = static_cast<int>(scene::kClientHeight / scene::kTwipsPerPixel);

// The smallest scale the window may shrink to, so that a mapping never
// divides by zero however small the client area becomes.
inline constexpr double kMinScale = 0.05;

// Pixels a repaint box spares around an object's paint bounds, so that its
// antialiased edges are repainted too.
inline constexpr int kRepaintMargin = 2;

// A box in logical pixels (fractional until snapped).
struct PixelRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Whole-pixel box whose edges are the nearest whole pixels to the exact edges,
// so that boxes that touch in twips touch on screen.
struct IntRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const IntRect&, const IntRect&) = default;
};

// Whether boxes `a` and `b` share a pixel.
constexpr bool meet(const IntRect& a, const IntRect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The smallest box that holds both `a` and `b`.
constexpr IntRect unite(const IntRect& a, const IntRect& b)
{
    const int left = a.left < b.left ? a.left : b.left;
    const int top = a.top < b.top ? a.top : b.top;
    const int right = a.left + a.width > b.left + b.width ? a.left + a.width : b.left + b.width;
    const int bottom = a.top + a.height > b.top + b.height ? a.top + a.height : b.top + b.height;
    return {left, top, right - left, bottom - top};
}

class Viewport {
public:
    constexpr Viewport() = default;
    constexpr Viewport(double scale, double originX, double originY)
        : scale_(scale), originX_(originX), originY_(originY)
    {
    }

    // The largest uniform scale at which the design fits a client area of
    // `width` x `height` logical pixels, centred; the letterbox offset is
    // rounded down to whole logical pixels so that the design keeps to the
    // pixel grid. The scale never falls below kMinScale.
    static Viewport fit(double width, double height);

    double scale() const { return scale_; }
    double originX() const { return originX_; }
    double originY() const { return originY_; }

    // Lengths: twips to logical pixels and back.
    double lengthToPixels(scene::Twips twips) const { return twips * scale_ / scene::kTwipsPerPixel; }
    scene::Twips lengthToTwips(double pixels) const
    {
        return static_cast<scene::Twips>(pixels * scene::kTwipsPerPixel / scale_);
    }
    // Design pixels (border and line widths, picture sizes) to logical pixels.
    double designToPixels(double designPixels) const { return designPixels * scale_; }

    // Positions: twips from the origin to logical pixels and back.
    double xToPixels(scene::Twips x) const { return originX_ + lengthToPixels(x); }
    double yToPixels(scene::Twips y) const { return originY_ + lengthToPixels(y); }
    scene::Twips xToTwips(double px) const { return lengthToTwips(px - originX_); }
    scene::Twips yToTwips(double py) const { return lengthToTwips(py - originY_); }

    PixelRect toPixels(const scene::Rect& r) const;
    // The box with each edge rounded to the nearest whole logical pixel.
    IntRect toWholePixels(const scene::Rect& r) const;
    // The whole-pixel box that covers `r` with `margin` pixels to spare on
    // every side (a repaint rectangle that antialiasing cannot escape).
    IntRect covering(const scene::Rect& r, int margin) const;
    // The box to repaint when an object with `paintBounds` changes: covering
    // with kRepaintMargin to spare.
    IntRect repaintBox(const scene::Rect& paintBounds) const { return covering(paintBounds, kRepaintMargin); }

    friend bool operator==(const Viewport&, const Viewport&) = default;

private:
    double scale_ = 1.0;
    double originX_ = 0;
    double originY_ = 0;
};

// The first client size for a screen whose available area is `availableWidth`
// x `availableHeight` logical pixels: the design size, shrunk at its own
// aspect ratio until it fits (never grown), in whole pixels.
struct ClientSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ClientSize&, const ClientSize&) = default;
};
ClientSize firstClientSize(int availableWidth, int availableHeight);

// Rounds a logical coordinate to the nearest device pixel.
double snapToDevice(double logical, double devicePixelRatio);

}  // namespace view
