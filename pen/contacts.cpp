// SPDX-License-Identifier: MIT
#include "pen/contacts.h"

#include <cmath>

namespace pen {

namespace {
constexpr std::int16_t kLeft = 1;
constexpr std::int16_t kRight = 2;

PointerAction action(PointerAction::Type type, std::int16_t button, double x, double y)
{
    return {type, button, x, y};
}
}  // namespace

bool palmSized(double widthTwips, double heightTwips)
{
    return widthTwips > contact::kPalmTwips || heightTwips > contact::kPalmTwips;
}

bool ContactRules::penInUse(std::int64_t timeMs) const
{
    return penHeld_ || (penLast_ && timeMs - *penLast_ < contact::kPenGraceMs);
}

bool ContactRules::isPalm(int id, std::int64_t timeMs) const
{
    if (const auto t = touches_.find(id); t != touches_.end()) return t->second.palm;
    const auto lifted = liftedPalms_.find(id);
    return lifted != liftedPalms_.end() && timeMs - lifted->second < contact::kPalmClickMs;
}

void ContactRules::notePen(const Contact& c)
{
    if (c.kind != ContactKind::Pen) return;
    penLast_ = c.timeMs;
    if (c.phase == ContactPhase::Down) penHeld_ = true;
    if (c.phase == ContactPhase::Up || c.phase == ContactPhase::Cancel) penHeld_ = false;
}

// Passes on a finger's held-back stroke once it is old enough.
void ContactRules::settle(std::int64_t now, std::vector<PointerAction>& out)
{
    if (settled_ || !writer_ || !writerIsFinger_) return;
    const Touch& t = touches_.at(*writer_);
    if (now - t.landed < contact::kSettleMs && held_.size() <= contact::kSettleReports) return;
    out.insert(out.end(), held_.begin(), held_.end());
    held_.clear();
    settled_ = true;
}

// The writing finger stops: a stroke not yet passed on is dropped whole.
void ContactRules::endTouchStroke(std::vector<PointerAction>& out)
{
    const Touch& t = touches_.at(*writer_);
    if (settled_) out.push_back(action(PointerAction::Type::Up, kLeft, t.x, t.y));
    held_.clear();
    settled_ = true;
    writer_.reset();
}

void ContactRules::fingerDown(const Contact& c, std::vector<PointerAction>& out)
{
    std::vector<int> fingers;
    for (const auto& [id, t] : touches_) {
        if (t.surface && !t.palm && id != c.id) fingers.push_back(id);
    }
    Touch& t = touches_[c.id];
    t = Touch{c.x, c.y, c.x, c.y, c.timeMs, c.surface, false, palmSized(c.width, c.height), std::nullopt};
    if (!c.surface || t.palm) return;
    const bool penBusy = penInUse(c.timeMs);
    if (fingers.empty()) {
        if (!writer_ && !penBusy) {
            writer_ = c.id;
            writerIsFinger_ = true;
            settled_ = false;
            held_ = {action(PointerAction::Type::Down, kLeft, c.x, c.y)};
        }
        return;
    }
    // A second finger soon after the first, which has hardly moved: the
    // start of a two-finger tap; the first finger's stroke ends here. While
    // a pen is in use fingers are held back, their tap too.
    Touch& first = touches_.at(fingers.front());
    if (fingers.size() == 1 && !penBusy && c.timeMs - first.landed <= contact::kTapLandMs && !first.moved) {
        taps_[fingers.front()] = Tap{first.landed, 0, false};
        first.tap = fingers.front();
        t.tap = fingers.front();
        if (writer_ == fingers.front()) endTouchStroke(out);
    }
}

void ContactRules::fingerMove(const Contact& c, std::vector<PointerAction>& out)
{
    const auto found = touches_.find(c.id);
    if (found == touches_.end()) return;
    Touch& t = found->second;
    t.x = c.x;
    t.y = c.y;
    if (std::abs(c.x - t.x0) > contact::kTapSlopTwips || std::abs(c.y - t.y0) > contact::kTapSlopTwips) {
        t.moved = true;
    }
    // A contact that spreads to a palm's size stops writing there.
    if (!t.palm && palmSized(c.width, c.height)) {
        t.palm = true;
        if (t.tap) taps_[*t.tap].spoiled = true;
        if (writer_ == c.id) endTouchStroke(out);
    }
    if (writer_ != c.id) return;
    const PointerAction move = action(PointerAction::Type::Move, kLeft, c.x, c.y);
    if (settled_) {
        out.push_back(move);
    } else {
        held_.push_back(move);
        settle(c.timeMs, out);
    }
}

void ContactRules::fingerUp(const Contact& c, std::vector<PointerAction>& out)
{
    // A contact may spread where it stands and report its size only as it
    // lifts, or even after its release (a second Up).
    const bool spread = palmSized(c.width, c.height);
    const auto found = touches_.find(c.id);
    if (found == touches_.end()) {
        if (spread) liftedPalms_[c.id] = c.timeMs;
        return;
    }
    if (spread) found->second.palm = true;
    const Touch t = found->second;
    if (writer_ == c.id) {
        if (t.palm) {
            endTouchStroke(out);
        } else {
            out.insert(out.end(), held_.begin(), held_.end());
            held_.clear();
            settled_ = true;
            out.push_back(action(PointerAction::Type::Up, kLeft, t.x, t.y));
            writer_.reset();
        }
    }
    touches_.erase(found);
    if (t.palm) liftedPalms_[c.id] = c.timeMs;
    if (!t.tap) return;
    Tap& tap = taps_[*t.tap];
    if (c.phase == ContactPhase::Cancel || t.palm || t.moved || penInUse(c.timeMs)) tap.spoiled = true;
    if (++tap.lifted < 2) return;
    const bool wipe = !tap.spoiled && c.timeMs - tap.start <= contact::kTapLiftMs;
    taps_.erase(*t.tap);
    if (!wipe) return;
    out.push_back(action(PointerAction::Type::Down, kRight, c.x, c.y));
    out.push_back(action(PointerAction::Type::Up, kRight, c.x, c.y));
}

// The mouse and the pen: one writes while no other pointer does; a pen's
// press takes over from a finger (a palm may have landed first).
void ContactRules::pointer(const Contact& c, std::vector<PointerAction>& out)
{
    if (writer_ && *writer_ != c.id) {
        if (c.kind != ContactKind::Pen || c.phase != ContactPhase::Down || !writerIsFinger_) return;
        endTouchStroke(out);
    }
    switch (c.phase) {
        case ContactPhase::Hover:
        case ContactPhase::Move:
            out.push_back(action(PointerAction::Type::Move, c.buttons, c.x, c.y));
            break;
        case ContactPhase::Down:
            writer_ = c.id;
            writerIsFinger_ = false;
            out.push_back(action(PointerAction::Type::Down, c.button, c.x, c.y));
            break;
        case ContactPhase::Up:
            if (writer_ != c.id) return;
            out.push_back(action(PointerAction::Type::Up, c.button, c.x, c.y));
            if (c.buttons == 0) writer_.reset();
            break;
        case ContactPhase::Cancel:
            if (writer_ != c.id) return;
            out.push_back(action(PointerAction::Type::Up, kLeft, c.x, c.y));
            writer_.reset();
            break;
    }
}

std::vector<PointerAction> ContactRules::feed(const Contact& c)
{
    std::vector<PointerAction> out;
    // Palms that lifted long ago are forgotten.
    std::erase_if(liftedPalms_, [&](const auto& p) { return c.timeMs - p.second >= contact::kPalmClickMs; });
    settle(c.timeMs, out);
    notePen(c);
    if (c.kind != ContactKind::Finger) {
        if (c.surface || (writer_ && *writer_ == c.id)) pointer(c, out);
        return out;
    }
    switch (c.phase) {
        case ContactPhase::Down:
            fingerDown(c, out);
            break;
        case ContactPhase::Move:
        case ContactPhase::Hover:
            fingerMove(c, out);
            break;
        case ContactPhase::Up:
        case ContactPhase::Cancel:
            fingerUp(c, out);
            break;
    }
    return out;
}

}  // namespace pen
