// SPDX-License-Identifier: MIT
#include "ui/scene_layer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

// Keeps a raster only for whole pixel ratios of 1 or more: a 400 x 300 interior at ratio 2 gets an
// 800 x 600 image, while ratio 1.5 or an empty interior leaves a null image, which the other
// methods test for. A new image has undefined pixels, so `held_` goes false and the next prepare()
// paints it in full.
void SceneLayer::setGeometry(QSize interiorLogical, qreal devicePixelRatio, QImage::Format format)
{
    const bool wholeRatio = devicePixelRatio >= 1 && devicePixelRatio == std::floor(devicePixelRatio);
    const QSize device = interiorLogical * static_cast<int>(devicePixelRatio);
    if (!wholeRatio || device.isEmpty()) {
        image_ = QImage();
        held_ = false;
        return;
    }
    if (interiorLogical == interior_ && devicePixelRatio == dpr_ && !image_.isNull() &&
        image_.format() == format)
        return;
    interior_ = interiorLogical;
    dpr_ = devicePixelRatio;
    image_ = QImage(device, format);
    image_.setDevicePixelRatio(dpr_);
    held_ = false;
}

void SceneLayer::markMoving(const scene::Object& object, const scene::Rect& before, Objects order,
                            const PaintContext& context, std::int64_t nowMs)
{
    // Noted before the early returns, so each further move of an object already in the set also
    // puts off settle().
    lastMoveMs_ = nowMs;
    if (!moving_.insert(&object).second) return;
    if (image_.isNull() || !held_ || !holds(object, order)) return;
    // Where the raster shows `object` and the objects between it and the
    // split, it is painted again without them.
    const auto at = std::find(order.begin(), order.end(), &object);
    // A null `heldSplit_` means the raster holds the whole order.
    const auto end = heldSplit_ == nullptr ? order.end() : std::find(at, order.end(), heldSplit_);
    QRect dropped = repaintRect(before, context.map);
    for (auto it = at + 1; it != end; ++it) {
        if ((*it)->visible()) dropped |= repaintRect((*it)->paintBounds(), context.map);
    }
    repaint(dropped, Objects(order.begin(), at), context);
    // With A, B, C held below split D, a move of B leaves only A in the raster and makes B the
    // split. prepare() then finds the split it expects and skips a full rebuild.
    heldSplit_ = &object;
}

bool SceneLayer::settle(std::int64_t nowMs)
{
    if (moving_.empty() || nowMs - lastMoveMs_ < kSettleMs) return false;
    moving_.clear();
    return true;
}

// The index of the lowest moving object. Resting objects above it stay out of the raster too,
// since they must be painted over the moving one.
std::size_t SceneLayer::split(Objects order) const
{
    if (moving_.empty()) return order.size();
    const auto first = std::find_if(order.begin(), order.end(),
                                    [this](const scene::Object* o) { return moving_.count(o) != 0; });
    return static_cast<std::size_t>(first - order.begin());
}

std::size_t SceneLayer::prepare(Objects order, QColor background, const PaintContext& context)
{
    const std::size_t at = split(order);
    if (image_.isNull()) return at;
    const scene::Object* first = at < order.size() ? order[at] : nullptr;
    // Only the split and the background are compared; a change to an object already in the raster
    // has to come through refresh().
    if (held_ && first == heldSplit_ && background == heldBackground_) return at;
    QPainter p(&image_);
    paintObjects(p, QRect(QPoint(0, 0), interior_), background, order.first(at), context);
    held_ = true;
    heldSplit_ = first;
    heldBackground_ = background;
    ++rebuilds_;
    return at;
}

bool SceneLayer::holds(const scene::Object& object, Objects order) const
{
    for (const scene::Object* o : order) {
        // Tested before the match, so the split object itself counts as not held.
        if (o == heldSplit_) return false;
        if (o == &object) return true;
    }
    return false;
}

void SceneLayer::refresh(const scene::Object& object, const QRect& dirty, Objects order,
                         const PaintContext& context)
{
    if (image_.isNull() || !held_ || !holds(object, order)) return;
    const auto end = heldSplit_ == nullptr ? order.end() : std::find(order.begin(), order.end(), heldSplit_);
    repaint(dirty, Objects(order.begin(), end), context);
}

void SceneLayer::repaint(const QRect& dirty, Objects objects, const PaintContext& context)
{
    const QRect r = dirty & QRect(QPoint(0, 0), interior_);
    if (r.isEmpty()) return;
    QPainter p(&image_);
    // Objects that reach beyond `r` must not be painted a second time over pixels that are kept.
    p.setClipRect(r);
    paintObjects(p, r, heldBackground_, objects, context);
}

void SceneLayer::paint(QPainter& painter, const QRect& dirty) const
{
    if (image_.isNull()) return;
    const QRect r = dirty & QRect(QPoint(0, 0), interior_);
    if (r.isEmpty()) return;
    const int k = static_cast<int>(dpr_);
    // The raster is opaque: copied, not blended.
    const QPainter::CompositionMode mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The source rectangle is in device pixels: at ratio 2, a 20 x 10 area at (10, 5) is read from
    // (20, 10), 40 x 20 in size.
    painter.drawImage(r, image_, QRect(r.topLeft() * k, r.size() * k));
    painter.setCompositionMode(mode);
}

}  // namespace ui
