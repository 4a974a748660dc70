// SPDX-License-Identifier: MIT
#include "ui/ink_layer.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "ui/qt_color.h"
#include "view/look.h"
#include "view/object_geometry.h"

namespace ui {

InkLayer::InkLayer(pen::InkSheet& sheet, SnapshotPolicy policy) : sheet_(sheet), policy_(policy)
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
    snapshots_.clear();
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
    painter.drawEllipse(area.adjusted(dark / 2, dark / 2, -dark / 2, -dark / 2));
    const double inner = dark + light / 2;
    painter.setPen(QPen(toQColor(view::kEraserRingBands[1].color), light));
    painter.drawEllipse(area.adjusted(inner, inner, -inner, -inner));
    painter.restore();
}

qsizetype InkLayer::snapshotBytes() const
{
    qsizetype bytes = 0;
    for (const Snapshot& s : snapshots_) bytes += s.image.sizeInBytes();
    return bytes;
}

void InkLayer::segmentAdded(const pen::InkAction& action)
{
    if (image_.isNull() || action.points.size() < 2) return;
    const std::size_t index = sheet_.actionCount() - 1;
    if (boxes_.size() <= index) boxes_.resize(index + 1);
    if (action.points.size() == 2) {
        // A new action: snapshots past it showed actions that are gone.
        std::erase_if(snapshots_, [index](const Snapshot& s) { return s.level > index; });
        snapshot(index);
        boxes_[index] = QRect();
    }
    const pen::InkPoint from = action.points[action.points.size() - 2];
    const pen::InkPoint to = action.points.back();
    {
        QPainter painter(&image_);
        boxes_[index] |= drawSegment(painter, action, from, to);
    }
    if (!onDirty) return;
    // The segment's box in logical pixels, grown by half the width and a
    // margin that covers antialiasing and the snap to pixel centres.
    const view::Viewport map = device().map();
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
    const std::size_t count = sheet_.actionCount();
    if (count > 0 && sheet_.action(count - 1).kind == pen::InkAction::Kind::Wipe) {
        // A new wipe: the raster before it may serve an undo later.
        std::erase_if(snapshots_, [count](const Snapshot& s) { return s.level >= count; });
        snapshot(count - 1);
        boxes_.resize(count);
        boxes_[count - 1] = image_.rect();
        image_.fill(Qt::transparent);
        inked_ = QRect();
    } else {
        redrawAll();
    }
    if (onDirty) onDirty(interiorRect());
}

void InkLayer::actionUndone(const pen::InkAction& undone)
{
    if (image_.isNull()) return;
    const std::size_t level = sheet_.actionCount();
    const QRect box = undone.kind == pen::InkAction::Kind::Wipe ? image_.rect()
                      : level < boxes_.size()                   ? boxes_[level]
                                                                : actionBox(undone);
    restore(level, box);
    tellUndoRedo();
}

void InkLayer::actionRedone(const pen::InkAction& redone)
{
    if (image_.isNull()) return;
    const std::size_t index = sheet_.actionCount() - 1;
    snapshot(index);
    QRect box = image_.rect();
    if (redone.kind == pen::InkAction::Kind::Wipe) {
        image_.fill(Qt::transparent);
        inked_ = QRect();
    } else {
        QPainter painter(&image_);
        box = drawAction(painter, redone);
    }
    if (boxes_.size() <= index) boxes_.resize(index + 1);
    boxes_[index] = box;
    tellUndoRedo();
}

void InkLayer::snapshot(std::size_t level)
{
    if (level == 0 || level < policy_.from || level % policy_.every != 0 || image_.isNull()) return;
    const auto at = std::find_if(snapshots_.begin(), snapshots_.end(),
                                 [level](const Snapshot& s) { return s.level >= level; });
    if (at != snapshots_.end() && at->level == level) return;
    snapshots_.insert(at, {level, image_.copy(), inked_});
    // Over the budget the lowest levels go first (the oldest history).
    while (snapshotBytes() > policy_.budgetBytes && snapshots_.size() > 1)
        snapshots_.erase(snapshots_.begin());
}

