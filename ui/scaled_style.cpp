// SPDX-License-Identifier: MIT
#include "ui/scaled_style.h"

#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <array>
#include <cmath>

namespace ui {

namespace {

// The metrics that size a control's parts; the rest stay as the style has them.
constexpr std::array kScaledMetrics = {
    QStyle::PM_IndicatorWidth,
    QStyle::PM_IndicatorHeight,
    QStyle::PM_ExclusiveIndicatorWidth,
    QStyle::PM_ExclusiveIndicatorHeight,
    QStyle::PM_CheckBoxLabelSpacing,
    QStyle::PM_RadioButtonLabelSpacing,
    QStyle::PM_ButtonMargin,
    QStyle::PM_DefaultFrameWidth,
    QStyle::PM_ComboBoxFrameWidth,
    QStyle::PM_FocusFrameHMargin,
    QStyle::PM_FocusFrameVMargin,
    QStyle::PM_ButtonShiftHorizontal,
    QStyle::PM_ButtonShiftVertical,
};

}  // namespace

ScaledStyle::ScaledStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ScaledStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    const int base = QProxyStyle::pixelMetric(metric, option, widget);
    for (const PixelMetric m : kScaledMetrics) {
        if (m == metric) return static_cast<int>(std::lround(base * scale_));
    }
    return base;
}

QRect ScaledStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                  const QWidget* widget) const
{
    QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control != CC_ComboBox || option == nullptr || scale_ == 1.0) return r;
    // The drop-down button keeps its design width relative to the box.
    const QRect box = option->rect;
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    const int arrowWidth = std::min(box.width() / 2, static_cast<int>(std::lround(arrow.width() * scale_)));
    const int arrowLeft = box.right() + 1 - arrowWidth;
    if (sub == SC_ComboBoxArrow) {
        r.setLeft(arrowLeft);
    } else if (sub == SC_ComboBoxEditField) {
        r.setRight(std::min(r.right(), arrowLeft - 1));
    }
    return r;
}

}  // namespace ui
