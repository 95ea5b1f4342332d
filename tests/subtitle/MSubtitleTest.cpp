/*
 * Drives an MSubtitle directly: cues go in through addString, and the resulting items are compared
 * with literal lists of begin, end and text. The tests cover how overlapping cues are cut and
 * joined, how much a track holds, how a missing end is filled in, and how items are found by time.
 * Reading between two adds makes the track build its items earlier, so the overlap tests run both
 * with and without such reads.
 */
#include "SubtitleTestHelpers.h"

#include "subtitle/SubtitleLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <optional>

namespace {

struct Added {
    const char* text;
    float begin;
    float end;
};

struct InsertionCase {
    const char* name;
    std::vector<Added> added;
    std::vector<ItemView> expected;
};

TEST(MSubtitleTest, InsertionKeepsItemsOrderedWithoutOverlaps)
{
    // For closed cues, each begin and end cuts whatever covers it, and a piece shows the lines of
    // the cues over it in the order they were added. With A at 1 to 4 and n at 2 to 3 the cuts are
    // 1, 2, 3 and 4, giving A, then A and n, then A again.
    const InsertionCase cases[] = {
        {"same times join", {{"a", 1, 2}, {"b", 1, 2}}, {{1, 2, "a\nb"}}},
        {"inside an item splits it", {{"A", 1, 4}, {"n", 2, 3}}, {{1, 2, "A"}, {2, 3, "A\nn"}, {3, 4, "A"}}},
        // Nothing of the new text is lost past the item it reaches into.
        {"before the first item and past it",
         {{"A", 2, 3}, {"n", 1, 4}},
         {{1, 2, "n"}, {2, 3, "A\nn"}, {3, 4, "n"}}},
        {"reaching into the next item",
         {{"A", 1, 2}, {"B", 3, 4}, {"n", 2.5f, 3.5f}},
         {{1, 2, "A"}, {2.5f, 3, "n"}, {3, 3.5f, "B\nn"}, {3.5f, 4, "B"}}},
        {"same begin, longer", {{"A", 1, 2}, {"n", 1, 3}}, {{1, 2, "A\nn"}, {2, 3, "n"}}},
        {"same begin, shorter", {{"A", 1, 3}, {"n", 1, 2}}, {{1, 2, "A\nn"}, {2, 3, "A"}}},
        {"out of order", {{"B", 3, 4}, {"A", 1, 2}}, {{1, 2, "A"}, {3, 4, "B"}}},
        // An open end is never a split point: lines of one begin form one subtitle, and an
        // open item after a closed one does not cut it.
        {"open items of one begin", {{"a", 1, -1}, {"b", 1, -1}}, {{1, -1, "a\nb"}}},
        {"open item inside a closed one", {{"A", 1, 4}, {"n", 2, -1}}, {{1, 2, "A"}, {2, 4, "A\nn"}}},
        {"closed item after an open one", {{"a", 1, -1}, {"b", 2, 3}}, {{1, -1, "a"}, {2, 3, "b"}}},
        {"an end before the begin is no item", {{"a", 2, 1}}, {}},
    };
    // All at once the cues are built in one sweep; read after each, they are inserted one by
    // one into what is there: both give the same items.
    for (const bool readEach : {false, true}) {
        for (const InsertionCase& c : cases) {
            MSubtitle track("x.srt");
            for (const Added& a : c.added) {
                track.addString(SubtitleText(a.text), a.begin, a.end);
                if (readEach)
                    track.itemCount();
            }
            EXPECT_EQ(itemViews(track), c.expected) << c.name << (readEach ? ", read after each" : "");
        }
    }
}

// The abuse case: thousands of cues 10 ms apart that all end at once. Every item shows only
// the lines that could be seen, so the track stays about linear in the cues.
TEST(MSubtitleTest, ManyOverlappingCuesKeepEveryBeginWithBoundedText)
{
    constexpr int kCues = 8000;
    const auto line = [](int i) { return "cue number " + std::to_string(i) + " of many overlapping ones"; };
    for (const bool readEach : {false, true}) {
        MSubtitle track("x.srt");
        for (int i = 0; i < kCues; ++i) {
            // The last cue begins at 79.99, still before the common end of 100, so each cue
            // overlaps the ones after it and only the begins cut: 8000 begins give 8000 items.
            track.addString(SubtitleText(line(i)), 0.01f * float(i), 100.0f);
            if (readEach)
                track.itemCount();
        }
        const auto items = track.items();
        ASSERT_EQ(items.size(), size_t(kCues)) << readEach;
        EXPECT_FALSE(track.wasCut());
        EXPECT_EQ(items[1]->string().text, line(0) + "\n" + line(1));
        size_t longest = 0;
        for (const auto& item : items)
            longest = std::max(longest, item->string().text.size());
        // The joined text may pass the limit by at most one line and its line break. line(8000) is
        // as long as the longest line in use, as both have four digits.
        EXPECT_LE(longest, SubtitleLimits::kJoinedText + line(kCues).size() + 1) << readEach;
        EXPECT_EQ(items.back()->string().text.substr(0, line(0).size()), line(0));
        EXPECT_FLOAT_EQ(items.back()->endTime(), 100.0f);
    }
}

TEST(MSubtitleTest, TrackKeepsWhatFitsItsLimitsAndTellsItWasCut)
{
    struct Case {
        const char* name;
        size_t cues;
        size_t textSize;
    };
    // Twenty texts of a sixteenth of the limit make 20/16 of it, so at most sixteen fit; the other
    // case goes ten cues over the item count with one byte each.
    const Case cases[] = {
        {"too many items", SubtitleLimits::kTrackItems + 10, 1},
        {"too much text", 20, SubtitleLimits::kTrackText / 16},
    };
    for (const Case& c : cases) {
        MSubtitle track("x.srt");
        // Each cue ends half a second before the next begins, so nothing joins or splits and one
        // kept cue is one item.
        for (size_t i = 0; i < c.cues; ++i)
            track.addString(SubtitleText(std::string(c.textSize, 'x')), float(i), float(i) + 0.5f);
        const auto items = track.items();
        EXPECT_TRUE(track.wasCut()) << c.name;
        EXPECT_TRUE(track.isFull()) << c.name;
        ASSERT_FALSE(items.empty()) << c.name;
        EXPECT_LT(items.size(), c.cues) << c.name;
        EXPECT_LE(items.size(), SubtitleLimits::kTrackItems) << c.name;
        EXPECT_LE(items.size() * c.textSize, SubtitleLimits::kTrackText) << c.name;
        // Loaded up to the limit, in time order.
        EXPECT_FLOAT_EQ(items.back()->beginTime(), float(items.size() - 1)) << c.name;
        // Floats near a million are 0.0625 apart, so adding 1 still gives a later end: the cue is
        // a valid one and is refused because the track is full.
        track.addString(SubtitleText("later"), 1e6f, 1e6f + 1);
        EXPECT_EQ(track.items().size(), items.size()) << c.name;
    }
}

TEST(MSubtitleTest, BeginOnlyTextEndsTheItemBefore)
{
    MSubtitle track("x.smi");
    track.addString(SubtitleText("one"), 1.0f);
    track.addString(SubtitleText("two"), 3.0f);
    EXPECT_EQ(itemViews(track), (std::vector<ItemView>{{1, 3, "one"}, {3, -1, "two"}}));
    // The last item has no follower to end it; checkEndTimes gives it five seconds, from 3 to 8.
    track.checkEndTimes();
    EXPECT_EQ(itemViews(track), (std::vector<ItemView>{{1, 3, "one"}, {3, 8, "two"}}));

    MSubtitle ended("x.smi");
    ended.addString(SubtitleText("one"), 1.0f);
    ended.addString(SubtitleText(), 2.0f);
    // The begin of 1 matches the item already there, so the text is appended after the given
    // separator and the end of 2, set by the empty text, stays.
    ended.addString(SubtitleText("more"), 1.0f, "\n");
    EXPECT_EQ(itemViews(ended), (std::vector<ItemView>{{1, 2, "one\nmore"}}));
}

TEST(MSubtitleTest, LookupFindsShownItemGapsAndNeighbours)
{
    MSubtitle track("x.srt");
    track.addString(SubtitleText("a"), 1, 2);
    track.addString(SubtitleText("b"), 6, 7);
    struct Case {
        float time;
        // Direction matters only in a gap: 0 finds nothing, -1 takes the item before, 1 the one
        // after, and a result of -1 means none. Time 5 gives -1, 0 and 1 in that order; time 6.5
        // gives item 1 even with direction -1.
        int direction;
        int expected;
    };
    // Runs in order on purpose: each lookup starts where the one before ended.
    const Case cases[] = {
        {5, 0, -1}, {5, -1, 0}, {5, 1, 1}, {1.5f, 0, 0}, {6.5f, 0, 1}, {0.5f, 0, -1}, {0.5f, 1, 0},
        {0.5f, -1, -1}, {9, 0, -1}, {9, -1, 1}, {9, 1, -1}, {1.5f, 0, 0}, {6.5f, -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(track.indexAtTime(c.time, c.direction), c.expected) << c.time << " " << c.direction;
}

TEST(MSubtitleTest, NeighbourTimesLandInsideItems)
{
    MSubtitle track("x.srt");
    EXPECT_EQ(track.prevSubtitleTime(3), std::nullopt);
    EXPECT_EQ(track.nextSubtitleTime(3), std::nullopt);
    track.addString(SubtitleText("a"), 1, 2);
    track.addString(SubtitleText("b"), 6, 7);
    EXPECT_FLOAT_EQ(*track.nextSubtitleTime(3), 6.1f);
    // Past the last item the answer is the last item again, and before the first one, below, it is
    // the first; each time lies 0.1 after the item's begin.
    EXPECT_FLOAT_EQ(*track.nextSubtitleTime(20), 6.1f);
    EXPECT_FLOAT_EQ(*track.prevSubtitleTime(3), 1.1f);
    EXPECT_FLOAT_EQ(*track.prevSubtitleTime(0), 1.1f);
}

TEST(MSubtitleTest, NamesFollowWhatTheTrackKnows)
{
    struct Case {
        const char* trackName;
        const char* name;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {"T", "N", "L", "T - N (L)"}, {"T", "", "L", "T (L)"}, {"T", "N", "", "T - N"}, {"T", "", "", "T"},
        {"", "N", "L", "N (L)"},      {"", "N", "", "N"},      {"", "", "L", "L"},      {"", "", "", "Unknown Subtitle"},
    };
    for (const Case& c : cases) {
        MSubtitle track("x.srt");
        track.setTrackName(c.trackName);
        track.setName(c.name);
        track.setLanguage(c.language);
        EXPECT_EQ(track.UIName(), c.expected);
    }
    MSubtitle track("x.smi");
    track.setType("SMI");
    track.setName("KRCC");
    track.setLanguage("ko-KR");
    EXPECT_EQ(track.summary(), "SMI, KRCC (ko-KR)");
    EXPECT_TRUE(track.checkDefaultLanguage({"fr", "KO"}));
    EXPECT_FALSE(track.checkDefaultLanguage({"en"}));
}

TEST(MSubtitleTest, EnablingTellsItsListenerOnlyOnAChange)
{
    MSubtitle track("x.srt");
    int changes = 0;
    track.setEnableChangeListener([&](MSubtitle&) { ++changes; });
    track.setEnabled(true);
    track.setEnabled(true);
    track.setEnabled(false);
    // A track starts disabled, so the first call is a change, the repeated one is not, and the
    // last one is: two.
    EXPECT_EQ(changes, 2);
}

} // namespace
