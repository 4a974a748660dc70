// SPDX-License-Identifier: MIT
// The contact rules at their limits: each row plays contacts just under or
// just over one limit (the palm's size, the pen's grace, a finger's
// settling, the two-finger tap's landing, lifting and slop, a palm's click)
// and says whether a stroke reaches the picture area, whether it leaves a
// mark, and whether the ink is wiped.
#include "pen/contacts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using pen::Contact;
using pen::ContactKind;
using pen::ContactPhase;
using pen::PointerAction;
// The limits as a class meets them, written out here so that a changed
// limit fails: 72 px (3/4 inch) for a palm, the pen's one-second grace, 100
// ms to settle, a tap's fingers landing within 250 ms, lifting within 500 ms
// and moving at most 15 px, a palm's click 1 s after it lifts.
namespace limit {
constexpr double kPalmTwips = 72 * 15;
constexpr std::int64_t kPenGraceMs = 1000;
constexpr std::int64_t kSettleMs = 100;
constexpr int kSettleReports = 16;
constexpr std::int64_t kTapLandMs = 250;
constexpr std::int64_t kTapLiftMs = 500;
constexpr double kTapSlopTwips = 15 * 15;
constexpr std::int64_t kPalmClickMs = 1000;
}  // namespace limit

constexpr double kFingertip = 8 * 2 * pen::kTwipsPerPixel;  // a 16 px contact
constexpr double kPalm = limit::kPalmTwips + 1;
constexpr double kStep = 12 * pen::kTwipsPerPixel;  // one move of a stroke

