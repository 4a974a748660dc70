// SPDX-License-Identifier: MIT
#include "ui/control_binding.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ui/focus_guard.h"
#include "ui/fonts.h"
#include "ui/picture_area.h"
#include "ui/qt_color.h"
#include "ui/speed_box.h"
#include "view/device_map.h"

namespace ui {

namespace {

QString qtext(const std::string& s)
{
    return QString::fromStdString(s);
}

QRect toQRect(const view::IntRect& r)
{
    return {r.left, r.top, r.width, r.height};
}

QWidget* parentFor(const scene::Object& o, const BindingContext& c)
{
    return o.container() == scene::Container::Gamen ? static_cast<QWidget*>(&c.pictureArea) : &c.window;
}

// Buttons, check boxes and palette entries: a caption, and the focus from
// Tab only.
class ButtonBinding : public ControlBinding {
public:
    ButtonBinding(scene::Object& object, QAbstractButton& button, const BindingContext& c)
        : ControlBinding(object, button, c.focus), button_(button)
    {
        dress(c.style);
        c.focus.guard(button);
    }

protected:
    QAbstractButton& button() const { return button_; }
    void showState() override
    {
        const QString caption = qtext(object().caption());
        if (button_.text() != caption) button_.setText(caption);
    }
    // The model decides the value; the widget shows what it decided.
    void clickShowsTheModel()
    {
        connect(&button_, &QAbstractButton::clicked, this, [this]() noexcept {
            object().userClick();
            sync();
        });
    }

private:
    QAbstractButton& button_;
};

class CommandButtonBinding final : public ButtonBinding {
public:
    CommandButtonBinding(scene::Object& object, const BindingContext& c)
        : ButtonBinding(object, *new QPushButton(parentFor(object, c)), c)
    {
    }
    void connectUser() override
    {
        connect(&button(), &QAbstractButton::clicked, this, [this]() noexcept { object().userClick(); });
    }
};

class CheckBoxBinding final : public ButtonBinding {
public:
    CheckBoxBinding(scene::Object& object, const BindingContext& c)
        : ButtonBinding(object, *new QCheckBox(parentFor(object, c)), c)
    {
    }
    void connectUser() override { clickShowsTheModel(); }

protected:
    void showState() override
    {
        ButtonBinding::showState();
        const QSignalBlocker quiet(&button());
        button().setChecked(object().ticked());
    }
};

// An entry of the pen palette.
class RadioButtonBinding final : public ButtonBinding {
public:
    RadioButtonBinding(scene::Object& object, const BindingContext& c)
        : ButtonBinding(object, *makeRadio(object, c), c)
    {
    }
    void connectUser() override { clickShowsTheModel(); }

protected:
    void showState() override
    {
        ButtonBinding::showState();
        const QSignalBlocker quiet(&button());
        if (object().selected()) button().setChecked(true);
    }

private:
    static QRadioButton* makeRadio(const scene::Object& object, const BindingContext& c)
    {
        auto* radio = new QRadioButton(parentFor(object, c));
        // A press on a palette entry is the entry's alone: what the button
        // ignores (a right press, a drag off it) must not reach the picture
        // area beneath.
        radio->setAttribute(Qt::WA_NoMousePropagation);
        c.palette.addButton(radio);
        return radio;
    }
};

// The speed box: an editable drop-down whose text is the control's text.
class SpeedBoxBinding final : public ControlBinding {
public:
    SpeedBoxBinding(scene::Object& object, const BindingContext& c)
        : SpeedBoxBinding(object, *makeBox(object, c), c)
    {
    }
    void connectUser() override
    {
        connect(&box_, &QComboBox::editTextChanged, this,
                [this](const QString& text) noexcept { object().setText(text.toStdString()); });
        // After a pick from the list the keys go to the picture area, so that
        // a remote's Down or a typed letter cannot change the speed.
        box_.onPickFromList = [this] { focus().park(); };
    }
    void place(const view::Viewport& map, double scale, double dpi) override
    {
        box_.setScale(scale);
        ControlBinding::place(map, scale, dpi);
        box_.view()->setFont(box_.font());
    }

protected:
    void showState() override { box_.showText(qtext(object().text())); }

private:
    SpeedBoxBinding(scene::Object& object, SpeedBox& box, const BindingContext& c)
        : ControlBinding(object, box, c.focus), box_(box)
    {
        dress(c.style);
        c.focus.setTypingField(box_);
    }

    static SpeedBox* makeBox(const scene::Object& object, const BindingContext& c)
    {
        auto* box = new SpeedBox(parentFor(object, c));
        for (const std::string& entry : object.entries()) box->addItem(qtext(entry));
        box->showText(qtext(object.text()));
        // The drop-down list is made now, so that it gets the style; as a
        // window of its own it takes the designed colours only when told.
        box->view()->window()->setPalette(c.window.palette());
        return box;
    }

    SpeedBox& box_;
};

// The picture area paints itself and takes its own pointer input; it is
// placed with its border for the window's scale.
class PictureAreaBinding final : public ControlBinding {
public:
    PictureAreaBinding(scene::Object& gamen, PictureArea& area, FocusGuard& focus)
        : ControlBinding(gamen, area, focus), area_(area)
    {
    }
    void place(const view::Viewport& map, double scale, double /*dpi*/) override
    {
        area_.place(toQRect(map.toWholePixels(object().box())), scale);
    }

private:
    PictureArea& area_;
};

}  // namespace

ControlBinding::ControlBinding(scene::Object& object, QWidget& widget, FocusGuard& focus)
    : QObject(&widget), object_(object), widget_(widget), focus_(focus)
{
}

void ControlBinding::place(const view::Viewport& map, double scale, double dpi)
{
    widget_.setGeometry(toQRect(map.toWholePixels(object_.box())));
    widget_.setFont(fontFor(object_.font(), scale, dpi));
    widget_.update();
}

void ControlBinding::sync()
{
    if (!object_.enabled() || !object_.visible()) focus_.release(widget_);
    widget_.setEnabled(object_.enabled());
    showState();
    widget_.setVisible(object_.visible());
}

void ControlBinding::dress(QStyle& style)
{
    widget_.setStyle(&style);
    for (QWidget* child : widget_.findChildren<QWidget*>()) child->setStyle(&style);
    QPalette pal = widget_.palette();
    if (object_.hasBackColor()) {
        pal.setColor(QPalette::Window, toQColor(object_.backColor()));
        widget_.setBackgroundRole(QPalette::Window);
        widget_.setAutoFillBackground(true);
    }
    if (object_.hasForeColor()) pal.setColor(QPalette::WindowText, toQColor(object_.foreColor()));
    widget_.setPalette(pal);
}

ControlBinding* bindControl(scene::Object& object, const BindingContext& context)
{
    switch (object.kind()) {
        case scene::Kind::CommandButton:
            return new CommandButtonBinding(object, context);
        case scene::Kind::CheckBox:
            return new CheckBoxBinding(object, context);
        case scene::Kind::RadioButton:
            return new RadioButtonBinding(object, context);
        case scene::Kind::ComboBox:
            return new SpeedBoxBinding(object, context);
        default:
            return nullptr;
    }
}

ControlBinding* bindPictureArea(scene::Object& gamen, PictureArea& area, FocusGuard& focus)
{
    return new PictureAreaBinding(gamen, area, focus);
}

}  // namespace ui
