// SPDX-License-Identifier: MIT
#include "ui/speed_box.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/key_table.h"
#include "ui/scaled_style.h"
#include "view/keys.h"

namespace ui {

SpeedBox::SpeedBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);  // typing never adds entries
    setCompleter(nullptr);                 // the text is exactly what was typed
    setFocusPolicy(Qt::StrongFocus);       // Tab and a click, not the wheel
    lineEdit()->installEventFilter(this);
    view()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this] {
        if (!notPicking_ && onPickFromList) onPickFromList();
    });
}

void SpeedBox::showText(const QString& text)
{
    if (currentText() == text) return;
    const QSignalBlocker quiet(this);
    setEditText(text);
    if (!hasFocus()) lineEdit()->setCursorPosition(0);
}

void SpeedBox::setScale(double scale)
{
    const int margin = static_cast<int>(std::lround(kLineEditInset * scale)) - kLineEditInset;
    lineEdit()->setTextMargins(margin, 0, margin, 0);
}

void SpeedBox::showPopup()
{
    matchListToText();
    QComboBox::showPopup();
    if (currentIndex() < 0) {
        view()->clearSelection();
        view()->setCurrentIndex(QModelIndex());
    }
}

void SpeedBox::matchListToText()
{
    const QString text = currentText();
    const int match = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (match == currentIndex()) return;
    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker quiet(this);
    // Choosing an entry whose text equals the edit text leaves the text as
    // it is; choosing none clears it, so it is put back.
    setCurrentIndex(match);
    if (edit->text() != text) {
        edit->setText(text);
        edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    }
}

void SpeedBox::wheelEvent(QWheelEvent* event)
{
    event->accept();  // a turn of the wheel never steps the speed
}

void SpeedBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // A presenter remote's "previous" and "next": never a new speed.
            event->accept();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Alt+Down opens the list, Ctrl goes to the edit field.
            if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
            event->accept();
            const std::optional<view::Command> step = commandOf(*event);
            if (!step) return;
            matchListToText();
            const int next = view::stepEntry(count(), currentIndex(), *step, false);
            if (next < 0 || next == currentIndex()) return;
            setCurrentIndex(next);
            return;
        }
        default:
            break;
    }
    notPicking_ = true;
    QComboBox::keyPressEvent(event);
    notPicking_ = false;
}

void SpeedBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // The line edit selects its whole text for focus from the keyboard, which
    // the next Space would replace: the cursor goes to the end instead.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        lineEdit()->deselect();
        lineEdit()->end(false);
    }
}

void SpeedBox::focusOutEvent(QFocusEvent* event)
{
    // Leaving, the box chooses the entry its text names, if that is not the
    // current one: the focus goes on where Tab or the click sends it.
    notPicking_ = true;
    QComboBox::focusOutEvent(event);
    notPicking_ = false;
    // Scrolled back to the start: "100" never shows as "00". The list
    // taking the focus for a moment keeps the place of the cursor.
    if (event->reason() != Qt::PopupFocusReason) lineEdit()->setCursorPosition(0);
}

bool SpeedBox::isInkKey(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride) return false;
    const std::optional<view::Command> command = commandOf(*static_cast<QKeyEvent*>(event));
    return command == view::Command::Undo || command == view::Command::Redo;
}

// The ink's keys are not taken as the edit field's own undo: left unclaimed,
// they reach the window's ink shortcuts. The box holds the focus for its
// edit field, so both see the keys first.
bool SpeedBox::event(QEvent* event)
{
    if (isInkKey(event)) {
        event->ignore();
        return true;
    }
    return QComboBox::event(event);
}

bool SpeedBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()) {
        if (isInkKey(event)) {
            event->ignore();
            return true;
        }
        // A middle click would paste the X selection into the speed.
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
             type == QEvent::MouseButtonDblClick) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
            event->accept();
            return true;
        }
    }
    // Esc in the open list is the list's own (it closes it): claimed before
    // the window's shortcut for leaving full screen can take it.
    if (watched == view() && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace ui
