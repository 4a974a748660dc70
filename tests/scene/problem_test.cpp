// SPDX-License-Identifier: MIT
// The teacher's problem: which numbers the lesson can draw, the reason for
// those it cannot, and the text the command line and the page's address use.
#include "scene/problem.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>

namespace {

using scene::Problem;
using scene::ProblemFault;

// By the rule the designed problem has 14 children and 62 sweets; the
// designed lesson's pile holds one sweet more, and keeps it.
TEST(Problem, TheDesignedProblemIsDrawable)
{
    // checkProblem() returns the fault it found, so an empty optional means the problem is
    // accepted.
    EXPECT_EQ(scene::checkProblem(scene::kDesignedProblem), std::nullopt);
    EXPECT_EQ(scene::childrenOf(scene::kDesignedProblem), 14);
    EXPECT_EQ(scene::sweetsOf(scene::kDesignedProblem), 62);
}

TEST(Problem, TextbookProblemsGiveTheirChildrenAndSweets)
{
    // The rows follow n = (r + s) / (b - a) and T = a * n + r. For {4, 23, 6, 3}, n = 26 / 2 = 13
    // and T = 4 * 13 + 23 = 75; dealing 6 each gives the same, 6 * 13 - 3 = 75.
    const struct {
        Problem p;
        int children, sweets;
    } cases[] = {
        {{4, 23, 6, 3}, 13, 75}, {{3, 10, 4, 5}, 15, 55}, {{5, 14, 7, 6}, 10, 64},  {{8, 14, 9, 7}, 21, 182},
        {{2, 3, 3, 2}, 5, 13},   {{1, 0, 2, 5}, 5, 5},    {{8, 40, 9, 5}, 45, 400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scene::checkProblem(c.p), std::nullopt) << scene::formatProblem(c.p);
        EXPECT_EQ(scene::childrenOf(c.p), c.children) << scene::formatProblem(c.p);
        EXPECT_EQ(scene::sweetsOf(c.p), c.sweets) << scene::formatProblem(c.p);
    }
}

TEST(Problem, EachFaultIsFoundAtItsBoundary)
{
    // Some rows break several rules at once and so fix which fault is reported first. {-3, 5, 1,
    // 0} is out of range rather than negative, and {1, 0, 9, 32} has 32 / 8 = 4 children, which
    // counts before s exceeding 3b = 27. Equal shares must be refused before any division by b -
    // a.
    const struct {
        Problem p;
        std::optional<ProblemFault> fault;
    } cases[] = {
        {{0, 5, 1, 0}, ProblemFault::EachOutOfRange},
        {{1, 5, 10, 40}, ProblemFault::EachOutOfRange},
        {{-3, 5, 1, 0}, ProblemFault::EachOutOfRange},
        {{1, -1, 2, 6}, ProblemFault::Negative},
        {{1, 6, 2, -1}, ProblemFault::Negative},
        {{5, 10, 5, 10}, ProblemFault::NotOrdered},
        {{6, 10, 5, 10}, ProblemFault::NotOrdered},
        {{3, 20, 5, 7}, ProblemFault::NotWhole},
        {{1, 2, 2, 2}, ProblemFault::TooFewChildren},  // n = 4
        {{1, 0, 9, 32}, ProblemFault::TooFewChildren},
        {{1, 0, 2, 5}, std::nullopt},                  // n = 5, s = 5 <= 6
        {{2, 0, 3, 9}, std::nullopt},                  // s = 3b exactly
        {{2, 0, 3, 10}, ProblemFault::ShortTooLarge},  // n = 10, s = 3b + 1
        {{1, 40, 2, 0}, std::nullopt},                 // r = 40
        {{1, 41, 2, 0}, ProblemFault::LeftoverTooLarge},
        {{8, 40, 9, 5}, std::nullopt},                  // T = 400
        {{8, 40, 9, 6}, ProblemFault::TooManySweets},   // T = 408
        {{8, 39, 9, 27}, ProblemFault::TooManySweets},  // n = 66, T = 567
        {{1, INT_MAX, 2, INT_MAX}, ProblemFault::ShortTooLarge},
        {{1, INT_MAX, 2, 0}, ProblemFault::LeftoverTooLarge},
        {{1, 0, 2, INT_MAX}, ProblemFault::ShortTooLarge},
    };
    // In the row with INT_MAX twice, r + s does not fit an int, so the limits must be tested first
    // or the sum formed in a wider type.
    for (const auto& c : cases) {
        EXPECT_EQ(scene::checkProblem(c.p), c.fault) << scene::formatProblem(c.p);
    }
}

TEST(Problem, EveryFaultHasItsOwnReasonInBothLanguages)
{
    // A set keeps equal texts once, so two faults sharing a reason would bring the size below 8.
    // The sets hold views, so the texts must outlive them.
    std::set<std::string_view> japanese;
    std::set<std::string_view> english;
    // This relies on the faults being numbered from 0 without gaps and on TooManySweets being
    // last; a fault added after it would go untested.
    for (int f = 0; f <= static_cast<int>(ProblemFault::TooManySweets); ++f) {
        const auto fault = static_cast<ProblemFault>(f);
        EXPECT_FALSE(scene::faultJapanese(fault).empty()) << f;
        EXPECT_FALSE(scene::faultEnglish(fault).empty()) << f;
        japanese.insert(scene::faultJapanese(fault));
        english.insert(scene::faultEnglish(fault));
    }
    EXPECT_EQ(japanese.size(), 8u);
    EXPECT_EQ(english.size(), 8u);
    EXPECT_NE(scene::faultJapanese(ProblemFault::NotWhole).find("整数"), std::string_view::npos);
    EXPECT_NE(scene::faultJapanese(ProblemFault::TooManySweets).find("400"), std::string_view::npos);
}

// Whether `text` holds an ASCII digit with no other digit beside it: the
// program's Japanese writes single digits full width (１人, ３倍).
bool hasLoneAsciiDigit(std::string_view text)
{
    // An index past the end counts as no digit, so the last character can be tested against its
    // right neighbour. Bytes of full-width digits lie outside '0' to '9' and do not match.
    const auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "400" passes because each digit has a neighbour, while the 5 in "a5b" is reported.
        if (digit(i) && !digit(i + 1) && (i == 0 || !digit(i - 1))) return true;
    }
    return false;
}

