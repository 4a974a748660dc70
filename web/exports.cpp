// SPDX-License-Identifier: MIT
// The exports, as web/bridge.json declares them (bridge.h): each reads the
// lesson through the page's view and fills the records the page's readers
// (the generated bridge.js) return.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "view/artwork_catalogue.h"
#include "view/keys.h"
#include "view/look.h"
#include "view/object_geometry.h"
#include "view/paint_geometry.h"
#include "web/bridge.h"
#include "web/page_view.h"

namespace {

using web::cssColor;
using web::thePage;

// Turns an id into an object for the per-object exports, so none of them tests for null: at(-1)
// gets nullptr from PageView::object and falls back to form1.
const scene::Object& at(int id)
{
    // The reference is bound on the first call, which must come after main has set the page
    // pointer, because thePage() dereferences it unchecked.
    static const scene::Object& none = thePage().lesson().scene.form1;
    const scene::Object* o = thePage().object(id);
    return o != nullptr ? *o : none;
}

// The contact rules of the page's pointers.
pen::ContactRules& contactRules()
{
    // A single instance lives across calls because the rules keep state between contacts:
    // ichiji_contact feeds it and ichiji_contact_palm asks it about an id.
    static pen::ContactRules rules;
    return rules;
}

// The device grid of an object's container canvas, in its device pixels.
view::DeviceMap devicePixelsOf(const scene::Object& o)
{
    return thePage().deviceOf(o).inDevicePixels();
}

// cssColor packs red above green above blue, so white is 0xFFFFFF and black is 0. Black is a real
// colour, hence -1 rather than 0 for "none".
int colorOrNone(bool has, scene::Color c)
{
    return has ? cssColor(c) : -1;
}

}  // namespace

