// SPDX-License-Identifier: MIT
#include "deal/deals.h"

#include <array>
#include <cstdint>
#include <span>

#include "deal/glide.h"
#include "deal/pacing.h"

namespace deal {

namespace {

// The controls a deal disables before its first glide and enables after its
// last.
enum class Control : std::uint8_t { Command1, Command3, Command4, Command7, Check1, Check2 };

scene::Object& control(scene::Scene& scene, Control c)
{
    switch (c) {
        case Control::Command1:
            return scene.command1;
        case Control::Command3:
            return scene.command3;
        case Control::Command4:
            return scene.command4;
        case Control::Command7:
            return scene.command7;
        case Control::Check1:
            return scene.check1;
        case Control::Check2:
            return scene.check2;
    }
    return scene.command1;  // unreachable: every enumerator is handled above
}

// Which element of an array a sweet goes to: i + offset, or always offset.
struct TargetRule {
    scene::ControlArray scene::Scene::*array;
    int offset;
    bool fixed;

    int indexFor(int sweet) const { return fixed ? offset : sweet + offset; }
};
constexpr TargetRule perSweet(scene::ControlArray scene::Scene::*array, int offset)
{
    return {array, offset, false};
}
constexpr TargetRule fixedAt(scene::ControlArray scene::Scene::*array, int index)
{
    return {array, index, true};
}

// Marker X = base + step * (i - origin), worked out in double precision.
struct MarkerRule {
    double base;
    double step;
    int origin;

    double xFor(int sweet) const { return base + step * static_cast<double>(sweet - origin); }
};

// A run of consecutive sweets dealt alike.
struct Phase {
    int firstSweet;
    int lastSweet;
    bool waitsForNextFirst;  // the wait for Next comes before the first sweet
    TargetRule target;
    int n;           // divisor of the glide
    scene::Twips e;  // vertical offset of the glide
    Pace pace;
    PostAction post;
    MarkerRule marker;
};

struct Deal {
    std::span<const Control> disables;  // in this order, before the first glide
    std::span<const Phase> phases;
    std::span<const Control> enables;  // in this order, after the last
    Control box;                       // the number-line box, tested after every sweet
    NumberLine line;
};

using scene::Scene;
constexpr Pace kSpeedBox = Pace::SpeedBox;
constexpr Pace kFixed10 = Pace::Fixed10ms;
constexpr PostAction kFill = PostAction::FillDish;
constexpr PostAction kShow = PostAction::ShowLeftoverMarker;
constexpr PostAction kNone = PostAction::None;

// clang-format off

// Three each: 15 sweets onto the drawn children's dishes and 28 into the
// ellipsis between them, a stop for Next, then the 20 leftovers.
constexpr std::array kThreeEachPhases = {
    //    sweets  Next   target                         N   E  pace       post   marker X
    Phase{0,  5,  false, perSweet(&Scene::shape1, 0),   10, 0, kSpeedBox, kFill, {920,  320,   0}},
    Phase{6,  33, false, fixedAt(&Scene::label2, 0),    10, 0, kFixed10,  kNone, {2520, 72.86, 5}},
    Phase{34, 42, false, perSweet(&Scene::shape1, -28), 7,  0, kSpeedBox, kFill, {4560, 320,   33}},
    Phase{43, 62, true,  perSweet(&Scene::shape2, -43), 3,  0, kSpeedBox, kShow, {7440, 240,   42}},
};
constexpr std::array kThreeEachDisables = {Control::Command1, Control::Command3, Control::Command4,
                                           Control::Check1, Control::Check2};
constexpr std::array kThreeEachEnables = {Control::Command1, Control::Check1, Control::Check2};

// Five each: the pile runs out two sweets into the fourth drawn child.
constexpr std::array kFiveEachPhases = {
    //    sweets  Next   target                             N   E    pace       post   marker X
    Phase{0,  9,  false, perSweet(&Scene::shape1, 15),      10, 350, kSpeedBox, kFill, {920,   300,    0}},
    Phase{10, 55, false, fixedAt(&Scene::label2, 1),        10, 350, kFixed10,  kNone, {3620,  145.65, 9}},
    Phase{56, 62, false, perSweet(&Scene::shape1, 15 - 46), 5,  350, kSpeedBox, kFill, {10320, 291,    55}},
};
constexpr std::array kFiveEachDisables = {Control::Command1, Control::Command3, Control::Command4,
                                          Control::Command7, Control::Check1, Control::Check2};
constexpr std::array kFiveEachEnables = {Control::Command1, Control::Command7, Control::Check1,
                                         Control::Check2};

// clang-format on

constexpr Deal kThreeEach{kThreeEachDisables, kThreeEachPhases, kThreeEachEnables, Control::Check1,
                          NumberLine::ThreeEach};
constexpr Deal kFiveEach{kFiveEachDisables, kFiveEachPhases, kFiveEachEnables, Control::Check2,
                         NumberLine::FiveEach};

void run(const Deal& deal, scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform)
{
    for (const Control c : deal.disables) control(scene, c).setEnabled(false);
    const scene::Object& box = control(scene, deal.box);
    for (const Phase& phase : deal.phases) {
        if (phase.waitsForNextFirst) waitForNext(scene, vars, platform);
        scene::ControlArray& targets = scene.*phase.target.array;
        for (int i = phase.firstSweet; i <= phase.lastSweet; ++i) {
            scene::Object& target = targets(phase.target.indexFor(i));
            glide(scene, platform, scene.image3(i), target, phase.n, phase.e, phase.pace);
            applyPostAction(phase.post, target);
            // Read afresh: Initial screen may have cleared the box meanwhile.
            if (box.ticked()) moveNumberLineMarker(scene, deal.line, phase.marker.xFor(i));
        }
    }
    for (const Control c : deal.enables) control(scene, c).setEnabled(true);
}

}  // namespace

void command3Click(scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform)
{
    run(kThreeEach, scene, vars, platform);
}

void command4Click(scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform)
{
    run(kFiveEach, scene, vars, platform);
}

}  // namespace deal
