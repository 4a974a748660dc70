// SPDX-License-Identifier: MIT
// The page's view of the lesson: the one place where the browser front end
// meets the C++ core. It owns the lesson, observes the scene and the ink,
// does all twip and pixel arithmetic with the desktop's viewport, and takes
// the page's queued input events into the handlers. The page reads objects
// through the exported getters below and only paints and places elements.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lesson/lesson.h"
#include "view/artwork_catalogue.h"
#include "view/device_map.h"
#include "view/look.h"
#include "view/moving_picture.h"
#include "view/object_geometry.h"
#include "view/paint_geometry.h"
#include "view/viewport.h"
#include "web/web_platform.h"

// Provided by the page (library.js). Pixel values are CSS pixels unless named
// device pixels.
extern "C" {
// Fills width, height and device pixel ratio of the page's client area.
void ichiji_client_size(double* out);
// A control's property changed (Property as a number); the page syncs it.
void ichiji_object_changed(int id, int property);
// A box of a container (0 the window, 1 the picture area's interior) needs
// painting again.
void ichiji_dirty(int container, int left, int top, int width, int height);
// The scale or the client area changed: place and paint everything anew.
void ichiji_relayout();
// Repaints what is dirty.
void ichiji_paint();
// Ink: one segment in device pixels of the ink canvas; erase clears along it.
void ichiji_ink_segment(double x1, double y1, double x2, double y2, int width, int color, int erase,
                        int roundCap);
void ichiji_ink_clear();
void ichiji_cursor_changed();
// Shows a picture-area image in its own layer where it stands, or hides the
// layer (id below zero).
void ichiji_float(int id);
// Milliseconds of the page's clock (web_platform.cpp).
std::uint32_t ichiji_ticks();
// Takes the oldest queued input event: returns its type (0 when none) and
// fills four numbers, then the length in UTF-8 bytes of a text event's text.
int ichiji_next_event(double* out);
// Copies the text of the event taken last, NUL-terminated, into `size` bytes.
void ichiji_event_text(char* text, int size);
// Fills width and height in CSS pixels of `text` in the page's font of `px`
// pixels (negative: bold).
void ichiji_text_size(const char* text, double px, double* out);
}

namespace {

enum EventType {
    kNoEvent = 0,
    kClick = 1,
    kMouseDown = 2,
    kMouseMove = 3,
    kMouseUp = 4,
    kText = 5,
    kResize = 6,
    kUndo = 7,
    kRedo = 8,
};

// Device pixels of the picture area above which a gliding picture moves as
// its own layer: below, handing the changed canvas to the display costs the
// browser less than the page frame that moves a layer (measured in Chromium).
constexpr double kLayeredAbovePixels = 2.5e6;

int cssColor(scene::Color c)
{
    return (scene::redOf(c) << 16) | (scene::greenOf(c) << 8) | scene::blueOf(c);
}

// Runs both deals once on a clock that leaps and presses Next at once, with
// nothing watching, so that the browser has compiled the hot code before the
// teacher's first deal (its first run in a fresh page stalls otherwise).
class WarmUpPlatform final : public scene::Platform {
public:
    void processEvents(std::optional<std::uint32_t>) override
    {
        now_ += 1000;
        if (lesson != nullptr) lesson->scene.command6.userClick();
    }
    std::uint32_t tickCount() override { return now_; }
    void randomize() override {}
    float nextRandom() override { return 0.5f; }
    [[noreturn]] void endProgram() override { std::abort(); }

    lesson::Lesson* lesson = nullptr;

private:
    std::uint32_t now_ = 0;
};

void warmUp()
{
    WarmUpPlatform platform;
    lesson::Lesson lesson(platform);
    platform.lesson = &lesson;
    lesson.load();
    scene::Scene& s = lesson.scene;
    for (scene::Object* button : {&s.command1, &s.command3, &s.command1, &s.command4}) button->userClick();
}

class View final : public scene::SceneObserver, public pen::InkObserver {
public:
    View() : platform_([this] { return dispatchOne(); }, [] { ichiji_paint(); }), lesson_(platform_)
    {
        for (scene::Object* o : lesson_.scene.allObjects()) {
            idOf(*o);
            // Objects made at run time join the picture area, never the window.
            if (o->container() == scene::Container::Form && scene::isSceneObjectKind(o->kind()))
                formScene_.push_back(o);
        }
        lesson_.scene.setObserver(this);
        lesson_.ink.setObserver(this);
    }

