// SPDX-License-Identifier: MIT
#include "pen/ink_sheet.h"

#include <algorithm>

namespace pen {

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
    const bool continues = open_ && done_.back().kind == kind && done_.back().color == color &&
                           done_.back().widthPx == strokeWidth_ && done_.back().points.back() == from;
    if (continues) {
        done_.back().points.push_back(to);
    } else {
        // An eraser pass over a sheet with no stroke would be an undo step
        // that changes nothing on screen.
        if (kind == InkAction::Kind::Erase && !hasVisibleStroke()) return;
        done_.push_back({.kind = kind, .color = color, .widthPx = strokeWidth_, .points = {from, to}});
        redo_.clear();
        open_ = true;
    }
    if (observer_) observer_->segmentAdded(done_.back());
}

void InkSheet::endAction()
{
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
    for (auto it = lastWipe.base(); it != done_.end(); ++it) visible.push_back(&*it);
    return visible;
}

bool InkSheet::hasVisibleStroke() const
{
    for (auto it = done_.rbegin(); it != done_.rend() && it->kind != InkAction::Kind::Wipe; ++it) {
        if (it->kind == InkAction::Kind::Stroke) return true;
    }
    return false;
}

}  // namespace pen
