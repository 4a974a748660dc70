// SPDX-License-Identifier: MIT
#include "ui/picture_area.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/scene_painter.h"

namespace ui {

namespace {

constexpr double kBorderDesignPixels = 2;

// The sunken border: darker shades along the top and left, lighter along the
// bottom and right, in two bands.
struct BorderShade {
    QColor topLeft;
    QColor bottomRight;
};
constexpr int kBorderBands = 2;
const BorderShade kBorderShades[kBorderBands] = {
    {QColor(128, 128, 128), QColor(255, 255, 255)},  // outer band
    {QColor(64, 64, 64), QColor(212, 208, 200)},     // inner band
};

}  // namespace

std::int16_t buttonCode(Qt::MouseButton button)
{
    switch (button) {
        case Qt::LeftButton:
            return scene::mouse::kLeft;
        case Qt::RightButton:
            return scene::mouse::kRight;
        case Qt::MiddleButton:
            return scene::mouse::kMiddle;
        default:
            return 0;
    }
}

std::int16_t buttonsHeld(Qt::MouseButtons buttons)
{
    std::int16_t sum = 0;
    if (buttons & Qt::LeftButton) sum += scene::mouse::kLeft;
    if (buttons & Qt::RightButton) sum += scene::mouse::kRight;
    if (buttons & Qt::MiddleButton) sum += scene::mouse::kMiddle;
    return sum;
}

std::int16_t shiftState(Qt::KeyboardModifiers modifiers)
{
    std::int16_t sum = 0;
    if (modifiers & Qt::ShiftModifier) sum += scene::mouse::kShift;
    if (modifiers & Qt::ControlModifier) sum += scene::mouse::kCtrl;
    if (modifiers & Qt::AltModifier) sum += scene::mouse::kAlt;
    return sum;
}

PictureArea::PictureArea(scene::Scene& scene, pen::InkSheet& sheet, const scene::FormVariables& vars,
                         Artwork& artwork, QWidget* parent)
    : QWidget(parent), scene_(scene), sheet_(sheet), vars_(vars), artwork_(artwork), ink_(sheet)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    ink_.onDirty = [this](const QRect& r) { update(r.translated(border_, border_)); };
}

void PictureArea::place(const QRect& geometry, double scale)
{
    scale_ = scale;
    border_ = std::max(1, static_cast<int>(std::lround(kBorderDesignPixels * scale)));
    setGeometry(geometry);
    // A resize has already brought the ink up to date; this covers a change
    // of scale that leaves the size as it was (the ink ignores a no-op).
    updateInkGeometry();
    update();
}

QRect PictureArea::interiorRect() const
{
    return rect().adjusted(border_, border_, -border_, -border_);
}

void PictureArea::updateInkGeometry()
{
    inkDpr_ = devicePixelRatioF();
    ink_.setGeometry(interiorRect().size(), scale_, inkDpr_);
}

void PictureArea::objectMoved(const scene::Rect& before, const scene::Rect& after)
{
    const Viewport map = interiorMap();
    const QRect dirty = repaintRect(before, map).united(repaintRect(after, map));
    update(dirty.intersected(interiorRect()));
}

QRect PictureArea::ringRect(const scene::Rect& cursorBox) const
{
    const pen::InkPoint centre{cursorBox.left + cursorBox.width / 2, cursorBox.top + cursorBox.height / 2};
    const QRectF area = ink_.eraserArea(centre, sheet_.strokeWidth());
    return area.toAlignedRect().adjusted(-2, -2, 2, 2).translated(border_, border_);
}

void PictureArea::cursorMoved(const scene::Rect& before, const scene::Rect& after)
{
    objectMoved(before, after);
    update(ringRect(before).united(ringRect(after)).intersected(interiorRect()));
}

scene::MouseEvent PictureArea::mouseEventAt(QPointF position, std::int16_t button,
                                            Qt::KeyboardModifiers modifiers) const
{
    const Viewport map = interiorMap();
    return {button, shiftState(modifiers), map.xToTwips(position.x()), map.yToTwips(position.y())};
}

void PictureArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateInkGeometry();
}

bool PictureArea::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void PictureArea::paintBorder(QPainter& p) const
{
    const QRect outer = rect();
    const int bands = std::min(kBorderBands, border_);
    for (int band = 0; band < bands; ++band) {
        // Each band takes its share of the border width.
        const int from = border_ * band / bands;
        const int to = border_ * (band + 1) / bands;
        const int w = to - from;
        const QRect r = outer.adjusted(from, from, -from, -from);
        const BorderShade& s = kBorderShades[band];
        p.fillRect(QRect(r.left(), r.top(), r.width(), w), s.topLeft);
        p.fillRect(QRect(r.left(), r.top(), w, r.height()), s.topLeft);
        p.fillRect(QRect(r.left() + w, r.bottom() + 1 - w, r.width() - w, w), s.bottomRight);
        p.fillRect(QRect(r.right() + 1 - w, r.top() + w, w, r.height() - w), s.bottomRight);
    }
}

void PictureArea::paintEvent(QPaintEvent* event) noexcept
{
    if (devicePixelRatioF() != inkDpr_) updateInkGeometry();
    QPainter p(this);
    const QRect interior = interiorRect();
    if (!interior.contains(event->rect())) paintBorder(p);

    const QRect dirty = event->rect().intersected(interior).translated(-border_, -border_);
    p.setClipRect(interior);
    p.translate(border_, border_);
    const scene::Object& gamen = scene_.gamen;
    p.fillRect(dirty, gamen.hasBackColor() ? toQColor(gamen.backColor()) : QColor(Qt::white));

    const PaintContext context{Viewport(scale_, 0, 0), devicePixelRatioF(),
                               static_cast<double>(logicalDpiY()), &artwork_};
    const scene::Object& cursor = scene_.shape3;
    int painted = 0;
    for (const scene::Object* o : scene_.paintOrder()) {
        if (!o->visible() || o == &cursor) continue;
        if (!repaintRect(o->paintBounds(), context.map).intersects(dirty)) continue;
        paintObject(p, *o, context);
        ++painted;
    }
    lastPainted_ = painted;
    ink_.paint(p, dirty);
    // The eraser's cursor is drawn as its ring, above the ink, centred where
    // the eraser clears.
    if (cursor.visible()) {
        ink_.paintEraserRing(p, {vars_.lastX, vars_.lastY}, sheet_.strokeWidth());
    }
}

void PictureArea::mousePressEvent(QMouseEvent* event) noexcept
{
    const std::int16_t button = buttonCode(event->button());
    if (button == 0) return;
    const scene::MouseEvent e = mouseEventAt(event->position(), button, event->modifiers());
    if (scene_.gamen.onMouseDown) scene_.gamen.onMouseDown(e);
}

void PictureArea::mouseMoveEvent(QMouseEvent* event) noexcept
{
    const scene::MouseEvent e =
        mouseEventAt(event->position(), buttonsHeld(event->buttons()), event->modifiers());
    if (scene_.gamen.onMouseMove) scene_.gamen.onMouseMove(e);
}

void PictureArea::mouseReleaseEvent(QMouseEvent* event) noexcept
{
    const std::int16_t button = buttonCode(event->button());
    if (button == 0) return;
    const scene::MouseEvent e = mouseEventAt(event->position(), button, event->modifiers());
    if (scene_.gamen.onMouseUp) scene_.gamen.onMouseUp(e);
}

}  // namespace ui
