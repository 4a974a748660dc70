// SPDX-License-Identifier: MIT
#include "ui/picture_area.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTabletEvent>
#include <QTouchEvent>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "ui/qt_color.h"
#include "ui/scene_painter.h"
#include "view/look.h"
#include "view/paint_geometry.h"

namespace ui {

namespace {

std::int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Pointer ids for the contact rules: the mouse, the pen, and fingers from
// kFingerIds on (the toolkit numbers touch points from 0).
constexpr int kMouseId = 1;
constexpr int kPenId = 2;
constexpr int kFingerIds = 1000;

// Mouse events that the toolkit makes of touch or tablet input are not the
// mouse's: those contacts come as their own events.
bool fromMouse(const QMouseEvent& event)
{
    return event.device() == nullptr || event.device()->type() == QInputDevice::DeviceType::Mouse;
}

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
    setTabletTracking(true);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    ink_.onDirty = [this](const QRect& r) { repaintArea(r.translated(border_, border_)); };
    settleTimer_.setSingleShot(true);
    connect(&settleTimer_, &QTimer::timeout, this, [this] { settleLayer(); });
}

void PictureArea::place(const QRect& geometry, double scale)
{
    scale_ = scale;
    border_ = view::pictureBorderPixels(scale);
    setGeometry(geometry);
    // A resize has already brought the ink up to date; this covers a change
    // of scale that leaves the size as it was (the ink ignores a no-op).
    updateInkGeometry();
    layer_.invalidate();
    // Renderings at the old scale are not drawn again.
    shapes_.clear();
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

void PictureArea::updateLayerGeometry()
{
    // Read once a paint; text in the layer follows a change of screen.
    const auto dpi = static_cast<double>(logicalDpiY());
    if (dpi != logicalDpi_) layer_.invalidate();
    logicalDpi_ = dpi;
    // The layer copies into the backing store pixel for pixel: same format.
    QBackingStore* store = backingStore();
    const auto* surface = store != nullptr ? dynamic_cast<const QImage*>(store->paintDevice()) : nullptr;
    const QImage::Format format = surface != nullptr ? surface->format() : QImage::Format_RGB32;
    // Only where the interior starts on a whole device pixel.
    const bool aligned = std::floor(border_ * inkDpr_) == border_ * inkDpr_;
    layer_.setGeometry(aligned && layerEnabled_ ? interiorRect().size() : QSize(), inkDpr_, format);
}

void PictureArea::objectMoved(const scene::Rect& before, const scene::Rect& after)
{
    const view::Viewport map = interiorMap();
    const QRect interior = interiorRect();
    const QRect was = repaintRect(before, map).intersected(interior);
    const QRect is = repaintRect(after, map).intersected(interior);
    // Apart, the two boxes cover less than the box around both.
    if (was.intersects(is)) {
        repaintArea(was.united(is));
    } else {
        repaintArea(was);
        repaintArea(is);
    }
}

void PictureArea::repaintArea(const QRect& area)
{
    if (area.isEmpty()) return;
    // The toolkit copies and blends into one rectangle directly but into a
    // region of several row by row, on other threads once there are many
    // rows; a gliding sweet's changes of left and top meet.
    pending_ = pending_.intersects(area) ? pending_.united(area) : area;
    update(pending_);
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
    repaintArea(ringRect(before).united(ringRect(after)).intersected(interiorRect()));
}

const std::vector<const scene::Object*>& PictureArea::paintOrder()
{
    // The scene's order only grows (objects made at run time); the cursor is
    // drawn apart, as the eraser's ring above the ink.
    const auto& all = scene_.paintOrder();
    if (order_.size() + 1 != all.size()) {
        order_.clear();
        for (const scene::Object* o : all) {
            if (o != &scene_.shape3) order_.push_back(o);
        }
    }
    return order_;
}

void PictureArea::objectChanged(const scene::Object& object, scene::Property what, const scene::Rect& before)
{
    const auto& order = paintOrder();
    const PaintContext context = paintContext();
    if (what == scene::Property::Geometry) {
        layer_.markMoving(object, before, order, context, steadyMs());
        // One timer for a whole run of moves, not one per frame.
        if (!settleTimer_.isActive()) settleTimer_.start(static_cast<int>(SceneLayer::kSettleMs));
    } else {
        const QRect dirty =
            repaintRect(before, context.map).united(repaintRect(object.paintBounds(), context.map));
        layer_.refresh(object, dirty, order, context);
    }
    objectMoved(before, object.paintBounds());
}

void PictureArea::settleLayer()
{
    const std::int64_t now = steadyMs();
    if (!layer_.anyMoving()) return;
    if (!layer_.settle(now)) {
        settleTimer_.start(static_cast<int>(layer_.lastMoveMs() + SceneLayer::kSettleMs - now));
        return;
    }
    // Painted now, while nothing moves, rather than in the next repaint.
    layer_.prepare(paintOrder(), background(), paintContext());
}

void PictureArea::setLayerEnabled(bool enabled)
{
    layerEnabled_ = enabled;
    layer_.invalidate();
    update();
}

PaintContext PictureArea::paintContext() const
{
    // The ratio the ink and the layer were last sized for (each paint brings
    // it up to date first); asking the window costs more than a frame's move.
    const qreal ratio = inkDpr_ > 0 ? inkDpr_ : devicePixelRatioF();
    return {view::Viewport(scale_, 0, 0), ratio, logicalDpi_, &artwork_, &shapes_};
}

QColor PictureArea::background() const
{
    const scene::Object& gamen = scene_.gamen;
    return toQColor(gamen.hasBackColor() ? gamen.backColor() : view::kLook.picture);
}

scene::MouseEvent PictureArea::mouseEventAt(QPointF position, std::int16_t button,
                                            Qt::KeyboardModifiers modifiers) const
{
    const view::Viewport map = interiorMap();
    return {button, shiftState(modifiers), map.xToTwips(position.x()), map.yToTwips(position.y())};
}

void PictureArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateInkGeometry();
}

bool PictureArea::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::ToolTip:
            event->accept();
            return true;
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return touch(static_cast<QTouchEvent&>(*event));
        default:
            return QWidget::event(event);
    }
}

