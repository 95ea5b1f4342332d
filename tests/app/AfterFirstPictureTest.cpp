/*
 * Drives AfterFirstPicture with a 50 ms longest wait through scripted steps and compares the
 * labels of the work that ran, in order, with the expected string. The cases cover a picture that
 * comes in time, late or not at all, a second picture, a replaced deferral and a cancel.
 */
#include "app/AfterFirstPicture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;

// Each case defers work labelled by a letter, then does what its steps say: 'p' a picture,
// 'c' a cancel, 'w' waits past the longest wait, a letter defers that work.
struct DeferCase {
    const char* name;
    const char* steps;
    const char* ran;
};

class AfterFirstPictureTest : public testing::TestWithParam<DeferCase> {};

TEST_P(AfterFirstPictureTest, RunsTheWorkLeftOnceAtTheFirstPictureOrTheLongestWait)
{
    AfterFirstPicture after(50ms);
    std::string ran;
    for (const char* step = GetParam().steps; *step; ++step) {
        switch (*step) {
        case 'p': after.pictureShown(); break;
        case 'c': after.cancel(); break;
        case 'w': QTest::qWait(150); break;
        default: {
            // Copied into the work, which runs after step has moved on.
            const char label = *step;
            after.defer([&ran, label] { ran += label; });
        }
        }
    }
    // Three times the longest wait, so work with no picture still runs, as in "a", and a repeated
    // run would show in ran.
    QTest::qWait(150);
    EXPECT_EQ(ran, GetParam().ran);
    EXPECT_FALSE(after.isWaiting());
}

INSTANTIATE_TEST_SUITE_P(Cases, AfterFirstPictureTest,
                         testing::Values(DeferCase{"atThePicture", "ap", "a"}, DeferCase{"onceForTwoPictures", "app", "a"},
                                         DeferCase{"afterTheWaitWithoutPicture", "a", "a"},
                                         DeferCase{"notAgainAtALatePicture", "awp", "a"},
                                         DeferCase{"aNewerDeferralReplacesTheOld", "abp", "b"},
                                         DeferCase{"cancelledNever", "acp", ""}, DeferCase{"eachOpenItsOwn", "apbp", "ab"}),
                         [](const testing::TestParamInfo<DeferCase>& info) { return std::string(info.param.name); });
