// SPDX-License-Identifier: MIT
// TEMPORARY STUB.
#include "scene/problem.h"

#include <charconv>

namespace scene {
int childrenOf(const Problem& p)
{
    return (p.r + p.s) / (p.b - p.a);
}
int sweetsOf(const Problem& p)
{
    return p.a * childrenOf(p) + p.r;
}
std::optional<ProblemFault> checkProblem(const Problem& p)
{
    if (p.a < 1 || p.b > 9 || p.a >= p.b) return ProblemFault::Order;
    if (p.r < 0 || p.s < 0 || (p.r + p.s) % (p.b - p.a) != 0) return ProblemFault::NotWhole;
    if (childrenOf(p) < 5) return ProblemFault::FewChildren;
    if (p.s > 3 * p.b) return ProblemFault::Short;
    if (p.r > 40) return ProblemFault::Over;
    if (sweetsOf(p) > 400) return ProblemFault::Many;
    return std::nullopt;
}
std::string_view faultJapanese(ProblemFault f)
{
    switch (f) {
        case ProblemFault::Order:
            return "配る数は 1 から 9 で、後の数を大きくしてください";
        case ProblemFault::NotWhole:
            return "子どもの人数が整数になりません";
        case ProblemFault::FewChildren:
            return "子どもが 5 人より少なくなります";
        case ProblemFault::Short:
            return "たりない数が大きすぎて描けません";
        case ProblemFault::Over:
            return "余りが 40 個より多いと描けません";
        case ProblemFault::Many:
            return "お菓子が 400 個より多いと描けません";
    }
    return "";
}
std::string_view faultEnglish(ProblemFault)
{
    return "";
}
std::optional<Problem> parseProblem(std::string_view text)
{
    Problem p{};
    int* out[] = {&p.a, &p.r, &p.b, &p.s};
    const char* c = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        const auto [next, ec] = std::from_chars(c, end, *out[i]);
        if (ec != std::errc()) return std::nullopt;
        c = next;
        if (i < 3) {
            if (c == end || *c != ',') return std::nullopt;
            ++c;
        }
    }
    if (c != end) return std::nullopt;
    return p;
}
}  // namespace scene
