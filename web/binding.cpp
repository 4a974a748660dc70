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
#include "ui/paint_geometry.h"
#include "ui/viewport.h"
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
// Milliseconds of the page's clock (web_platform.cpp).
std::uint32_t ichiji_ticks();
// Takes the oldest queued input event: returns its type (0 when none) and
// fills four numbers; a text event's text goes into `text`.
int ichiji_next_event(double* out, char* text, int textSize);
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

constexpr int kRepaintMargin = 2;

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
        for (scene::Object* o : lesson_.scene.allObjects()) idOf(*o);
        lesson_.scene.setObserver(this);
        lesson_.ink.setObserver(this);
    }

    void start()
    {
        lesson_.load();
        layout();
        // The title screen shows first; the warm-up runs while it is up.
        platform_.processEvents(ichiji_ticks());
        warmUp();
        for (;;) platform_.processEvents(std::nullopt);
    }

    lesson::Lesson& lesson() { return lesson_; }
    const ui::Viewport& viewport() const { return viewport_; }
    double dpr() const { return dpr_; }
    int border() const { return border_; }
    const ui::IntRect& gamenRect() const { return gamenRect_; }
    ui::Viewport interiorMap() const { return {viewport_.scale(), 0, 0}; }
    const ui::Viewport& mapOf(const scene::Object& o) const
    {
        return o.container() == scene::Container::Gamen ? interior_ : viewport_;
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

    // Visible scene objects of a container whose repaint box meets the dirty
    // box (logical pixels of that container), bottom to top.
    std::vector<int> paintList(scene::Container c, const ui::IntRect& dirty)
    {
        std::vector<int> out;
        const auto consider = [&](const scene::Object& o) {
            if (!o.visible()) return;
            const ui::IntRect r = mapOf(o).covering(o.paintBounds(), kRepaintMargin);
            if (r.left < dirty.left + dirty.width && dirty.left < r.left + r.width &&
                r.top < dirty.top + dirty.height && dirty.top < r.top + r.height) {
                out.push_back(idOf(o));
            }
        };
        if (c == scene::Container::Gamen) {
            for (const scene::Object* o : lesson_.scene.paintOrder()) consider(*o);
        } else {
            for (const scene::Object* o : lesson_.scene.allObjects()) {
                if (o->container() == scene::Container::Form && scene::isSceneObjectKind(o->kind()))
                    consider(*o);
            }
        }
        return out;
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
        const int container = o.container() == scene::Container::Gamen ? 1 : 0;
        for (const scene::Rect& r : {before, o.paintBounds()}) {
            const ui::IntRect d = mapOf(o).covering(r, kRepaintMargin);
            ichiji_dirty(container, d.left, d.top, d.width, d.height);
        }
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
    // Fits the design into the client area exactly as the desktop window does.
    void layout()
    {
        double size[3] = {ui::kDesignWidth, ui::kDesignHeight, 1};
        ichiji_client_size(size);
        dpr_ = size[2] > 0 ? size[2] : 1;
        viewport_ = ui::Viewport::fit(size[0], size[1]);
        const double scale = viewport_.scale();
        border_ = ui::pictureBorderPixels(scale);
        gamenRect_ = viewport_.toWholePixels(lesson_.scene.gamen.box());
        interior_ = interiorMap();
        ichiji_relayout();
        inkReset();
    }

    bool dispatchOne()
    {
        double e[4] = {0, 0, 0, 0};
        char text[256] = {};
        const int type = ichiji_next_event(e, text, static_cast<int>(sizeof text));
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
                const ui::Viewport map = interiorMap();
                const scene::MouseEvent m{static_cast<std::int16_t>(e[0]), static_cast<std::int16_t>(e[1]),
                                          map.xToTwips(e[2]), map.yToTwips(e[3])};
                const auto& handler = type == kMouseDown   ? s.gamen.onMouseDown
                                      : type == kMouseMove ? s.gamen.onMouseMove
                                                           : s.gamen.onMouseUp;
                if (handler) handler(m);
                break;
            }
            case kText:
                if (scene::Object* o = object(static_cast<int>(e[0]))) o->setText(text);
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

    double inkDevice(scene::Twips twips, int width) const
    {
        return ui::inkDeviceCoordinate(twips, viewport_.scale(), dpr_, width);
    }

    void drawSegment(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to) const
    {
        const int width = ui::deviceStrokeWidth(action.widthPx, viewport_.scale(), dpr_);
        const bool erase = action.kind == pen::InkAction::Kind::Erase;
        ichiji_ink_segment(inkDevice(from.x, width), inkDevice(from.y, width), inkDevice(to.x, width),
                           inkDevice(to.y, width), width, erase ? 0 : cssColor(action.color), erase ? 1 : 0,
                           width > 1 ? 1 : 0);
    }

    web::WebPlatform platform_;
    lesson::Lesson lesson_;
    std::vector<scene::Object*> objects_;
    std::unordered_map<const scene::Object*, int> ids_;
    ui::Viewport viewport_;
    ui::Viewport interior_;
    ui::IntRect gamenRect_;
    double dpr_ = 1;
    int border_ = 2;
};

View* view = nullptr;

const scene::Object& at(int id)
{
    static const scene::Object& none = view->lesson().scene.form1;
    const scene::Object* o = view->object(id);
    return o != nullptr ? *o : none;
}

int colorOrNone(bool has, scene::Color c)
{
    return has ? cssColor(c) : -1;
}

// Whole device pixels of a border or line `designPixels` wide, at least one.
int deviceWidth(int designPixels)
{
    return ui::deviceStrokeWidth(designPixels, view->viewport().scale(), view->dpr());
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
    return view->count();
}
EMSCRIPTEN_KEEPALIVE double ichiji_scale()
{
    return view->viewport().scale();
}
// Picture area: left, top, width, height in window pixels, then its border.
EMSCRIPTEN_KEEPALIVE void ichiji_gamen_frame(int* out)
{
    const ui::IntRect& r = view->gamenRect();
    out[0] = r.left;
    out[1] = r.top;
    out[2] = r.width;
    out[3] = r.height;
    out[4] = view->border();
}
// The picture area's border bands, outermost first: from, width (window
// pixels), top-left colour, bottom-right colour; returns how many.
EMSCRIPTEN_KEEPALIVE int ichiji_border_bands(int* out)
{
    const std::vector<ui::BorderBand> bands = ui::pictureBorderBands(view->border());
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
// Focusable objects in tab order, as ids; returns how many.
EMSCRIPTEN_KEEPALIVE int ichiji_tab_order(int* out, int max)
{
    int n = 0;
    for (const scene::Object* o : view->lesson().scene.tabOrder()) {
        if (n < max) out[n] = view->idOf(*o);
        ++n;
    }
    return std::min(n, max);
}
// Scene objects to paint for a dirty box of a container, bottom to top.
EMSCRIPTEN_KEEPALIVE int ichiji_paint_list(int container, int left, int top, int width, int height, int* out,
                                           int max)
{
    const std::vector<int> ids = view->paintList(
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
    return view->lesson().scene.isShown(at(id)) ? 1 : 0;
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
    const double px = ui::fontPixels(f.points, view->viewport().scale());
    return f.bold ? -px : px;
}
EMSCRIPTEN_KEEPALIVE const char* ichiji_picture(int id)
{
    static std::string name;
    name = scene::pictureName(at(id).picture());
    return name.c_str();
}
// A control's box in whole pixels of its container: the window, or the
// picture area's outer box for the palette (its border included).
EMSCRIPTEN_KEEPALIVE void ichiji_rect(int id, int* out)
{
    const scene::Object& o = at(id);
    const ui::Viewport& map = o.container() == scene::Container::Gamen
                                  ? view->interiorMap().withOrigin(view->border(), view->border())
                                  : view->viewport();
    const ui::IntRect r = map.toWholePixels(o.box());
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
    const ui::Viewport& map = view->mapOf(o);
    const double dpr = view->dpr();
    const auto device = [dpr](double logical) { return ui::snapToDevice(logical, dpr) * dpr; };
    switch (o.kind()) {
        case scene::Kind::Image: {
            const ui::PixelRect r = map.toPixels(o.box());
            out[0] = device(r.left);
            out[1] = device(r.top);
            out[2] = static_cast<double>(std::lround(r.width * dpr));
            out[3] = static_cast<double>(std::lround(r.height * dpr));
            break;
        }
        case scene::Kind::Circle: {
            const ui::PixelRect r = map.toPixels(ui::circleBox(o.box()));
            const double diameter = device(r.width);
            const double w = std::min<double>(deviceWidth(o.borderWidth()), diameter / 2);
            out[0] = device(r.left) + diameter / 2;
            out[1] = device(r.top) + diameter / 2;
            out[2] = std::max(0.0, (diameter - w) / 2);
            out[3] = w;
            break;
        }
        case scene::Kind::Line: {
            const int w = deviceWidth(o.borderWidth());
            // An end point names a design pixel; the line runs through its centre.
            const double half = map.designToPixels(0.5);
            out[0] = ui::strokeCentre(map.xToPixels(o.x1()) + half, w, dpr) * dpr;
            out[1] = ui::strokeCentre(map.yToPixels(o.y1()) + half, w, dpr) * dpr;
            out[2] = ui::strokeCentre(map.xToPixels(o.x2()) + half, w, dpr) * dpr;
            out[3] = ui::strokeCentre(map.yToPixels(o.y2()) + half, w, dpr) * dpr;
            out[4] = w;
            break;
        }
        case scene::Kind::Label: {
            const ui::PixelRect r = map.toPixels(o.box());
            out[0] = device(r.left);
            out[1] = device(r.top);
            out[2] = device(r.right());
            out[3] = device(r.bottom());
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
    static View theView;
    view = &theView;
    theView.start();
    return 0;
}
