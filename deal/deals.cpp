// SPDX-License-Identifier: MIT
#include "deal/deals.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "deal/glide.h"
#include "deal/pacing.h"
#include "scene/lesson_parts.h"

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

// Where a phase sends its sweets, by the mark they leave: a dish it fills
// is the deal's next dish, a leftover marker it shows the deal's next marker;
// an ellipsis phase sends every sweet to one label.
struct Target {
    PostAction post;
    std::int16_t ellipsis = 0;  // the Label2 element, for PostAction::None
};
constexpr Target kToDish{PostAction::FillDish};
constexpr Target kToMarker{PostAction::ShowLeftoverMarker};
constexpr Target toEllipsis(std::int16_t label)
{
    return {PostAction::None, label};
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
    Target target;
    int n;           // divisor of the glide
    scene::Twips e;  // vertical offset of the glide
    Pace pace;
    MarkerRule marker;

    constexpr int sweets() const { return lastSweet - firstSweet + 1; }
};

struct Deal {
    std::span<const Control> disables;  // in this order, before the first glide
    std::span<const Phase> phases;
    std::span<const Control> enables;  // in this order, after the last
    scene::Deal which;                 // its number line, box, dishes and markers
};

constexpr Pace kSpeedBox = Pace::SpeedBox;
constexpr Pace kFixed10 = Pace::Fixed10ms;

// clang-format off

// Three each: 15 sweets onto the drawn children's dishes and 28 into the
// ellipsis between them, a stop for Next, then the 20 leftovers.
constexpr std::array kThreeEachPhases = {
    //    sweets  Next   target          N   E  pace       marker X
    Phase{0,  5,  false, kToDish,        10, 0, kSpeedBox, {920,  320,   0}},
    Phase{6,  33, false, toEllipsis(0),  10, 0, kFixed10,  {2520, 72.86, 5}},
    Phase{34, 42, false, kToDish,        7,  0, kSpeedBox, {4560, 320,   33}},
    Phase{43, 62, true,  kToMarker,      3,  0, kSpeedBox, {7440, 240,   42}},
};
constexpr std::array kThreeEachDisables = {Control::Command1, Control::Command3, Control::Command4,
                                           Control::Check1, Control::Check2};
constexpr std::array kThreeEachEnables = {Control::Command1, Control::Check1, Control::Check2};

// Five each: the pile runs out two sweets into the fourth drawn child.
constexpr std::array kFiveEachPhases = {
    //    sweets  Next   target          N   E    pace       marker X
    Phase{0,  9,  false, kToDish,        10, 350, kSpeedBox, {920,   300,    0}},
    Phase{10, 55, false, toEllipsis(1),  10, 350, kFixed10,  {3620,  145.65, 9}},
    Phase{56, 62, false, kToDish,        5,  350, kSpeedBox, {10320, 291,    55}},
};
constexpr std::array kFiveEachDisables = {Control::Command1, Control::Command3, Control::Command4,
                                          Control::Command7, Control::Check1, Control::Check2};
constexpr std::array kFiveEachEnables = {Control::Command1, Control::Command7, Control::Check1,
                                         Control::Check2};

// clang-format on

constexpr Deal kThreeEach{kThreeEachDisables, kThreeEachPhases, kThreeEachEnables, scene::Deal::ThreeEach};
constexpr Deal kFiveEach{kFiveEachDisables, kFiveEachPhases, kFiveEachEnables, scene::Deal::FiveEach};

// Every sweet of the pile is dealt once, in order; the dish and marker phases
// take exactly the deal's dishes and leftover markers.
constexpr bool dealsThePile(std::span<const Phase> phases)
{
    int next = 0;
    for (const Phase& p : phases) {
        if (p.firstSweet != next) return false;
        next = p.lastSweet + 1;
    }
    return next == scene::kSweets;
}
constexpr int sweetsTo(std::span<const Phase> phases, PostAction post)
{
    int n = 0;
    for (const Phase& p : phases) n += p.target.post == post ? p.sweets() : 0;
    return n;
}
constexpr bool fitsItsParts(const Deal& deal)
{
    const scene::DealParts& parts = scene::partsOf(deal.which);
    return dealsThePile(deal.phases) && sweetsTo(deal.phases, PostAction::FillDish) == parts.dishes.count() &&
           sweetsTo(deal.phases, PostAction::ShowLeftoverMarker) == parts.leftoverMarkers.count();
}
static_assert(fitsItsParts(kThreeEach) && fitsItsParts(kFiveEach));

