// SPDX-License-Identifier: MIT
#include "scene/object.h"

#include <algorithm>
#include <cmath>

#include "scene/scene.h"

namespace scene {

Object::Object(Key, Scene& scene, Kind kind, Container container, std::string name, std::int16_t index)
    : scene_(&scene), kind_(kind), container_(container), name_(std::move(name)), index_(index)
{
}

Object::Object(Key, const Object& model, std::int16_t newIndex)
    : scene_(model.scene_),
      kind_(model.kind_),
      container_(model.container_),
      name_(model.name_),
      index_(newIndex),
      left_(model.left_),
      top_(model.top_),
      width_(model.width_),
      height_(model.height_),
      x1_(model.x1_),
      y1_(model.y1_),
      x2_(model.x2_),
      y2_(model.y2_),
      visible_(false),
      enabled_(model.enabled_),
      caption_(model.caption_),
      value_(model.value_),
      text_(model.text_),
      entries_(model.entries_),
      font_(model.font_),
      hasForeColor_(model.hasForeColor_),
      foreColor_(model.foreColor_),
      hasBackColor_(model.hasBackColor_),
      backColor_(model.backColor_),
      hasBorderColor_(model.hasBorderColor_),
      borderColor_(model.borderColor_),
      borderWidth_(model.borderWidth_),
      fillSolid_(model.fillSolid_),
      fillColor_(model.fillColor_),
      autoSize_(model.autoSize_),
      picture_(model.picture_)
{
}

std::string Object::label() const
{
    if (index_ == kNoIndex) return name_;
    return name_ + "(" + std::to_string(index_) + ")";
}

Rect Object::paintBounds() const
{
    if (kind_ != Kind::Line) return box();
    const Twips pad = static_cast<Twips>(borderWidth_) * kTwipsPerPixel;
    const Twips l = std::min(x1_, x2_) - pad;
    const Twips t = std::min(y1_, y2_) - pad;
    return {l, t, std::fabs(x2_ - x1_) + 2 * pad, std::fabs(y2_ - y1_) + 2 * pad};
}

void Object::changed(Property what, const Rect& before)
{
    scene_->notify(*this, what, before);
}

void Object::raiseClick()
{
    if (onClick) onClick();
}

void Object::setLeft(Twips v)
{
    assign(left_, v, Property::Geometry);
}
void Object::setTop(Twips v)
{
    assign(top_, v, Property::Geometry);
}
void Object::setWidth(Twips v)
{
    assign(width_, v, Property::Geometry);
}
void Object::fitCaption(Twips width, Twips height)
{
    if (!autoSize_ || kind_ != Kind::Label) return;
    assign(width_, width, Property::Geometry);
    assign(height_, height, Property::Geometry);
}
void Object::setX1(Twips v)
{
    assign(x1_, v, Property::Geometry);
}
void Object::setX2(Twips v)
{
    assign(x2_, v, Property::Geometry);
}
void Object::setY2(Twips v)
{
    assign(y2_, v, Property::Geometry);
}
void Object::setVisible(bool v)
{
    assign(visible_, v, Property::Visible);
}
void Object::setEnabled(bool v)
{
    assign(enabled_, v, Property::Enabled);
}
void Object::setCaption(std::string v)
{
    assign(caption_, std::move(v), Property::Caption);
}
void Object::setText(std::string v)
{
    assign(text_, std::move(v), Property::Text);
}
void Object::setFillColor(Color c)
{
    assign(fillColor_, c, Property::Fill);
}

void Object::setValue(std::int16_t v)
{
    if (value_ == v) return;
    const Rect before = paintBounds();
    value_ = v;
    changed(Property::Value, before);
    raiseClick();
}

void Object::setPictureFrom(const Object& other)
{
    if (picture_ == other.picture_ && width_ == other.width_ && height_ == other.height_) return;
    const Rect before = paintBounds();
    picture_ = other.picture_;
    width_ = other.width_;
    height_ = other.height_;
    changed(Property::Picture, before);
}

bool Object::userClick()
{
    if (!enabled_ || !scene_->isShown(*this)) return false;
    switch (kind_) {
        case Kind::CheckBox:
            setValue(value_ != 0 ? 0 : 1);  // raises Click
            return true;
        case Kind::RadioButton:
            scene_->selectRadio(*this);
            raiseClick();
            return true;
        default:
            raiseClick();
            return true;
    }
}

}  // namespace scene
