// SPDX-License-Identifier: MIT
#include "ui/ink_layer.h"

#include <QPainter>
#include <QPen>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "ui/qt_color.h"
#include "view/look.h"
#include "view/object_geometry.h"

namespace ui {

namespace {

// Keeps the strokes of an ink sheet as a premultiplied image in device pixels and paints it over a
// logical-pixel interior. The sheet reports each change to the layer, which passes it to history_
// first and then reports the stale area through onDirty. history_ is given the layer itself as its
// drawing surface, with read, write, drawSegment, drawActions and segmentBox working on image_ in
// device pixels. setGeometry has to give the image a size first: until then the sheet's
// notifications and paint do nothing.
QRect toQRect(const pen::PixelRect& r)
{
    return {r.left, r.top, r.width, r.height};
}

}  // namespace

InkLayer::InkLayer(pen::InkSheet& sheet, SnapshotPolicy policy)
    : sheet_(sheet), history_(sheet, *this, policy)
{
    // Attached in the body, when every member is built, so no notification can reach a half-made
    // history_.
    sheet_.setObserver(this);
}

InkLayer::~InkLayer()
{
    // The sheet must outlive the layer: it is called here, and would otherwise keep a pointer to a
    // destroyed observer.
    sheet_.setObserver(nullptr);
}

void InkLayer::setGeometry(QSize interiorLogical, double scale, qreal devicePixelRatio)
{
    // A null image never counts as unchanged, so an empty interior goes through the whole resize
    // again.
    if (interiorLogical == interior_ && scale == scale_ && devicePixelRatio == dpr_ && !image_.isNull())
        return;
    interior_ = interiorLogical;
    scale_ = scale;
    dpr_ = devicePixelRatio;
    // Rounded up so that a partly covered last pixel has storage: 993 x 617 logical at a ratio of
    // 1.25 gives 1241.25 x 771.25, hence 1242 x 772.
    const QSize device(static_cast<int>(std::ceil(interior_.width() * dpr_)),
                       static_cast<int>(std::ceil(interior_.height() * dpr_)));
    image_ = device.isEmpty() ? QImage() : QImage(device, QImage::Format_ARGB32_Premultiplied);
    // Comes after the new image is in place, whose pixels QImage leaves uninitialised; a null
    // image passes 0 x 0.
    history_.resize(image_.width(), image_.height());
}

void InkLayer::paint(QPainter& painter, const QRect& dirty) const
{
    if (image_.isNull()) return;
    const QRectF dirtyDevice(dirty.x() * dpr_, dirty.y() * dpr_, dirty.width() * dpr_, dirty.height() * dpr_);
    // Aligned outwards to whole device pixels, then cut to the inked part. At a ratio of 1.5 a
    // dirty x of 1 and width of 3 become 1.5 to 6, so columns 1 to 5 are copied.
    const QRect source = dirtyDevice.toAlignedRect() & toQRect(history_.inked());
    if (source.isEmpty()) return;
    // Derived back from the aligned source, not from dirty, so that image pixels map one to one
    // onto device pixels and are not resampled.
    const QRectF target(source.x() / dpr_, source.y() / dpr_, source.width() / dpr_, source.height() / dpr_);
    painter.drawImage(target, image_, QRectF(source));
}

QRectF InkLayer::eraserArea(pen::InkPoint centre, int widthPx) const
{
    const view::EraserRing ring = view::eraserRing(centre.x, centre.y, widthPx, device());
    return {ring.left, ring.top, ring.diameter, ring.diameter};
}

void InkLayer::paintEraserRing(QPainter& painter, pen::InkPoint centre, int widthPx) const
{
    const view::EraserRing ring = view::eraserRing(centre.x, centre.y, widthPx, device());
    const QRectF area(ring.left, ring.top, ring.diameter, ring.diameter);
    const double dark = ring.darkBand;
    const double light = ring.lightBand;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(toQColor(view::kEraserRingBands[0].color), dark));
    // Qt centres a pen on its path, so each ellipse is inset by half its band. With bands of 2 and
    // 1 the insets are 1 and 2.5: dark covers 0 to 2 from the edge, light 2 to 3.
    painter.drawEllipse(area.adjusted(dark / 2, dark / 2, -dark / 2, -dark / 2));
    const double inner = dark + light / 2;
    painter.setPen(QPen(toQColor(view::kEraserRingBands[1].color), light));
    painter.drawEllipse(area.adjusted(inner, inner, -inner, -inner));
    painter.restore();
}

void InkLayer::segmentAdded(const pen::InkAction& action)
{
    if (image_.isNull() || action.points.size() < 2) return;
    // The image is brought up to date before onDirty runs, so a repaint it causes finds the new
    // segment.
    history_.segmentAdded(action);
    const pen::InkPoint from = action.points[action.points.size() - 2];
    const pen::InkPoint to = action.points.back();
    if (!onDirty) return;
    // The segment's box in logical pixels, grown by half the width and a
    // margin that covers antialiasing and the snap to pixel centres.
    const view::Viewport map = device().map();
    // Also keeps the box from being empty for a level or upright segment. A width of 15 pixels
    // grows it by 9.5 on each side.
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
    history_.inkReset();
    if (onDirty) onDirty(interiorRect());
}

