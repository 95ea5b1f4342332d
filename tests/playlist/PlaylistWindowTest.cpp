/*
 * Drives a playlist controller and its table model through drops, key presses, clicks and direct
 * calls, then checks list order, selection, status text and signals. The tests start from the same
 * four rows, a.avi to d.avi. Drops are built as mime data by small helpers and handed straight to
 * the model, so no real drag is needed. Order is read back from the shared playlist and selection
 * from the controller's table view, because an edit has to leave the two in step.
 */
#include "PlaylistFixture.h"

#include "playlist/PlaylistController.h"
#include "playlist/PlaylistDrop.h"
#include "playlist/PlaylistMovieCell.h"
#include "playlist/PlaylistTableModel.h"

#include <QItemSelectionModel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class PlaylistWindowTest : public PlaylistFixture {
protected:
    PlaylistWindowTest()
    {
        // Only the first four become rows. The rest exist for the drops: new.mp4 is taken,
        // notes.doc is refused, the subtitles pair with b.avi or another row, and evt0_e.avi is
        // reached by dropping its folder.
        makeFiles({"a.avi", "b.avi", "c.avi", "d.avi", "new.mp4", "notes.doc", "b.srt", "b.ko.smi", "folder/evt0_e.avi"});
        for (const char* name : {"a.avi", "b.avi", "c.avi", "d.avi"})
            playlist.addURL(url(name));
        controller.updateUI();
    }

    PlaylistTableModel& model() { return *controller.model(); }

    std::unique_ptr<QMimeData> rowsData(const std::vector<int>& rows) const
    {
        auto data = std::make_unique<QMimeData>();
        PlaylistDrop::setRows(*data, rows);
        return data;
    }

    std::unique_ptr<QMimeData> filesData(std::initializer_list<const char*> names) const
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const char* name : names)
            urls << url(name);
        data->setUrls(urls);
        return data;
    }

    std::vector<int> selectedRows() const
    {
        std::vector<int> rows;
        for (const QModelIndex& index : controller.tableView()->selectionModel()->selectedRows())
            rows.push_back(index.row());
        // The selection model promises no order for its rows, so they are sorted to compare with a
        // plain list.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // Holds on to the inherited playlist, which is built before this member and destroyed after
    // it.
    PlaylistController controller{playlist};
};

} // namespace

TEST_F(PlaylistWindowTest, DroppedRowsMoveAndStaySelected)
{
    struct Case {
        std::vector<int> rows;
        // Counted in the list as it was before the move. Dropping rows 0 and 1 at 4 takes two rows
        // out from above that point, so they land at 4 - 2 = 2 and end up selected as 2 and 3.
        // Dropping rows 0 and 2 at 2 loses only one row above it, so they land at 1 and 2.
        int dropRow;
        QStringList order;
        std::vector<int> selected;
    } cases[] = {
        {{2}, 0, {"c.avi", "a.avi", "b.avi", "d.avi"}, {0}},
        {{0, 1}, 4, {"c.avi", "d.avi", "a.avi", "b.avi"}, {2, 3}},
        {{0, 2}, 2, {"b.avi", "a.avi", "c.avi", "d.avi"}, {1, 2}},
        {{3}, -1, {"a.avi", "b.avi", "c.avi", "d.avi"}, {3}},  // below the rows: to the end
    };
    for (const Case& c : cases) {
        // The previous case reordered the list, so it is refilled before the row numbers of this
        // one mean anything.
        playlist.removeAllItems();
        for (const char* name : {"a.avi", "b.avi", "c.avi", "d.avi"})
            playlist.addURL(url(name));
        // Created after the refill, so that only the drop itself is counted.
        QSignalSpy edits(&controller, &PlaylistController::playlistEdited);
        const auto data = rowsData(c.rows);
        ASSERT_TRUE(model().canDropMimeData(data.get(), Qt::MoveAction, c.dropRow, 0, {}));
        model().dropMimeData(data.get(), Qt::MoveAction, c.dropRow, 0, {});
        EXPECT_EQ(fileNames(playlist), c.order) << c.dropRow;
        EXPECT_EQ(selectedRows(), c.selected) << c.dropRow;
        // One signal per drop, however many rows move, and also in the last case, where the order
        // ends up as it was.
        EXPECT_EQ(edits.count(), 1);
    }
}

TEST_F(PlaylistWindowTest, DroppedFilesAreInsertedBetweenRows)
{
    QSignalSpy edits(&controller, &PlaylistController::playlistEdited);
    // One movie, one file that is skipped, and one folder that is replaced by the movie inside it.
    const auto movies = filesData({"new.mp4", "notes.doc", "folder"});
    ASSERT_TRUE(model().canDropMimeData(movies.get(), Qt::CopyAction, 1, 0, {}));
    // Row -1 with a valid parent means a drop onto a row. Movies are taken between rows only.
    EXPECT_FALSE(model().canDropMimeData(movies.get(), Qt::CopyAction, -1, 0, model().index(1, 1)));
    model().dropMimeData(movies.get(), Qt::CopyAction, 1, 0, {});
    // Both movies go in at row 1 in the order they were dropped, which makes 4 + 2 = 6 rows.
    EXPECT_EQ(fileNames(playlist), (QStringList{"a.avi", "new.mp4", "evt0_e.avi", "b.avi", "c.avi", "d.avi"}));
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(controller.statusText(), "6 items");

    // Nothing usable: nothing added, and the window says why.
    const auto text = filesData({"notes.doc"});
    EXPECT_FALSE(model().dropMimeData(text.get(), Qt::CopyAction, 0, 0, {}));
    EXPECT_EQ(playlist.count(), 6);
    EXPECT_TRUE(controller.statusText().contains("not movies")) << controller.statusText().toStdString();
    // Still the one signal from the first drop: a drop that adds nothing is not an edit.
    EXPECT_EQ(edits.count(), 1);
}

