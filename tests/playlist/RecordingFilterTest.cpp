/*
 * Checks how a full recording list is narrowed to a displayed one by type flags, and how edits of
 * the displayed list are carried back. Flipping a flag and rebuilding the display are separate
 * calls, and the tests rebuild before they look at the new rows. A flip can be refused while a
 * recording of that type is playing. Both lists share the same item objects, and the first
 * recording starts out as the current one.
 */
#include "PlaylistFixture.h"

#include "playlist/RecordingFilter.h"

namespace {

class RecordingFilterTest : public PlaylistFixture {
protected:
    RecordingFilterTest()
    {
        // evt.avi lacks the underscore-separated parts of the others and is not shown even with
        // all flags on, so five recordings give four rows.
        for (const char* name : {"evt0_1_a_b_c.avi", "inf0_2_a_b_c.avi", "moe0_3_a_b_c.avi", "evt.avi", "man1_4_a_b_c.avi"})
            playlist.addPlaylistItem(std::make_shared<PlaylistItem>(url(name)));
        playlist.setCurrentItemAtIndex(0);
    }

    Playlist display;
    RecordingFilter filter;
};

TEST_F(RecordingFilterTest, DisplayedListFollowsTheFlags)
{
    EXPECT_EQ(filter.rebuildDisplayPlaylist(playlist, display), 4);
    EXPECT_EQ(fileNames(display),
              (QStringList{"evt0_1_a_b_c.avi", "inf0_2_a_b_c.avi", "moe0_3_a_b_c.avi", "man1_4_a_b_c.avi"}));
    EXPECT_EQ(display.itemAtIndex(0), playlist.itemAtIndex(0));  // the same objects
    EXPECT_EQ(display.currentItem(), playlist.currentItem());
    // The row of the current item in the displayed list, or -1 when the filter hides that item.
    EXPECT_EQ(currentPlayFileCnt(display), 0);

    ASSERT_EQ(filter.touchFileType("E", playlist, display, false), FilterToggle::Toggled);
    EXPECT_FALSE(filter.isFileTypeE());
    // Type "E" covers both the evt0 and the man1 recording, so 4 - 2 = 2 rows remain.
    EXPECT_EQ(filter.rebuildDisplayPlaylist(playlist, display), 2);
    EXPECT_EQ(fileNames(display), (QStringList{"inf0_2_a_b_c.avi", "moe0_3_a_b_c.avi"}));
    // The hidden recording stays current, and no row is highlighted.
    EXPECT_EQ(display.currentItem(), playlist.itemAtIndex(0));
    EXPECT_EQ(currentPlayFileCnt(display), -1);

    filter.touchFileType("N", playlist, display, false);
    filter.touchFileType("P", playlist, display, false);
    EXPECT_EQ(filter.rebuildDisplayPlaylist(playlist, display), 0);
    // Filtering empties the display only; the full list keeps its five recordings.
    EXPECT_EQ(playlist.count(), 5);
}

TEST_F(RecordingFilterTest, RebuildAnnouncesOnlyChanges)
{
    int displayUpdates = 0;
    QObject::connect(&display, &Playlist::playlistUpdated, [&displayUpdates] { ++displayUpdates; });
    filter.rebuildDisplayPlaylist(playlist, display);
    filter.rebuildDisplayPlaylist(playlist, display);
    // The second rebuild yields the same rows and stays silent, so two calls give one signal.
    EXPECT_EQ(displayUpdates, 1);
    filter.touchFileType("P", playlist, display, false);
    filter.rebuildDisplayPlaylist(playlist, display);
    EXPECT_EQ(displayUpdates, 2);
}

TEST_F(RecordingFilterTest, ToggleDecision)
{
    filter.rebuildDisplayPlaylist(playlist, display);  // current item is an "E" recording
    struct Case {
        const char* type;
        // A refusal needs both conditions: playback is running and the current recording is of the
        // type being flipped. Stopped playback, or another type, lets the flip through.
        bool running;
        FilterToggle expected;
    } cases[] = {
        {"E", true, FilterToggle::RefusedBecausePlaying},
        {"E", false, FilterToggle::Toggled},
        {"N", true, FilterToggle::Toggled},
        {"P", true, FilterToggle::Toggled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideFilterToggle(c.type, playlist, display, c.running), c.expected) << c.type << c.running;

    EXPECT_EQ(filter.touchFileType("E", playlist, display, true), FilterToggle::RefusedBecausePlaying);
    // A refused flip leaves the flag as it was.
    EXPECT_TRUE(filter.isFileTypeE());
    EXPECT_EQ(filter.touchFileType("-", playlist, display, false), FilterToggle::Ignored);
    // With an empty full list there is nothing to filter, so the request is ignored even for a
    // known type.
    EXPECT_EQ(decideFilterToggle("E", Playlist(), display, true), FilterToggle::Ignored);

    // The full list still has its current item. The flip now goes through while running, so it is
    // the current item of the displayed list that decides.
    display.setCurrentItem(nullptr);
    EXPECT_EQ(decideFilterToggle("E", playlist, display, true), FilterToggle::Toggled);
}

} // namespace

TEST_F(RecordingFilterTest, EditsOfTheDisplayedListReachTheFullList)
{
    filter.touchFileType("E", playlist, display, false);
    filter.rebuildDisplayPlaylist(playlist, display);
    // The row numbers used below rely on exactly these two rows.
    ASSERT_EQ(fileNames(display), (QStringList{"inf0_2_a_b_c.avi", "moe0_3_a_b_c.avi"}));

    // Moved and removed in the window: the full list keeps what the filter hides.
    display.moveItemsAtIndexes({1}, 0);
    display.removeItemsAtIndexes({1});
    // The display went from inf0, moe0 to moe0 alone. In the full list inf0 disappears and moe0
    // comes first, while evt0, evt and man1, which were hidden, stay in their old order.
    filter.applyDisplayEdits(display, playlist);
    EXPECT_EQ(fileNames(playlist), (QStringList{"moe0_3_a_b_c.avi", "evt0_1_a_b_c.avi", "evt.avi", "man1_4_a_b_c.avi"}));
    // Rebuilding from the edited full list has to give back what the window showed, or the user's
    // edit would seem to be undone.
    filter.rebuildDisplayPlaylist(playlist, display);
    EXPECT_EQ(fileNames(display), (QStringList{"moe0_3_a_b_c.avi"}));
}