void PictureArea::report(pen::Contact contact, QPointF position, Qt::KeyboardModifiers modifiers)
{
    // A press on the picture, by any pointer, takes Tab's frame away.
    if (contact.phase == pen::ContactPhase::Down && contact.surface && tabFramed_) {
        tabFramed_ = false;
        updateFocusFrame();
    }
    constexpr double k = pen::kTwipsPerPixel;
    contact.x = position.x() * k;
    contact.y = position.y() * k;
    contact.timeMs = steadyMs();
    for (const pen::PointerAction& a : contacts_.feed(contact)) {
        const scene::MouseEvent e = mouseEventAt(QPointF(a.x / k, a.y / k), a.button, modifiers);
        using Type = pen::PointerAction::Type;
        const auto& handler = a.type == Type::Down   ? scene_.gamen.onMouseDown
                              : a.type == Type::Move ? scene_.gamen.onMouseMove
                                                     : scene_.gamen.onMouseUp;
        if (handler) handler(e);
    }
}

bool PictureArea::touch(QTouchEvent& event)
{
    // A touch that lands on a palette entry is the entry's: the toolkit
    // makes a mouse press of it there.
    if (event.type() == QEvent::TouchBegin && !event.points().isEmpty() &&
        childAt(event.points().front().position().toPoint()) != nullptr) {
        event.ignore();
        return false;
    }
    event.accept();
    const bool cancelled = event.type() == QEvent::TouchCancel;
    for (const QEventPoint& point : event.points()) {
        pen::ContactPhase phase = pen::ContactPhase::Move;
        if (cancelled) {
            phase = pen::ContactPhase::Cancel;
        } else if (point.state() == QEventPoint::Pressed) {
            phase = pen::ContactPhase::Down;
        } else if (point.state() == QEventPoint::Released) {
            phase = pen::ContactPhase::Up;
        } else if (point.state() != QEventPoint::Updated) {
            continue;
        }
        const QSizeF size = point.ellipseDiameters() * pen::kTwipsPerPixel;
        report({.id = kFingerIds + point.id(),
                .kind = pen::ContactKind::Finger,
                .phase = phase,
                .width = size.width(),
                .height = size.height()},
               point.position(), event.modifiers());
    }
    return true;
}

void PictureArea::tabletEvent(QTabletEvent* event) noexcept
{
    // The palette's entries take a pen's press as a click; the pen still
    // counts as in use.
    const bool surface = childAt(event->position().toPoint()) == nullptr;
    pen::ContactPhase phase = pen::ContactPhase::Hover;
    if (event->type() == QEvent::TabletPress) phase = pen::ContactPhase::Down;
    if (event->type() == QEvent::TabletRelease) phase = pen::ContactPhase::Up;
    if (event->type() == QEvent::TabletMove && event->buttons() != Qt::NoButton)
        phase = pen::ContactPhase::Move;
    const std::int16_t button = phase == pen::ContactPhase::Down || phase == pen::ContactPhase::Up
                                    ? scene::mouse::kLeft
                                    : static_cast<std::int16_t>(0);
    report({.id = kPenId,
            .kind = pen::ContactKind::Pen,
            .phase = phase,
            .surface = surface,
            .button = button,
            .buttons = buttonsHeld(event->buttons())},
           event->position(), event->modifiers());
    if (surface) {
        event->accept();
    } else {
        event->ignore();
    }
}

