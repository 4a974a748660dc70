// SPDX-License-Identifier: MIT
// One control or scene object of the window: its kind, where it lives, and
// the properties the lesson reads and writes. Positions are single-precision
// twips read back exactly as set. Setting a property to the value it already
// has changes nothing and notifies nobody; any real change is reported to the
// scene's observer with the object's painted box before the change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scene/events.h"
#include "scene/types.h"

namespace scene {

class Scene;

// Marks an object that is not part of a control array.
inline constexpr std::int16_t kNoIndex = INT16_MIN;

// Which property a change touched, so that a view can sync only that.
enum class Property : std::uint8_t {
    Geometry,  // left, top, width, height or line end points
    Visible,
    Enabled,
    Caption,
    Value,  // check box value or radio selection
    Text,   // combo box text
    Fill,
    Picture,
};

class Object {
public:
    // Only the scene makes objects (from the layout, or by array creation).
    class Key {
        friend class Scene;
        Key() = default;
    };
    Object(Key, Scene& scene, Kind kind, Container container, std::string name, std::int16_t index);
    // A hidden copy of `model` under a new index (run-time array creation).
    Object(Key, const Object& model, std::int16_t newIndex);

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Kind kind() const { return kind_; }
    Container container() const { return container_; }
    const std::string& name() const { return name_; }
    std::int16_t index() const { return index_; }
    // "Shape1(7)" or "Command3", for messages and tests.
    std::string label() const;

    // --- geometry (twips) ---
    Twips left() const { return left_; }
    Twips top() const { return top_; }
    Twips width() const { return width_; }
    Twips height() const { return height_; }
    Rect box() const { return {left_, top_, width_, height_}; }
    void setLeft(Twips v);
    void setTop(Twips v);
    void setWidth(Twips v);

    // Line segment end points.
    Twips x1() const { return x1_; }
    Twips y1() const { return y1_; }
    Twips x2() const { return x2_; }
    Twips y2() const { return y2_; }
    void setX1(Twips v);
    void setX2(Twips v);
    void setY2(Twips v);

    // The box this object paints into, in its container's twips: the box for
    // images, circles and labels; for a line the box of its end points grown
    // by its width on every side.
    Rect paintBounds() const;

    // --- state ---
    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);
    const std::string& caption() const { return caption_; }
    void setCaption(std::string v);

    // Check box value: 0 unticked, 1 ticked; any change raises Click, also
    // while the box is disabled or hidden.
    std::int16_t value() const { return value_; }
    void setValue(std::int16_t v);
    bool ticked() const { return value_ != 0; }

    // Radio button selection (one per container group).
    bool selected() const { return selected_; }

    // Combo box text and its list entries.
    const std::string& text() const { return text_; }
    void setText(std::string v);
    const std::vector<std::string>& entries() const { return entries_; }

    // --- appearance (fixed by the layout unless noted) ---
    Font font() const { return font_; }
    bool hasForeColor() const { return hasForeColor_; }
    Color foreColor() const { return foreColor_; }
    bool hasBackColor() const { return hasBackColor_; }
    Color backColor() const { return backColor_; }
    bool hasBorderColor() const { return hasBorderColor_; }
    Color borderColor() const { return borderColor_; }
    int borderWidth() const { return borderWidth_; }
    bool fillSolid() const { return fillSolid_; }
    Color fillColor() const { return fillColor_; }
    void setFillColor(Color c);
    bool autoSize() const { return autoSize_; }
    // An auto-size label takes the size of its caption, measured by the view
    // in the font it draws with; any other object keeps its size.
    void fitCaption(Twips width, Twips height);

    Picture picture() const { return picture_; }
    // Shows the same picture as `other` and takes its natural size.
    void setPictureFrom(const Object& other);

    // Place in the tab order (0 first), or -1 when the object takes no focus.
    int tabIndex() const { return tabIndex_; }

    // --- events ---
    // The user clicked (or pressed from the keyboard): raises Click only while
    // the object and its container are shown and it is enabled. A check box
    // toggles its value first; a radio button becomes the selected one of its
    // group first. Returns whether Click was raised.
    bool userClick();

    // Handlers, set once by the lesson's wiring. A radio button's Click gets
    // its own index through the handler's capture.
    std::function<void()> onClick;
    std::function<void(const MouseEvent&)> onMouseDown;
    std::function<void(const MouseEvent&)> onMouseMove;
    std::function<void(const MouseEvent&)> onMouseUp;

private:
    friend class Scene;

    void changed(Property what, const Rect& before);
    // Sets `field` to `v` and reports the change; a no-op set reports nothing.
    template <typename T>
    void assign(T& field, T v, Property what)
    {
        if (field == v) return;
        const Rect before = paintBounds();
        field = std::move(v);
        changed(what, before);
    }
    void raiseClick();

    Scene* scene_;
    Kind kind_;
    Container container_;
    std::string name_;
    std::int16_t index_;

    Twips left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    Twips x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string caption_;
    std::int16_t value_ = 0;
    bool selected_ = false;
    std::string text_;
    std::vector<std::string> entries_;
    Font font_;
    bool hasForeColor_ = false;
    Color foreColor_ = 0;
    bool hasBackColor_ = false;
    Color backColor_ = 0;
    bool hasBorderColor_ = false;
    Color borderColor_ = 0;
    int borderWidth_ = 1;
    bool fillSolid_ = false;
    Color fillColor_ = 0;
    bool autoSize_ = false;
    Picture picture_ = Picture::None;
    int tabIndex_ = -1;
};

}  // namespace scene
