/*
 * Checks the full-screen file browser from its folder lists up to key handling. FullNavRoot turns
 * a start path into a FullNavList, FullNavView moves through such lists, and requests to preview,
 * play or leave go to a delegate, which here only writes them down. The fixture builds a small
 * folder tree with links in a temporary directory and points the root's home and videos paths at
 * it, so the user's own files play no part.
 */
#include "ui/FullNavDelegate.h"
#include "ui/FullNavFileItem.h"
#include "ui/FullNavRoot.h"
#include "ui/FullNavView.h"
#include "view/MMovieView.h"

#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using namespace std::chrono_literals;

QStringList names(const FullNavList& list)
{
    QStringList result;
    for (const auto& item : list.items())
        result << item->name();
    return result;
}

// Logs requests in order without playing anything. Tests look at the last entry, so extra calls
// before it don't matter.
class RecordingDelegate : public FullNavDelegate {
public:
    bool previewMovie(const QString& path) override
    {
        calls << "preview " + QFileInfo(path).fileName();
        // Reports that the preview opened, so the view carries on as it would with a playable
        // movie.
        return true;
    }
    void closePreviewMovie() override { calls << "close"; }
    void playMovie(const QString& path) override { calls << "play " + QFileInfo(path).fileName(); }
    void returnToPreview() override { calls << "back"; }
    void endFullNavigation() override { calls << "end"; }
    QStringList calls;
};

class FullNavTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The names cover the listing rules: a9 against a10 for numeric order, a text file and a
        // hidden movie to be left out, and a real folder with "@" in its name to set against the
        // mark added to links.
        for (const char* name : {"movies/b.mkv", "movies/a10.mp4", "movies/a9.avi", "movies/notes.txt", "movies/.hidden.mp4",
                                 "movies/sub@dir/c.mp4", "movies/sub@dir/readme.txt", "texts/x.txt", "elsewhere/far.mp4"})
            folder.write(name);
        root.homePath = base();
        root.videosPath = base() + "/movies";
        QFile::link(base() + "/elsewhere", base() + "/movies/clips");
        // A link whose target doesn't exist; it must stay out of the list although its name ends
        // like a movie's.
        QFile::link(base() + "/nowhere", base() + "/movies/broken.mp4");
    }
    QString base() const { return QString::fromStdString(folder.path().string()); }

    TempDir folder;
    FullNavRoot root;
};
} // namespace

TEST_F(FullNavTest, ListsFoldersAndMoviesInFileManagerOrder)
{
    root.fullNavPath = "~/movies";
    EXPECT_EQ(names(root.list()), QStringList({"a9.avi", "a10.mp4", "b.mkv", "clips@", "sub@dir"}));
    root.showActualPathForLink = true;
    // Index 3 is the link to a folder. With the option on, its target follows the "@" mark.
    EXPECT_EQ(names(root.list())[3], "clips@  " + base() + "/elsewhere");
    // Text files only: nothing, and nothing selected.
    root.fullNavPath = base() + "/texts";
    EXPECT_EQ(root.list().count(), 0);
    EXPECT_EQ(root.list().selectedIndex(), -1);
}

// The path differs from the existing folder only in the case of one letter, so this test needs a
// file system that tells the two apart.
TEST_F(FullNavTest, AMissingStartFolderFallsBackToTheVideosFolderWithoutMakingIt)
{
    root.fullNavPath = "~/Movies";
    EXPECT_EQ(root.startFolder(), base() + "/movies");
    EXPECT_FALSE(QFileInfo::exists(base() + "/Movies"));
}

TEST_F(FullNavTest, SelectionStopsAtTheEnds)
{
    root.fullNavPath = "~/movies";
    FullNavList list = root.list();
    list.selectUpper();
    EXPECT_EQ(list.selectedIndex(), 0);
    // Ten steps are more than the five items, so the selection has to stop at the last one and not
    // wrap round.
    for (int i = 0; i < 10; ++i)
        list.selectLower();
    EXPECT_EQ(list.selectedIndex(), list.count() - 1);
    // On an empty list moving is allowed and still leaves no item selected.
    FullNavList empty(nullptr, {});
    empty.selectLower();
    EXPECT_EQ(empty.selectedItem(), nullptr);
}

