// SPDX-License-Identifier: MIT
#include "scene/clock_seeded_random.h"

#include <chrono>
#include <cstdint>

namespace scene {

// Seeds the generator from the wall clock and scales its 32-bit output to floats; numbers drawn
// before seeding follow the generator's fixed default seed.
void ClockSeededRandom::seedFromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns =
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    std::seed_seq seed{static_cast<std::uint32_t>(ns), static_cast<std::uint32_t>(ns >> 32)};
    generator_.seed(seed);
}

float ClockSeededRandom::next()
{
    constexpr float kUnit = 1.0f / 16777216.0f;  // 2^-24
    // Dropping 8 bits leaves 24, which a float holds exactly, so 16777215 / 16777216 cannot round
    // up to 1.
    return static_cast<float>(generator_() >> 8) * kUnit;
}

}  // namespace scene
