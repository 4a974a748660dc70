// SPDX-License-Identifier: MIT
// The page's view of the lesson: the one place where the browser front end
// meets the C++ core. It owns the lesson, observes the scene and the ink,
// does all twip and pixel arithmetic with the desktop's viewport, and takes
// the page's queued input events into the handlers. The page reads objects
// through the exported getters below and only paints and places elements.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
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
#include "web/bridge.h"
#include "web/web_platform.h"

namespace {

using web::bridge::Event;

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
            web::bridge::TextSize size;
            const scene::Font f = label.font();
            const double px = view::fontPixels(f.points, 1.0);
            ichiji_text_size(label.caption().c_str(), f.bold ? -px : px, &size);
            return view::TextSize{size.width, size.height};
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
    // The device grid of an object's container canvas.
    view::DeviceMap deviceOf(const scene::Object& o) const { return {mapOf(o), dpr_}; }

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
            ichiji_object_changed(id, what);
            return;
        }
        // A hidden object that moves or changes shows nothing new.
        if (!o.visible() && what != scene::Property::Visible) return;
        if (&o == &lesson_.scene.shape3) {
            ichiji_cursor_changed();
            return;
        }
        view::MovingPicture::Step step;
        if (o.container() == scene::Container::Gamen && layered_) {
            // A gliding picture moves as its own layer and repaints nothing.
            step = moving_.changed(lesson_.scene.paintOrder(), o, what, before, mapOf(o));
            if (step.sunk != nullptr) dirty(o.container(), mapOf(o).repaintBox(step.sunk->paintBounds()));
            if (step.layerChanged)
                ichiji_float(moving_.floating() != nullptr ? idOf(*moving_.floating()) : -1);
        }
        if (step.repaintBefore) dirty(o.container(), mapOf(o).repaintBox(before));
        if (step.repaintAfter) dirty(o.container(), mapOf(o).repaintBox(o.paintBounds()));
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
    static void dirty(scene::Container container, const view::IntRect& d)
    {
        ichiji_dirty(container, d.left, d.top, d.width, d.height);
    }

    // Fits the design into the client area exactly as the desktop window does.
    void layout()
    {
        web::bridge::ClientSize size{view::kDesignWidth, view::kDesignHeight, 1};
        ichiji_client_size(&size);
        dpr_ = size.dpr > 0 ? size.dpr : 1;
        viewport_ = view::Viewport::fit(size.width, size.height);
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
        web::bridge::QueuedEvent e;
        if (!ichiji_next_event(&e)) return false;
        scene::Scene& s = lesson_.scene;
        switch (static_cast<Event>(e.type)) {
            case Event::Click:
                if (scene::Object* o = object(e.target)) {
                    o->userClick();
                    // The model decides a box's value; the page shows what it decided.
                    ichiji_object_changed(idOf(*o), scene::Property::Value);
                }
                break;
            case Event::MouseDown:
            case Event::MouseMove:
            case Event::MouseUp: {
                const view::Viewport map = interiorMap();
                const scene::MouseEvent m{static_cast<std::int16_t>(e.button),
                                          static_cast<std::int16_t>(e.shift), map.xToTwips(e.x),
                                          map.yToTwips(e.y)};
                const auto type = static_cast<Event>(e.type);
                const auto& handler = type == Event::MouseDown   ? s.gamen.onMouseDown
                                      : type == Event::MouseMove ? s.gamen.onMouseMove
                                                                 : s.gamen.onMouseUp;
                if (handler) handler(m);
                break;
            }
            case Event::Text:
                if (scene::Object* o = object(e.target)) {
                    std::string text(static_cast<std::size_t>(std::max(0, e.textBytes)) + 1, '\0');
                    ichiji_event_text(text.data(), static_cast<int>(text.size()));
                    text.resize(text.size() - 1);
                    o->setText(text);
                }
                break;
            case Event::Resize:
                layout();
                break;
            case Event::Undo:
                lesson_.undoInk();
                break;
            case Event::Redo:
                lesson_.redoInk();
                break;
            case Event::None:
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
        const web::bridge::InkSegment segment{x(from.x),     y(from.y),
                                              x(to.x),       y(to.y),
                                              width,         erase ? 0 : cssColor(action.color),
                                              erase ? 1 : 0, view::inkEndsRound(width) ? 1 : 0};
        ichiji_ink_segment(&segment);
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

// The exports, as web/bridge.json declares them (bridge.h); each reads the
// lesson through the page's view.
extern "C" {

// --- the window as a whole ---
void* ichiji_scratch()
{
    alignas(8) static std::array<std::byte, web::bridge::kScratchBytes> buffer;
    return buffer.data();
}
int ichiji_count()
{
    return page->count();
}
double ichiji_scale()
{
    return page->viewport().scale();
}
void ichiji_gamen_frame(web::bridge::GamenFrame* out)
{
    const view::IntRect& r = page->gamenRect();
    *out = {r.left, r.top, r.width, r.height, page->border()};
}
int ichiji_border_bands(web::bridge::BorderBand* out, int max)
{
    const std::vector<view::BorderBand> bands = view::pictureBorderBands(page->border());
    const int n = std::min(static_cast<int>(bands.size()), max);
    for (int i = 0; i < n; ++i) {
        const view::BorderBand& b = bands[static_cast<std::size_t>(i)];
        out[i] = {b.from, b.width, cssColor(b.topLeft), cssColor(b.bottomRight)};
    }
    return n;
}
void ichiji_look(web::bridge::Look* out)
{
    const view::Look& look = view::kLook;
    *out = {cssColor(look.window),
            cssColor(look.picture),
            cssColor(look.ink),
            cssColor(view::kEraserRingBands[0].color),
            cssColor(view::kEraserRingBands[1].color),
            look.roundInkFrom};
}
int ichiji_font_face_count()
{
    return static_cast<int>(view::kFontFaces.size());
}
const char* ichiji_font_face(int index)
{
    static std::string face;
    face = index >= 0 && index < ichiji_font_face_count() ? view::kFontFaces[static_cast<std::size_t>(index)]
                                                          : "";
    return face.c_str();
}
int ichiji_ink_keys(web::bridge::InkKey* out, int max)
{
    const int n = std::min(static_cast<int>(view::kInkKeys.size()), max);
    for (int i = 0; i < n; ++i) {
        const view::InkKey& k = view::kInkKeys[static_cast<std::size_t>(i)];
        out[i] = {k.letter, k.shift ? 1 : 0, k.redo ? 1 : 0};
    }
    return n;
}
bool ichiji_eraser_ring(web::bridge::EraserRing* out)
{
    const lesson::Lesson& l = page->lesson();
    if (!l.scene.shape3.visible()) return false;
    const double dpr = page->dpr();
    const view::EraserRing r =
        view::eraserRing(l.vars.lastX, l.vars.lastY, l.ink.strokeWidth(), page->inkDevice());
    *out = {r.left * dpr, r.top * dpr, r.diameter * dpr, r.darkBand * dpr, r.lightBand * dpr};
    return true;
}
int ichiji_tab_order(int* out, int max)
{
    int n = 0;
    for (const scene::Object* o : page->lesson().scene.tabOrder()) {
        if (n == max) break;
        out[n++] = page->idOf(*o);
    }
    return n;
}
void ichiji_form_extent(web::bridge::Box* out)
{
    const view::IntRect r = page->formExtent();
    *out = {r.left, r.top, r.width, r.height};
}
int ichiji_paint_list(scene::Container container, int left, int top, int width, int height, int* out, int max)
{
    const std::vector<int> ids = page->paintList(container, {left, top, width, height});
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
    return at(id).visible();
}
bool ichiji_shown(int id)
{
    return page->lesson().scene.isShown(at(id));
}
bool ichiji_enabled(int id)
{
    return at(id).enabled();
}
const char* ichiji_caption(int id)
{
    return at(id).caption().c_str();
}
const char* ichiji_text(int id)
{
    return at(id).text().c_str();
}
int ichiji_value(int id)
{
    const scene::Object& o = at(id);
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
    const scene::Object& o = at(id);
    *out = {colorOrNone(o.hasForeColor(), o.foreColor()), colorOrNone(o.hasBackColor(), o.backColor()),
            colorOrNone(o.hasBorderColor(), o.borderColor()), colorOrNone(o.fillSolid(), o.fillColor())};
}
double ichiji_font_px(int id)
{
    const scene::Font f = at(id).font();
    const double px = view::fontPixels(f.points, page->viewport().scale());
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
    const view::Viewport& map = o.container() == scene::Container::Gamen
                                    ? view::Viewport(page->viewport().scale(), page->border(), page->border())
                                    : page->viewport();
    const view::IntRect r = map.toWholePixels(o.box());
    *out = {r.left, r.top, r.width, r.height};
}
void ichiji_image_geometry(int id, web::bridge::ImageGeometry* out)
{
    const scene::Object& o = at(id);
    const double dpr = page->dpr();
    const view::ImagePlacement p = view::imagePlacement(o, page->deviceOf(o));
    *out = {p.left * dpr, p.top * dpr, static_cast<double>(p.deviceWidth),
            static_cast<double>(p.deviceHeight)};
}
void ichiji_circle_geometry(int id, web::bridge::CircleGeometry* out)
{
    const scene::Object& o = at(id);
    const double dpr = page->dpr();
    const view::CirclePlacement p = view::circlePlacement(o, page->deviceOf(o));
    *out = {(p.left + p.diameter / 2) * dpr, (p.top + p.diameter / 2) * dpr,
            std::max(0.0, (p.diameter - p.penWidth) / 2) * dpr, p.penWidth * dpr};
}
void ichiji_line_geometry(int id, web::bridge::LineGeometry* out)
{
    const scene::Object& o = at(id);
    const double dpr = page->dpr();
    const view::LinePlacement p = view::linePlacement(o, page->deviceOf(o));
    *out = {p.x1 * dpr, p.y1 * dpr, p.x2 * dpr, p.y2 * dpr, static_cast<double>(p.deviceWidth)};
}
void ichiji_label_geometry(int id, web::bridge::LabelGeometry* out)
{
    const scene::Object& o = at(id);
    const double dpr = page->dpr();
    const view::BoxPlacement p = view::labelPlacement(o, page->deviceOf(o));
    *out = {p.left * dpr, p.top * dpr, p.right * dpr, p.bottom * dpr, ichiji_font_px(id) * dpr};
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
