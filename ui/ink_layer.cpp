// SPDX-License-Identifier: MIT
#include "ui/ink_layer.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace ui {

InkLayer::InkLayer(pen::InkSheet& sheet) : sheet_(sheet)
{
    sheet_.setObserver(this);
}

InkLayer::~InkLayer()
{
    sheet_.setObserver(nullptr);
}

void InkLayer::setGeometry(QSize interiorLogical, double scale, qreal devicePixelRatio)
{
    if (interiorLogical == interior_ && scale == scale_ && devicePixelRatio == dpr_ && !image_.isNull())
        return;
    interior_ = interiorLogical;
    scale_ = scale;
    dpr_ = devicePixelRatio;
    const QSize device(static_cast<int>(std::ceil(interior_.width() * dpr_)),
                       static_cast<int>(std::ceil(interior_.height() * dpr_)));
    image_ = device.isEmpty() ? QImage() : QImage(device, QImage::Format_ARGB32_Premultiplied);
    redrawAll();
}

void InkLayer::paint(QPainter& painter, const QRect& dirty) const
{
    if (image_.isNull()) return;
    const QRectF dirtyDevice(dirty.x() * dpr_, dirty.y() * dpr_, dirty.width() * dpr_, dirty.height() * dpr_);
    const QRect source = dirtyDevice.toAlignedRect() & image_.rect();
    if (source.isEmpty()) return;
    const QRectF target(source.x() / dpr_, source.y() / dpr_, source.width() / dpr_, source.height() / dpr_);
    painter.drawImage(target, image_, QRectF(source));
}

QRectF InkLayer::eraserArea(pen::InkPoint centre, int widthPx) const
{
    const int width = deviceWidth(widthPx);
    const QPointF c = devicePoint(centre, width);
    return {(c.x() - width / 2.0) / dpr_, (c.y() - width / 2.0) / dpr_, width / dpr_, width / dpr_};
}

void InkLayer::paintEraserRing(QPainter& painter, pen::InkPoint centre, int widthPx) const
{
    const QRectF area = eraserArea(centre, widthPx);
    // Band widths in whole device pixels: 2 and 1 design pixels, scaled.
    const auto band = [this, &area](double designPixels) {
        return std::min(device().strokeWidth(designPixels) / dpr_, area.width() / 4);
    };
    const double dark = band(2);
    const double light = band(1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(40, 40, 40), dark));
    painter.drawEllipse(area.adjusted(dark / 2, dark / 2, -dark / 2, -dark / 2));
    const double inner = dark + light / 2;
    painter.setPen(QPen(QColor(Qt::white), light));
    painter.drawEllipse(area.adjusted(inner, inner, -inner, -inner));
    painter.restore();
}

void InkLayer::segmentAdded(const pen::InkAction& action)
{
    if (image_.isNull() || action.points.size() < 2) return;
    const pen::InkPoint from = action.points[action.points.size() - 2];
    const pen::InkPoint to = action.points.back();
    {
        QPainter painter(&image_);
        drawSegment(painter, action, from, to);
    }
    if (!onDirty) return;
    // The segment's box in logical pixels, grown by half the width and a
    // margin that covers antialiasing and the snap to pixel centres.
    const Viewport map = device().map();
    const double grow = map.designToPixels(action.widthPx) / 2 + 2;
    const double left = map.xToPixels(std::min(from.x, to.x)) - grow;
    const double top = map.yToPixels(std::min(from.y, to.y)) - grow;
    const double right = map.xToPixels(std::max(from.x, to.x)) + grow;
    const double bottom = map.yToPixels(std::max(from.y, to.y)) + grow;
    const QRect box = QRectF(QPointF(left, top), QPointF(right, bottom)).toAlignedRect() & interiorRect();
    if (!box.isEmpty()) onDirty(box);
}

void InkLayer::inkReset()
{
    if (image_.isNull()) return;
    redrawAll();
    if (onDirty) onDirty(interiorRect());
}

void InkLayer::redrawAll()
{
    if (image_.isNull()) return;
    image_.fill(Qt::transparent);
    QPainter painter(&image_);
    for (const pen::InkAction* action : sheet_.visibleActions()) {
        for (std::size_t i = 1; i < action->points.size(); ++i)
            drawSegment(painter, *action, action->points[i - 1], action->points[i]);
    }
}

void InkLayer::drawSegment(QPainter& painter, const pen::InkAction& action, pen::InkPoint from,
                           pen::InkPoint to) const
{
    const int width = deviceWidth(action.widthPx);
    const bool erase = action.kind == pen::InkAction::Kind::Erase;
    // A 1-px line keeps square ends so that it covers its end pixels fully
    // (no half-tone dots where segments meet); wider ones end round.
    const Qt::PenCapStyle cap = width > 1 ? Qt::RoundCap : Qt::SquareCap;
    const QColor color = erase ? QColor(Qt::black) : toQColor(action.color);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(erase ? QPainter::CompositionMode_Clear
                                     : QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(color, width, Qt::SolidLine, cap, Qt::RoundJoin));
    painter.drawLine(devicePoint(from, width), devicePoint(to, width));
}

DeviceMap InkLayer::device() const
{
    return {Viewport(scale_, 0, 0), dpr_};
}

int InkLayer::deviceWidth(int widthPx) const
{
    return device().strokeWidth(widthPx);
}

// On the same device grid as the scene's lines: crisp at its exact width,
// while antialiasing still smooths diagonals.
QPointF InkLayer::devicePoint(pen::InkPoint p, int deviceWidth) const
{
    const DeviceMap d = device();
    return {DeviceMap::strokeCentre(d.xToDevice(p.x), deviceWidth),
            DeviceMap::strokeCentre(d.yToDevice(p.y), deviceWidth)};
}

}  // namespace ui