    void start()
    {
        // Auto-size labels take their caption's size in the page's font, as
        // the desktop's take theirs in its own.
        view::fitLabelsToCaptions(lesson_.scene, [](const scene::Object& label) {
            double size[2] = {0, 0};
            const scene::Font f = label.font();
            const double px = view::fontPixels(f.points, 1.0);
            ichiji_text_size(label.caption().c_str(), f.bold ? -px : px, size);
            return view::TextSize{size[0], size[1]};
        });
        lesson_.load();
        layout();
        // The title screen shows first; the warm-up runs while it is up.
        platform_.processEvents(ichiji_ticks());
        warmUp();
        for (;;) platform_.processEvents(std::nullopt);
    }

    lesson::Lesson& lesson() { return lesson_; }
    const view::Viewport& viewport() const { return viewport_; }
    double dpr() const { return dpr_; }
    int border() const { return border_; }
    const view::IntRect& gamenRect() const { return gamenRect_; }
    view::Viewport interiorMap() const { return {viewport_.scale(), 0, 0}; }
    view::Viewport mapOf(const scene::Object& o) const
    {
        return o.container() == scene::Container::Gamen ? interiorMap() : viewport_;
    }

    int idOf(const scene::Object& o)
    {
        const auto it = ids_.find(&o);
        if (it != ids_.end()) return it->second;
        const int id = static_cast<int>(objects_.size());
        objects_.push_back(const_cast<scene::Object*>(&o));
        ids_[&o] = id;
        return id;
    }
    scene::Object* object(int id) const
    {
        return id >= 0 && id < static_cast<int>(objects_.size()) ? objects_[static_cast<std::size_t>(id)]
                                                                 : nullptr;
    }
    int count() const { return static_cast<int>(objects_.size()); }
    // The ink's raster is the interior at device resolution.
    view::DeviceMap inkDevice() const { return {interiorMap(), dpr_}; }

    // Visible scene objects of a container whose repaint box meets the dirty
    // box (logical pixels of that container), bottom to top.
    std::vector<int> paintList(scene::Container c, const view::IntRect& dirty)
    {
        std::vector<int> out;
        const auto consider = [&](const scene::Object& o) {
            if (!o.visible()) return;
            const view::IntRect r = mapOf(o).repaintBox(o.paintBounds());
            if (r.left < dirty.left + dirty.width && dirty.left < r.left + r.width &&
                r.top < dirty.top + dirty.height && dirty.top < r.top + r.height) {
                out.push_back(idOf(o));
            }
        };
        if (c == scene::Container::Gamen) {
            // The eraser's cursor is drawn apart, as its ring above the ink.
            // So is the picture in its own layer.
            for (const scene::Object* o : lesson_.scene.paintOrder()) {
                if (o != &lesson_.scene.shape3 && o != moving_.floating()) consider(*o);
            }
        } else {
            for (const scene::Object* o : formScene_) consider(*o);
        }
        return out;
    }

    // The union of the visible window scene objects' repaint boxes, in
    // window pixels; empty when none shows.
    view::IntRect formExtent() const
    {
        int l = 0, t = 0, r = 0, b = 0;
        bool any = false;
        for (const scene::Object* o : formScene_) {
            if (!o->visible()) continue;
            const view::IntRect d = viewport_.repaintBox(o->paintBounds());
            l = any ? std::min(l, d.left) : d.left;
            t = any ? std::min(t, d.top) : d.top;
            r = any ? std::max(r, d.left + d.width) : d.left + d.width;
            b = any ? std::max(b, d.top + d.height) : d.top + d.height;
            any = true;
        }
        return {l, t, r - l, b - t};
    }

    void objectChanged(const scene::Object& o, scene::Property what, const scene::Rect& before) override
    {
        const int id = idOf(o);
        if (!scene::isSceneObjectKind(o.kind())) {
            ichiji_object_changed(id, static_cast<int>(what));
            return;
        }
        // A hidden object that moves or changes shows nothing new.
        if (!o.visible() && what != scene::Property::Visible) return;
        if (&o == &lesson_.scene.shape3) {
            ichiji_cursor_changed();
            return;
        }
        const int container = o.container() == scene::Container::Gamen ? 1 : 0;
        view::MovingPicture::Step step;
        if (container == 1 && layered_) {
            // A gliding picture moves as its own layer and repaints nothing.
            step = moving_.changed(lesson_.scene.paintOrder(), o, what, before, mapOf(o));
            if (step.sunk != nullptr) dirty(container, mapOf(o).repaintBox(step.sunk->paintBounds()));
            if (step.layerChanged)
                ichiji_float(moving_.floating() != nullptr ? idOf(*moving_.floating()) : -1);
        }
        if (step.repaintBefore) dirty(container, mapOf(o).repaintBox(before));
        if (step.repaintAfter) dirty(container, mapOf(o).repaintBox(o.paintBounds()));
    }

