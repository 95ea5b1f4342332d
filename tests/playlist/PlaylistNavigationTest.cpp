/*
 * Checks how the current item moves through a playlist and how it survives moving and removing
 * rows. Most lists are built from bare URLs, since none of these operations needs a file on disk.
 * The last test covers isSameSeries, which decides from two file names whether they belong
 * together.
 */
#include "PlaylistFixture.h"

#include "playlist/MovieSeries.h"

namespace {

class PlaylistNavigation : public PlaylistFixture {
protected:
    // Adds the items directly and makes the first one current. Neither step announces an update,
    // so the counter is still 0 when a test begins.
    void fill(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            playlist.addPlaylistItem(std::make_shared<PlaylistItem>(url(name)));
        playlist.setCurrentItemAtIndex(0);
    }
    QString current() const { return playlist.currentItem() ? playlist.currentItem()->fileName() : QString("none"); }
};

TEST_F(PlaylistNavigation, NextWrapsPrevStopsAtFirst)
{
    fill({"a.avi", "b.avi", "c.avi"});
    playlist.setNextItem();
    EXPECT_EQ(current(), "b.avi");
    playlist.setNextItem();
    // From b the second step reaches c and the third wraps to a. Going back from a does not wrap.
    playlist.setNextItem();
    EXPECT_EQ(current(), "a.avi");
    playlist.setPrevItem();
    EXPECT_EQ(current(), "a.avi");
    playlist.setCurrentItemAtIndex(2);
    playlist.setPrevItem();
    EXPECT_EQ(current(), "b.avi");
    // Changing the current item is not a change of the list, so nothing was announced.
    EXPECT_EQ(updates, 0);
}

TEST_F(PlaylistNavigation, TheItemAfterAnEndFollowsTheRepeatMode)
{
    fill({"a.avi", "b.avi", "c.avi"});
    // The result tells whether playback goes on, which the current item alone does not show. At
    // the last item RepeatOff and RepeatOne both stay on c.avi, but RepeatOff returns false and
    // RepeatOne returns true.
    struct Case {
        unsigned mode;
        int from;
        bool follows;
        const char* next;
    };
    const Case cases[] = {
        {Playlist::RepeatOff, 0, true, "b.avi"},
        {Playlist::RepeatOff, 2, false, "c.avi"},
        {Playlist::RepeatAll, 1, true, "c.avi"},
        {Playlist::RepeatAll, 2, true, "a.avi"},
        {Playlist::RepeatOne, 1, true, "b.avi"},
        {Playlist::RepeatOne, 2, true, "c.avi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from " << c.from);
        playlist.setRepeatMode(c.mode);
        playlist.setCurrentItemAtIndex(c.from);
        EXPECT_EQ(playlist.setItemAfterEnd(), c.follows);
        EXPECT_EQ(current(), c.next);
    }
    // Without a current item there is nothing to repeat, so even RepeatOne returns false.
    playlist.setCurrentItem(nullptr);
    playlist.setRepeatMode(Playlist::RepeatOne);
    EXPECT_FALSE(playlist.setItemAfterEnd());
}

TEST_F(PlaylistNavigation, WithoutCurrentItemOrItems)
{
    fill({"a.avi", "b.avi"});
    playlist.setCurrentItem(nullptr);
    // With no current item, going back does nothing, while going forward starts at the first item.
    playlist.setPrevItem();
    EXPECT_EQ(current(), "none");
    playlist.setNextItem();
    EXPECT_EQ(current(), "a.avi");

    Playlist empty;
    // This item is not in the list; after a step forward in an empty list there is no current
    // item.
    empty.setCurrentItem(std::make_shared<PlaylistItem>(url("a.avi")));
    empty.setNextItem();
    EXPECT_EQ(empty.currentItem(), nullptr);

    Playlist one;
    one.addPlaylistItem(std::make_shared<PlaylistItem>(url("only.avi")));
    one.setCurrentItemAtIndex(0);
    // Wraps from the only item back to itself.
    one.setNextItem();
    EXPECT_EQ(one.currentItem(), one.itemAtIndex(0));
    // An index out of range clears the current item and does not leave the old one in place.
    one.setCurrentItemAtIndex(5);
    EXPECT_EQ(one.currentItem(), nullptr);
}

TEST_F(PlaylistNavigation, FindsItemsByFileNameOnly)
{
    playlist.addPlaylistItem(std::make_shared<PlaylistItem>(fileUrlFromPath("/one/evt0_1_a_b_c.avi")));
    playlist.addPlaylistItem(std::make_shared<PlaylistItem>(fileUrlFromPath("/two/evt0_1_a_b_c.avi")));
    const auto other = std::make_shared<PlaylistItem>(fileUrlFromPath("/three/evt0_1_a_b_c.avi"));
    // Both items have the same file name, and the first match wins, so even the item at index 1 is
    // found at 0. An item outside the list is found the same way, while indexOfItem compares the
    // item itself and gives -1.
    EXPECT_EQ(playlist.getindexWithItem(playlist.itemAtIndex(1)), 0);
    EXPECT_EQ(playlist.getindexWithItem(other), 0);
    EXPECT_EQ(playlist.indexOfItem(other), -1);
    EXPECT_EQ(playlist.getindexWithItem(nullptr), -1);
    EXPECT_EQ(Playlist().getindexWithItem(other), -1);
}

TEST_F(PlaylistNavigation, MoveToDropIndex)
{
    // The target index counts rows before the move, and the result is where the moved block starts
    // afterwards. Moving rows 0 and 1 to 4 puts them before e.avi; both lay ahead of the target,
    // so the result is 4 - 2 = 2. For rows 1 and 3 to 3, just row 1 lies ahead, which gives 2.
    // Repeated and invalid rows are ignored, and a target of 99 is cut to the end: 5 - 1 = 4.
    struct Case {
        std::vector<int> indexes;
        int toIndex;
        int result;
        QStringList order;
    } cases[] = {
        {{3, 4}, 1, 1, {"a.avi", "d.avi", "e.avi", "b.avi", "c.avi"}},  // before the moved rows
        {{0, 1}, 4, 2, {"c.avi", "d.avi", "a.avi", "b.avi", "e.avi"}},  // after them
        {{0, 1}, 5, 3, {"c.avi", "d.avi", "e.avi", "a.avi", "b.avi"}},  // to the end
        {{1, 3}, 3, 2, {"a.avi", "c.avi", "b.avi", "d.avi", "e.avi"}},  // inside the moved range
        {{1, 3}, 2, 1, {"a.avi", "b.avi", "d.avi", "c.avi", "e.avi"}},
        {{2}, 2, 2, {"a.avi", "b.avi", "c.avi", "d.avi", "e.avi"}},     // onto itself
        {{4, 4, 9, -1}, 0, 0, {"e.avi", "a.avi", "b.avi", "c.avi", "d.avi"}},
        {{2}, 99, 4, {"a.avi", "b.avi", "d.avi", "e.avi", "c.avi"}},
    };
    for (const Case& c : cases) {
        // A fresh list for each row, since every move changes the order.
        Playlist list;
        for (const char* name : {"a.avi", "b.avi", "c.avi", "d.avi", "e.avi"})
            list.addPlaylistItem(std::make_shared<PlaylistItem>(url(name)));
        EXPECT_EQ(list.moveItemsAtIndexes(c.indexes, c.toIndex), c.result) << c.toIndex;
        EXPECT_EQ(fileNames(list), c.order) << c.toIndex;
    }
}

TEST_F(PlaylistNavigation, RemoveKeepsOrDropsCurrentItem)
{
    fill({"a.avi", "b.avi", "c.avi"});
    playlist.setCurrentItemAtIndex(1);
    // Index 7 does not exist and is ignored. Removing a.avi shifts b.avi from 1 to 0, yet it stays
    // current because the item is kept, not its index.
    playlist.removeItemsAtIndexes({0, 7});
    EXPECT_EQ(current(), "b.avi");
    EXPECT_FALSE(playlist.containsMovieURL(url("a.avi")));
    // Removes the current item itself; no neighbour takes its place.
    playlist.removeItemsAtIndexes({0});
    EXPECT_EQ(current(), "none");
    EXPECT_EQ(fileNames(playlist), QStringList{"c.avi"});
    EXPECT_EQ(updates, 2);
    playlist.setCurrentItemAtIndex(0);
    playlist.removeAllItems();
    EXPECT_EQ(playlist.count(), 0);
    EXPECT_EQ(current(), "none");
    // Each of the three removals announced one update, however many rows it was given.
    EXPECT_EQ(updates, 3);
}

struct SeriesCase {
    const char* a;
    const char* b;
    bool same;
};

TEST(MovieSeries, Table)
{
    // The first difference decides. From index 5 on, the names count as one series; before that
    // the table accepts a difference between two digits, as with evt0 and evt1. A name that begins
    // the other one matches too, ignoring case, and so does an empty name.
    const SeriesCase cases[] = {
        {"evt0_a", "evt1_a", true},    // differ at index 3, both digits
        {"evt0_a", "man0_a", false},
        {"abcdef1", "abcdefX", true},  // differ at index 6
        {"abcd1", "abcdX", false},     // differ at index 4, not both digits
        {"abcdeX", "abcdeY", true},    // differ at index 5
        {"show", "SHOW2", true},       // prefix ignoring case
        {"", "anything", true},
        {"same.avi", "same.avi", true},
        {"Movie.avi", "movie.avi", true},
        {"a.avi", "b.avi", false},
    };
    for (const SeriesCase& c : cases) {
        EXPECT_EQ(isSameSeries(c.a, c.b), c.same) << c.a << " / " << c.b;
        // Asked both ways round, since the answer must not depend on which name comes first.
        EXPECT_EQ(isSameSeries(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

} // namespace
