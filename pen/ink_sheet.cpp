// SPDX-License-Identifier: MIT
#include "pen/ink_sheet.h"

#include <algorithm>
#include <cmath>

namespace pen {

namespace {

// Keeps ink as a list of actions and reports changes of that list to the observer. Pen and eraser
// segments both go through extend(), which lengthens the open action or appends a new one; undo
// and redo move whole actions between done_ and redo_. While open_ is true, done_ is not empty and
// its last action is still growing, so wipe, undo and redo clear the flag first. The geometry at
// the top decides whether an eraser segment meets a visible stroke.
struct Vec {
    double x, y;
};

Vec minus(InkPoint a, InkPoint b)
{
    return {static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y};
}

double dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y;
}

double cross(Vec a, Vec b)
{
    return a.x * b.y - a.y * b.x;
}

// Distance from p to the segment a-b.
double pointToSegment(InkPoint p, InkPoint a, InkPoint b)
{
    const Vec ab = minus(b, a);
    const Vec ap = minus(p, a);
    const double length2 = dot(ab, ab);
    // Clamping measures from the nearer end when p lies beyond the segment: for a (0,0), b (10,0),
    // p (13,4), 130 / 100 becomes 1 and the distance is 5. Zero length would divide by zero, so t
    // stays 0.
    const double t = length2 == 0 ? 0 : std::clamp(dot(ap, ab) / length2, 0.0, 1.0);
    return std::hypot(ap.x - t * ab.x, ap.y - t * ab.y);
}

// Whether the segments cross or touch (each end strictly on the other's sides).
bool segmentsCross(InkPoint a0, InkPoint a1, InkPoint b0, InkPoint b1)
{
    const double d1 = cross(minus(a1, a0), minus(b0, a0));
    const double d2 = cross(minus(a1, a0), minus(b1, a0));
    const double d3 = cross(minus(b1, b0), minus(a0, b0));
    const double d4 = cross(minus(b1, b0), minus(a1, b0));
    // A zero product, from touching or collinear segments, gives false; segmentDistance then
    // relies on its end-point distances.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

double segmentDistance(InkPoint a0, InkPoint a1, InkPoint b0, InkPoint b1)
{
    if (segmentsCross(a0, a1, b0, b1)) return 0;
    // Segments that do not cross are closest at an end of one of them, so four tests suffice.
    return std::min({pointToSegment(a0, b0, b1), pointToSegment(a1, b0, b1), pointToSegment(b0, a0, a1),
                     pointToSegment(b1, a0, a1)});
}

void InkSheet::setStrokeWidth(int px)
{
    strokeWidth_ = std::max(px, 1);
}

void InkSheet::drawSegment(InkPoint from, InkPoint to, scene::Color color)
{
    extend(InkAction::Kind::Stroke, from, to, color);
}

void InkSheet::eraseSegment(InkPoint from, InkPoint to)
{
    extend(InkAction::Kind::Erase, from, to, 0);
}

void InkSheet::extend(InkAction::Kind kind, InkPoint from, InkPoint to, scene::Color color)
{
    if (from == to) return;
    // Testing open_ first keeps back() off an empty list.
    const bool continues = open_ && done_.back().kind == kind && done_.back().color == color &&
                           done_.back().widthPx == strokeWidth_ && done_.back().points.back() == from;
    if (continues) {
        done_.back().points.push_back(to);
    } else {
        // An eraser segment over blank paper would be an undo step that
        // changes nothing on screen.
        if (kind == InkAction::Kind::Erase && !touchesVisibleStroke(from, to)) return;
        done_.push_back({.kind = kind, .color = color, .widthPx = strokeWidth_, .points = {from, to}});
        redo_.clear();
        open_ = true;
    }
    // Called last, so the observer sees the finished list.
    if (observer_) observer_->segmentAdded(done_.back());
}

void InkSheet::endAction()
{
    // A closed action takes no more points: give back the room grown for them.
    if (open_) done_.back().points.shrink_to_fit();
    open_ = false;
}

void InkSheet::wipe()
{
    open_ = false;
    const bool inkVisible = !done_.empty() && done_.back().kind != InkAction::Kind::Wipe;
    if (!inkVisible) return;
    done_.push_back({.kind = InkAction::Kind::Wipe});
    redo_.clear();
    if (observer_) observer_->inkReset();
}

bool InkSheet::undo()
{
    open_ = false;
    if (done_.empty()) return false;
    // The action moves before the observer hears of it, so actionCount() is already the lower
    // count.
    redo_.push_back(std::move(done_.back()));
    done_.pop_back();
    if (observer_) observer_->actionUndone(redo_.back());
    return true;
}

bool InkSheet::redo()
{
    open_ = false;
    if (redo_.empty()) return false;
    done_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    if (observer_) observer_->actionRedone(done_.back());
    return true;
}

std::vector<const InkAction*> InkSheet::visibleActions() const
{
    const auto lastWipe = std::find_if(done_.rbegin(), done_.rend(),
                                       [](const InkAction& a) { return a.kind == InkAction::Kind::Wipe; });
    std::vector<const InkAction*> visible;
    visible.reserve(static_cast<std::size_t>(lastWipe - done_.rbegin()));
    // base() is the element after the wipe, or the beginning without one: for stroke, wipe,
    // stroke, erase it starts at index 2.
    for (auto it = lastWipe.base(); it != done_.end(); ++it) visible.push_back(&*it);
    return visible;
}

bool InkSheet::showsInk() const
{
    for (auto it = done_.rbegin(); it != done_.rend() && it->kind != InkAction::Kind::Wipe; ++it) {
        if (it->kind == InkAction::Kind::Stroke) return true;
    }
    return false;
}

bool InkSheet::touchesVisibleStroke(InkPoint from, InkPoint to) const
{
    for (auto it = done_.rbegin(); it != done_.rend() && it->kind != InkAction::Kind::Wipe; ++it) {
        if (it->kind != InkAction::Kind::Stroke) continue;
        // The two bands meet when their centre lines come closer than half
        // their widths together.
        const double reach = (strokeWidth_ + it->widthPx) / 2.0 * scene::kTwipsPerPixel;
        for (std::size_t i = 1; i < it->points.size(); ++i) {
            // Erasures are not subtracted, so a stroke already rubbed out still counts.
            if (segmentDistance(from, to, it->points[i - 1], it->points[i]) < reach) return true;
        }
    }
    return false;
}

}  // namespace pen