    void segmentAdded(const pen::InkAction& action) override
    {
        if (action.points.size() < 2) return;
        drawSegment(action, action.points[action.points.size() - 2], action.points.back());
    }

    void inkReset() override
    {
        ichiji_ink_clear();
        for (const pen::InkAction* action : lesson_.ink.visibleActions()) {
            for (std::size_t i = 1; i < action->points.size(); ++i)
                drawSegment(*action, action->points[i - 1], action->points[i]);
        }
    }

private:
    static void dirty(int container, const view::IntRect& d)
    {
        ichiji_dirty(container, d.left, d.top, d.width, d.height);
    }

    // Fits the design into the client area exactly as the desktop window does.
    void layout()
    {
        double size[3] = {view::kDesignWidth, view::kDesignHeight, 1};
        ichiji_client_size(size);
        dpr_ = size[2] > 0 ? size[2] : 1;
        viewport_ = view::Viewport::fit(size[0], size[1]);
        const double scale = viewport_.scale();
        border_ = view::pictureBorderPixels(scale);
        gamenRect_ = viewport_.toWholePixels(lesson_.scene.gamen.box());
        moving_.drop();
        layered_ = gamenRect_.width * gamenRect_.height * dpr_ * dpr_ > kLayeredAbovePixels;
        ichiji_relayout();
        inkReset();
    }

    bool dispatchOne()
    {
        double e[5] = {0, 0, 0, 0, 0};
        const int type = ichiji_next_event(e);
        if (type == kNoEvent) return false;
        scene::Scene& s = lesson_.scene;
        switch (type) {
            case kClick:
                if (scene::Object* o = object(static_cast<int>(e[0]))) {
                    o->userClick();
                    // The model decides a box's value; the page shows what it decided.
                    ichiji_object_changed(idOf(*o), static_cast<int>(scene::Property::Value));
                }
                break;
            case kMouseDown:
            case kMouseMove:
            case kMouseUp: {
                const view::Viewport map = interiorMap();
                const scene::MouseEvent m{static_cast<std::int16_t>(e[0]), static_cast<std::int16_t>(e[1]),
                                          map.xToTwips(e[2]), map.yToTwips(e[3])};
                const auto& handler = type == kMouseDown   ? s.gamen.onMouseDown
                                      : type == kMouseMove ? s.gamen.onMouseMove
                                                           : s.gamen.onMouseUp;
                if (handler) handler(m);
                break;
            }
            case kText:
                if (scene::Object* o = object(static_cast<int>(e[0]))) {
                    std::string text(static_cast<std::size_t>(e[4]) + 1, '\0');
                    ichiji_event_text(text.data(), static_cast<int>(text.size()));
                    text.resize(text.size() - 1);
                    o->setText(text);
                }
                break;
            case kResize:
                layout();
                break;
            case kUndo:
                lesson_.undoInk();
                break;
            case kRedo:
                lesson_.redoInk();
                break;
            default:
                break;
        }
        return true;
    }

    void drawSegment(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to) const
    {
        const view::DeviceMap device = inkDevice();
        const int width = device.strokeWidth(action.widthPx);
        const auto x = [&](scene::Twips t) {
            return view::DeviceMap::strokeCentre(device.xToDevice(t), width);
        };
        const auto y = [&](scene::Twips t) {
            return view::DeviceMap::strokeCentre(device.yToDevice(t), width);
        };
        const bool erase = action.kind == pen::InkAction::Kind::Erase;
        ichiji_ink_segment(x(from.x), y(from.y), x(to.x), y(to.y), width, erase ? 0 : cssColor(action.color),
                           erase ? 1 : 0, view::inkEndsRound(width) ? 1 : 0);
    }

    web::WebPlatform platform_;
    lesson::Lesson lesson_;
    std::vector<scene::Object*> objects_;
    std::unordered_map<const scene::Object*, int> ids_;
    // The window's scene objects, in the order they were made.
    std::vector<const scene::Object*> formScene_;
    view::MovingPicture moving_;
    bool layered_ = false;
    view::Viewport viewport_;
    view::IntRect gamenRect_;
    double dpr_ = 1;
    int border_ = 2;
};

View* page = nullptr;

const scene::Object& at(int id)
{
    static const scene::Object& none = page->lesson().scene.form1;
    const scene::Object* o = page->object(id);
    return o != nullptr ? *o : none;
}

int colorOrNone(bool has, scene::Color c)
{
    return has ? cssColor(c) : -1;
}

}  // namespace

