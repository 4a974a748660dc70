// SPDX-License-Identifier: MIT
// One control or scene object of the window: its kind, where it lives, and
// the properties the lesson reads and writes. Positions are single-precision
// twips read back exactly as set. Setting a property to the value it already
// has changes nothing and notifies nobody; any real change is reported to the
// scene's observer with the object's painted box before the change.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// Every property of an object, as the layout designs it and as the object
// holds it at run time: one struct, so that a copy of an object is a copy.
struct Properties {
    // Box in twips (images, circles, labels, controls).
    Twips left = 0, top = 0, width = 0, height = 0;
    // End points in twips (line segments).
    Twips x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string caption;
    Font font;
    // Unset colours leave the kind's own look.
    std::optional<Color> foreColor;
    std::optional<Color> backColor;
    std::optional<Color> borderColor;
    int borderWidth = 1;
    bool fillSolid = false;
    Color fillColor = 0;
    Picture picture = Picture::None;
    bool autoSize = false;
    bool selected = false;             // radio button marked
    std::string text;                  // combo box text
    std::vector<std::string> entries;  // combo box list entries
    bool visible = true;
    bool enabled = true;
    std::int16_t value = 0;  // check box: 0 unticked, 1 ticked
    int tabIndex = -1;       // place in the tab order (0 first), -1 when the object takes no focus

    friend bool operator==(const Properties&, const Properties&) = default;
};

class Object {
public:
    // Only the scene makes objects (from the layout, or by array creation).
    class Key {
        friend class Scene;
        Key() = default;
    };
    Object(Key, Scene& scene, Kind kind, Container container, std::string name, std::int16_t index,
           Properties properties);
    // A hidden copy of `model` under a new index (run-time array creation):
    // every property but `visible` as the model has it.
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
    Twips left() const { return p_.left; }
    Twips top() const { return p_.top; }
    Twips width() const { return p_.width; }
    Twips height() const { return p_.height; }
    Rect box() const { return {p_.left, p_.top, p_.width, p_.height}; }
    void setLeft(Twips v);
    void setTop(Twips v);
    // Sets left and top together: one change reported, not two.
    void moveTo(Twips left, Twips top);
    void setWidth(Twips v);

    // Line segment end points.
    Twips x1() const { return p_.x1; }
    Twips y1() const { return p_.y1; }
    Twips x2() const { return p_.x2; }
    Twips y2() const { return p_.y2; }
    void setX1(Twips v);
    void setX2(Twips v);
    void setY2(Twips v);
    // Sets all four end points together: one change reported.
    void setEnds(Twips x1, Twips y1, Twips x2, Twips y2);

    // The box this object paints into, in its container's twips: the box for
    // images, circles and labels; for a line the box of its end points grown
    // by its width on every side.
    Rect paintBounds() const;

    // --- state ---
    bool visible() const { return p_.visible; }
    void setVisible(bool v);
    bool enabled() const { return p_.enabled; }
    void setEnabled(bool v);
    const std::string& caption() const { return p_.caption; }
    void setCaption(std::string v);

    // Check box value: 0 unticked, 1 ticked; any change raises Click, also
    // while the box is disabled or hidden.
    std::int16_t value() const { return p_.value; }
    void setValue(std::int16_t v);
    bool ticked() const { return p_.value != 0; }

    // Radio button selection (one per container group).
    bool selected() const { return p_.selected; }

    // Combo box text and its list entries.
    const std::string& text() const { return p_.text; }
    void setText(std::string v);
    const std::vector<std::string>& entries() const { return p_.entries; }

    // --- appearance (fixed by the layout unless noted) ---
    Font font() const { return p_.font; }
    bool hasForeColor() const { return p_.foreColor.has_value(); }
    Color foreColor() const { return p_.foreColor.value_or(0); }
    bool hasBackColor() const { return p_.backColor.has_value(); }
    Color backColor() const { return p_.backColor.value_or(0); }
    bool hasBorderColor() const { return p_.borderColor.has_value(); }
    Color borderColor() const { return p_.borderColor.value_or(0); }
    int borderWidth() const { return p_.borderWidth; }
    bool fillSolid() const { return p_.fillSolid; }
    Color fillColor() const { return p_.fillColor; }
    void setFillColor(Color c);
    bool autoSize() const { return p_.autoSize; }
    // An auto-size label takes the size of its caption, measured by the view
    // in the font it draws with; any other object keeps its size.
    void fitCaption(Twips width, Twips height);

    Picture picture() const { return p_.picture; }
    // Shows the same picture as `other` and takes its natural size.
    void setPictureFrom(const Object& other);

    // Place in the tab order (0 first), or -1 when the object takes no focus.
    int tabIndex() const { return p_.tabIndex; }

    // Every property at once (a front end may read them here or one by one).
    const Properties& properties() const { return p_; }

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
    Properties p_;
};

}  // namespace scene