TEST(Problem, JapaneseReasonsWriteSingleDigitsFullWidthAndEndTheirSentence)
{
    for (int f = 0; f <= static_cast<int>(ProblemFault::TooManySweets); ++f) {
        const std::string_view reason = scene::faultJapanese(static_cast<ProblemFault>(f));
        EXPECT_FALSE(hasLoneAsciiDigit(reason)) << reason;
        EXPECT_TRUE(reason.ends_with("。")) << reason;
    }
}

TEST(Problem, ProseNumbersAreFullWidthForOneDigitOnly)
{
    // The change falls between 9 and 10: from two digits on, the number stays in ASCII.
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "０"}, {5, "５"}, {9, "９"}, {10, "10"}, {13, "13"}, {400, "400"}};
    for (const auto& c : cases) EXPECT_EQ(scene::proseNumber(c.value), c.text) << c.value;
}

TEST(Problem, ParsesFourWholeNumbers)
{
    // Parsing judges only the form, so 0,0,0,0 is read although checkProblem() would refuse it.
    // Spaces may surround a number but not split it, and full-width digits and commas count as
    // ASCII ones. Nine digits are the most accepted.
    const struct {
        const char* text;
        std::optional<Problem> want;
    } cases[] = {
        {"4,23,6,3", Problem{4, 23, 6, 3}},
        {" 4 , 23 ,6, 3 ", Problem{4, 23, 6, 3}},
        {"０４，２３，６，３", Problem{4, 23, 6, 3}},
        {"0,0,0,0", Problem{0, 0, 0, 0}},
        {"999999999,1,1,1", Problem{999999999, 1, 1, 1}},
        {"1000000000,1,1,1", std::nullopt},
        {"4,23,6", std::nullopt},
        {"4,23,6,3,", std::nullopt},
        {"4,23,6,3,1", std::nullopt},
        {"4,,6,3", std::nullopt},
        {"-4,23,6,3", std::nullopt},
        {"4.5,23,6,3", std::nullopt},
        {"4;23;6;3", std::nullopt},
        {"4,23,6,3x", std::nullopt},
        {"", std::nullopt},
        {"4 2,23,6,3", std::nullopt},
        {"\xEF\xBC", std::nullopt},
    };
    // The last row is a full-width character cut off after two of its three UTF-8 bytes; it must
    // be refused without reading past the end.
    for (const auto& c : cases) EXPECT_EQ(scene::parseProblem(c.text), c.want) << c.text;
}

TEST(Problem, FormatsAsItParses)
{
    for (const Problem& p : {scene::kDesignedProblem, Problem{8, 14, 9, 7}, Problem{1, 0, 2, 5}}) {
        EXPECT_EQ(scene::parseProblem(scene::formatProblem(p)), p);
    }
    // The round trip alone would also accept added spaces, so the exact text is fixed here.
    EXPECT_EQ(scene::formatProblem({4, 23, 6, 3}), "4,23,6,3");
}

TEST(Problem, DealCaptionsUseFullWidthDigits)
{
    EXPECT_EQ(scene::dealCaption(3), "３個ずつ");
    EXPECT_EQ(scene::dealCaption(5), "５個ずつ");
    EXPECT_EQ(scene::dealCaption(9), "９個ずつ");
    // Unlike proseNumber(), which leaves 400 in ASCII, this widens every digit.
    EXPECT_EQ(scene::fullWidthNumber(400), "４００");
}

}  // namespace