extern "C" {

// --- the window as a whole ---
// A buffer the page passes for results: room for 256 doubles or 512 ints.
EMSCRIPTEN_KEEPALIVE void* ichiji_scratch()
{
    alignas(8) static double buffer[256];
    return buffer;
}
EMSCRIPTEN_KEEPALIVE int ichiji_count()
{
    return page->count();
}
EMSCRIPTEN_KEEPALIVE double ichiji_scale()
{
    return page->viewport().scale();
}
// Picture area: left, top, width, height in window pixels, then its border.
EMSCRIPTEN_KEEPALIVE void ichiji_gamen_frame(int* out)
{
    const view::IntRect& r = page->gamenRect();
    out[0] = r.left;
    out[1] = r.top;
    out[2] = r.width;
    out[3] = r.height;
    out[4] = page->border();
}
// The picture area's border bands, outermost first: from, width (window
// pixels), top-left colour, bottom-right colour; returns how many.
EMSCRIPTEN_KEEPALIVE int ichiji_border_bands(int* out)
{
    const std::vector<view::BorderBand> bands = view::pictureBorderBands(page->border());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        out[4 * i] = bands[i].from;
        out[4 * i + 1] = bands[i].width;
        out[4 * i + 2] = cssColor(bands[i].topLeft);
        out[4 * i + 3] = cssColor(bands[i].bottomRight);
    }
    return static_cast<int>(bands.size());
}
EMSCRIPTEN_KEEPALIVE const char* ichiji_design_face()
{
    static const std::string face(scene::kDesignFace);
    return face.c_str();
}
// The eraser's ring when its cursor shows, in device pixels of the ink's
// canvas: left, top, diameter, dark band, light band; 0 when hidden.
EMSCRIPTEN_KEEPALIVE int ichiji_eraser_ring(double* out)
{
    const lesson::Lesson& l = page->lesson();
    if (!l.scene.shape3.visible()) return 0;
    const double dpr = page->dpr();
    const view::EraserRing r =
        view::eraserRing(l.vars.lastX, l.vars.lastY, l.ink.strokeWidth(), page->inkDevice());
    out[0] = r.left * dpr;
    out[1] = r.top * dpr;
    out[2] = r.diameter * dpr;
    out[3] = r.darkBand * dpr;
    out[4] = r.lightBand * dpr;
    return 1;
}
// Focusable objects in tab order, as ids; returns how many.
EMSCRIPTEN_KEEPALIVE int ichiji_tab_order(int* out, int max)
{
    int n = 0;
    for (const scene::Object* o : page->lesson().scene.tabOrder()) {
        if (n < max) out[n] = page->idOf(*o);
        ++n;
    }
    return std::min(n, max);
}
// Where the window's canvas must cover: left, top, width, height in window
// pixels (the union of its visible scene objects' boxes).
EMSCRIPTEN_KEEPALIVE void ichiji_form_extent(int* out)
{
    const view::IntRect r = page->formExtent();
    out[0] = r.left;
    out[1] = r.top;
    out[2] = r.width;
    out[3] = r.height;
}
// Scene objects to paint for a dirty box of a container, bottom to top.
EMSCRIPTEN_KEEPALIVE int ichiji_paint_list(int container, int left, int top, int width, int height, int* out,
                                           int max)
{
    const std::vector<int> ids = page->paintList(
        container == 1 ? scene::Container::Gamen : scene::Container::Form, {left, top, width, height});
    const int n = std::min(static_cast<int>(ids.size()), max);
    std::copy_n(ids.begin(), n, out);
    return n;
}