// The next dish and leftover marker of a deal in progress.
struct Places {
    int dish;
    int marker;

    scene::Object& take(scene::Scene& scene, const Target& target)
    {
        switch (target.post) {
            case PostAction::FillDish:
                return scene.shape1(dish++);
            case PostAction::ShowLeftoverMarker:
                return scene.shape2(marker++);
            case PostAction::None:
                break;
        }
        return scene.label2(target.ellipsis);
    }
};

void run(const Deal& deal, scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform)
{
    for (const Control c : deal.disables) control(scene, c).setEnabled(false);
    const scene::DealParts& parts = scene.parts().of(deal.which);
    const scene::Object& box = scene::numberLineBox(scene, deal.which);
    Places next{parts.dishes.first, parts.leftoverMarkers.first};
    for (const Phase& phase : deal.phases) {
        if (phase.waitsForNextFirst) waitForNext(scene, vars, platform);
        for (int i = phase.firstSweet; i <= phase.lastSweet; ++i) {
            scene::Object& target = next.take(scene, phase.target);
            glide(scene, platform, scene.image3(i), target, phase.n, phase.e, phase.pace);
            applyPostAction(phase.target.post, target);
            // Read afresh: Initial screen may have cleared the box meanwhile.
            if (box.ticked()) moveNumberLineMarker(scene, deal.which, phase.marker.xFor(i));
        }
    }
    for (const Control c : deal.enables) control(scene, c).setEnabled(true);
}

// The phases of another problem's deal, on the designed pattern: the two
// children on the left, the undrawn ones into the ellipsis at the fixed
// delay, the three on the right (short by s in the second deal), then, in
// the first deal, the stop for Next and the r leftovers. The number line
// counts one step a drawn child's sweet and squeezes the undrawn ones.
std::vector<Phase> phasesFor(const scene::ProblemLayout& layout, scene::Deal which)
{
    const scene::Problem& p = layout.problem;
    const bool first = which == scene::Deal::ThreeEach;
    const int each = first ? p.a : p.b;
    const scene::NumberLineScale& scale = layout.scales[static_cast<std::size_t>(which)];
    const int left = 2 * each;
    const int middle = (layout.children - scene::kMinChildren) * each;
    const int right = 3 * each - (first ? 0 : p.s);
    const double u = scale.sweetStep;
    const double squeezed = middle > 0 ? (scale.rightStart - scale.leftEnd) / middle : 0.0;
    const scene::Twips e = first ? kThreeEachPhases[0].e : kFiveEachPhases[0].e;
    const std::span<const Phase> designed =
        first ? std::span<const Phase>(kThreeEachPhases) : std::span<const Phase>(kFiveEachPhases);
    const auto ellipsis = static_cast<std::int16_t>(first ? 0 : 1);
    std::vector<Phase> phases;
    int next = 0;
    const auto add = [&](int count, bool waits, Target target, std::size_t like, MarkerRule rule) {
        phases.push_back(
            {next, next + count - 1, waits, target, designed[like].n, e, designed[like].pace, rule});
        next += count;
    };
    add(left, false, kToDish, 0, {scale.start + u, u, 0});
    add(middle, false, toEllipsis(ellipsis), 1, {scale.leftEnd, squeezed, left - 1});
    add(right, false, kToDish, 2, {scale.rightStart, u, left + middle - 1});
    if (first) add(p.r, true, kToMarker, 3, {scale.endTick, scale.leftoverStep, left + middle + right - 1});
    return phases;
}

void runFor(const Deal& designed, scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform)
{
    const scene::ProblemLayout* layout = scene.problemLayout();
    if (layout == nullptr) {
        run(designed, scene, vars, platform);
        return;
    }
    const std::vector<Phase> phases = phasesFor(*layout, designed.which);
    run({designed.disables, phases, designed.enables, designed.which}, scene, vars, platform);
}

}  // namespace

void command3Click(scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform)
{
    runFor(kThreeEach, scene, vars, platform);
}

void command4Click(scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform)
{
    runFor(kFiveEach, scene, vars, platform);
}

}  // namespace deal
