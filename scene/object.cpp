// SPDX-License-Identifier: MIT
#include "scene/object.h"

#include <algorithm>
#include <cmath>

#include "scene/scene.h"

namespace scene {

// Keeps one object's state and reports real changes to its scene. Setters compare first, take the
// painted box, write the field and then call changed, which passes the old box on; the new one can
// be read from the object. The scene is held by plain pointer and must outlive the object. Clicks
// come either from userClick, which checks that the object is enabled and shown, or from setValue,
// which does not.
Object::Object(Key, Scene& scene, Kind kind, Container container, std::string name, std::int16_t index,
               Properties properties)
    : scene_(&scene),
      kind_(kind),
      container_(container),
      name_(std::move(name)),
      index_(index),
      p_(std::move(properties))
{
}

Object::Object(Key, const Object& model, std::int16_t newIndex)
    : scene_(model.scene_),
      kind_(model.kind_),
      container_(model.container_),
      name_(model.name_),
      index_(newIndex),
      p_(model.p_)
{
    // Written directly, because setVisible would notify the scene about an object still being
    // constructed. The model's event handlers are not copied, so a new element starts without any.
    p_.visible = false;
}

std::string Object::label() const
{
    if (index_ == kNoIndex) return name_;
    return name_ + "(" + std::to_string(index_) + ")";
}

Rect Object::paintBounds() const
{
    if (kind_ != Kind::Line) return box();
    // The margin is the full line width on each side. At 15 twips per pixel, a 3-pixel vertical
    // line from 1320 to 1800 gets 45 all round: 90 wide and 570 high. The ends may come in either
    // order.
    const Twips pad = static_cast<Twips>(p_.borderWidth) * kTwipsPerPixel;
    const Twips l = std::min(p_.x1, p_.x2) - pad;
    const Twips t = std::min(p_.y1, p_.y2) - pad;
    return {l, t, std::fabs(p_.x2 - p_.x1) + 2 * pad, std::fabs(p_.y2 - p_.y1) + 2 * pad};
}

void Object::changed(Property what, const Rect& before)
{
    scene_->notify(*this, what, before);
}

void Object::raiseClick()
{
    // Calling an empty std::function would throw, so an object without a handler ignores the
    // click.
    if (onClick) onClick();
}

void Object::setLeft(Twips v)
{
    assign(p_.left, v, Property::Geometry);
}
void Object::setTop(Twips v)
{
    assign(p_.top, v, Property::Geometry);
}
void Object::moveTo(Twips left, Twips top)
{
    if (p_.left == left && p_.top == top) return;
    const Rect before = paintBounds();
    p_.left = left;
    p_.top = top;
    changed(Property::Geometry, before);
}
void Object::setWidth(Twips v)
{
    assign(p_.width, v, Property::Geometry);
}
void Object::fitCaption(Twips width, Twips height)
{
    if (!p_.autoSize || kind_ != Kind::Label) return;
    // If both sizes differ, two changes are reported, and the second one's old box already has the
    // new width.
    assign(p_.width, width, Property::Geometry);
    assign(p_.height, height, Property::Geometry);
}
void Object::setX1(Twips v)
{
    assign(p_.x1, v, Property::Geometry);
}
void Object::setX2(Twips v)
{
    assign(p_.x2, v, Property::Geometry);
}
void Object::setY2(Twips v)
{
    assign(p_.y2, v, Property::Geometry);
}
void Object::setEnds(Twips x1, Twips y1, Twips x2, Twips y2)
{
    if (p_.x1 == x1 && p_.y1 == y1 && p_.x2 == x2 && p_.y2 == y2) return;
    const Rect before = paintBounds();
    p_.x1 = x1;
    p_.y1 = y1;
    p_.x2 = x2;
    p_.y2 = y2;
    changed(Property::Geometry, before);
}
void Object::setVisible(bool v)
{
    assign(p_.visible, v, Property::Visible);
}
void Object::setEnabled(bool v)
{
    assign(p_.enabled, v, Property::Enabled);
}
void Object::setCaption(std::string v)
{
    assign(p_.caption, std::move(v), Property::Caption);
}
void Object::setText(std::string v)
{
    assign(p_.text, std::move(v), Property::Text);
}
void Object::setFillColor(Color c)
{
    assign(p_.fillColor, c, Property::Fill);
}

void Object::setValue(std::int16_t v)
{
    if (p_.value == v) return;
    const Rect before = paintBounds();
    p_.value = v;
    // The change is reported before Click, so the observer hears of it before the handler runs.
    // Setting an equal value returns earlier, which ends a loop of handlers setting the same
    // value.
    changed(Property::Value, before);
    raiseClick();
}

void Object::setPictureFrom(const Object& other)
{
    if (p_.picture == other.p_.picture && p_.width == other.p_.width && p_.height == other.p_.height) return;
    const Rect before = paintBounds();
    p_.picture = other.p_.picture;
    p_.width = other.p_.width;
    p_.height = other.p_.height;
    changed(Property::Picture, before);
}

bool Object::userClick()
{
    if (!p_.enabled || !scene_->isShown(*this)) return false;
    switch (kind_) {
        case Kind::CheckBox:
            // A separate raiseClick here would run the handler twice.
            setValue(p_.value != 0 ? 0 : 1);  // raises Click
            return true;
        case Kind::RadioButton:
            // The selection moves before Click, so the handler sees the new state. Clicking a
            // button already selected still raises Click.
            scene_->selectRadio(*this);
            raiseClick();
            return true;
        default:
            raiseClick();
            return true;
    }
}

}  // namespace scene
