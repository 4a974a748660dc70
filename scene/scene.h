// SPDX-License-Identifier: MIT
// The whole window as an object model: every control and scene object of the
// layout, the control arrays, the stacking order and the tab order. Built once
// from the layout catalogue; nothing is ever destroyed. No toolkit in here: a
// view observes the scene and paints what changed.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "scene/object.h"
#include "scene/problem_layout.h"

namespace scene {

// Told of every real property change, after it happened. `before` is the
// object's paint bounds before the change (equal to the new ones when the
// change did not move it).
class SceneObserver {
public:
    virtual ~SceneObserver() = default;
    virtual void objectChanged(const Object& object, Property what, const Rect& before) = 0;
};

// A family of objects of one kind and container sharing a name, told apart by
// a 16-bit index; indices need not be contiguous. Addressing an index the
// array lacks aborts.
class ControlArray {
public:
    explicit ControlArray(std::string name) : name_(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    Object& operator()(std::int16_t index);
    const Object& operator()(std::int16_t index) const;
    // An index beyond 16 bits aborts too, rather than wrapping to another element.
    Object& operator()(int index) { return (*this)(narrowIndex(index)); }
    const Object& operator()(int index) const { return (*this)(narrowIndex(index)); }

    bool contains(std::int16_t index) const { return elements_.count(index) != 0; }
    std::int16_t lowestIndex() const;
    std::size_t size() const { return elements_.size(); }
    const std::string& name() const { return name_; }
    // Elements in ascending index order.
    std::vector<Object*> elements() const;

private:
    friend class Scene;
    static std::int16_t narrowIndex(int index);
    std::string name_;
    std::map<std::int16_t, Object*> elements_;
};

class Scene {
    // Declared first: every member below binds to objects made here.
    std::deque<Object> objects_;  // stable addresses, creation order

public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The window.
    Object& form1;
    Object& command1;  // Start, later Re-deal
    Object& command2;  // Quit
    Object& command3;  // three-each deal
    Object& command4;  // five-each deal
    Object& command5;  // Initial screen
    Object& command6;  // Next
    Object& command7;  // Correspondence
    Object& check1;    // three-each number line box
    Object& check2;    // five-each number line box
    Object& combo1;    // speed box
    Object& label1;    // title label
    Object& label3;    // speed label
    Object& image1;    // title picture
    Object& gamen;     // picture area

    // Inside the picture area.
    Object& shape3;                   // eraser cursor
    ControlArray option1{"Option1"};  // pen palette, 0..11
    ControlArray label2{"Label2"};    // ellipsis labels, 0..2
    ControlArray label4{"Label4"};    // palette row labels, 1..2
    ControlArray image2{"Image2"};    // child figures, 0..4
    // Which elements make up each deal's parts, the pile and the arrows:
    // scene/lesson_parts.h.
    ControlArray image3{"Image3"};  // sweets, the designed ones first, the rest created at start-up
    ControlArray shape1{"Shape1"};  // dishes, 0..39
    ControlArray shape2{"Shape2"};  // leftover markers
    ControlArray line1{"Line1"};    // number-line ticks, 0..5
    ControlArray line2{"Line2"};    // number-line base lines and bars, 0..3
    ControlArray line3{"Line3"};    // correspondence arrows

    // Creates `array(index)` as a hidden copy of the array's lowest-indexed
    // element. The index must be new. It is stacked beneath every element the
    // array already has.
    Object& createElement(ControlArray& array, std::int16_t index);
    // The same, stacked just above `below`, an element of the same array: a
    // row of overlapping circles keeps each one above its left neighbour.
    Object& createElementAbove(ControlArray& array, std::int16_t index, const Object& below);

    // The scene objects of the picture area, bottom to top.
    const std::vector<Object*>& paintOrder() const { return paintOrder_; }
    // Every object, in the order it was made.
    std::vector<Object*> allObjects() const;
    // Focusable controls in tab order.
    std::vector<Object*> tabOrder() const;

    // nullptr when no such object exists.
    Object* find(std::string_view name, std::int16_t index = kNoIndex);

    // A shown object is visible itself and lies in a shown container.
    bool isShown(const Object& object) const;

    void setObserver(SceneObserver* observer) { observer_ = observer; }

    // The problem the scene is laid out for: the designed one until it is
    // given another's layout (once, at the first Start), and its parts.
    const Problem& problem() const { return problem_; }
    const ProblemParts& parts() const { return parts_; }
    // nullptr while the scene shows the designed problem.
    const ProblemLayout* problemLayout() const { return layout_.empty() ? nullptr : &layout_.front(); }
    void setProblemLayout(const ProblemLayout& layout);

private:
    friend class Object;
    ControlArray* arrayNamed(std::string_view name);
    Object& single(std::string_view name);
    void notify(const Object& object, Property what, const Rect& before);
    void selectRadio(Object& chosen);
    static std::deque<Object> buildObjects(Scene& scene);

    std::vector<Object*> paintOrder_;
    SceneObserver* observer_ = nullptr;
    Problem problem_ = kDesignedProblem;
    ProblemParts parts_ = kDesignedParts;
    std::vector<ProblemLayout> layout_;  // empty, or the one layout given
};

}  // namespace scene
