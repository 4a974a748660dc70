// SPDX-License-Identifier: MIT
// Frame pacing: the pause between frames, the frame delay read from the
// speed box, and the wait for Next.
#pragma once

#include <cstdint>
#include <string_view>

#include "scene/form_variables.h"
#include "scene/platform.h"
#include "scene/scene.h"

namespace deal {

// Milliseconds of one frame for a speed text: the leading number times 10
// in double precision, rounded half to even, saturated to 32 bits.
std::int32_t frameDelay(std::string_view speedText);

// Waits `ms` milliseconds by the tick counter while processing events.
// ms <= 0 returns at once without processing events. Otherwise events are
// processed at least once, and the call returns only after a pass of event
// processing that follows a reading at least `ms` after the start; elapsed
// time is the signed 32-bit difference of two readings (right across the
// counter's wrap). Each pass may block until the deadline.
void pause(scene::Platform& platform, std::int32_t ms);

// One frame of a speed-governed phase: pause by the frame delay of
// `speedBox`'s text, read again after every pass of event processing. A text
// changed while the frame waits moves its deadline to its start reading plus
// the new delay (at once when that has passed), so a slip such as "99999"
// holds the lesson only until it is corrected. An unchanged text waits
// exactly as pause(frameDelay(text)).
void pauseFrame(scene::Platform& platform, const scene::Object& speedBox);

// Enables Next and processes events until it is pressed; then disables it
// and clears `nextPressed`.
void waitForNext(scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform);

// Click of Next.
void command6Click(scene::Scene& scene, scene::FormVariables& vars);

}  // namespace deal
