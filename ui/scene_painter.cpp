// SPDX-License-Identifier: MIT
#include "ui/scene_painter.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "scene/types.h"
#include "ui/artwork.h"
#include "ui/fonts.h"

namespace ui {

namespace {

constexpr int kRepaintMargin = 2;

// A circle or line with no border colour of its own uses the window-text
// colour, black.
QColor borderColorOf(const scene::Object& o)
{
    return o.hasBorderColor() ? toQColor(o.borderColor()) : QColor(Qt::black);
}

void paintImage(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    if (c.artwork == nullptr) return;
    const PixelRect r = c.map.toPixels(o.box());
    const QSize device(static_cast<int>(std::lround(r.width * c.devicePixelRatio)),
                       static_cast<int>(std::lround(r.height * c.devicePixelRatio)));
    const QPixmap pm = c.artwork->pixmap(o.picture(), device, c.devicePixelRatio);
    if (pm.isNull()) return;
    const DeviceMap grid = c.device();
    p.drawPixmap(QPointF(grid.snap(r.left), grid.snap(r.top)), pm);
}

void paintCircle(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    const PixelRect r = c.map.toPixels(circleBox(o.box()));
    const DeviceMap device = c.device();
    const double left = device.snap(r.left);
    const double top = device.snap(r.top);
    const double diameter = device.snap(r.width);
    if (diameter <= 0) return;
    const double w = std::min<double>(device.strokeWidth(o.borderWidth()) / device.ratio(), diameter / 2);
    // The border lies inside the circle's box.
    const QRectF ring(left + w / 2, top + w / 2, diameter - w, diameter - w);
    p.setPen(QPen(borderColorOf(o), w));
    p.setBrush(o.fillSolid() ? QBrush(toQColor(o.fillColor())) : QBrush(Qt::NoBrush));
    p.drawEllipse(ring);
}

void paintLine(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    const DeviceMap device = c.device();
    const int widthDevice = device.strokeWidth(o.borderWidth());
    // An end point names a design pixel; the line runs through its centre.
    const double half = c.map.designToPixels(0.5);
    const auto centre = [&](double logical) {
        return device.strokeCentreLogical(logical + half, widthDevice);
    };
    const QPointF from(centre(c.map.xToPixels(o.x1())), centre(c.map.yToPixels(o.y1())));
    const QPointF to(centre(c.map.xToPixels(o.x2())), centre(c.map.yToPixels(o.y2())));
    p.setPen(
        QPen(borderColorOf(o), widthDevice / device.ratio(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
}

void paintLabel(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    const PixelRect r = c.map.toPixels(o.box());
    const DeviceMap device = c.device();
    const QRectF box(QPointF(device.snap(r.left), device.snap(r.top)),
                     QPointF(device.snap(r.right()), device.snap(r.bottom())));
    if (o.hasBackColor()) p.fillRect(box, toQColor(o.backColor()));
    p.setPen(o.hasForeColor() ? toQColor(o.foreColor()) : QColor(Qt::black));
    p.setFont(fontFor(o.font(), c.map.scale(), c.logicalDpi));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(o.caption()));
}

}  // namespace

scene::Rect circleBox(const scene::Rect& box)
{
    const scene::Twips d = std::min(box.width, box.height);
    return {box.left + (box.width - d) / 2, box.top + (box.height - d) / 2, d, d};
}

void paintObject(QPainter& painter, const scene::Object& object, const PaintContext& context)
{
    painter.save();
    switch (object.kind()) {
        case scene::Kind::Image:
            paintImage(painter, object, context);
            break;
        case scene::Kind::Circle:
            painter.setRenderHint(QPainter::Antialiasing);
            paintCircle(painter, object, context);
            break;
        case scene::Kind::Line:
            painter.setRenderHint(QPainter::Antialiasing);
            paintLine(painter, object, context);
            break;
        case scene::Kind::Label:
            paintLabel(painter, object, context);
            break;
        default:
            break;
    }
    painter.restore();
}

int paintObjects(QPainter& painter, const QRect& dirty, QColor background,
                 std::span<const scene::Object* const> objects, const PaintContext& context)
{
    painter.fillRect(dirty, background);
    return paintObjects(painter, dirty, objects, context);
}

int paintObjects(QPainter& painter, const QRect& dirty, std::span<const scene::Object* const> objects,
                 const PaintContext& context)
{
    int painted = 0;
    for (const scene::Object* o : objects) {
        if (!o->visible()) continue;
        if (!repaintRect(o->paintBounds(), context.map).intersects(dirty)) continue;
        paintObject(painter, *o, context);
        ++painted;
    }
    return painted;
}

QRect repaintRect(const scene::Rect& paintBounds, const Viewport& map)
{
    const IntRect r = map.covering(paintBounds, kRepaintMargin);
    return {r.left, r.top, r.width, r.height};
}

}  // namespace ui