Contact finger(int id, ContactPhase phase, std::int64_t t, double x, double size = kFingertip)
{
    return {.id = id,
            .kind = ContactKind::Finger,
            .phase = phase,
            .x = x,
            .y = 3000,
            .width = size,
            .height = size,
            .timeMs = t};
}
Contact pen(ContactPhase phase, std::int64_t t, double x)
{
    const bool touching = phase == ContactPhase::Down || phase == ContactPhase::Move;
    return {.id = 50,
            .kind = ContactKind::Pen,
            .phase = phase,
            .x = x,
            .y = 6000,
            .timeMs = t,
            .buttons = static_cast<std::int16_t>(touching ? 1 : 0)};
}
// One finger that lands at `t`, moves three steps 10 ms apart and lifts.
std::vector<Contact> stroke(int id, std::int64_t t, double size = kFingertip)
{
    std::vector<Contact> out{finger(id, ContactPhase::Down, t, 1000, size)};
    for (int s = 1; s <= 3; ++s)
        out.push_back(finger(id, ContactPhase::Move, t + std::int64_t{10} * s, 1000 + s * kStep, size));
    out.push_back(finger(id, ContactPhase::Up, t + 40, 1000 + 3 * kStep, size));
    return out;
}
// Two fingers that land `apart` ms after each other at `t`, the second
// moving `slide` twips, and both lift at `lift`.
std::vector<Contact> twoFingerTap(std::int64_t t, std::int64_t apart, double slide, std::int64_t lift)
{
    return {finger(1, ContactPhase::Down, t, 1000), finger(2, ContactPhase::Down, t + apart, 4000),
            finger(2, ContactPhase::Move, t + apart + 5, 4000 + slide),
            finger(1, ContactPhase::Up, lift, 1000), finger(2, ContactPhase::Up, lift, 4000 + slide)};
}
// A fingertip's width on a contact as tall as a palm.
Contact tall(Contact c)
{
    c.height = kPalm;
    return c;
}
std::vector<Contact> operator+(std::vector<Contact> a, const std::vector<Contact>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// A pen that touches at 0, writes and lifts at 100.
const std::vector<Contact> kPenWrites{pen(ContactPhase::Hover, 0, 500), pen(ContactPhase::Down, 0, 500),
                                      pen(ContactPhase::Move, 50, 900), pen(ContactPhase::Up, 100, 900)};

struct Row {
    std::string what;
    std::vector<Contact> contacts;
    bool fingerWrites;  // a finger's left press reaches the picture area
    bool marks;         // a finger's move does (ink)
    bool wipes;
};

// A finger that lands at 0, moves twice and spreads to a palm at `at`.
std::vector<Contact> spreadsAt(std::int64_t at)
{
    return {finger(1, ContactPhase::Down, 0, 1000), finger(1, ContactPhase::Move, 20, 1000 + kStep),
            finger(1, ContactPhase::Move, 40, 1000 + 2 * kStep),
            finger(1, ContactPhase::Move, at, 1000 + 3 * kStep, kPalm),
            finger(1, ContactPhase::Up, at + 50, 1000 + 3 * kStep, kPalm)};
}

// The palm's size, a finger's settling, and the pen's grace for writing.
std::vector<Row> sizeRows()
{
    const std::int64_t grace = limit::kPenGraceMs;
    return {
        {"a contact as wide as the palm limit writes", stroke(1, 0, limit::kPalmTwips), true, true, false},
        {"a contact just wider than the limit does not", stroke(1, 0, kPalm), false, false, false},
        {"a contact just taller than the limit does not",
         {tall(finger(1, ContactPhase::Down, 0, 1000)), tall(finger(1, ContactPhase::Move, 20, 1000 + kStep)),
          tall(finger(1, ContactPhase::Up, 200, 1000 + kStep))},
         false,
         false,
         false},
        {"a finger just inside the pen's grace does not write", kPenWrites + stroke(1, 100 + grace - 1),
         false, false, false},
        {"a finger as the pen's grace ends writes", kPenWrites + stroke(1, 100 + grace), true, true, false},
        {"a pen's hover starts its grace too",
         std::vector<Contact>{pen(ContactPhase::Hover, 0, 500)} + stroke(1, grace - 1), false, false, false},
        {"a finger that spreads to a palm just before it settles leaves no mark",
         spreadsAt(limit::kSettleMs - 1), false, false, false},
        {"one that spreads as it settles leaves its mark", spreadsAt(limit::kSettleMs), true, true, false},
        {"one that spreads where it stands, told only as it lifts, leaves no mark",
         {finger(1, ContactPhase::Down, 0, 1000), finger(1, ContactPhase::Move, 20, 1000 + kStep),
          finger(1, ContactPhase::Up, 60, 1000 + kStep, kPalm)},
         false,
         false,
         false},
    };
}

// The two-finger tap's windows and slop, and the pen that holds it back.
std::vector<Row> tapRows()
{
    const std::int64_t grace = limit::kPenGraceMs;
    const double slop = limit::kTapSlopTwips;
    return {
        {"a two-finger tap wipes", twoFingerTap(0, 0, 0, 100), false, false, true},
        {"a tap whose finger slides as far as the slop wipes", twoFingerTap(0, 0, slop, 100), false, false,
         true},
        {"one that slides just past the slop does not", twoFingerTap(0, 0, slop + 1, 100), false, false,
         false},
        {"a second finger as late as the landing window taps", twoFingerTap(0, limit::kTapLandMs, 0, 300),
         true, false, true},
        {"one just later does not", twoFingerTap(0, limit::kTapLandMs + 1, 0, 300), true, false, false},
        {"a tap lifted as late as the lifting window wipes", twoFingerTap(0, 0, 0, limit::kTapLiftMs), false,
         false, true},
        {"one lifted just later does not", twoFingerTap(0, 0, 0, limit::kTapLiftMs + 1), false, false, false},
        {"a tap while the pen touches does not wipe",
         std::vector<Contact>{pen(ContactPhase::Down, 0, 500)} + twoFingerTap(5000, 0, 0, 5100), false, false,
         false},
        {"a tap while the pen hovers does not wipe",
         std::vector<Contact>{pen(ContactPhase::Hover, 0, 500), pen(ContactPhase::Hover, 5000, 500)} +
             twoFingerTap(5000, 0, 0, 5100),
         false, false, false},
        {"a tap just inside the pen's grace does not wipe",
         kPenWrites + twoFingerTap(100 + grace - 1, 0, 0, 1200), false, false, false},
        {"a tap as the grace ends wipes", kPenWrites + twoFingerTap(100 + grace, 0, 0, 1200), false, false,
         true},
        {"a pen that comes during a tap spoils it",
         {finger(1, ContactPhase::Down, 0, 1000), finger(2, ContactPhase::Down, 0, 4000),
          pen(ContactPhase::Hover, 50, 500), finger(1, ContactPhase::Up, 100, 1000),
          finger(2, ContactPhase::Up, 100, 4000)},
         false,
         false,
         false},
        {"a palm and a fingertip make no tap",
         {finger(1, ContactPhase::Down, 0, 1000, kPalm), finger(2, ContactPhase::Down, 0, 4000),
          finger(1, ContactPhase::Up, 100, 1000, kPalm), finger(2, ContactPhase::Up, 100, 4000)},
         true,
         false,
         false},
    };
}

TEST(ContactRules, AtEachLimit)
{
    std::vector<Row> all = sizeRows();
    for (Row& row : tapRows()) all.push_back(std::move(row));
    for (const Row& row : all) {
        SCOPED_TRACE(row.what);
        pen::ContactRules rules;
        bool writes = false, marks = false, wipes = false;
        for (const Contact& c : row.contacts) {
            for (const PointerAction& a : rules.feed(c)) {
                if (a.type == PointerAction::Type::Down && a.button == 2) wipes = true;
                // What a finger's report brings out is the finger's.
                if (c.kind != ContactKind::Finger) continue;
                writes = writes || (a.type == PointerAction::Type::Down && a.button == 1);
                marks = marks || (a.type == PointerAction::Type::Move && a.button == 1);
            }
        }
        EXPECT_EQ(writes, row.fingerWrites);
        EXPECT_EQ(marks, row.marks);
        EXPECT_EQ(wipes, row.wipes);
    }
}

// One pointer writes at a time: a second finger, once past the tap's
// landing window, or the mouse, passes nothing on while a finger writes.
TEST(ContactRules, OnePointerWritesAtATime)
{
    pen::ContactRules rules;
    rules.feed(finger(1, ContactPhase::Down, 0, 1000));
    EXPECT_FALSE(rules.feed(finger(1, ContactPhase::Move, limit::kSettleMs, 1000 + kStep)).empty());
    EXPECT_TRUE(rules.feed(finger(2, ContactPhase::Down, limit::kTapLandMs + 1, 4000)).empty());
    EXPECT_TRUE(rules.feed(finger(2, ContactPhase::Move, 300, 4000 + kStep)).empty());
    Contact mouse{.id = 99,
                  .kind = ContactKind::Mouse,
                  .phase = ContactPhase::Down,
                  .x = 100,
                  .timeMs = 310,
                  .buttons = 1};
    EXPECT_TRUE(rules.feed(mouse).empty());
    const std::vector<PointerAction> lift = rules.feed(finger(1, ContactPhase::Up, 320, 1000 + 2 * kStep));
    ASSERT_EQ(lift.size(), 1U);
    EXPECT_EQ(lift[0].type, PointerAction::Type::Up);
    // The second finger, still down, does not take over.
    EXPECT_TRUE(rules.feed(finger(2, ContactPhase::Move, 330, 4000 + 2 * kStep)).empty());
}

// A pen's press takes over from a writing finger: the finger's stroke ends
// where it was, the pen's begins.
TEST(ContactRules, APenTakesOverFromAFinger)
{
    pen::ContactRules rules;
    rules.feed(finger(1, ContactPhase::Down, 0, 1000));
    rules.feed(finger(1, ContactPhase::Move, limit::kSettleMs, 1000 + kStep));
    const std::vector<PointerAction> taken = rules.feed(pen(ContactPhase::Down, 200, 500));
    const std::vector<PointerAction> expected{{PointerAction::Type::Up, 1, 1000 + kStep, 3000},
                                              {PointerAction::Type::Down, 1, 500, 6000}};
    EXPECT_EQ(taken, expected);
    EXPECT_TRUE(rules.feed(finger(1, ContactPhase::Move, 210, 1000 + 2 * kStep)).empty());
    EXPECT_TRUE(rules.penInUse(200 + limit::kPenGraceMs));
}

// A finger's stroke held back is passed on whole once it settles, by time
// or by its count of moves.
TEST(ContactRules, AHeldBackStrokeComesOutWhole)
{
    pen::ContactRules rules;
    rules.feed(finger(1, ContactPhase::Down, 0, 1000));
    for (int s = 1; s < limit::kSettleReports; ++s) {
        EXPECT_TRUE(rules.feed(finger(1, ContactPhase::Move, 0, 1000 + s)).empty()) << s;
    }
    const std::vector<PointerAction> out = rules.feed(finger(1, ContactPhase::Move, 0, 2000));
    ASSERT_EQ(out.size(), static_cast<std::size_t>(limit::kSettleReports + 1));
    EXPECT_EQ(out.front(), (PointerAction{PointerAction::Type::Down, 1, 1000, 3000}));
    EXPECT_EQ(out.back(), (PointerAction{PointerAction::Type::Move, 1, 2000, 3000}));
}

// A palm presses no control while it touches, nor for a while after it
// lifts (a browser's click comes after the release); a fingertip does.
TEST(ContactRules, APalmPressesNothingUntilItsClickIsPast)
{
    struct Case {
        double size;
        std::int64_t askedAfterLift;
        bool palm;
    };
    for (const Case& row :
         {Case{kFingertip, 0, false}, Case{limit::kPalmTwips, 0, false}, Case{kPalm, 0, true},
          Case{kPalm, limit::kPalmClickMs - 1, true}, Case{kPalm, limit::kPalmClickMs, false}}) {
        SCOPED_TRACE(std::to_string(row.size) + " twips, " + std::to_string(row.askedAfterLift) + " ms");
        pen::ContactRules rules;
        Contact c = finger(7, ContactPhase::Down, 0, 1000, row.size);
        c.surface = false;
        rules.feed(c);
        EXPECT_EQ(rules.isPalm(7, 10), row.size > limit::kPalmTwips);
        c.phase = ContactPhase::Up;
        c.timeMs = 50;
        rules.feed(c);
        EXPECT_EQ(rules.isPalm(7, 50 + row.askedAfterLift), row.palm);
    }
    // One that spreads only as it lifts is a palm as well.
    pen::ContactRules rules;
    rules.feed(finger(3, ContactPhase::Down, 0, 1000));
    rules.feed(finger(3, ContactPhase::Up, 300, 1000, kPalm));
    EXPECT_TRUE(rules.isPalm(3, 300));
    // And one whose size comes in a report after its release.
    rules.feed(finger(4, ContactPhase::Down, 400, 1000));
    rules.feed(finger(4, ContactPhase::Up, 450, 1000));
    EXPECT_FALSE(rules.isPalm(4, 450));
    rules.feed(finger(4, ContactPhase::Up, 451, 1000, kPalm));
    EXPECT_TRUE(rules.isPalm(4, 451));
}

}  // namespace
