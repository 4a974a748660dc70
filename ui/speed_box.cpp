// SPDX-License-Identifier: MIT
#include "ui/speed_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ui/scaled_style.h"

namespace ui {

SpeedBox::SpeedBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);  // typing never adds entries
    setCompleter(nullptr);                 // the text is exactly what was typed
    lineEdit()->installEventFilter(this);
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

bool SpeedBox::isInkKey(QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride) return false;
    const QKeyCombination pressed = static_cast<QKeyEvent*>(event)->keyCombination();
    return std::any_of(kInkKeys.begin(), kInkKeys.end(),
                       [pressed](const InkKey& k) { return k.keys == pressed; });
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
    if (watched == lineEdit() && isInkKey(event)) {
        event->ignore();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

}  // namespace ui
