// SPDX-License-Identifier: MIT
// The sharing problem the lesson acts out: "a each leaves r over, b each is
// s short". The designed lesson is the problem 3, 20, 5, 8; any other that
// checkProblem() accepts is drawn on the same pattern.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scene {

struct Problem {
    int a;  // sweets to each child in the first deal
    int r;  // sweets left over after it
    int b;  // sweets to each child in the second deal
    int s;  // sweets short in it
    bool operator==(const Problem&) const = default;
};

inline constexpr Problem kDesignedProblem{3, 20, 5, 8};

// The limits of a problem the lesson can draw.
inline constexpr int kMinEach = 1;
inline constexpr int kMaxEach = 9;
inline constexpr int kMinChildren = 5;  // the drawn children
inline constexpr int kMaxLeftover = 40;
inline constexpr int kMaxSweets = 400;
inline constexpr int kShortPerDrawnChild = 3;  // s <= 3 * b: the three drawn on the right

// Children n = (r + s) / (b - a) and sweets T = a * n + r; for problems that
// checkProblem() accepts.
int childrenOf(const Problem& p);
int sweetsOf(const Problem& p);

// Why a problem cannot be drawn, in the order checkProblem() tests.
enum class ProblemFault : std::uint8_t {
    EachOutOfRange,    // a or b outside 1..9
    Negative,          // r or s below 0
    NotOrdered,        // a >= b
    NotWhole,          // r + s not a multiple of b - a
    TooFewChildren,    // n < 5
    ShortTooLarge,     // s > 3 * b
    LeftoverTooLarge,  // r > 40
    TooManySweets,     // T > 400
};

// nullopt: the lesson can draw the problem. Never overflows for any ints.
std::optional<ProblemFault> checkProblem(const Problem& p);

// A plain reason, one sentence, for the form and the refused command line.
std::string_view faultJapanese(ProblemFault f);
std::string_view faultEnglish(ProblemFault f);

// "a,r,b,s": four whole numbers of at most 9 digits, each with optional
// blanks around it; full-width digits and the full-width comma are read too.
// nullopt when malformed. Says nothing of whether the problem can be drawn.
std::optional<Problem> parseProblem(std::string_view text);

// "a,r,b,s" in ASCII digits, as parseProblem() reads it back.
std::string formatProblem(const Problem& p);

// A whole number in full-width digits ("１２"), and a deal button's caption
// for `each` sweets to a child ("４個ずつ").
std::string fullWidthNumber(int value);
// A whole number as the program's Japanese prose writes it: one digit full
// width ("５"), more digits in ASCII ("13").
std::string proseNumber(int value);
std::string dealCaption(int each);

}  // namespace scene