extern "C" {

// --- the window as a whole ---
void* ichiji_scratch()
{
    // The same storage is handed out on each call, so a caller must read one result out before
    // using the buffer for the next. The alignment suits records that hold doubles.
    alignas(8) static std::array<std::byte, web::bridge::kScratchBytes> buffer;
    return buffer.data();
}
int ichiji_count()
{
    return thePage().count();
}
double ichiji_scale()
{
    return thePage().viewport().scale();
}
void ichiji_gamen_frame(web::bridge::GamenFrame* out)
{
    const view::IntRect& r = thePage().gamenRect();
    *out = {.left = r.left, .top = r.top, .width = r.width, .height = r.height, .border = thePage().border()};
}
int ichiji_border_bands(web::bridge::BorderBand* out, int max)
{
    const std::vector<view::BorderBand> bands = view::pictureBorderBands(thePage().border());
    // The result is the number of records written, not the number that exist: three bands with a
    // max of 2 return 2.
    const int n = std::min(static_cast<int>(bands.size()), max);
    for (int i = 0; i < n; ++i) {
        const view::BorderBand& b = bands[static_cast<std::size_t>(i)];
        out[i] = {.from = b.from,
                  .width = b.width,
                  .topLeft = cssColor(b.topLeft),
                  .bottomRight = cssColor(b.bottomRight)};
    }
    return n;
}
void ichiji_look(web::bridge::Look* out)
{
    // The ring's two colours are told apart by position in kEraserRingBands: entry 0 goes out as
    // the dark one, entry 1 as the light one. Reordering that table would swap them.
    const view::Look& look = view::kLook;
    *out = {.window = cssColor(look.window),
            .picture = cssColor(look.picture),
            .ink = cssColor(look.ink),
            .ringDark = cssColor(view::kEraserRingBands[0].color),
            .ringLight = cssColor(view::kEraserRingBands[1].color),
            .roundInkFrom = look.roundInkFrom};
}
int ichiji_font_face_count()
{
    return static_cast<int>(view::kFontFaces.size());
}
const char* ichiji_font_face(int index)
{
    // Static so that the characters outlive the return. The next call overwrites them, so the
    // caller must copy the text first. An index out of range gives an empty string.
    static std::string face;
    face = index >= 0 && index < ichiji_font_face_count() ? view::kFontFaces[static_cast<std::size_t>(index)]
                                                          : "";
    return face.c_str();
}
int ichiji_key_bindings(web::bridge::KeyBinding* out, int max)
{
    const int n = std::min(static_cast<int>(view::kKeyBindings.size()), max);
    for (int i = 0; i < n; ++i) {
        const view::KeyBinding& k = view::kKeyBindings[static_cast<std::size_t>(i)];
        out[i] = {.command = static_cast<int>(k.command),
                  .key = static_cast<int>(k.key),
                  .letter = k.letter,
                  .ctrl = k.ctrl ? 1 : 0,
                  .shift = k.shift ? 1 : 0};
    }
    return n;
}
int ichiji_contact(int id, pen::ContactKind kind, pen::ContactPhase phase, double x, double y, double width,
                   double height, double time, bool surface, int button, int buttons,
                   web::bridge::PointerAction* out, int max)
{
    // Contacts arrive in pixels and the rules work in twips. The same factor multiplies on the way
    // in and divides on the way out, so both directions must keep using it.
    constexpr double k = pen::kTwipsPerPixel;
    const pen::Contact contact{.id = id,
                               .kind = kind,
                               .phase = phase,
                               .x = x * k,
                               .y = y * k,
                               .width = width * k,
                               .height = height * k,
                               .timeMs = std::llround(time),
                               .surface = surface,
                               .button = static_cast<std::int16_t>(button),
                               .buttons = static_cast<std::int16_t>(buttons)};
    // One contact can yield several actions. The rules have already taken it in when the copy
    // below is cut at max, so the buffer needs room for the full list.
    const std::vector<pen::PointerAction> actions = contactRules().feed(contact);
    const int n = std::min(static_cast<int>(actions.size()), max);
    for (int i = 0; i < n; ++i) {
        const pen::PointerAction& a = actions[static_cast<std::size_t>(i)];
        using Type = pen::PointerAction::Type;
        // These are the numbers PageView::dispatchOne switches on. Whatever is neither Down nor
        // Move goes out as MouseUp, so a new action type would need its own case here.
        const web::bridge::EventType type = a.type == Type::Down   ? web::bridge::EventType::MouseDown
                                            : a.type == Type::Move ? web::bridge::EventType::MouseMove
                                                                   : web::bridge::EventType::MouseUp;
        out[i] = {.type = static_cast<int>(type), .button = a.button, .x = a.x / k, .y = a.y / k};
    }
    return n;
}
bool ichiji_contact_palm(int id, double time)
{
    // The time is rounded just as in ichiji_contact, so that both calls give the rules times on
    // the same millisecond scale.
    return contactRules().isPalm(id, std::llround(time));
}
int ichiji_step_entry(int count, int at, int step, bool open)
{
    // A step value other than StepUp counts as StepDown; there is no error result.
    const view::Command command =
        step == static_cast<int>(view::Command::StepUp) ? view::Command::StepUp : view::Command::StepDown;
    return view::stepEntry(count, at, command, open);
}
bool ichiji_shows_ink()
{
    return thePage().lesson().ink.showsInk();
}

// A double reaches JavaScript as a plain number and holds whole byte counts exactly up to 2^53.
double ichiji_ink_snapshot_bytes()
{
    return static_cast<double>(thePage().inkHistory().snapshotBytes());
}

double ichiji_ink_budget_bytes()
{
    return static_cast<double>(thePage().inkHistory().budgetBytes());
}
bool ichiji_eraser_ring(web::bridge::EraserRing* out)
{
    const lesson::Lesson& l = thePage().lesson();
    // shape3 stands for the eraser's cursor, which paintList leaves out so that it can be drawn
    // apart. While it is hidden the result is false and the record is left untouched.
    if (!l.scene.shape3.visible()) return false;
    // The ring is placed from the lesson's last pointer position and current stroke width, in
    // device pixels of the ink rather than page pixels.
    const view::EraserRing r = view::eraserRing(l.vars.lastX, l.vars.lastY, l.ink.strokeWidth(),
                                                thePage().inkDevice().inDevicePixels());
    *out = {.left = r.left,
            .top = r.top,
            .diameter = r.diameter,
            .darkBand = r.darkBand,
            .lightBand = r.lightBand};
    return true;
}
int ichiji_tab_order(int* out, int max)
{
    int n = 0;
    for (const scene::Object* o : thePage().lesson().scene.tabOrder()) {
        // Tested before the write, so a max of 0 stores nothing.
        if (n == max) break;
        // idOf registers an object it has not met before, so the ids given here resolve in at().
        out[n++] = thePage().idOf(*o);
    }
    return n;
}
void ichiji_form_extent(web::bridge::Box* out)
{
    // The box spans the visible scene objects placed on the form itself; with none visible its
    // four values are 0.
    const view::IntRect r = thePage().formExtent();
    *out = {.left = r.left, .top = r.top, .width = r.width, .height = r.height};
}
int ichiji_paint_list(scene::Container container, int left, int top, int width, int height, int* out, int max)
{
    const std::vector<int> ids = thePage().paintList(container, {left, top, width, height});
    // The ids keep the order in which paintList found them, which decides what lies on top. A max
    // that is too small drops the end of the list, the objects painted last.
    const int n = std::min(static_cast<int>(ids.size()), max);
    std::copy_n(ids.begin(), n, out);
    return n;
}

// --- one object ---
scene::Kind ichiji_kind(int id)
{
    return at(id).kind();
}
scene::Container ichiji_container(int id)
{
    return at(id).container();
}
const char* ichiji_label(int id)
{
    static std::string label;
    label = at(id).label();
    return label.c_str();
}
bool ichiji_visible(int id)
{
    // This is the object's own setting. An object inside a hidden picture area can still answer
    // true, though paintList then lists nothing for that area.
    return at(id).visible();
}
bool ichiji_shown(int id)
{
    return thePage().lesson().scene.isShown(at(id));
}
bool ichiji_enabled(int id)
{
    return at(id).enabled();
}
const char* ichiji_caption(int id)
{
    // Unlike ichiji_label, this makes no copy: the pointer leads into the string caption() refers
    // to and is good only until that string changes. ichiji_text works the same way.
    return at(id).caption().c_str();
}
const char* ichiji_text(int id)
{
    return at(id).text().c_str();
}
int ichiji_value(int id)
{
    const scene::Object& o = at(id);
    // A radio button reports its selection as 1 or 0; other kinds report their stored value.
    return o.kind() == scene::Kind::RadioButton ? (o.selected() ? 1 : 0) : o.value();
}
int ichiji_entry_count(int id)
{
    return static_cast<int>(at(id).entries().size());
}
const char* ichiji_entry(int id, int index)
{
    const auto& entries = at(id).entries();
    return index >= 0 && index < static_cast<int>(entries.size())
               ? entries[static_cast<std::size_t>(index)].c_str()
               : "";
}
void ichiji_colors(int id, web::bridge::Colors* out)
{
    // Each colour has its own test, and the fill's is whether the fill is solid. A colour that
    // fails its test goes out as -1.
    const scene::Object& o = at(id);
    *out = {.fore = colorOrNone(o.hasForeColor(), o.foreColor()),
            .back = colorOrNone(o.hasBackColor(), o.backColor()),
            .border = colorOrNone(o.hasBorderColor(), o.borderColor()),
            .fill = colorOrNone(o.fillSolid(), o.fillColor())};
}
double ichiji_font_px(int id)
{
    const scene::Font f = at(id).font();
    const double px = view::fontPixels(f.points, thePage().viewport().scale());
    // The sign carries the weight: 20 means a regular font of 20 pixels, -20 a bold one.
    // PageView::start passes sizes to ichiji_text_size in the same form.
    return f.bold ? -px : px;
}
const char* ichiji_picture(int id)
{
    static std::string name;
    name = view::artOf(at(id).picture()).name;
    return name.c_str();
}
void ichiji_rect(int id, web::bridge::Box* out)
{
    const scene::Object& o = at(id);
    // Objects in the picture area use the page's scale but the border width as offset, so their
    // boxes count from the picture's corner, not the window's. The const reference keeps the
    // chosen Viewport alive to the end of the function.
    const view::Viewport& map =
        o.container() == scene::Container::Gamen
            ? view::Viewport(thePage().viewport().scale(), thePage().border(), thePage().border())
            : thePage().viewport();
    const view::IntRect r = map.toWholePixels(o.box());
    *out = {.left = r.left, .top = r.top, .width = r.width, .height = r.height};
}
// Placements in device pixels of the container's canvas, each worked out
// with the device-pixel map: no value is scaled by hand.
void ichiji_image_geometry(int id, web::bridge::ImageGeometry* out)
{
    const scene::Object& o = at(id);
    const view::ImagePlacement p = view::imagePlacement(o, devicePixelsOf(o));
    *out = {.x = p.left,
            .y = p.top,
            .width = static_cast<double>(p.deviceWidth),
            .height = static_cast<double>(p.deviceHeight)};
}
void ichiji_circle_geometry(int id, web::bridge::CircleGeometry* out)
{
    const scene::Object& o = at(id);
    // The record wants a centre and the radius of the pen's middle line. With diameter 20 and pen
    // 4 the radius is 8, so the stroke covers 6 to 10 and stays inside the circle's box. A pen
    // wider than the diameter would give a negative radius, hence the floor of 0.
    const view::CirclePlacement p = view::circlePlacement(o, devicePixelsOf(o));
    *out = {.x = p.left + p.diameter / 2,
            .y = p.top + p.diameter / 2,
            .radius = std::max(0.0, (p.diameter - p.penWidth) / 2),
            .penWidth = p.penWidth};
}
void ichiji_line_geometry(int id, web::bridge::LineGeometry* out)
{
    const scene::Object& o = at(id);
    const view::LinePlacement p = view::linePlacement(o, devicePixelsOf(o));
    *out = {.x1 = p.x1, .y1 = p.y1, .x2 = p.x2, .y2 = p.y2, .penWidth = static_cast<double>(p.deviceWidth)};
}
void ichiji_label_geometry(int id, web::bridge::LabelGeometry* out)
{
    const scene::Object& o = at(id);
    const view::DeviceMap device = devicePixelsOf(o);
    const view::BoxPlacement p = view::labelPlacement(o, device);
    const scene::Font f = o.font();
    // The scale comes from the device map, so this size is in device pixels like the box beside
    // it, whereas ichiji_font_px uses the page's scale.
    const double px = view::fontPixels(f.points, device.map().scale());
    *out = {.left = p.left, .top = p.top, .right = p.right, .bottom = p.bottom, .fontPx = f.bold ? -px : px};
}

// --- the problem form ---
int ichiji_problem_count()
{
    return static_cast<int>(lesson::formItems().size());
}
namespace {
// The pointer is used after the local items is gone, so formItems() must return a view of lasting
// storage, not a container that owns its elements.
const lesson::FormItem* formItem(int index)
{
    const auto items = lesson::formItems();
    return index >= 0 && index < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(index)]
                                                                : nullptr;
}
}  // namespace
void ichiji_problem_item(int index, web::bridge::ProblemFormItem* out)
{
    const lesson::FormItem* item = formItem(index);
    // The record is reset even for a bad index, so values left in the same memory by an earlier
    // read cannot pass for this item's.
    if (item == nullptr) {
        *out = {};
        return;
    }
    const double px = view::fontPixels(item->font.points, thePage().viewport().scale());
    const view::IntRect r = thePage().viewport().toWholePixels(item->box);
    *out = {.part = static_cast<int>(item->part),
            .field = item->field,
            .left = r.left,
            .top = r.top,
            .width = r.width,
            .height = r.height,
            .fontPx = item->font.bold ? -px : px,
            .color = cssColor(item->foreColor),
            .focusable = lesson::isFocusable(item->part) ? 1 : 0};
}
void ichiji_problem_look(web::bridge::ProblemFormLook* out)
{
    *out = {.panel = cssColor(lesson::kFormPanelColor),
            .border = cssColor(lesson::kFormBorderColor),
            .borderWidth = lesson::formBorderPixels(thePage().viewport().scale())};
}
bool ichiji_problem_shows(int index)
{
    const lesson::FormItem* item = formItem(index);
    // The null test must stay first, since shows() is given the dereferenced item.
    return item != nullptr && thePage().problemForm().shows(*item);
}
const char* ichiji_problem_text(int index)
{
    static std::string text;
    const lesson::FormItem* item = formItem(index);
    text = item != nullptr ? thePage().problemForm().textOf(*item) : "";
    return text.c_str();
}
void ichiji_problem_press(int index)
{
    if (const lesson::FormItem* item = formItem(index)) thePage().problemForm().press(*item);
}
void ichiji_problem_type(int field, const char* text)
{
    // field numbers the form's input fields, from 0 to kFormFields - 1; it is not an item index as
    // in the neighbouring exports. Numbers outside that range are ignored.
    if (field >= 0 && field < lesson::kFormFields) thePage().problemForm().setFieldText(field, text);
}
void ichiji_problem_follow_address(const char* fragment)
{
    lesson::ProblemForm& form = thePage().problemForm();
    // A later change of address counts only while the opener is shown. PageView::start applies the
    // first address without this test.
    if (form.openerShown()) form.applyAddress(fragment);
}
const char* ichiji_problem_address()
{
    static std::string address;
    // Kept in a static so that the pointer stays good after the return, until the next call
    // replaces the text.
    address = thePage().problemForm().address();
    return address.c_str();
}
}  // extern "C"
