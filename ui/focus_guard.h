// SPDX-License-Identifier: MIT
// Where the keyboard focus may go, so that a stray Space or digit in front of
// the class presses nothing unseen: a click never gives the focus to a
// button, a press outside the speed box takes the focus out of it, and a
// control about to be disabled or hidden hands the focus to the picture area
// instead of to the next control in the tab order.
#pragma once

#include <QObject>

class QWidget;

namespace ui {

class FocusGuard final : public QObject {
public:
    FocusGuard(QWidget& window, QWidget& pictureArea);

    // A press on a guarded control or on the window takes the focus out of
    // `field` (the speed box).
    void setTypingField(QWidget& field);

    // `control` takes the focus from Tab only, and a press on it takes the
    // focus out of the speed box.
    void guard(QWidget& control);

    // Call before `control` is disabled or hidden: when the focus is in it,
    // the focus moves to the picture area, or to the window itself when the
    // picture area is the one leaving or is not shown.
    void release(const QWidget& control);

    // Gives the focus to the picture area when it is shown, else the window.
    void park(const QWidget* leaving = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QWidget& pictureArea_;
    QWidget* typingField_ = nullptr;
};

}  // namespace ui