// --- one object ---
EMSCRIPTEN_KEEPALIVE int ichiji_kind(int id)
{
    return static_cast<int>(at(id).kind());
}
EMSCRIPTEN_KEEPALIVE int ichiji_container(int id)
{
    return at(id).container() == scene::Container::Gamen ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* ichiji_label(int id)
{
    static std::string label;
    label = at(id).label();
    return label.c_str();
}
EMSCRIPTEN_KEEPALIVE int ichiji_visible(int id)
{
    return at(id).visible() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int ichiji_shown(int id)
{
    return page->lesson().scene.isShown(at(id)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int ichiji_enabled(int id)
{
    return at(id).enabled() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* ichiji_caption(int id)
{
    return at(id).caption().c_str();
}
EMSCRIPTEN_KEEPALIVE const char* ichiji_text(int id)
{
    return at(id).text().c_str();
}
EMSCRIPTEN_KEEPALIVE int ichiji_value(int id)
{
    const scene::Object& o = at(id);
    return o.kind() == scene::Kind::RadioButton ? (o.selected() ? 1 : 0) : o.value();
}
EMSCRIPTEN_KEEPALIVE int ichiji_entry_count(int id)
{
    return static_cast<int>(at(id).entries().size());
}
EMSCRIPTEN_KEEPALIVE const char* ichiji_entry(int id, int i)
{
    const auto& entries = at(id).entries();
    return i >= 0 && i < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(i)].c_str() : "";
}
// Colours as 0xRRGGBB, -1 where the object has none.
EMSCRIPTEN_KEEPALIVE void ichiji_colors(int id, int* out)
{
    const scene::Object& o = at(id);
    out[0] = colorOrNone(o.hasForeColor(), o.foreColor());
    out[1] = colorOrNone(o.hasBackColor(), o.backColor());
    out[2] = colorOrNone(o.hasBorderColor(), o.borderColor());
    out[3] = colorOrNone(o.fillSolid(), o.fillColor());
}
// The font's size in CSS pixels at the current scale, negative when bold.
EMSCRIPTEN_KEEPALIVE double ichiji_font_px(int id)
{
    const scene::Font f = at(id).font();
    const double px = view::fontPixels(f.points, page->viewport().scale());
    return f.bold ? -px : px;
}
EMSCRIPTEN_KEEPALIVE const char* ichiji_picture(int id)
{
    static std::string name;
    name = view::artOf(at(id).picture()).name;
    return name.c_str();
}
// A control's box in whole pixels of its container: the window, or the
// picture area's outer box for the palette (its border included).
EMSCRIPTEN_KEEPALIVE void ichiji_rect(int id, int* out)
{
    const scene::Object& o = at(id);
    const view::Viewport& map = o.container() == scene::Container::Gamen
                                    ? view::Viewport(page->viewport().scale(), page->border(), page->border())
                                    : page->viewport();
    const view::IntRect r = map.toWholePixels(o.box());
    out[0] = r.left;
    out[1] = r.top;
    out[2] = r.width;
    out[3] = r.height;
}
// What a scene object paints, in device pixels of its container's canvas
// (the window, or the picture area's interior):
//   image  x, y, width, height
//   circle centre x, centre y, radius of the pen's centre line, pen width
//   line   x1, y1, x2, y2, pen width
//   label  left, top, right, bottom, font size (negative when bold)
EMSCRIPTEN_KEEPALIVE void ichiji_geometry(int id, double* out)
{
    const scene::Object& o = at(id);
    const double dpr = page->dpr();
    const view::DeviceMap device(page->mapOf(o), dpr);
    switch (o.kind()) {
        case scene::Kind::Image: {
            const view::ImagePlacement p = view::imagePlacement(o, device);
            out[0] = p.left * dpr;
            out[1] = p.top * dpr;
            out[2] = p.deviceWidth;
            out[3] = p.deviceHeight;
            break;
        }
        case scene::Kind::Circle: {
            const view::CirclePlacement p = view::circlePlacement(o, device);
            out[0] = (p.left + p.diameter / 2) * dpr;
            out[1] = (p.top + p.diameter / 2) * dpr;
            out[2] = std::max(0.0, (p.diameter - p.penWidth) / 2) * dpr;
            out[3] = p.penWidth * dpr;
            break;
        }
        case scene::Kind::Line: {
            const view::LinePlacement p = view::linePlacement(o, device);
            out[0] = p.x1 * dpr;
            out[1] = p.y1 * dpr;
            out[2] = p.x2 * dpr;
            out[3] = p.y2 * dpr;
            out[4] = p.deviceWidth;
            break;
        }
        case scene::Kind::Label: {
            const view::BoxPlacement p = view::labelPlacement(o, device);
            out[0] = p.left * dpr;
            out[1] = p.top * dpr;
            out[2] = p.right * dpr;
            out[3] = p.bottom * dpr;
            out[4] = ichiji_font_px(id) * dpr;
            break;
        }
        default:
            break;
    }
}

}  // extern "C"

int main()
{
    try {
        static View theView;
        page = &theView;
        theView.start();
    } catch (...) {
        // Only running out of memory throws here, and the lesson cannot go on: end at once.
        std::abort();
    }
    return 0;
}
