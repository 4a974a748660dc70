// SPDX-License-Identifier: MIT
// The speed box: an editable combo box that changes only by what the teacher
// types or picks in it. The wheel never steps it nor gives it the focus, its
// list always opens on the entry its text names (none when the text names
// none), Up and Down step from that entry and Page Up and Page Down never
// step it, a middle click pastes nothing, focus from Tab selects nothing,
// Esc in its open list closes only the list, the ink's undo and redo keys
// pass through it to the window (all as view/keys.h's table says), it shows the start of its text whenever it
// has no focus, and its edit field's margins scale with the window.
#pragma once

#include <QComboBox>
#include <functional>

namespace ui {

class SpeedBox final : public QComboBox {
public:
    explicit SpeedBox(QWidget* parent);

    // Sets the edit field's text margins for the window's scale: the field
    // keeps round(2 * scale) pixels on each side of its text.
    void setScale(double scale);

    // Opens the list with the entry that equals the text as its current one.
    void showPopup() override;

    // Called when the teacher has picked an entry from the open list (not
    // when Up or Down stepped the closed box, nor when the focus leaves a
    // text that names an entry).
    std::function<void()> onPickFromList;

    // Shows `text` when it is not already shown (no signal), from its start
    // unless the box has the focus.
    void showText(const QString& text);

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void matchListToText();
    // A key or the focus leaving is at work, so an entry chosen now is no
    // pick from the list.
    bool notPicking_ = false;
    // Whether `event` asks for one of the ink's keys.
    static bool isInkKey(QEvent* event);
};

}  // namespace ui
