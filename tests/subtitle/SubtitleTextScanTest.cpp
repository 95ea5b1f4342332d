#include "subtitle/SubtitleTextScan.h"

#include <gtest/gtest.h>

namespace {

constexpr size_t npos = std::string_view::npos;

struct FindCase {
    std::string_view text;
    std::string_view needle;
    size_t from;
    size_t expected;
};

TEST(SubtitleTextScanTest, FindIgnoresAsciiCaseAndTakesTheFirstMatchFromItsStart)
{
    const FindCase cases[] = {
        {"abc[Script Info]", "[script info]", 0, 3},
        {"[Scr [SCRIPT INFO]", "[Script Info]", 0, 5},      // a first byte that starts no match
        {"Ab ab", "ab", 0, 0},                               // either case of the first letter
        {"aX Ab", "ab", 0, 3},
        {"Ax ab", "ab", 0, 3},
        {"ab AB ab", "ab", 1, 3},
        {"xxEND", "end", 0, 2},                              // at the very end
        {"xxEN", "end", 0, npos},
        {"abc", "abcd", 0, npos},
        {"abcabc", "abc", 4, npos},
        {"abc", "", 2, 2},
        {"abc", "", 4, npos},
        {std::string_view("a\0[Events]", 10), "[events]", 0, 2},   // binary bytes before it
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(SubtitleTextScan::find(c.text, c.needle, c.from), c.expected) << c.text << " / " << c.needle << " from " << c.from;
}

} // namespace
