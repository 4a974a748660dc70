// SPDX-License-Identifier: MIT
#include "web/page_view.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "view/look.h"
#include "view/object_geometry.h"
#include "view/paint_geometry.h"
#include "web/bridge.h"

namespace web {

namespace {

using bridge::EventType;

// Device pixels of the picture area above which a gliding picture moves as
// its own layer: below, handing the changed canvas to the display costs the
// browser less than the page frame that moves a layer (measured in Chromium).
constexpr double kLayeredAbovePixels = 2.5e6;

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

PageView* thePageView = nullptr;

}  // namespace

int cssColor(scene::Color c)
{
    return (scene::redOf(c) << 16) | (scene::greenOf(c) << 8) | scene::blueOf(c);
}

PageView& thePage()
{
    return *thePageView;
}

PageView::PageView()
    : platform_([this] { return dispatchOne(); }, [] { ichiji_paint(); }),
      lesson_(platform_),
      inkHistory_(lesson_.ink, *this)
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

void PageView::start()
{
    // Auto-size labels take their caption's size in the page's font, as
    // the desktop's take theirs in its own.
    view::fitLabelsToCaptions(lesson_.scene, [](const scene::Object& label) {
        bridge::TextSize size;
        const scene::Font f = label.font();
        const double px = view::fontPixels(f.points, 1.0);
        ichiji_text_size(label.caption().c_str(), f.bold ? -px : px, &size);
        return view::TextSize{size.width, size.height};
    });
    lesson_.load();
    // A problem in the page's address (a link, a bookmark, a reload) is the
    // lesson's; one it cannot draw opens the form with its reason.
    std::array<char, 64> address{};
    ichiji_page_address(address.data(), static_cast<int>(address.size()));
    form_.applyAddress(address.data());
    layout();
    // The title screen shows first; the warm-up runs while it is up.
    platform_.processEvents(ichiji_ticks());
    warmUp();
    for (;;) platform_.processEvents(std::nullopt);
}

int PageView::idOf(const scene::Object& o)
{
    const auto it = ids_.find(&o);
    if (it != ids_.end()) return it->second;
    const int id = static_cast<int>(objects_.size());
    objects_.push_back(const_cast<scene::Object*>(&o));
    ids_[&o] = id;
    return id;
}

scene::Object* PageView::object(int id) const
{
    return id >= 0 && id < static_cast<int>(objects_.size()) ? objects_[static_cast<std::size_t>(id)]
                                                             : nullptr;
}

std::vector<int> PageView::paintList(scene::Container c, const view::IntRect& dirty)
{
    std::vector<int> out;
    // A hidden picture area shows none of its objects (the title screen).
    if (c == scene::Container::Gamen && !lesson_.scene.gamen.visible()) return out;
    const auto consider = [&](const scene::Object& o) {
        if (!o.visible()) return;
        if (view::meet(mapOf(o).repaintBox(o.paintBounds()), dirty)) out.push_back(idOf(o));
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

view::IntRect PageView::formExtent() const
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

void PageView::objectChanged(const scene::Object& o, scene::Property what, const scene::Rect& before)
{
    const int id = idOf(o);
    // The form shows on the title screen only, whose picture leaves at スタート.
    if (&o == &lesson_.scene.image1 && what == scene::Property::Visible) ichiji_problem_changed();
    if (!scene::isSceneObjectKind(o.kind())) {
        // The picture area painted nothing while hidden: all of it shows now.
        if (&o == &lesson_.scene.gamen && what == scene::Property::Visible && o.visible()) {
            dirty(scene::Container::Gamen,
                  {0, 0, gamenRect_.width - 2 * border_, gamenRect_.height - 2 * border_});
        }
        ichiji_object_changed(id, what);
        return;
    }
    // A hidden object that moves or changes shows nothing new, nor does
    // anything in a hidden picture area.
    if (!o.visible() && what != scene::Property::Visible) return;
    if (o.container() == scene::Container::Gamen && !lesson_.scene.gamen.visible()) return;
    if (&o == &lesson_.scene.shape3) {
        ichiji_cursor_changed();
        return;
    }
    view::MovingPicture::Step step;
    if (o.container() == scene::Container::Gamen && layered_) {
        // A gliding picture moves as its own layer and repaints nothing.
        step = moving_.changed(lesson_.scene.paintOrder(), o, what, before, mapOf(o));
        if (step.sunk != nullptr) dirty(o.container(), mapOf(o).repaintBox(step.sunk->paintBounds()));
        if (step.layerChanged) ichiji_float(moving_.floating() != nullptr ? idOf(*moving_.floating()) : -1);
    }
    const view::IntRect was = mapOf(o).repaintBox(before);
    const view::IntRect is = mapOf(o).repaintBox(o.paintBounds());
    // A glide's step: the two boxes meet, and one repaint of the box around
    // both paints each object once rather than twice where they overlap.
    if (step.repaintBefore && step.repaintAfter && view::meet(was, is)) {
        dirty(o.container(), view::unite(was, is));
        return;
    }
    if (step.repaintBefore) dirty(o.container(), was);
    if (step.repaintAfter) dirty(o.container(), is);
}

void PageView::segmentAdded(const pen::InkAction& action)
{
    inkHistory_.segmentAdded(action);
}

void PageView::inkReset()
{
    inkHistory_.inkReset();
}

void PageView::actionUndone(const pen::InkAction& undone)
{
    inkHistory_.actionUndone(undone);
}

void PageView::actionRedone(const pen::InkAction& redone)
{
    inkHistory_.actionRedone(redone);
}

void PageView::dirty(scene::Container container, const view::IntRect& d)
{
    ichiji_dirty(container, d.left, d.top, d.width, d.height);
}

void PageView::layout()
{
    bridge::ClientSize size{.width = view::kDesignWidth, .height = view::kDesignHeight, .dpr = 1};
    ichiji_client_size(&size);
    dpr_ = size.dpr > 0 ? size.dpr : 1;
    viewport_ = view::Viewport::fit(size.width, size.height);
    const double scale = viewport_.scale();
    border_ = view::pictureBorderPixels(scale);
    gamenRect_ = viewport_.toWholePixels(lesson_.scene.gamen.box());
    moving_.drop();
    layered_ = gamenRect_.width * gamenRect_.height * dpr_ * dpr_ > kLayeredAbovePixels;
    ichiji_relayout();
    bridge::Box ink;
    ichiji_ink_size(&ink);
    inkHistory_.resize(ink.width, ink.height);
}

bool PageView::dispatchOne()
{
    bridge::QueuedEvent e;
    if (!ichiji_next_event(&e)) return false;
    scene::Scene& s = lesson_.scene;
    switch (static_cast<EventType>(e.type)) {
        case EventType::Click:
            if (scene::Object* o = object(e.target)) {
                o->userClick();
                // The model decides a box's value; the page shows what it decided.
                ichiji_object_changed(idOf(*o), scene::Property::Value);
            }
            break;
        case EventType::MouseDown:
        case EventType::MouseMove:
        case EventType::MouseUp: {
            const view::Viewport map = interiorMap();
            const scene::MouseEvent m{static_cast<std::int16_t>(e.button), static_cast<std::int16_t>(e.shift),
                                      map.xToTwips(e.x), map.yToTwips(e.y)};
            const auto type = static_cast<EventType>(e.type);
            const auto& handler = type == EventType::MouseDown   ? s.gamen.onMouseDown
                                  : type == EventType::MouseMove ? s.gamen.onMouseMove
                                                                 : s.gamen.onMouseUp;
            if (handler) handler(m);
            break;
        }
        case EventType::Text:
            if (scene::Object* o = object(e.target)) {
                std::string text(static_cast<std::size_t>(std::max(0, e.textBytes)) + 1, '\0');
                ichiji_event_text(text.data(), static_cast<int>(text.size()));
                text.resize(text.size() - 1);
                o->setText(text);
            }
            break;
        case EventType::Resize:
            layout();
            break;
        case EventType::Undo:
            lesson_.undoInk();
            break;
        case EventType::Redo:
            lesson_.redoInk();
            break;
        case EventType::None:
            break;
    }
    return true;
}

void PageView::read(const pen::PixelRect& r, std::uint32_t* out)
{
    ichiji_ink_read(r.left, r.top, r.width, r.height, out);
}

void PageView::write(const pen::PixelRect& r, const std::uint32_t* in)
{
    if (r == inkHistory_.rasterRect() && in == nullptr) {
        ichiji_ink_clear();
    } else {
        ichiji_ink_write(r.left, r.top, r.width, r.height, const_cast<std::uint32_t*>(in));
    }
}

void PageView::drawSegment(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to)
{
    const view::InkSegmentGeometry g =
        view::inkSegment(inkDevice(), action.widthPx, from.x, from.y, to.x, to.y);
    const bool erase = action.kind == pen::InkAction::Kind::Erase;
    const bridge::InkSegment segment{.x1 = g.x1,
                                     .y1 = g.y1,
                                     .x2 = g.x2,
                                     .y2 = g.y2,
                                     .width = g.width,
                                     .color = erase ? 0 : cssColor(action.color),
                                     .erase = erase ? 1 : 0,
                                     .roundCap = view::inkEndsRound(g.width) ? 1 : 0};
    ichiji_ink_segment(&segment);
}

void PageView::drawActions(const std::vector<const pen::InkAction*>& actions,
                           const std::vector<pen::PixelRect>&)
{
    // Never clipped here (clipsExactly() is false).
    for (const pen::InkAction* action : actions) {
        for (std::size_t i = 1; i < action->points.size(); ++i)
            drawSegment(*action, action->points[i - 1], action->points[i]);
    }
}

pen::PixelRect PageView::segmentBox(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to) const
{
    const view::IntRect box = view::inkSegment(inkDevice(), action.widthPx, from.x, from.y, to.x, to.y).box;
    return {box.left, box.top, box.width, box.height};
}

}  // namespace web

int main()
{
    try {
        static web::PageView theView;
        web::thePageView = &theView;
        theView.start();
    } catch (...) {
        // Only running out of memory throws here, and the lesson cannot go on: end at once.
        std::abort();
    }
    return 0;
}
