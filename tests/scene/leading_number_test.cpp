// SPDX-License-Identifier: MIT
// Reading a number from the speed box's text.
#include "scene/leading_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
    std::string text;
    double value;
};

const Case kCases[] = {
    // The speed box's own entries.
    {" 1", 1},
    {" 5", 5},
    {"10", 10},
    {"20", 20},
    {"50", 50},
    // Nothing that starts a number reads as 0.
    {"", 0},
    {"abc", 0},
    {".", 0},
    {"-", 0},
    {"+", 0},
    {"+-1", 0},
    {"e5", 0},
    {"inf", 0},
    {"nan", 0},
    // The number stops at the first character that cannot continue it.
    {"7x", 7},
    {"1.2.3", 1.2},
    {"1,5", 1},
    {"0x10", 0},
    {"12abc34", 12},
    // Fractions and signs.
    {"2.5", 2.5},
    {"0.25", 0.25},
    {".5", 0.5},
    {"5.", 5},
    {"-5", -5},
    {"+.5", 0.5},
    {"-.75", -0.75},
    // Exponents need a digit to count.
    {"1e", 1},
    {"1e+", 1},
    {"1ex", 1},
    {"1e3", 1000},
    {"1E+2", 100},
    {"1e-1", 0.1},
    {"2.5e1x", 25},
    {"1e3.5", 1000},
    // Blanks, tabs and line feeds vanish wherever they stand.
    {" 1 2 ", 12},
    {"\t3\n", 3},
    {"- 5", -5},
    {"1 e 2", 100},
    {"1 . 5", 1.5},
    // Full-width digits, point and signs and the ideographic space read as ASCII.
    {"１０", 10},
    {"０１２３４５６７８９", 123456789},
    {"２．５", 2.5},
    {"－５", -5},
    {"＋．５", 0.5},
    {"１　０", 10},
    {"　２０", 20},
    {"1０.５", 10.5},
    {"１ｅ２", 1},  // a full-width letter still ends the number
    {"１，５", 1},  // so does a full-width comma
    {"１０ミリ", 10},
    {"－－１", 0},
    {"．", 0},
    {"\xEF\xBC", 0},  // a cut-off sequence is kept as it is
    // Out of range: an infinity of the number's sign.
    {"1e999", kInf},
    {"-1e999", -kInf},
    {"1e-999", 0},
};

TEST(LeadingNumber, ReadsTheLongestLeadingNumber)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_EQ(scene::readLeadingNumber(c.text), c.value);
    }
}

TEST(LeadingNumber, KeepsDigitsPastThePrecisionOfAFloat)
{
    EXPECT_EQ(scene::readLeadingNumber("0.1"), 0.1);
    EXPECT_EQ(scene::readLeadingNumber("123456789.25"), 123456789.25);
    EXPECT_EQ(scene::readLeadingNumber(std::string(400, '9')), kInf);
}

}  // namespace
