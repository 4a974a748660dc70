// SPDX-License-Identifier: MIT
#include "screen_state.h"

namespace lessontest {

// Tells which row of kStateTable a scene stands in. readScreenState() first requires the four
// controls that look alike in every state, then tries the rows in table order; mismatch()
// describes a row's first difference, comparing controls through matches(), and an empty answer
// means the row fits. stateName() supplies the wording for failure messages.
std::string_view stateName(ScreenState s)
{
    switch (s) {
        case ScreenState::Title:
            return "title screen";
        case ScreenState::Ready:
            return "lesson screen, ready";
        case ScreenState::DealRunning:
            return "a deal running";
        case ScreenState::WaitingForNext:
            return "waiting for Next";
        case ScreenState::AfterThreeEach:
            return "after the three-each deal";
        case ScreenState::AfterFiveEach:
            return "after the five-each deal";
    }
    return "?";
}

namespace {

// The enabled flag counts only for a shown control: {false, false} also fits a hidden control that
// is enabled, while {true, false} needs one both shown and disabled.
bool matches(const scene::Object& o, ControlState c)
{
    return o.visible() == c.shown && (!c.shown || o.enabled() == c.enabled);
}

std::string mismatch(const StateRow& row, const scene::Scene& s)
{
    const auto bad = [&](const scene::Object& o, ControlState c) -> std::string {
        return matches(o, c) ? std::string()
                             : o.label() + (o.visible() ? " shown " : " hidden ") +
                                   (o.enabled() ? "enabled" : "disabled");
    };
    for (const std::string& why :
         {bad(s.command1, row.command1), bad(s.command3, row.dealButtons), bad(s.command4, row.dealButtons),
          bad(s.command5, row.command5), bad(s.command6, row.command6), bad(s.command7, row.command7),
          bad(s.check1, row.checks), bad(s.check2, row.checks)}) {
        if (!why.empty()) return why;
    }
    if (s.gamen.visible() != row.pictureArea) return "picture area visibility";
    // The title picture is the opposite of the picture area, so equal values are the mismatch.
    if (s.image1.visible() == row.pictureArea) return "title picture visibility";
    const std::string caption = row.state == ScreenState::Title ? "スタート" : "配り直し";
    if (s.command1.caption() != caption) return "Command1 caption " + s.command1.caption();
    if (row.state == ScreenState::Title && (s.check1.ticked() || s.check2.ticked())) return "box ticked";
    return {};
}

}  // namespace

std::optional<ScreenState> readScreenState(const scene::Scene& s, std::string* why)
{
    // Shown and enabled in every state.
    for (const scene::Object* o : {&s.label1, &s.command2, &s.label3, &s.combo1}) {
        if (!o->visible() || !o->enabled()) {
            if (why) *why = o->label() + " must always be shown and enabled";
            return std::nullopt;
        }
    }
    std::string first;
    for (const StateRow& row : kStateTable) {
        const std::string m = mismatch(row, s);
        if (m.empty()) return row.state;
        // Only the first row's difference is kept. The title row is tried first, so a scene that
        // fits no row is described by how it differs from the title screen.
        if (first.empty()) first = std::string(stateName(row.state)) + ": " + m;
    }
    if (why) *why = "no screen state matches (" + first + ")";
    return std::nullopt;
}

}  // namespace lessontest
