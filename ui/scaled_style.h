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

private:
    int scaled(int designPixels) const;  // rounded to whole pixels

    double scale_ = 1.0;
};

}  // namespace ui
