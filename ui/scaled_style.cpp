// SPDX-License-Identifier: MIT
#include "ui/scaled_style.h"

#include <QImage>
#include <QPainter>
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
        if (m == metric) return scaled(base);
    }
    return base;
}

QRect ScaledStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                  const QWidget* widget) const
{
    QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control != CC_ComboBox || option == nullptr) return r;
    if (sub != SC_ComboBoxArrow && sub != SC_ComboBoxEditField) return r;
    // The drop-down button keeps its design width relative to the box, but
    // leaves the edit field room for two digits in the box's font; the edit
    // field keeps its design insets from the frame, scaled, and reaches the
    // button. Vertically the field never gets lower than a line of text.
    const QRect box = option->rect;
    const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
    const QRect design = QProxyStyle::subControlRect(control, option, SC_ComboBoxEditField, widget);
    const int left = scaled(design.left() - box.left());
    const int room =
        static_cast<int>(std::ceil(option->fontMetrics.horizontalAdvance(QStringLiteral("00")))) + 1 +
        2 * scaled(kLineEditInset);
    const int arrowWidth = std::max(
        box.width() / 4, std::min({box.width() / 2, scaled(arrow.width()), box.width() - left - room}));
    const int arrowLeft = box.right() + 1 - arrowWidth;
    if (sub == SC_ComboBoxArrow) {
        r.setLeft(arrowLeft);
        return r;
    }
    // A line edit's line of text is up to two pixels taller than the font's height.
    const int spare = std::max(0, (box.height() - option->fontMetrics.height() - 2) / 2);
    const int top = std::min(scaled(design.top() - box.top()), spare);
    const int bottom = std::min(scaled(box.bottom() - design.bottom()), spare);
    return QRect(QPoint(box.left() + left, box.top() + top), QPoint(arrowLeft - 1, box.bottom() - bottom));
}

void ScaledStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // The style marks a focused button only with a faint edge.
    if (element == CE_PushButton && option != nullptr && (option->state & State_HasFocus) &&
        (option->state & State_KeyboardFocusChange)) {
        const int inset = std::max(1, scaled(3));
        drawFocusFrame(painter, option->rect.adjusted(inset, inset, -inset, -inset),
                       option->palette.color(QPalette::ButtonText));
    }
}

void ScaledStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    // Shown only once the keyboard has moved the focus, as the style does.
    if (element == PE_FrameFocusRect && option != nullptr && (option->state & State_KeyboardFocusChange)) {
        drawFocusFrame(painter, option->rect, option->palette.color(QPalette::WindowText));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ScaledStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || box == nullptr || scale_ == 1.0) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    constexpr double kInchesPerMetre = 1 / 0.0254;
    QImage dense(1, 1, QImage::Format_ARGB32);
    const int dotsPerMetre =
        static_cast<int>(std::lround(box->fontMetrics.fontDpi() * scale_ * kInchesPerMetre));
    dense.setDotsPerMeterX(dotsPerMetre);
    dense.setDotsPerMeterY(dotsPerMetre);
    QStyleOptionComboBox scaledBox(*box);
    scaledBox.fontMetrics = QFontMetrics(widget != nullptr ? widget->font() : painter->font(), &dense);
    QProxyStyle::drawComplexControl(control, &scaledBox, painter, widget);
}

void ScaledStyle::drawFocusFrame(QPainter* painter, const QRect& rect, const QColor& color) const
{
    const int width = std::max(1, scaled(1));
    QPen pen(color, width, Qt::DotLine);
    pen.setCapStyle(Qt::FlatCap);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const double half = width / 2.0;
    painter->drawRect(QRectF(rect).adjusted(half, half, -half, -half));
    painter->restore();
}

int ScaledStyle::scaled(int designPixels) const
{
    return static_cast<int>(std::lround(designPixels * scale_));
}

}  // namespace ui