void PictureArea::paintBorder(QPainter& p) const
{
    const QRect outer = rect();
    for (const view::BorderBand& band : view::pictureBorderBands(border_)) {
        const int w = band.width;
        const QRect r = outer.adjusted(band.from, band.from, -band.from, -band.from);
        const QColor topLeft = toQColor(band.topLeft);
        const QColor bottomRight = toQColor(band.bottomRight);
        p.fillRect(QRect(r.left(), r.top(), r.width(), w), topLeft);
        p.fillRect(QRect(r.left(), r.top(), w, r.height()), topLeft);
        p.fillRect(QRect(r.left() + w, r.bottom() + 1 - w, r.width() - w, w), bottomRight);
        p.fillRect(QRect(r.right() + 1 - w, r.top() + w, w, r.height() - w), bottomRight);
    }
}

void PictureArea::paintEvent(QPaintEvent* event) noexcept
{
    pending_ = QRect();
    if (devicePixelRatioF() != inkDpr_) updateInkGeometry();
    QPainter p(this);
    const QRect interior = interiorRect();
    if (!interior.contains(event->rect())) paintBorder(p);

    p.translate(border_, border_);
    const auto& order = paintOrder();
    updateLayerGeometry();
    const PaintContext context = paintContext();
    const std::size_t from = layer_.usable() ? layer_.prepare(order, background(), context) : 0;
    lastPainted_ = 0;
    // Rectangle by rectangle, each its own clip (see repaintArea).
    for (const QRect& r : event->region()) {
        const QRect dirty = r.intersected(interior).translated(-border_, -border_);
        if (dirty.isEmpty()) continue;
        p.setClipRect(dirty);
        if (layer_.usable()) {
            layer_.paint(p, dirty);
            lastPainted_ += paintObjects(p, dirty, SceneLayer::Objects(order).subspan(from), context);
        } else {
            lastPainted_ += paintObjects(p, dirty, background(), order, context);
        }
        ink_.paint(p, dirty);
        // The eraser's cursor is drawn as its ring, above the ink, centred
        // where the eraser clears.
        if (scene_.shape3.visible()) {
            ink_.paintEraserRing(p, {vars_.lastX, vars_.lastY}, sheet_.strokeWidth());
        }
    }
    // Where Tab has put the focus, the style's dotted frame inside the border,
    // until the teacher presses on the picture (a frame around the whole
    // scene while writing on it would only distract).
    if (hasFocus() && tabFramed_) {
        p.setClipRegion(event->region().translated(-border_, -border_));
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = focusFrameRect().translated(-border_, -border_);
        frame.state |= QStyle::State_KeyboardFocusChange;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &p, this);
    }
}

QRect PictureArea::focusFrameRect() const
{
    const int inset = std::max(1, static_cast<int>(std::lround(kFocusFrameInset * scale_)));
    return interiorRect().adjusted(inset, inset, -inset, -inset);
}

void PictureArea::updateFocusFrame()
{
    const QRect r = focusFrameRect();
    const int band = std::max(2, static_cast<int>(std::lround(2 * scale_)));
    update(QRect(r.left(), r.top(), r.width(), band));
    update(QRect(r.left(), r.bottom() + 1 - band, r.width(), band));
    update(QRect(r.left(), r.top(), band, r.height()));
    update(QRect(r.right() + 1 - band, r.top(), band, r.height()));
}

void PictureArea::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    tabFramed_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    updateFocusFrame();
}

void PictureArea::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    tabFramed_ = false;
    updateFocusFrame();
}

void PictureArea::reportMouse(const QMouseEvent& event, pen::ContactPhase phase)
{
    const std::int16_t button =
        phase == pen::ContactPhase::Move ? std::int16_t{0} : buttonCode(event.button());
    if ((phase != pen::ContactPhase::Move && button == 0) || !fromMouse(event)) return;
    report({.id = kMouseId,
            .kind = pen::ContactKind::Mouse,
            .phase = phase,
            .button = button,
            .buttons = buttonsHeld(event.buttons())},
           event.position(), event.modifiers());
}

void PictureArea::mousePressEvent(QMouseEvent* event) noexcept
{
    reportMouse(*event, pen::ContactPhase::Down);
}

void PictureArea::mouseMoveEvent(QMouseEvent* event) noexcept
{
    reportMouse(*event, pen::ContactPhase::Move);
}

void PictureArea::mouseReleaseEvent(QMouseEvent* event) noexcept
{
    reportMouse(*event, pen::ContactPhase::Up);
}

}  // namespace ui