TEST_F(PlaylistWindowTest, DroppedSubtitleFilesPairWithTheRowTheyFallOn)
{
    QSignalSpy replaced(&controller, &PlaylistController::subtitlesReplaced);
    const auto subtitles = filesData({"b.srt", "b.ko.smi"});
    // Subtitles work the other way round from movies: they need a row to fall on, given as the
    // parent with row and column -1.
    const QModelIndex row = model().index(2, PlaylistTableModel::MovieColumn);
    EXPECT_FALSE(model().canDropMimeData(subtitles.get(), Qt::CopyAction, 2, 0, {})) << "not between rows";
    ASSERT_TRUE(model().dropMimeData(subtitles.get(), Qt::CopyAction, -1, -1, row));
    EXPECT_EQ(playlist.itemAtIndex(2)->subtitleURLs(), (QList<QUrl>{url("b.srt"), url("b.ko.smi")}));
    // Has to stop here on failure, since the next check reads the first recorded signal.
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.at(0).at(0).value<PlaylistItemPtr>(), playlist.itemAtIndex(2));
    // The row grows a line per subtitle file.
    EXPECT_EQ(controller.tableView()->rowHeight(2), PlaylistMovieCell::rowHeight(2));
    EXPECT_GT(PlaylistMovieCell::rowHeight(2), controller.tableView()->rowHeight(0));
}

TEST_F(PlaylistWindowTest, RowHeights)
{
    const int line = PlaylistMovieCell::kLineHeight;
    // One line for the movie and one per subtitle, but never under two lines: 0 and 1 subtitles
    // both give 2, then 2 give 3 and 5 give 6.
    const std::pair<int, int> cases[] = {{0, 2 * line}, {1, 2 * line}, {2, 3 * line}, {5, 6 * line}};
    for (const auto& [subtitles, height] : cases)
        EXPECT_EQ(PlaylistMovieCell::rowHeight(subtitles), height) << subtitles;
}

TEST_F(PlaylistWindowTest, RemoveSelectsTheRowWhereTheFirstRemovedOneWas)
{
    controller.tableView()->selectRow(2);
    // Select without a clearing flag adds row 3 to row 2, so two rows are removed by one key
    // press.
    controller.tableView()->selectionModel()->select(model().index(3, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(controller.tableView(), Qt::Key_Delete);
    EXPECT_EQ(fileNames(playlist), (QStringList{"a.avi", "b.avi"}));
    // The first removed row was 2, but only rows 0 and 1 are left, so the selection falls back to
    // the last one.
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    EXPECT_TRUE(controller._removeButton->isEnabled());

    // No row is selected by hand between these calls. The first removes b.avi and has to leave
    // a.avi selected for the second.
    controller.removeAction();
    controller.removeAction();
    EXPECT_EQ(playlist.count(), 0);
    EXPECT_FALSE(controller._removeButton->isEnabled());
}

TEST_F(PlaylistWindowTest, OpeningAndTheRepeatModeAreAskedOfTheApplication)
{
    QSignalSpy opens(&controller, &PlaylistController::openCurrentItemRequested);
    QSignalSpy modes(&controller, &PlaylistController::repeatModeRequested);
    controller.doubleClickRow(1);
    // The request is checked together with the current item: the row has to be made current, as
    // that is where the opened movie is looked up here.
    EXPECT_EQ(playlist.currentItem(), playlist.itemAtIndex(1));
    EXPECT_EQ(opens.count(), 1);
    // Return opens the selected row as well.
    controller.tableView()->selectRow(3);
    QTest::keyClick(controller.tableView(), Qt::Key_Return);
    EXPECT_EQ(playlist.currentItem(), playlist.itemAtIndex(3));
    EXPECT_EQ(opens.count(), 2);

    playlist.setRepeatMode(Playlist::RepeatOne);
    QTest::mouseClick(controller._modeButton, Qt::LeftButton);
    ASSERT_EQ(modes.count(), 1);
    // The click asks for the mode that comes after the present one, here RepeatOff after
    // RepeatOne.
    EXPECT_EQ(modes.at(0).at(0).toUInt(), unsigned(Playlist::RepeatOff));
}

TEST_F(PlaylistWindowTest, AddedFilesGoToTheSelectedRow)
{
    controller.tableView()->selectRow(1);
    // The new file takes the place of the selected row and pushes b.avi down, so row 1 stays
    // selected but now holds new.mp4.
    controller.insertURLsAtSelection({url("new.mp4")});
    EXPECT_EQ(fileNames(playlist), (QStringList{"a.avi", "new.mp4", "b.avi", "c.avi", "d.avi"}));
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
}
