// SPDX-License-Identifier: MIT
// The controls' style scaled with the window: indicator sizes, spacings and
// frame widths of the Fusion style times the window's scale, so that a tick
// box or a radio button grows with its caption on a projector.
#pragma once

#include <QProxyStyle>

namespace ui {

// The inset of a line edit's text from its left and right edges, which the
// line edit keeps in pixels whatever its style; the speed box scales it.
inline constexpr int kLineEditInset = 2;

class ScaledStyle final : public QProxyStyle {
public:
    ScaledStyle();

    void setScale(double scale) { scale_ = scale; }
    double scale() const { return scale_; }

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    // A control that Tab has given the focus shows a dotted frame in its
    // text colour that grows with the window, plain on a projector: inside
    // a button, around the caption of a tick box or a radio button.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // The speed box's arrow grows with the window: the style sizes it by the
    // density its option's font metrics report, so the option reports the
    // density times the window's scale.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    int scaled(int designPixels) const;  // rounded to whole pixels
    void drawFocusFrame(QPainter* painter, const QRect& rect, const QColor& color) const;

    double scale_ = 1.0;
};

}  // namespace ui
