// SPDX-License-Identifier: MIT
// The picture area `gamen`: one widget that paints its border, its white
// interior, the scene objects bottom to top and the teacher's ink, with the
// pen palette's radio buttons above as child widgets. Mouse, touch and
// tablet input on it goes through the contact rules (one pointer writes, no
// palm, the pen's grace, the two-finger tap's wipe) and comes out as the
// picture area's MouseDown, MouseMove and MouseUp in twips of its interior.
#pragma once

#include <QTimer>
#include <QTouchEvent>
#include <QWidget>
#include <vector>

#include "pen/contacts.h"
#include "pen/ink_sheet.h"
#include "scene/events.h"
#include "scene/form_variables.h"
#include "scene/scene.h"
#include "ui/ink_layer.h"
#include "ui/scene_layer.h"
#include "view/viewport.h"

namespace ui {

class Artwork;

class PictureArea final : public QWidget {
public:
    // Paints `scene`'s picture-area objects and `sheet`'s ink; the eraser's
    // ring is centred on the pen's last point in `vars`.
    PictureArea(scene::Scene& scene, pen::InkSheet& sheet, const scene::FormVariables& vars, Artwork& artwork,
                QWidget* parent);

    // Places the area at `geometry` (the window's logical pixels) for the
    // window's scale: sets the border width and the ink's geometry, which
    // redraws the ink once.
    void place(const QRect& geometry, double scale);

    // Twips of the interior to this widget's logical pixels.
    view::Viewport interiorMap() const
    {
        return {scale_, static_cast<double>(border_), static_cast<double>(border_)};
    }
    // The interior in this widget's logical pixels.
    QRect interiorRect() const;

    // Repaints what a scene object covered before and covers now.
    void objectMoved(const scene::Rect& before, const scene::Rect& after);
    // The same for a change of `object` (`what`), which also keeps the
    // layer of what does not move up to date.
    void objectChanged(const scene::Object& object, scene::Property what, const scene::Rect& before);

    // Repaints the eraser's ring where the eraser cursor was and is
    // (`before` and `after` are the cursor's boxes).
    void cursorMoved(const scene::Rect& before, const scene::Rect& after);

    // The pointer event for a widget position, in twips of the interior.
    scene::MouseEvent mouseEventAt(QPointF position, std::int16_t button,
                                   Qt::KeyboardModifiers modifiers) const;

    // How many scene objects the last paint drew (a cheap repaint skips the
    // objects outside its rectangle).
    int lastPaintedObjects() const { return lastPainted_; }
    // The raster of the ink (for tests and benchmarks).
    const InkLayer& inkLayer() const { return ink_; }
    // The layer of what does not move (for tests and benchmarks).
    const SceneLayer& sceneLayer() const { return layer_; }
    // Without the layer every repaint paints every object it meets (for
    // tests that compare; on by default). Repaints everything.
    void setLayerEnabled(bool enabled);

protected:
    // No tool tips over the drawing surface: they would cover the ink.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) noexcept override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) noexcept override;
    void mouseMoveEvent(QMouseEvent* event) noexcept override;
    void mouseReleaseEvent(QMouseEvent* event) noexcept override;
    void tabletEvent(QTabletEvent* event) noexcept override;
    // Tab's focus shows as a dotted frame just inside the border.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Design pixels between the border and the focus frame.
    static constexpr int kFocusFrameInset = 2;
    // Whether the focus came by Tab and no press on the picture has come since.
    bool tabFramed_ = false;
    QRect focusFrameRect() const;
    void updateFocusFrame();
    // Repaints `area` (this widget's logical pixels) at the next paint.
    void repaintArea(const QRect& area);
    void updateInkGeometry();
    // Sizes the layer for the interior and the backing store (no-op when unchanged).
    void updateLayerGeometry();
    void paintBorder(QPainter& painter) const;
    // This widget's rectangle to repaint for an eraser ring centred in `cursorBox`.
    QRect ringRect(const scene::Rect& cursorBox) const;
    const std::vector<const scene::Object*>& paintOrder();
    PaintContext paintContext() const;
    QColor background() const;
    // Takes the moving objects back into the layer once they have rested.
    void settleLayer();
    // One report to the contact rules at widget position `position`; what
    // they pass on goes to the picture area's handlers.
    void report(pen::Contact contact, QPointF position, Qt::KeyboardModifiers modifiers);
    // Whether the touch was the picture area's.
    bool touch(QTouchEvent& event);
    // The mouse's own press, move or release (not one made of a touch).
    void reportMouse(const QMouseEvent& event, pen::ContactPhase phase);

    scene::Scene& scene_;
    pen::InkSheet& sheet_;
    const scene::FormVariables& vars_;
    // The scene's paint order without the eraser cursor.
    std::vector<const scene::Object*> order_;
    Artwork& artwork_;
    InkLayer ink_;
    SceneLayer layer_;
    // Rendered circles and captions; a cache, so filled by const painting.
    mutable ShapeCache shapes_;
    QTimer settleTimer_;
    bool layerEnabled_ = true;
    double logicalDpi_ = 96;  // of the surface, for font sizes
    double scale_ = 1.0;
    int border_ = 2;
    qreal inkDpr_ = 0;
    int lastPainted_ = 0;
    // The latest rectangle handed to update() since the last paint.
    QRect pending_;
    pen::ContactRules contacts_;
};

// Mouse button and modifier codes of the picture area's events.
std::int16_t buttonCode(Qt::MouseButton button);           // 1, 2, 4; 0 for any other
std::int16_t buttonsHeld(Qt::MouseButtons buttons);        // sum of 1, 2, 4
std::int16_t shiftState(Qt::KeyboardModifiers modifiers);  // sum of 1 Shift, 2 Ctrl, 4 Alt

}  // namespace ui
