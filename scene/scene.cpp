// SPDX-License-Identifier: MIT
#include "scene/scene.h"

#include <algorithm>

#include "scene/layout.h"
#include "scene/require.h"

namespace scene {

// --- ControlArray ---

Object& ControlArray::operator()(std::int16_t index)
{
    // Looks up with find() so that a missing index aborts and never adds an empty element.
    const auto it = elements_.find(index);
    SCENE_REQUIRE(it != elements_.end(), "control array has no element at this index");
    return *it->second;
}

const Object& ControlArray::operator()(std::int16_t index) const
{
    const auto it = elements_.find(index);
    SCENE_REQUIRE(it != elements_.end(), "control array has no element at this index");
    return *it->second;
}

// Checks before the cast, which would otherwise turn 40000 into -25536 and address a different
// element.
std::int16_t ControlArray::narrowIndex(int index)
{
    SCENE_REQUIRE(index >= INT16_MIN && index <= INT16_MAX, "control array index beyond 16 bits");
    return static_cast<std::int16_t>(index);
}

// Relies on elements_ keeping its keys in ascending order. createElement() uses this element as
// its model.
std::int16_t ControlArray::lowestIndex() const
{
    SCENE_REQUIRE(!elements_.empty(), "control array is empty");
    return elements_.begin()->first;
}

// Returns a copy of the pointers, so elements added later do not disturb a caller's loop.
std::vector<Object*> ControlArray::elements() const
{
    std::vector<Object*> out;
    out.reserve(elements_.size());
    for (const auto& [index, object] : elements_) out.push_back(object);
    return out;
}

// --- Scene ---

std::deque<Object> Scene::buildObjects(Scene& scene)
{
    std::deque<Object> objects;
    for (const LayoutEntry& e : layoutCatalogue()) {
        objects.emplace_back(Object::Key{}, scene, e.kind, e.container, std::string(e.name), e.index,
                             e.props);
    }
    return objects;
}

// The references below are found by searching objects_, so the class must declare objects_ before
// them: members are initialised in declaration order. The body then fills the control arrays
// first, because the stacking and tab runs look up their indexed objects through them.
Scene::Scene()
    : objects_(buildObjects(*this)),
      form1(single("Form1")),
      command1(single("Command1")),
      command2(single("Command2")),
      command3(single("Command3")),
      command4(single("Command4")),
      command5(single("Command5")),
      command6(single("Command6")),
      command7(single("Command7")),
      check1(single("Check1")),
      check2(single("Check2")),
      combo1(single("Combo1")),
      label1(single("Label1")),
      label3(single("Label3")),
      image1(single("Image1")),
      gamen(single("gamen")),
      shape3(single("Shape3"))
{
    for (Object& o : objects_) {
        if (o.index_ == kNoIndex) continue;
        ControlArray* array = arrayNamed(o.name_);
        SCENE_REQUIRE(array != nullptr, "layout names an unknown control array");
        SCENE_REQUIRE(!array->contains(o.index_), "layout repeats an array index");
        array->elements_[o.index_] = &o;
    }

    // Stacking runs are listed top first; paint order is bottom first.
    for (const ObjectRun& run : stackingTopToBottom()) {
        // A run may count down as well as up: 5 to 2 visits 5, 4, 3, 2. The exit test follows the
        // push, so the last index is included and a run of one object works.
        const int step = run.first <= run.last ? 1 : -1;
        for (int i = run.first;; i += step) {
            Object* o = find(run.name, static_cast<std::int16_t>(i));
            SCENE_REQUIRE(o != nullptr && isSceneObjectKind(o->kind()), "stacking names an unknown object");
            paintOrder_.push_back(o);
            if (i == run.last) break;
        }
    }
    std::reverse(paintOrder_.begin(), paintOrder_.end());
    for (const Object& o : objects_) {
        if (o.container_ == Container::Gamen && isSceneObjectKind(o.kind_)) {
            // A count of exactly one catches both an object left out of the runs and one listed
            // twice.
            SCENE_REQUIRE(std::count(paintOrder_.begin(), paintOrder_.end(), &o) == 1,
                          "every scene object stands once in the stacking order");
        }
    }

    // The number carries on from run to run: runs of three and then two objects receive 0 to 4.
    int tab = 0;
    for (const ObjectRun& run : layoutTabOrder()) {
        for (int i = run.first;; ++i) {
            Object* o = find(run.name, static_cast<std::int16_t>(i));
            SCENE_REQUIRE(o != nullptr, "tab order names an unknown object");
            o->p_.tabIndex = tab++;
            if (i >= run.last) break;
        }
    }
}

Object& Scene::single(std::string_view name)
{
    Object* o = find(name);
    SCENE_REQUIRE(o != nullptr, "layout lacks a named object");
    return *o;
}

// Returns null for a name that no array bears. A new control array must join this list, or the
// constructor aborts on its first element.
ControlArray* Scene::arrayNamed(std::string_view name)
{
    for (ControlArray* a :
         {&option1, &label2, &label4, &image2, &image3, &shape1, &shape2, &line1, &line2, &line3}) {
        if (a->name() == name) return a;
    }
    return nullptr;
}

Object* Scene::find(std::string_view name, std::int16_t index)
{
    if (index != kNoIndex) {
        ControlArray* array = arrayNamed(name);
        if (array != nullptr && array->contains(index)) return &(*array)(index);
        // A known array without this index settles the answer; the scan below serves single
        // objects and names that no array has.
        if (array != nullptr) return nullptr;
    }
    for (Object& o : objects_) {
        if (o.name_ == name && o.index_ == index) return &o;
    }
    return nullptr;
}

// Aborts on an index already taken and on an empty array, which has no model to build from.
// objects_ is a deque, so growing it at the end leaves the pointers and references to existing
// objects valid.
Object& Scene::createElement(ControlArray& array, std::int16_t index)
{
    SCENE_REQUIRE(!array.contains(index), "an element with this index exists already");
    const Object& model = array(array.lowestIndex());
    Object& created = objects_.emplace_back(Object::Key{}, model, index);
    array.elements_[index] = &created;
    if (isSceneObjectKind(created.kind_)) {
        // Beneath the lowest-stacked element the array has so far.
        auto at = std::find_if(paintOrder_.begin(), paintOrder_.end(),
                               [&](const Object* o) { return o != &created && o->name_ == created.name_; });
        // The search starts at the bottom of the paint order, so with L0, L1 stacked upwards a new
        // L2 gives L2, L0, L1. If no element of the array is stacked, the new one lands on top.
        paintOrder_.insert(at, &created);
    }
    return created;
}

// Only records the problem, its parts and its layout, replacing any earlier layout; no object is
// moved here.
void Scene::setProblemLayout(const ProblemLayout& layout)
{
    problem_ = layout.problem;
    parts_ = layout.parts;
    layout_.assign(1, layout);
}

Object& Scene::createElementAbove(ControlArray& array, std::int16_t index, const Object& below)
{
    SCENE_REQUIRE(below.name_ == array.name(), "stacked above an element of another array");
    Object& created = createElement(array, index);
    if (!isSceneObjectKind(created.kind_)) return created;
    // createElement() has put the new object beneath its array, so it is taken out and placed
    // again. The position of `below` is looked up after the erase, which shifts the entries behind
    // it. With L0, L1 and `below` being L0, the result is L0, L2, L1. `below` must itself be in
    // the paint order.
    paintOrder_.erase(std::find(paintOrder_.begin(), paintOrder_.end(), &created));
    paintOrder_.insert(std::find(paintOrder_.begin(), paintOrder_.end(), &below) + 1, &created);
    return created;
}

std::vector<Object*> Scene::allObjects() const
{
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (const Object& o : objects_) out.push_back(const_cast<Object*>(&o));
    return out;
}

// A negative tabIndex keeps an object out. Objects sharing a number come out in no fixed order,
// since the sort is not stable.
std::vector<Object*> Scene::tabOrder() const
{
    std::vector<Object*> out;
    for (const Object& o : objects_) {
        if (o.p_.tabIndex >= 0) out.push_back(const_cast<Object*>(&o));
    }
    std::sort(out.begin(), out.end(),
              [](const Object* a, const Object* b) { return a->p_.tabIndex < b->p_.tabIndex; });
    return out;
}

// An object outside the form's own container also needs gamen to be visible. The form's own flag
// is not consulted.
bool Scene::isShown(const Object& object) const
{
    if (!object.p_.visible) return false;
    return object.container_ == Container::Form || gamen.p_.visible;
}

// Call it after the change, with the bounds taken before it. Without an observer the change goes
// unreported.
void Scene::notify(const Object& object, Property what, const Rect& before)
{
    if (observer_ != nullptr) observer_->objectChanged(object, what, before);
}

// Radio buttons in one container form a group, and only those whose state changes are reported.
// Reports go out during the loop, so an observer may briefly see two buttons selected, or none. It
// must not create objects then, as growing objects_ would invalidate the loop's iterators.
void Scene::selectRadio(Object& chosen)
{
    for (Object& o : objects_) {
        if (o.kind_ != Kind::RadioButton || o.container_ != chosen.container_) continue;
        const bool want = &o == &chosen;
        if (o.p_.selected == want) continue;
        const Rect before = o.paintBounds();
        o.p_.selected = want;
        notify(o, Property::Value, before);
    }
}

}  // namespace scene
