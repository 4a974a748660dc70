// SPDX-License-Identifier: MIT
// The problem form on the desktop: one widget per part the form declares,
// placed for the window's scale like the lesson's controls, showing the
// state of a lesson::ProblemForm and passing the teacher's typing and
// presses to it.
#pragma once

#include <QObject>
#include <vector>

#include "lesson/problem_form.h"
#include "view/viewport.h"

class QStyle;
class QWidget;

namespace ui {

class FocusGuard;

class ProblemFormView final : public QObject {
public:
    // Makes the widgets as children of `window`; they draw with `style`.
    ProblemFormView(lesson::ProblemForm& form, QWidget& window, QStyle& style, FocusGuard& focus);

    // Places every widget for `map` (twips of the window to its pixels).
    void place(const view::Viewport& map, double scale, double dpi);
    // Shows the form's state: what shows, the numbers, the reason, the answer.
    void sync();

    // The focusable widgets in tab order.
    const std::vector<QWidget*>& tabChain() const { return tabChain_; }
    // The widget of a part (the first of its kind for `field` -1).
    QWidget* widgetOf(lesson::FormPart part, int field = -1) const;

private:
    struct Part {
        const lesson::FormItem* item;
        QWidget* widget;
    };
    QWidget* make(const lesson::FormItem& item, QWidget& window, QStyle& style);

    lesson::ProblemForm& form_;
    FocusGuard& focus_;
    std::vector<Part> parts_;
    std::vector<QWidget*> tabChain_;
};

}  // namespace ui
