// SPDX-License-Identifier: MIT
// A raster copy of the teacher's ink, kept at the device resolution of the
// picture area so that a frame composes it in constant time. It follows the
// ink sheet: a new segment is drawn into it alone; a wipe, undo or redo
// redraws it from the sheet. Rebuilt at any change of scale, so ink stays
// sharp and in place on the scene.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <functional>

#include "pen/ink_sheet.h"

class QPainter;

namespace ui {

class InkLayer : public pen::InkObserver {
public:
    explicit InkLayer(pen::InkSheet& sheet);
    ~InkLayer() override;
    InkLayer(const InkLayer&) = delete;
    InkLayer& operator=(const InkLayer&) = delete;

    // The picture area's interior in logical pixels, the scale (logical
    // pixels per design pixel; twips * scale / 15 gives logical pixels) and
    // the device pixel ratio. Redraws all ink when any of them changes; the
    // caller repaints (onDirty is not called).
    void setGeometry(QSize interiorLogical, double scale, qreal devicePixelRatio);

    // Paints the ink inside `dirty` (interior logical coordinates); the
    // painter's origin is the interior's top-left corner. Costs the area of
    // `dirty`, whatever the amount of ink.
    void paint(QPainter& painter, const QRect& dirty) const;

    // Told which interior rectangle (logical pixels) needs repainting: the
    // box of a new segment, or the whole interior after a reset.
    std::function<void(const QRect&)> onDirty;

    // pen::InkObserver
    void segmentAdded(const pen::InkAction& action) override;
    void inkReset() override;

private:
    // Draws one segment of `action` into the image with `painter`; the same
    // call serves a new segment and a full redraw, so both give equal pixels.
    void drawSegment(QPainter& painter, const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to);
    void redrawAll();
    int deviceWidth(int widthPx) const;
    QPointF devicePoint(pen::InkPoint p, int deviceWidth) const;
    QRect interiorRect() const { return {QPoint(0, 0), interior_}; }

    pen::InkSheet& sheet_;
    QImage image_;  // device pixels, transparent where there is no ink
    QRect inked_;   // device pixels: nothing outside has ink (paint skips it)
    QSize interior_;
    double scale_ = 1.0;
    qreal dpr_ = 1.0;
};

}  // namespace ui