void InkLayer::restore(std::size_t level, const QRect& box)
{
    const QRect area = box & image_.rect();
    if (area.isEmpty()) return;
    const Snapshot* base = nullptr;
    for (auto it = snapshots_.rbegin(); it != snapshots_.rend() && base == nullptr; ++it) {
        if (it->level <= level) base = &*it;
    }
    std::size_t from = base != nullptr ? base->level : 0;
    // A wipe since then leaves nothing: replay from just after the last one.
    for (std::size_t i = level; i > from; --i) {
        if (sheet_.action(i - 1).kind == pen::InkAction::Kind::Wipe) {
            from = i;
            base = nullptr;
            break;
        }
    }
    QPainter painter(&image_);
    painter.setClipRect(area);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (base != nullptr) {
        painter.drawImage(area.topLeft(), base->image, area);
        inked_ |= base->inked & area;
    } else {
        painter.fillRect(area, Qt::transparent);
    }
    for (std::size_t i = from; i < level; ++i) {
        const pen::InkAction& action = sheet_.action(i);
        const QRect b = i < boxes_.size() ? boxes_[i] : actionBox(action);
        if (action.kind != pen::InkAction::Kind::Wipe && b.intersects(area)) drawAction(painter, action);
    }
}

void InkLayer::redrawAll()
{
    if (image_.isNull()) return;
    image_.fill(Qt::transparent);
    inked_ = QRect();
    const std::size_t count = sheet_.actionCount();
    const std::size_t visible = sheet_.visibleActions().size();
    boxes_.assign(count, QRect());
    for (std::size_t i = 0; i < count - visible; ++i) boxes_[i] = actionBox(sheet_.action(i));
    // Snapshots for the newest levels that the budget can hold.
    const qsizetype perSnapshot = std::max<qsizetype>(image_.sizeInBytes(), 1);
    const std::size_t kept =
        static_cast<std::size_t>(std::max<qsizetype>(policy_.budgetBytes / perSnapshot, 1));
    const std::size_t lowest = count > kept * policy_.every ? count - kept * policy_.every : 0;
    QPainter painter(&image_);
    for (std::size_t i = count - visible; i < count; ++i) {
        if (i >= lowest) {
            painter.end();
            snapshot(i);
            painter.begin(&image_);
        }
        boxes_[i] = drawAction(painter, sheet_.action(i));
    }
}

QRect InkLayer::drawAction(QPainter& painter, const pen::InkAction& action)
{
    QRect box;
    for (std::size_t i = 1; i < action.points.size(); ++i)
        box |= drawSegment(painter, action, action.points[i - 1], action.points[i]);
    return box;
}

QRect InkLayer::actionBox(const pen::InkAction& action) const
{
    if (action.kind == pen::InkAction::Kind::Wipe) return image_.rect();
    QRect box;
    for (std::size_t i = 1; i < action.points.size(); ++i)
        box |= segmentBox(action, action.points[i - 1], action.points[i]);
    return box;
}

QRect InkLayer::segmentBox(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to) const
{
    const int width = deviceWidth(action.widthPx);
    const QPointF a = devicePoint(from, width);
    const QPointF b = devicePoint(to, width);
    const double grow = width / 2.0 + 2;
    return QRectF(QPointF(std::min(a.x(), b.x()) - grow, std::min(a.y(), b.y()) - grow),
                  QPointF(std::max(a.x(), b.x()) + grow, std::max(a.y(), b.y()) + grow))
               .toAlignedRect() &
           image_.rect();
}

QRect InkLayer::drawSegment(QPainter& painter, const pen::InkAction& action, pen::InkPoint from,
                            pen::InkPoint to)
{
    const int width = deviceWidth(action.widthPx);
    const bool erase = action.kind == pen::InkAction::Kind::Erase;
    const Qt::PenCapStyle cap = view::inkEndsRound(width) ? Qt::RoundCap : Qt::SquareCap;
    const QColor color = erase ? QColor(Qt::black) : toQColor(action.color);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(erase ? QPainter::CompositionMode_Clear
                                     : QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(color, width, Qt::SolidLine, cap, Qt::RoundJoin));
    painter.drawLine(devicePoint(from, width), devicePoint(to, width));
    const QRect box = segmentBox(action, from, to);
    if (!erase) inked_ |= box;
    return box;
}

void InkLayer::tellUndoRedo()
{
    // The whole interior, as after a reset: a full repaint of the picture
    // area is cheap next to the step, and the view need not know its box.
    if (onDirty) onDirty(interiorRect());
}

view::DeviceMap InkLayer::device() const
{
    return {view::Viewport(scale_, 0, 0), dpr_};
}

int InkLayer::deviceWidth(int widthPx) const
{
    return device().strokeWidth(widthPx);
}

// On the same device grid as the scene's lines: crisp at its exact width,
// while antialiasing still smooths diagonals.
QPointF InkLayer::devicePoint(pen::InkPoint p, int deviceWidth) const
{
    const view::DeviceMap d = device();
    return {view::DeviceMap::strokeCentre(d.xToDevice(p.x), deviceWidth),
            view::DeviceMap::strokeCentre(d.yToDevice(p.y), deviceWidth)};
}

}  // namespace ui
