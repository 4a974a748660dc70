// SPDX-License-Identifier: MIT
#include "ui/focus_guard.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

namespace {
bool holds(const QWidget& widget, const QWidget* focus)
{
    // Qt gives the focus to the innermost widget, such as the line edit inside a spin box, so a
    // descendant counts as being in the control.
    return focus != nullptr && (focus == &widget || widget.isAncestorOf(focus));
}
}  // namespace

FocusGuard::FocusGuard(QWidget& window, QWidget& pictureArea)
    : QObject(&window), window_(window), pictureArea_(pictureArea)
{
    window_.installEventFilter(this);  // presses on the background
}

void FocusGuard::setTypingField(QWidget& field)
{
    typingField_ = &field;
}

void FocusGuard::guard(QWidget& control)
{
    control.setFocusPolicy(Qt::TabFocus);
    control.installEventFilter(this);
}

void FocusGuard::release(const QWidget& control)
{
    // The window's own focusWidget() is asked, which remembers its focus widget even while another
    // window is active.
    if (holds(control, window_.focusWidget())) park(&control);
}

void FocusGuard::park(const QWidget* leaving)
{
    // Also true when a container around the picture area is the one leaving.
    const bool pictureLeaving = leaving != nullptr && holds(*leaving, &pictureArea_);
    if (pictureArea_.isVisible() && !pictureLeaving) {
        pictureArea_.setFocus(Qt::OtherFocusReason);
    } else {
        window_.setFocus(Qt::OtherFocusReason);
    }
}

bool FocusGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && typingField_ != nullptr &&
        holds(*typingField_, window_.focusWidget()))
        park();
    // The base class returns false, so the press still reaches its target and a button acts on the
    // same click.
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
