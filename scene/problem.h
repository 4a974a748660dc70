// SPDX-License-Identifier: MIT
// TEMPORARY STUB of the core's problem API (replaced by the core's own).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace scene {
struct Problem {
    int a;
    int r;
    int b;
    int s;
    bool operator==(const Problem&) const = default;
};
inline constexpr Problem kDesignedProblem{3, 20, 5, 8};
int childrenOf(const Problem&);
int sweetsOf(const Problem&);
enum class ProblemFault : std::uint8_t { Order, NotWhole, FewChildren, Short, Over, Many };
std::optional<ProblemFault> checkProblem(const Problem&);
std::string_view faultJapanese(ProblemFault);
std::string_view faultEnglish(ProblemFault);
std::optional<Problem> parseProblem(std::string_view text);
}  // namespace scene
