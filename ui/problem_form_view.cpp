// SPDX-License-Identifier: MIT
#include "ui/problem_form_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "ui/focus_guard.h"
#include "ui/fonts.h"
#include "ui/qt_color.h"

namespace ui {

namespace {

using lesson::FormPart;

// The panel: the form's colour inside its border.
class FormPanel final : public QWidget {
public:
    // The opaque attribute tells Qt not to clear the background first, so paintEvent must cover
    // every pixel of the widget.
    explicit FormPanel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void setBorder(int pixels)
    {
        border_ = pixels;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The border is what remains of this full fill once the inner one lies over it: with
        // border_ 2, a 100 by 50 panel keeps a 96 by 46 interior.
        p.fillRect(rect(), toQColor(lesson::kFormBorderColor));
        p.fillRect(rect().adjusted(border_, border_, -border_, -border_), toQColor(lesson::kFormPanelColor));
    }

private:
    int border_ = 1;
};

QString qtext(std::string_view s)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// The view is a child of the window, which deletes it. parts_ keeps pointers to the elements of
// formItems(), so these must outlive the view. The tab chain follows their order.
ProblemFormView::ProblemFormView(lesson::ProblemForm& form, QWidget& window, QStyle& style, FocusGuard& focus)
    : QObject(&window), form_(form), focus_(focus)
{
    for (const lesson::FormItem& item : lesson::formItems()) {
        QWidget* w = make(item, window, style);
        parts_.push_back({&item, w});
        if (lesson::isFocusable(item.part)) tabChain_.push_back(w);
    }
    // Later parts lie above the earlier ones: the panel under the rest.
    for (const Part& part : parts_) part.widget->raise();
}

QWidget* ProblemFormView::make(const lesson::FormItem& item, QWidget& window, QStyle& style)
{
    const int field = item.field;
    if (item.part == FormPart::Panel) return new FormPanel(&window);
    if (item.part == FormPart::Text || item.part == FormPart::Reason || item.part == FormPart::Answer) {
        auto* label = new QLabel(qtext(item.caption), &window);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, toQColor(item.foreColor));
        label->setPalette(pal);
        // Presses on a label go to whatever lies beneath it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    }
    if (item.part == FormPart::Field) {
        auto* edit = new QLineEdit(&window);
        edit->setStyle(&style);
        edit->setAlignment(Qt::AlignCenter);
        edit->setInputMethodHints(Qt::ImhDigitsOnly);
        edit->setObjectName(QStringLiteral("problemField%1").arg(field));
        // textEdited comes only from the user's typing, not from setText, so the sync() below can
        // write to the field without calling this handler again.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            form_.setFieldText(field, text.toStdString());
            sync();
        });
        return edit;
    }
    auto* button = new QPushButton(qtext(item.caption), &window);
    button->setStyle(&style);
    focus_.guard(*button);
    // The capture refers to the element of formItems() itself, not to the loop's reference, so it
    // stays valid after the constructor.
    connect(button, &QPushButton::clicked, this, [this, &item]() {
        form_.press(item);
        sync();
    });
    return button;
}

void ProblemFormView::place(const view::Viewport& map, double scale, double dpi)
{
    for (const Part& part : parts_) {
        const view::IntRect r = map.toWholePixels(part.item->box);
        part.widget->setGeometry(r.left, r.top, r.width, r.height);
        part.widget->setFont(fontFor(part.item->font, scale, dpi));
        // FormPanel has no Q_OBJECT macro, so qobject_cast cannot pick it out.
        if (auto* panel = dynamic_cast<FormPanel*>(part.widget))
            panel->setBorder(lesson::formBorderPixels(scale));
    }
}

void ProblemFormView::sync()
{
    for (const Part& part : parts_) {
        const lesson::FormItem& item = *part.item;
        const bool visible = form_.shows(item);
        // This comes before setVisible, since Qt moves the focus to another widget by itself when
        // the focused one is hidden.
        if (!visible) focus_.release(*part.widget);
        const QString text = qtext(form_.textOf(item));
        if (auto* edit = qobject_cast<QLineEdit*>(part.widget)) {
            // setText moves the cursor to the end, even for equal text, which would disturb typing
            // in the middle of a number.
            if (edit->text() != text) edit->setText(text);
        } else if (auto* label = qobject_cast<QLabel*>(part.widget)) {
            label->setText(text);
        } else if (auto* button = qobject_cast<QPushButton*>(part.widget)) {
            button->setText(text);
        }
        part.widget->setVisible(visible);
    }
}

QWidget* ProblemFormView::widgetOf(lesson::FormPart part, int field) const
{
    for (const Part& p : parts_) {
        // A negative field matches every item of the kind, so the earliest in parts_ wins; callers
        // must expect null when nothing matches.
        if (p.item->part == part && (field < 0 || p.item->field == field)) return p.widget;
    }
    return nullptr;
}

}  // namespace ui
