// SPDX-License-Identifier: MIT
// The teacher's ink: everything the pen has drawn or erased, kept as a list
// of actions in picture-area twips so that it survives every repaint and any
// change of the window's scale, with undo and redo. A view observes it and
// keeps a raster copy: one new segment costs one segment's drawing.
#pragma once

#include <cstddef>
#include <vector>

#include "scene/types.h"

namespace pen {

struct InkPoint {
    scene::Twips x = 0;
    scene::Twips y = 0;
    friend bool operator==(const InkPoint&, const InkPoint&) = default;
};

// One undoable action: a stroke of the pen, a pass of the eraser (a chain of
// segments through `points`, at least two of them), or a wipe of all ink.
struct InkAction {
    enum class Kind { Stroke, Erase, Wipe };
    Kind kind = Kind::Stroke;
    scene::Color color = 0;  // Stroke only
    int widthPx = 1;         // Stroke and Erase: width in design pixels
    std::vector<InkPoint> points;
};

// The shortest distance in twips between the segments a0-a1 and b0-b1 (a
// segment may be a single point); 0 when they cross.
double segmentDistance(InkPoint a0, InkPoint a1, InkPoint b0, InkPoint b1);

class InkObserver {
public:
    virtual ~InkObserver() = default;
    // The last action in visibleActions() grew by the segment from
    // points[n - 2] to points[n - 1] (a new action arrives with its first
    // segment, n == 2).
    virtual void segmentAdded(const InkAction& action) = 0;
    // The visible ink changed as a whole (a wipe): redraw it all.
    virtual void inkReset() = 0;
    // `undone` was taken back (it is now the last redoable action), or
    // `redone` was brought back (it is now the last recorded action). A
    // view that cannot do better redraws it all.
    virtual void actionUndone(const InkAction& undone)
    {
        (void)undone;
        inkReset();
    }
    virtual void actionRedone(const InkAction& redone)
    {
        (void)redone;
        inkReset();
    }
};

class InkSheet {
public:
    // Width in design pixels of the segments drawn from now on (1 at start,
    // at least 1).
    void setStrokeWidth(int px);
    int strokeWidth() const { return strokeWidth_; }

    // Draws a pen segment in `color` at the stroke width. It continues the
    // open action when it starts where that ended with the same colour and
    // width, and opens a new action (clearing redo) otherwise. A segment of
    // zero length draws and records nothing.
    void drawSegment(InkPoint from, InkPoint to, scene::Color color);
    // Removes ink along the segment at the stroke width (round ends), by the
    // same rule of continuing the open action. A segment that would open a
    // new action but touches no visible stroke (its round-ended band does not
    // meet a stroke's band) erases nothing and is not recorded.
    void eraseSegment(InkPoint from, InkPoint to);
    // Closes the open action: the next segment starts a new one.
    void endAction();
    // Closes the open action and removes all ink, as one undoable action;
    // records nothing while no ink is visible.
    void wipe();

    // Undo takes back the last action (closing it first if open); redo
    // brings back the last undone one; a new action clears what could be
    // redone. Return whether anything changed.
    bool undo();
    bool redo();
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    // The actions that make up the ink on screen: every action after the
    // last wipe (wipes themselves are not listed), oldest first. The
    // pointers stay valid until the sheet next changes.
    std::vector<const InkAction*> visibleActions() const;
    // Whether ink shows: a stroke drawn since the last wipe (an eraser may
    // have rubbed out parts of it).
    bool showsInk() const;
    // Recorded actions, wipes included (undone ones excluded).
    std::size_t actionCount() const { return done_.size(); }
    // The recorded action `i` (i < actionCount()), oldest first.
    const InkAction& action(std::size_t i) const { return done_[i]; }

    void setObserver(InkObserver* observer) { observer_ = observer; }

private:
    void extend(InkAction::Kind kind, InkPoint from, InkPoint to, scene::Color color);
    bool touchesVisibleStroke(InkPoint from, InkPoint to) const;

    std::vector<InkAction> done_;
    std::vector<InkAction> redo_;
    bool open_ = false;  // done_.back() still takes segments
    int strokeWidth_ = 1;
    InkObserver* observer_ = nullptr;
};

}  // namespace pen
