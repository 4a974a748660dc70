// SPDX-License-Identifier: MIT
// The page's view of the lesson: the one place where the browser front end
// meets the C++ core. It owns the lesson, observes the scene and the ink,
// does all twip and pixel arithmetic with the desktop's viewport, tells the
// page what to sync and repaint through the bridge's imports, and takes the
// page's queued input events into the handlers. The exports (exports.cpp)
// read objects through it; the page only paints and places elements.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "lesson/lesson.h"
#include "lesson/problem_form.h"
#include "pen/ink_history.h"
#include "scene/object.h"
#include "view/device_map.h"
#include "view/moving_picture.h"
#include "view/viewport.h"
#include "web/web_platform.h"

namespace web {

// A colour &H00BBGGRR& as the page's 0xRRGGBB.
int cssColor(scene::Color c);

class PageView final : public scene::SceneObserver, public pen::InkObserver, private pen::InkPixels {
public:
    PageView();

    // Loads the lesson, lays the page out and runs the lesson's event loop;
    // never returns.
    [[noreturn]] void start();

    lesson::Lesson& lesson() { return lesson_; }
    // The title screen's problem form, which the page's address may fill.
    lesson::ProblemForm& problemForm() { return form_; }
    const view::Viewport& viewport() const { return viewport_; }
    double dpr() const { return dpr_; }
    // The picture area's border in window pixels, and its box.
    int border() const { return border_; }
    const view::IntRect& gamenRect() const { return gamenRect_; }
    // Twips of the picture area's interior to its CSS pixels.
    view::Viewport interiorMap() const { return {viewport_.scale(), 0, 0}; }
    // Twips of an object's container to that container's CSS pixels.
    view::Viewport mapOf(const scene::Object& o) const
    {
        return o.container() == scene::Container::Gamen ? interiorMap() : viewport_;
    }
    // The ink's raster is the interior at device resolution.
    view::DeviceMap inkDevice() const { return {interiorMap(), dpr_}; }
    // The device grid of an object's container canvas.
    view::DeviceMap deviceOf(const scene::Object& o) const { return {mapOf(o), dpr_}; }

    // The page's id of an object (ids run from 0 in the order objects are
    // first seen), and the object of an id (nullptr outside 0..count()-1).
    int idOf(const scene::Object& o);
    scene::Object* object(int id) const;
    int count() const { return static_cast<int>(objects_.size()); }

    // Visible scene objects of a container whose repaint box meets the dirty
    // box (logical pixels of that container), bottom to top.
    std::vector<int> paintList(scene::Container c, const view::IntRect& dirty);
    // The union of the visible window scene objects' repaint boxes, in
    // window pixels; empty when none shows.
    view::IntRect formExtent() const;

    void objectChanged(const scene::Object& o, scene::Property what, const scene::Rect& before) override;
    void segmentAdded(const pen::InkAction& action) override;
    void inkReset() override;
    void actionUndone(const pen::InkAction& undone) override;
    void actionRedone(const pen::InkAction& redone) override;
    // The ink's snapshots for undo, kept in the page's memory.
    const pen::InkHistory& inkHistory() const { return inkHistory_; }

private:
    static void dirty(scene::Container container, const view::IntRect& d);
    // Fits the design into the client area exactly as the desktop window does.
    void layout();
    // Takes one queued input event into the handlers; false when none is queued.
    bool dispatchOne();
    // pen::InkPixels: the ink canvas, through the bridge.
    void read(const pen::PixelRect& r, std::uint32_t* out) override;
    void write(const pen::PixelRect& r, const std::uint32_t* in) override;
    void drawSegment(const pen::InkAction& action, pen::InkPoint from, pen::InkPoint to) override;
    void drawActions(const std::vector<const pen::InkAction*>& actions,
                     const std::vector<pen::PixelRect>& clip) override;
    pen::PixelRect segmentBox(const pen::InkAction& action, pen::InkPoint from,
                              pen::InkPoint to) const override;
    // A canvas rasterises a clipped stroke's edges apart from an unclipped one's.
    bool clipsExactly() const override { return false; }

    WebPlatform platform_;
    lesson::Lesson lesson_;
    lesson::ProblemForm form_{lesson_};
    pen::InkHistory inkHistory_;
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

// The one view, made by the program's main before the lesson starts.
PageView& thePage();

}  // namespace web
