// SPDX-License-Identifier: MIT
#include "ui/scene_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "scene/types.h"
#include "ui/artwork.h"
#include "ui/fonts.h"
#include "ui/qt_color.h"
#include "view/look.h"
#include "view/object_geometry.h"

namespace ui {

namespace {

// A circle or line with no border colour of its own uses the look's ink.
QColor borderColorOf(const scene::Object& o)
{
    return toQColor(o.hasBorderColor() ? o.borderColor() : view::kLook.ink);
}

void paintImage(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    if (c.artwork == nullptr) return;
    const view::ImagePlacement at = view::imagePlacement(o, c.device());
    const QPixmap pm =
        c.artwork->pixmap(o.picture(), QSize(at.deviceWidth, at.deviceHeight), c.devicePixelRatio);
    if (pm.isNull()) return;
    p.drawPixmap(QPointF(at.left, at.top), pm);
}

void paintCircle(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    const view::CirclePlacement at = view::circlePlacement(o, c.device());
    if (at.diameter <= 0) return;
    const double w = at.penWidth;
    const QRectF ring(at.left + w / 2, at.top + w / 2, at.diameter - w, at.diameter - w);
    p.setPen(QPen(borderColorOf(o), w));
    p.setBrush(o.fillSolid() ? QBrush(toQColor(o.fillColor())) : QBrush(Qt::NoBrush));
    p.drawEllipse(ring);
}

void paintLine(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    const view::LinePlacement at = view::linePlacement(o, c.device());
    p.setPen(QPen(borderColorOf(o), at.deviceWidth / c.devicePixelRatio, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawLine(QPointF(at.x1, at.y1), QPointF(at.x2, at.y2));
}

void paintLabel(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    const view::BoxPlacement at = view::labelPlacement(o, c.device());
    const QRectF box(QPointF(at.left, at.top), QPointF(at.right, at.bottom));
    if (o.hasBackColor()) p.fillRect(box, toQColor(o.backColor()));
    p.setPen(toQColor(o.hasForeColor() ? o.foreColor() : view::kLook.ink));
    const QFont font = fontFor(o.font(), c.map.scale(), c.logicalDpi);
    p.setFont(font);
    const QString caption = QString::fromStdString(o.caption());
    // The box was fitted to the caption at the design size; a font snapped
    // to a small size can run a little wider, and is then narrowed to the
    // box rather than losing its last character.
    const double advance = QFontMetricsF(font, p.device()).horizontalAdvance(caption);
    if (advance > box.width() && advance > 0) {
        p.translate(box.left(), box.top());
        p.scale(box.width() / advance, 1.0);
        p.drawText(QRectF(0, 0, advance, box.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   caption);
        return;
    }
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}

}  // namespace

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

QRect repaintRect(const scene::Rect& paintBounds, const view::Viewport& map)
{
    const view::IntRect r = map.repaintBox(paintBounds);
    return {r.left, r.top, r.width, r.height};
}

}  // namespace ui
