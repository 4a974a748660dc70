// SPDX-License-Identifier: MIT
#include "deal/pacing.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "scene/leading_number.h"

namespace deal {

namespace {

// Nearest integer, halfway cases to the even neighbour (the default rounding
// mode), clamped to the 32-bit range. NaN cannot come out of the speed box;
// it maps to 0 rather than to an undefined conversion.
std::int32_t roundToInt32(double value)
{
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(value);
    if (rounded >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (rounded < -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

// The wait of pause(), with the delay asked of `delayNow` after every pass
// (given the delay in force, it returns the one to keep to from then on).
template <typename DelayNow>
void waitFromNow(scene::Platform& platform, std::int32_t ms, DelayNow delayNow)
{
    const std::uint32_t start = platform.tickCount();
    if (ms <= 0) return;
    std::uint32_t current = start;
    // The reading tested is the one taken before the latest pass, so the
    // wait ends only after a pass that follows a reading `ms` past the start.
    while (static_cast<std::int32_t>(current - start) < ms) {
        current = platform.tickCount();
        // The toolkit may sleep until the deadline instead of spinning; the
        // uint32 sum wraps with the counter.
        platform.processEvents(start + static_cast<std::uint32_t>(ms));
        ms = delayNow(ms);
    }
}

}  // namespace

std::int32_t frameDelay(std::string_view speedText)
{
    return roundToInt32(scene::readLeadingNumber(speedText) * 10.0);
}

void pause(scene::Platform& platform, std::int32_t ms)
{
    waitFromNow(platform, ms, [](std::int32_t kept) { return kept; });
}

void pauseFrame(scene::Platform& platform, const scene::Object& speedBox)
{
    // The delay is worked out again only when a handler changed the text.
    std::string text = speedBox.text();
    waitFromNow(platform, frameDelay(text), [&](std::int32_t kept) {
        if (speedBox.text() == text) return kept;
        text = speedBox.text();
        return frameDelay(text);
    });
}

void waitForNext(scene::Scene& scene, scene::FormVariables& vars, scene::Platform& platform)
{
    scene.command6.setEnabled(true);
    while (vars.nextPressed == 0) platform.processEvents(std::nullopt);
    scene.command6.setEnabled(false);
    vars.nextPressed = 0;
}

void command6Click(scene::Scene& scene, scene::FormVariables& vars)
{
    vars.nextPressed = 1;
    scene.command6.setEnabled(false);
}

}  // namespace deal
