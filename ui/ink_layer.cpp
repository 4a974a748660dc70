// SPDX-License-Identifier: MIT
#include "ui/ink_layer.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "scene/types.h"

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
    const QRect source = dirtyDevice.toAlignedRect() & inked_;
    if (source.isEmpty()) return;
    const QRectF target(source.x() / dpr_, source.y() / dpr_, source.width() / dpr_, source.height() / dpr_);
    painter.drawImage(target, image_, QRectF(source));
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
    const double perTwip = scale_ / scene::kTwipsPerPixel;
    const double grow = action.widthPx * scale_ / 2 + 2;
    const double left = std::min(from.x, to.x) * perTwip - grow;
    const double top = std::min(from.y, to.y) * perTwip - grow;
    const double right = std::max(from.x, to.x) * perTwip + grow;
    const double bottom = std::max(from.y, to.y) * perTwip + grow;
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
    inked_ = QRect();
    QPainter painter(&image_);
    for (const pen::InkAction* action : sheet_.visibleActions()) {
        for (std::size_t i = 1; i < action->points.size(); ++i)
            drawSegment(painter, *action, action->points[i - 1], action->points[i]);
    }
}

void InkLayer::drawSegment(QPainter& painter, const pen::InkAction& action, pen::InkPoint from,
                           pen::InkPoint to)
{
    const int width = deviceWidth(action.widthPx);
    const bool erase = action.kind == pen::InkAction::Kind::Erase;
    // A 1-px line keeps square ends so that it covers its end pixels fully
    // (no half-tone dots where segments meet); wider ones end round.
    const Qt::PenCapStyle cap = width > 1 ? Qt::RoundCap : Qt::SquareCap;
    const QColor color =
        erase ? QColor(Qt::black)
              : QColor(scene::redOf(action.color), scene::greenOf(action.color), scene::blueOf(action.color));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(erase ? QPainter::CompositionMode_Clear
                                     : QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(color, width, Qt::SolidLine, cap, Qt::RoundJoin));
    const QPointF a = devicePoint(from, width);
    const QPointF b = devicePoint(to, width);
    painter.drawLine(a, b);
    if (!erase) {
        const double grow = width / 2.0 + 2;
        inked_ |= QRectF(QPointF(std::min(a.x(), b.x()) - grow, std::min(a.y(), b.y()) - grow),
                         QPointF(std::max(a.x(), b.x()) + grow, std::max(a.y(), b.y()) + grow))
                      .toAlignedRect() &
                  image_.rect();
    }
}

int InkLayer::deviceWidth(int widthPx) const
{
    return std::max(1, static_cast<int>(std::lround(widthPx * scale_ * dpr_)));
}

// Odd widths are centred on a pixel centre and even widths on a pixel edge,
// so that a horizontal or vertical line covers whole pixels only: crisp at
// its exact width, while antialiasing still smooths diagonals.
QPointF InkLayer::devicePoint(pen::InkPoint p, int deviceWidth) const
{
    // Divide last: a whole pixel in twips maps to a whole device pixel, and
    // the small bias keeps a rounding error from dropping a pixel.
    const double devicePerPixel = scale_ * dpr_;
    const auto snap = [deviceWidth, devicePerPixel](scene::Twips twips) {
        const double v = twips * devicePerPixel / scene::kTwipsPerPixel + 1e-6;
        return deviceWidth % 2 == 1 ? std::floor(v) + 0.5 : std::round(v);
    };
    return {snap(p.x), snap(p.y)};
}

}  // namespace ui