TEST_F(FullNavTest, PreviewRectTakesThePicturesShapeOr640By360)
{
    const QRect content(0, 0, 1600, 900);
    // The height follows from the width: 584 * 720 / 1280 is 328.5, cut to 328, and (900 - 328) /
    // 2 puts the top at 286.
    EXPECT_EQ(FullNavView::previewRect(content, 1280, 720), QRect(156, 286, 584, 328));
    EXPECT_EQ(FullNavView::previewRect(content, 0, 0), FullNavView::previewRect(content, 640, 360));
    // One missing dimension is enough to fall back to 640 by 360; the 480 is not used.
    EXPECT_EQ(FullNavView::previewRect(content, 0, 480), FullNavView::previewRect(content, 640, 360));
}

TEST_F(FullNavTest, KeysOpenPreviewGoBackAndEnd)
{
    root.fullNavPath = "~/movies";
    QWidget window;
    window.resize(1600, 900);
    MMovieView movieView(&window);
    RecordingDelegate delegate;
    std::chrono::steady_clock::time_point now{};
    // The view reads the time from this function, so the test moves the clock by changing now and
    // doesn't have to sleep.
    FullNavView nav(movieView, delegate, root, &window, [&now] { return now; });
    nav.setFadeDuration(0);
    nav.setGeometry(800, 0, 800, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(nav.title(), QGuiApplication::applicationDisplayName());

    // A held key moves at most once per 20 ms.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The last argument marks the event as auto-repeat, which is what makes the time limit apply.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&nav, &down);
    now += 10ms;
    QApplication::sendEvent(&nav, &held);
    // The press moved from 0 to 1; the repeat 10 ms later came too soon and was dropped.
    EXPECT_EQ(nav.currentList().selectedIndex(), 1);
    // It is now 30 ms since the last accepted move, so the next repeat counts and reaches index 2,
    // b.mkv.
    now += 20ms;
    QApplication::sendEvent(&nav, &held);
    EXPECT_EQ(nav.currentList().selectedIndex(), 2);

    nav.showPreview();
    EXPECT_EQ(delegate.calls.back(), "preview b.mkv");
    nav.openCurrent();
    EXPECT_EQ(delegate.calls.back(), "play b.mkv");
    EXPECT_TRUE(nav.isPlayingMovie());
    EXPECT_EQ(movieView.geometry(), window.rect());
    EXPECT_TRUE(nav.closeCurrent());
    EXPECT_EQ(delegate.calls.back(), "back");

    // Into the folder with "@" in its name and out again with Escape; Escape at the top ends.
    nav.currentList().selectAtIndex(4);
    nav.openCurrent();
    EXPECT_EQ(nav.title(), "sub@dir");
    EXPECT_EQ(names(nav.currentList()), QStringList({"c.mp4"}));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&nav, &escape);
    // Five items again means the view is back in the top folder, and Escape has not ended the
    // navigation yet.
    EXPECT_EQ(nav.currentList().count(), 5);
    EXPECT_NE(delegate.calls.back(), "end");
    nav.currentList().selectAtIndex(3);
    nav.openCurrent();
    // The title drops the "@" that the list adds to a link, while the "@" that belongs to sub@dir
    // was kept.
    EXPECT_EQ(nav.title(), "clips");
    EXPECT_EQ(names(nav.currentList()), QStringList({"far.mp4"}));
    // The first Escape leaves the linked folder, the second is pressed at the top and ends.
    QApplication::sendEvent(&nav, &escape);
    QApplication::sendEvent(&nav, &escape);
    EXPECT_EQ(delegate.calls.back(), "end");
}
