// SPDX-License-Identifier: MIT
#include "ui/scene_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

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

// Asks for the pixmap at the exact device size of the placement and draws it at a logical
// position. Without artwork, or when the pixmap comes back null, the object leaves no mark.
void paintImage(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    if (c.artwork == nullptr) return;
    const view::ImagePlacement at = view::imagePlacement(o, c.device());
    const QPixmap pm =
        c.artwork->pixmap(o.picture(), QSize(at.deviceWidth, at.deviceHeight), c.devicePixelRatio);
    if (pm.isNull()) return;
    p.drawPixmap(QPointF(at.left, at.top), pm);
}

// Goes into the cache key, so that a circle and a label of equal size and colours never share a
// rendering.
enum ShapeKind { kCircle = 1, kLabel = 2 };

// A rendering of `deviceSize` device pixels at `ratio` filled with `fill`:
// opaque (a copy when drawn) unless `fill` is transparent.
QImage blankShape(QSize deviceSize, qreal ratio, QColor fill)
{
    // RGB32 has no alpha to blend; a partly transparent fill also gets the premultiplied format.
    const bool opaque = fill.alpha() == 255;
    QImage image(deviceSize, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before a painter opens on the image, the drawing routines use logical
    // coordinates here just as they do on the surface.
    image.setDevicePixelRatio(ratio);
    image.fill(fill);
    return image;
}

// The ring and fill of a circle whose box has its top-left corner at `origin`.
void drawCircle(QPainter& p, const scene::Object& o, QPointF origin, const view::CirclePlacement& at)
{
    // The pen straddles the ellipse's outline, so the outline is inset by half its width: with
    // diameter 20 and pen 2 the ellipse is 18 wide, starts at 1, and the ring covers 0 to 20.
    const double w = at.penWidth;
    const QRectF ring(origin.x() + w / 2, origin.y() + w / 2, at.diameter - w, at.diameter - w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(borderColorOf(o), w));
    p.setBrush(o.fillSolid() ? QBrush(toQColor(o.fillColor())) : QBrush(Qt::NoBrush));
    p.drawEllipse(ring);
}

void paintCircle(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    const view::CirclePlacement at = view::circlePlacement(o, c.device());
    if (at.diameter <= 0) return;
    const QPointF origin(at.left, at.top);
    if (c.shapes == nullptr) {
        drawCircle(p, o, origin, at);
        return;
    }
    // One device pixel to spare on each side for the antialiased edge.
    const qreal ratio = c.devicePixelRatio;
    // Rounded up so that a fractional diameter is not cut off: 20.3 at ratio 2 is 40.6, so 41,
    // plus 2 makes 43.
    const int side = static_cast<int>(std::ceil(at.diameter * ratio)) + 2;
    ShapeCache::Key key;
    key.kind = kCircle;
    key.width = at.diameter;
    key.height = at.diameter;
    key.penWidth = at.penWidth;
    // The resolved colour, so a circle that names none shares its rendering with one that names
    // the look's ink.
    key.line = borderColorOf(o).rgba();
    key.filled = o.fillSolid();
    // Zero when unfilled, so that a fill colour that is not drawn does not split equal circles
    // into separate entries.
    key.fill = o.fillSolid() ? toQColor(o.fillColor()).rgba() : 0;
    key.devicePixelRatio = ratio;
    const QImage& shape = c.shapes->find(key, [&] {
        QImage image = blankShape(QSize(side, side), ratio, Qt::transparent);
        QPainter ip(&image);
        drawCircle(ip, o, QPointF(1 / ratio, 1 / ratio), at);
        return image;
    });
    // Takes back the one-pixel margin the ring was drawn with, 0.5 logical pixels at ratio 2. The
    // reference from find() is used at once, because a later find() may drop its entry.
    p.drawImage(origin - QPointF(1 / ratio, 1 / ratio), shape);
}

void paintLine(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    const view::LinePlacement at = view::linePlacement(o, c.device());
    // The width is in whole device pixels and the pen wants logical ones: 3 at ratio 2 is a pen of
    // 1.5.
    p.setPen(QPen(borderColorOf(o), at.deviceWidth / c.devicePixelRatio, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawLine(QPointF(at.x1, at.y1), QPointF(at.x2, at.y2));
}

QColor textColorOf(const scene::Object& o)
{
    return toQColor(o.hasForeColor() ? o.foreColor() : view::kLook.ink);
}

// A label's background and caption in `box`, the caption kept inside it.
void drawLabel(QPainter& p, const scene::Object& o, const QRectF& box, const PaintContext& c)
{
    if (o.hasBackColor()) p.fillRect(box, toQColor(o.backColor()));
    // Intersecting keeps a clip the caller has already set; replacing it would let the label paint
    // outside that area.
    p.setClipRect(box, Qt::IntersectClip);
    p.setPen(textColorOf(o));
    const QFont font = fontFor(o.font(), c.map.scale(), c.logicalDpi);
    p.setFont(font);
    const QString caption = QString::fromStdString(o.caption());
    // The box was fitted to the caption at the design size; a font snapped
    // to a small size can run a little wider, and is then narrowed to the
    // box rather than losing its last character.
    const double advance = QFontMetricsF(font, p.device()).horizontalAdvance(caption);
    // An advance of 110 in a box 100 wide is scaled by 100/110 across only, so the height stays.
    // The translation comes first, which puts the scaling's fixed point at the box's left edge.
    // The clip and transform stay on the painter until the caller restores or discards it.
    if (advance > box.width() && advance > 0) {
        p.translate(box.left(), box.top());
        p.scale(box.width() / advance, 1.0);
        p.drawText(QRectF(0, 0, advance, box.height()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   caption);
        return;
    }
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}

void paintLabel(QPainter& p, const scene::Object& o, const PaintContext& c)
{
    const view::BoxPlacement at = view::labelPlacement(o, c.device());
    const QRectF box(QPointF(at.left, at.top), QPointF(at.right, at.bottom));
    const qreal ratio = c.devicePixelRatio;
    const QSize deviceSize(static_cast<int>(std::lround(box.width() * ratio)),
                           static_cast<int>(std::lround(box.height() * ratio)));
    // A box that rounds to no device pixels cannot have an image, so it is drawn directly.
    if (c.shapes == nullptr || deviceSize.isEmpty()) {
        drawLabel(p, o, box, c);
        return;
    }
    // The position is not part of the key: equal labels in different places share one rendering,
    // drawn at the image's origin and placed by the final drawImage.
    ShapeCache::Key key;
    key.kind = kLabel;
    key.width = box.width();
    key.height = box.height();
    key.line = textColorOf(o).rgba();
    key.filled = o.hasBackColor();
    key.fill = o.hasBackColor() ? toQColor(o.backColor()).rgba() : 0;
    key.points = o.font().points;
    key.bold = o.font().bold;
    key.caption = o.caption();
    key.scale = c.map.scale();
    key.logicalDpi = c.logicalDpi;
    key.devicePixelRatio = ratio;
    const QImage& shape = c.shapes->find(key, [&] {
        QImage image = blankShape(deviceSize, ratio,
                                  o.hasBackColor() ? toQColor(o.backColor()) : QColor(Qt::transparent));
        QPainter ip(&image);
        drawLabel(ip, o, QRectF(QPointF(0, 0), box.size()), c);
        return image;
    });
    p.drawImage(box.topLeft(), shape);
}

}  // namespace

void paintObject(QPainter& painter, const scene::Object& object, const PaintContext& context)
{
    // The routines below change pen, font, clip and transform; each case must reach restore(), or
    // those would carry over to the next object.
    painter.save();
    switch (object.kind()) {
        case scene::Kind::Image:
            paintImage(painter, object, context);
            break;
        case scene::Kind::Circle:
            paintCircle(painter, object, context);
            break;
        case scene::Kind::Line:
            // Set here for lines only; drawCircle sets its own because it also runs on a cache
            // image's painter.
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

// Later objects cover earlier ones, so the span's order matters. No clip is set: an object that
// meets the dirty area is painted whole, and a caller that must keep the pixels outside has to
// clip first.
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

// Age is the order of rendering, not of last use, so a shape still in use may go and is rendered
// again when next asked for. The cache must not be empty here, since the middle element is read;
// find() calls this only when it is full.
void ShapeCache::dropOldest()
{
    std::vector<long> ages;
    ages.reserve(shapes_.size());
    for (const auto& [key, entry] : shapes_) ages.push_back(entry.made);
    const auto middle = ages.begin() + static_cast<std::ptrdiff_t>(ages.size() / 2);
    // Only the median is needed, so a partial ordering does. Each rendering has its own number: of
    // 256 entries the 128 below the cut go and 128 stay.
    std::nth_element(ages.begin(), middle, ages.end());
    std::erase_if(shapes_, [cut = *middle](const auto& item) { return item.second.made < cut; });
}

QRect repaintRect(const scene::Rect& paintBounds, const view::Viewport& map)
{
    // The viewport's box gives a corner and a size, which is the order this QRect constructor
    // takes.
    const view::IntRect r = map.repaintBox(paintBounds);
    return {r.left, r.top, r.width, r.height};
}

}  // namespace ui