void InkLayer::actionUndone(const pen::InkAction& undone)
{
    if (image_.isNull()) return;
    history_.actionUndone(undone);
    tellUndoRedo();
}

void InkLayer::actionRedone(const pen::InkAction& redone)
{
    if (image_.isNull()) return;
    history_.actionRedone(redone);
    tellUndoRedo();
}

// Copies rows into out packed without gaps, r.width pixels each, at four bytes a pixel. Nothing is
// clipped: r must lie inside the image and out must hold width times height values.
void InkLayer::read(const pen::PixelRect& r, std::uint32_t* out)
{
    const auto rowBytes = static_cast<std::size_t>(r.width) * 4;
    const auto left = static_cast<std::ptrdiff_t>(r.left) * 4;
    for (int y = r.top; y < r.bottom(); ++y, out += r.width)
        std::memcpy(out, image_.constScanLine(y) + left, rowBytes);
}

void InkLayer::write(const pen::PixelRect& r, const std::uint32_t* in)
{
    const auto rowBytes = static_cast<std::size_t>(r.width) * 4;
    const auto left = static_cast<std::ptrdiff_t>(r.left) * 4;
    for (int y = r.top; y < r.bottom(); ++y) {
        // Unlike constScanLine, scanLine detaches the image first when its data is shared.
        uchar* line = image_.scanLine(y) + left;
        if (in == nullptr) {
            // No input means clear: all-zero bytes are a fully transparent premultiplied pixel.
            std::memset(line, 0, rowBytes);
        } else {
            std::memcpy(line, in, rowBytes);
            in += r.width;
        }
    }
}

void InkLayer::drawSegment(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to)
{
    QPainter painter(&image_);
    paintSegment(painter, action, from, to);
}

void InkLayer::drawActions(const std::vector<const pen::InkAction*>& actions,
                           const std::vector<pen::PixelRect>& clip)
{
    QPainter painter(&image_);
    // An empty clip list means no clipping, not that nothing is drawn.
    if (!clip.empty()) {
        std::vector<QRect> rects;
        rects.reserve(clip.size());
        for (const pen::PixelRect& r : clip) rects.push_back(toQRect(r));
        QRegion region;
        // Runs along rows of tiles, top to bottom: banded, as QRegion wants them.
        region.setRects(rects.data(), static_cast<int>(rects.size()));
        painter.setClipRegion(region);
    }
    // The order matters, since an erasing action clears only what was drawn before it. An action
    // with a single point draws nothing.
    for (const pen::InkAction* action : actions) {
        for (std::size_t i = 1; i < action->points.size(); ++i)
            paintSegment(painter, *action, action->points[i - 1], action->points[i]);
    }
}

pen::PixelRect InkLayer::segmentBox(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to) const
{
    // The same geometry call as in paintSegment, so the box and the drawn line cannot drift apart.
    const view::IntRect box = view::inkSegment(device(), action.widthPx, from.x, from.y, to.x, to.y).box;
    return {box.left, box.top, box.width, box.height};
}

void InkLayer::paintSegment(QPainter& painter, const pen::InkAction& action, pen::InkPoint from,
                            pen::InkPoint to) const
{
    const view::InkSegmentGeometry g = view::inkSegment(device(), action.widthPx, from.x, from.y, to.x, to.y);
    const int width = g.width;
    const bool erase = action.kind == pen::InkAction::Kind::Erase;
    const Qt::PenCapStyle cap = view::inkEndsRound(width) ? Qt::RoundCap : Qt::SquareCap;
    const QColor color = erase ? QColor(Qt::black) : toQColor(action.color);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Clear takes pixels back to transparent whatever the pen's colour, so black is only a filler.
    // The mode is set for each segment because drawActions mixes strokes and erasures on one
    // painter.
    painter.setCompositionMode(erase ? QPainter::CompositionMode_Clear
                                     : QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(color, width, Qt::SolidLine, cap, Qt::RoundJoin));
    painter.drawLine(QPointF(g.x1, g.y1), QPointF(g.x2, g.y2));
}

void InkLayer::tellUndoRedo()
{
    // The whole interior, as after a reset: a full repaint of the picture
    // area is cheap next to the step, and the view need not know its box.
    if (onDirty) onDirty(interiorRect());
}

view::DeviceMap InkLayer::device() const
{
    // The origin is zero because ink points are mapped relative to the interior's own corner,
    // without the window's margin.
    return {view::Viewport(scale_, 0, 0), dpr_};
}

}  // namespace ui
