// SPDX-License-Identifier: MIT
// The contact rules: which of the mouse, pen and touch contacts on the
// picture area write, and which press controls. One pointer writes at a
// time; a palm or the side of a hand (by its contact size) never writes nor
// presses; while a pen is in use, and for a grace after it, fingers wait; a
// pen takes over from a finger; two fingertips tapped together wipe the ink.
// Both front ends feed every contact here and pass on what comes out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace pen {

// Contacts are measured in twips (1/1440 inch): a CSS pixel, or a logical
// pixel of the toolkit, is nominally 1/96 inch, 15 twips.
inline constexpr double kTwipsPerPixel = 15;

// The rules' limits, in twips and milliseconds of the contacts' own clock.
namespace contact {
// A contact wider or taller than this (3/4 inch, 72 px) is a palm or the
// side of a hand: fingertips report about half of it.
inline constexpr double kPalmTwips = 72 * kTwipsPerPixel;
// A pen is in use while it touches or hovers and this long after its last
// report, so that the hand resting between two words does not write.
inline constexpr std::int64_t kPenGraceMs = 1000;
// A finger's stroke is held back this long after it lands (or until it has
// reported kSettleReports moves): a contact that spreads to a palm within
// it leaves no mark.
inline constexpr std::int64_t kSettleMs = 100;
inline constexpr int kSettleReports = 16;
// Two fingertips that land within kTapLandMs of each other and both lift
// within kTapLiftMs of the first landing, neither moving more than
// kTapSlopTwips (across or down), make the wipe.
inline constexpr std::int64_t kTapLandMs = 250;
inline constexpr std::int64_t kTapLiftMs = 500;
inline constexpr double kTapSlopTwips = 15 * kTwipsPerPixel;
// A palm's contact still presses nothing this long after it lifts (the
// click a browser makes of its tap comes after the release).
inline constexpr std::int64_t kPalmClickMs = 1000;
}  // namespace contact

enum class ContactKind : std::int8_t { Mouse, Finger, Pen };
// Hover: a pen in range that does not touch, or a mouse moving.
enum class ContactPhase : std::int8_t { Down, Move, Up, Cancel, Hover };

struct Contact {
    int id = 0;  // the pointer's id, the same from its landing to its lift
    ContactKind kind = ContactKind::Mouse;
    ContactPhase phase = ContactPhase::Move;
    // Position in twips of the picture area's interior, at the screen's size
    // (the lesson's scale plays no part).
    double x = 0;
    double y = 0;
    // The contact's width and height in twips; 0 when the device reports none.
    double width = 0;
    double height = 0;
    std::int64_t timeMs = 0;
    // Whether the pointer is on the picture area's drawing surface (or held
    // by it since its press); contacts elsewhere only count for the palm
    // and the pen's grace.
    bool surface = true;
    // Mouse and pen: Down and Up the button pressed or released (1, 2, 4);
    // every phase the buttons held after it, as a sum. Fingers press left.
    std::int16_t button = 1;
    std::int16_t buttons = 0;
};

// What the lesson's picture area is to receive: its MouseDown, MouseMove
// and MouseUp, at the contact's position (twips at the screen's size).
struct PointerAction {
    enum class Type : std::int8_t { Down, Move, Up };
    Type type = Type::Move;
    std::int16_t button = 0;  // Down, Up: the button; Move: the buttons held
    double x = 0;
    double y = 0;
    friend bool operator==(const PointerAction&, const PointerAction&) = default;
};

// Whether a contact of this size is a palm or the side of a hand.
bool palmSized(double widthTwips, double heightTwips);

class ContactRules {
public:
    // Takes one report of a contact, in the order they come; returns what
    // the picture area receives now (a finger's held-back stroke comes out
    // once it has settled). A finger's Up after its release only tells its
    // last size.
    std::vector<PointerAction> feed(const Contact& contact);

    // Whether pointer `id` is a palm's, or was one that lifted less than
    // kPalmClickMs before `timeMs`: it presses no control.
    bool isPalm(int id, std::int64_t timeMs) const;
    // Whether a pen is in use at `timeMs` (touching, or within its grace).
    bool penInUse(std::int64_t timeMs) const;

private:
    struct Tap {
        std::int64_t start = 0;
        int lifted = 0;
        bool spoiled = false;
    };
    struct Touch {
        double x0 = 0, y0 = 0;  // where it landed
        double x = 0, y = 0;    // where it is
        std::int64_t landed = 0;
        bool surface = true;
        bool moved = false;  // beyond the tap's slop
        bool palm = false;   // sticky: a palm stays one until it lifts
        std::optional<int> tap;
    };

    void settle(std::int64_t now, std::vector<PointerAction>& out);
    void endTouchStroke(std::vector<PointerAction>& out);
    void fingerDown(const Contact& c, std::vector<PointerAction>& out);
    void fingerMove(const Contact& c, std::vector<PointerAction>& out);
    void fingerUp(const Contact& c, std::vector<PointerAction>& out);
    void pointer(const Contact& c, std::vector<PointerAction>& out);
    void notePen(const Contact& c);

    std::map<int, Touch> touches_;
    std::map<int, std::int64_t> liftedPalms_;  // id -> when it lifted
    std::map<int, Tap> taps_;                  // by the first finger's id
    // The pointer that writes, and whether it is a finger.
    std::optional<int> writer_;
    bool writerIsFinger_ = false;
    // A finger's stroke not yet passed on, and whether it has settled.
    std::vector<PointerAction> held_;
    bool settled_ = true;
    bool penHeld_ = false;
    std::optional<std::int64_t> penLast_;
};

}  // namespace pen
