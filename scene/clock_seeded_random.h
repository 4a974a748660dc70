// SPDX-License-Identifier: MIT
// The random numbers of every front end's Platform: a Mersenne Twister
// seeded from the time of day.
#pragma once

#include <random>

namespace scene {

class ClockSeededRandom {
public:
    // Seeds the generator from the current time of day, to the nanosecond.
    void seedFromClock();

    // 24 random bits times 2^-24: evenly spread over [0, 1), never 1.
    float next();

private:
    std::mt19937 generator_;
};

}  // namespace scene
