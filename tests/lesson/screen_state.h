// SPDX-License-Identifier: MIT
// The window's screen states as a table, and a reader that tells which row
// the scene stands in (or none), for checks after every event.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "scene/scene.h"

namespace lessontest {

enum class ScreenState { Title, Ready, DealRunning, WaitingForNext, AfterThreeEach, AfterFiveEach };

std::string_view stateName(ScreenState s);

// What a row of the table says of each control: shown, enabled.
struct ControlState {
    bool shown;
    bool enabled;
};

struct StateRow {
    ScreenState state;
    ControlState command1, dealButtons, command5, command6, command7, checks;
    bool pictureArea;  // shown (and the title picture hidden)
};

inline constexpr std::array<StateRow, 6> kStateTable = {{
    {ScreenState::Title,
     {true, true},
     {false, false},
     {false, false},
     {false, false},
     {false, false},
     {false, false},
     false},
    {ScreenState::Ready,
     {true, true},
     {true, true},
     {true, true},
     {true, false},
     {true, false},
     {true, true},
     true},
    {ScreenState::DealRunning,
     {true, false},
     {true, false},
     {true, true},
     {true, false},
     {true, false},
     {true, false},
     true},
    {ScreenState::WaitingForNext,
     {true, false},
     {true, false},
     {true, true},
     {true, true},
     {true, false},
     {true, false},
     true},
    {ScreenState::AfterThreeEach,
     {true, true},
     {true, false},
     {true, true},
     {true, false},
     {true, false},
     {true, true},
     true},
    {ScreenState::AfterFiveEach,
     {true, true},
     {true, false},
     {true, true},
     {true, false},
     {true, true},
     {true, true},
     true},
}};

// The row the scene matches, or nothing (with the first mismatch in `why`).
std::optional<ScreenState> readScreenState(const scene::Scene& s, std::string* why = nullptr);

}  // namespace lessontest
