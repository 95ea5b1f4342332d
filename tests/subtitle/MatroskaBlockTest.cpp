/*
 * Feeds hand-made block bytes to MatroskaBlock::parse and compares the track number, the relative
 * time and the first frame with what each case expects. The damaged cases expect no block at all,
 * so sizes that do not fit must not yield a shortened frame.
 */
#include "subtitle/MatroskaBlock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(MatroskaBlock, HeadAndFirstFrameOfEveryLacingOrNoneWhenTheSizesDoNotFit)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::string> firstFrame;  // none: no block
        uint64_t track = 1;
        int16_t time = 0;
    };
    const std::string five = "ABCDE";
    // A lace count byte holds the number of frames less one. In the Xiph case ff 2d is 255 + 45 =
    // 300 bytes. In the EBML case 82 is 2 and c0 is 64 - 63 = +1, so the second frame has 3; 80
    // would mean -63. In the fixed case 15 bytes over three frames give 5.
    const Case cases[] = {
        {"no lacing", "\x81\x00\x05\x80"s + "Hello", "Hello", 1, 5},
        {"two-byte track number, negative time", "\x40\x05\xff\xfe\x00"s + "x", "x", 5, -2},
        {"Xiph: 300 then the rest", "\x81\x00\x00\x02\x01\xff\x2d"s + std::string(300, 'a') + "tail", std::string(300, 'a')},
        {"EBML: 2, 2+1, then the rest", "\x81\x00\x00\x06\x02\x82\xc0"s + "ab" + "cde" + "f", "ab"},
        {"fixed: three of five", "\x81\x00\x00\x04\x02"s + five + five + five, five},
        {"too short for a head", "\x81\x00"s, std::nullopt},
        {"zero byte as track number", "\x00\x00\x00\x00"s, std::nullopt},
        {"lace count missing", "\x81\x00\x00\x02"s, std::nullopt},
        {"Xiph sizes beyond the block", "\x81\x00\x00\x02\x01\xff\xff\x10"s + "abc", std::nullopt},
        {"Xiph size cut off", "\x81\x00\x00\x02\x01\xff"s, std::nullopt},
        {"EBML size beyond the block", "\x81\x00\x00\x06\x01\x90"s + "abc", std::nullopt},
        {"EBML difference that is no number", "\x81\x00\x00\x06\x02\x82\x00"s + "abc", std::nullopt},
        {"EBML difference below zero", "\x81\x00\x00\x06\x02\x82\x80"s + "abc", std::nullopt},
        {"fixed sizes that do not divide", "\x81\x00\x00\x04\x02"s + "abcd", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<MatroskaBlock> block = MatroskaBlock::parse(c.bytes);
        ASSERT_EQ(block.has_value(), c.firstFrame.has_value()) << c.what;
        if (!block)
            continue;
        EXPECT_EQ(block->trackNumber, c.track) << c.what;
        EXPECT_EQ(block->relativeTime, c.time) << c.what;
        EXPECT_EQ(block->firstFrame, *c.firstFrame) << c.what;
        // A track number is at most eight bytes long, so the start of the block is enough.
        EXPECT_EQ(MatroskaBlock::trackNumberOf(c.bytes.substr(0, 8)), c.track) << c.what;
    }
}
