// SPDX-License-Identifier: MIT
// One binding per control kind: it makes the widget for a scene control,
// passes what the teacher does with the widget to the control, places the
// widget for the window's scale and keeps it showing the control's state.
// The window only loops over its bindings; what differs between kinds lives
// here. A binding is a child of its widget and goes with it.
#pragma once

#include <QObject>

#include "scene/object.h"
#include "view/viewport.h"

class QButtonGroup;
class QStyle;
class QWidget;

namespace ui {

class FocusGuard;
class PictureArea;

// What the bindings of one window share.
struct BindingContext {
    QWidget& window;           // parent of the form's controls
    PictureArea& pictureArea;  // parent of the picture area's controls
    QStyle& style;             // the scaled style every control draws with
    QButtonGroup& palette;     // the pen palette's entries, one selected at a time
    FocusGuard& focus;
};

class ControlBinding : public QObject {
public:
    ControlBinding(scene::Object& object, QWidget& widget, FocusGuard& focus);

    scene::Object& object() const { return object_; }
    QWidget& widget() const { return widget_; }

    // Passes the widget's user actions on to the control.
    virtual void connectUser() {}

    // Gives the widget its box in `map` (twips of its container to logical
    // pixels) and its font for the window's `scale` and logical `dpi`.
    virtual void place(const view::Viewport& map, double scale, double dpi);

    // Brings the widget in line with the control. The focus leaves a widget
    // before it is disabled or hidden, so that Qt never moves it on to the
    // next control in the tab order.
    void sync();

protected:
    // Shows the control's caption, tick, selection or text.
    virtual void showState() {}
    // Gives the widget and all inside it the style, and the control's colours.
    void dress(QStyle& style);
    FocusGuard& focus() const { return focus_; }

private:
    scene::Object& object_;
    QWidget& widget_;
    FocusGuard& focus_;
};

// The binding for a control of the form or of the picture area (command
// button, check box, speed box, palette entry), with its widget; nullptr for
// any other kind.
ControlBinding* bindControl(scene::Object& object, const BindingContext& context);

// The binding for the picture area itself, shown by `area`.
ControlBinding* bindPictureArea(scene::Object& gamen, PictureArea& area, FocusGuard& focus);

}  // namespace ui
