/*
 * Fills playlists from real files, folders and URLs, and checks which entries are taken, in what
 * order, and with which subtitles. A folder is scanned for recordings, while a single file can
 * also bring in its series or its whole folder, depending on the option. Movies are told apart by
 * URL, so several tests check that one file has one URL however it was named, even when its name
 * is not valid UTF-8.
 */
#include "PlaylistFixture.h"

#include "movie/MovieFileExtensions.h"
#include "subtitle/SubtitleFileExtensions.h"

#include <fstream>

namespace {

using PlaylistInsert = PlaylistFixture;

TEST_F(PlaylistInsert, FolderTakesRecordingsInNaturalOrder)
{
    // Ten entries, of which five are taken. EVT0_1 is left out because the name prefix is
    // case-sensitive, though the extension is not, as inf0_1 with AVI shows. The directory
    // evt0_dir.avi is neither taken nor searched.
    makeFiles({"evt0_10_a_b_c.avi", "evt0_2_a_b_c.avi", "EVT0_1_a_b_c.avi", "evt.avi", "evtx", "inf0_1_a_b_c.AVI",
               "moe0_1_a_b_c.mp4", "notes.txt", "evt0_3_a_b_c.srt", "evt0_dir.avi/inside.avi"});
    const int looked = playlist.insertFile(dir.path(), 0, Playlist::InsertFileOnly);
    // The result counts the entries looked at, not the items inserted: ten here for five items.
    EXPECT_EQ(looked, 10);
    EXPECT_EQ(fileNames(playlist),
              (QStringList{"evt.avi", "evt0_2_a_b_c.avi", "evt0_10_a_b_c.avi", "inf0_1_a_b_c.AVI", "moe0_1_a_b_c.mp4"}));
    EXPECT_EQ(playlist.currentItem(), playlist.itemAtIndex(0));
    // The whole folder is announced once, not once per item.
    EXPECT_EQ(updates, 1);
}

TEST_F(PlaylistInsert, MissingPathInsertsNothing)
{
    EXPECT_EQ(playlist.insertFile(dir.path() / "missing", 0, Playlist::InsertFileOnly), 0);
    EXPECT_EQ(playlist.count(), 0);
    EXPECT_EQ(playlist.currentItem(), nullptr);
}

TEST_F(PlaylistInsert, SingleFileNeedsAMovieExtension)
{
    makeFiles({"clip.MKV", "readme.txt"});
    EXPECT_EQ(playlist.insertFile(dir.path() / "clip.MKV", 0, Playlist::InsertFileOnly), 1);
    EXPECT_EQ(playlist.insertFile(dir.path() / "readme.txt", 0, Playlist::InsertFileOnly), 0);
    EXPECT_EQ(fileNames(playlist), QStringList{"clip.MKV"});
}

TEST_F(PlaylistInsert, SeriesAndWholeFolderOptions)
{
    // The folder has six entries, counting the subtitle and the directory sub, and both options
    // return 6. The series leaves out other.avi, and neither option goes into sub.
    makeFiles({"show1.avi", "show2.avi", "show10.avi", "other.avi", "show3.srt", "sub/show4.avi"});
    struct Case {
        int option;
        QStringList names;
    } cases[] = {
        {Playlist::InsertSeries, {"show1.avi", "show2.avi", "show10.avi"}},
        {Playlist::InsertWholeFolder, {"other.avi", "show1.avi", "show2.avi", "show10.avi"}},
    };
    for (const Case& c : cases) {
        Playlist list;
        EXPECT_EQ(list.insertFile(dir.path() / "show2.avi", 0, c.option), 6) << c.option;
        EXPECT_EQ(fileNames(list), c.names) << c.option;
        ASSERT_NE(list.currentItem(), nullptr);
        // The file that was asked for becomes current, even though show1.avi or other.avi comes
        // before it.
        EXPECT_EQ(list.currentItem()->fileName(), "show2.avi") << c.option;
    }
}

TEST_F(PlaylistInsert, DuplicateUrlChangesNothing)
{
    makeFiles({"a.avi", "b.avi"});
    playlist.insertURL(url("a.avi"), 0);
    // Inserting at 0 pushes a.avi down, which gives the order b, a.
    playlist.insertURL(url("b.avi"), 0);
    ASSERT_EQ(updates, 2);
    // Index 0 would put a.avi in front again, but a known URL is neither moved nor announced.
    playlist.insertURL(url("a.avi"), 0);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(fileNames(playlist), (QStringList{"b.avi", "a.avi"}));
    EXPECT_TRUE(playlist.containsMovieURL(url("a.avi")));
    // The first item inserted into an empty list becomes current, later ones do not.
    EXPECT_EQ(playlist.currentItem()->fileName(), "a.avi");
}

TEST_F(PlaylistInsert, UrlsFromQtNameTheSameMovie)
{
    // Holds characters that URLs reserve or escape. If the playlist encoded them differently from
    // QUrl::fromLocalFile, the same file would be added twice.
    const char* name = "evt0_1 [x]; a+b=c, (d) #e?f%g 'é'.avi";
    dir.write(name);
    playlist.addFile(dir.path(), Playlist::InsertFileOnly);
    const QString path = QString::fromStdString((dir.path() / name).string());
    EXPECT_TRUE(playlist.containsMovieURL(QUrl::fromLocalFile(path)));
    playlist.addURL(QUrl::fromLocalFile(path));
    EXPECT_EQ(playlist.count(), 1);
    EXPECT_EQ(playlist.itemAtIndex(0)->moviePath(), dir.path() / name);
}

TEST_F(PlaylistInsert, InsertFilesKeepsTheirOrderAtTheIndex)
{
    makeFiles({"x.avi", "y.avi", "f/evt0_1_a_b_c.avi", "f/evt0_2_a_b_c.avi", "f/readme.txt", "z.avi"});
    playlist.addFiles({dir.path() / "x.avi", dir.path() / "y.avi"});
    updates = 0;
    // The folder expands to two recordings at 1 and 2, so z.avi follows at 3 and y.avi moves from
    // 1 to 4. All of it is one update.
    playlist.insertFiles({dir.path() / "f", dir.path() / "z.avi"}, 1);
    EXPECT_EQ(fileNames(playlist), (QStringList{"x.avi", "evt0_1_a_b_c.avi", "evt0_2_a_b_c.avi", "z.avi", "y.avi"}));
    EXPECT_EQ(updates, 1);

    Playlist fromUrls;
    fromUrls.insertURLs({url("y.avi"), QUrl("https://example.org/x.avi"), url("x.avi")}, 0);
    EXPECT_EQ(fileNames(fromUrls), (QStringList{"y.avi", "x.avi"}));
}

TEST_F(PlaylistInsert, NetworkUrlIsKeptAsItIs)
{
    const QUrl stream("https://example.org/live/evt0_1_a_b_c.avi");
    // The name looks like a recording, but a network URL has no local path and no folder to search
    // for subtitles.
    playlist.addURL(stream);
    ASSERT_EQ(playlist.count(), 1);
    EXPECT_EQ(playlist.itemAtIndex(0)->movieURL(), stream);
    EXPECT_TRUE(playlist.itemAtIndex(0)->subtitleURLs().isEmpty());
    EXPECT_TRUE(playlist.itemAtIndex(0)->moviePath().empty());
}

TEST_F(PlaylistInsert, SubtitlesPairByNamePrefixIgnoringCase)
{
    // The movie's name without its extension has to begin the subtitle's name. So movie2.srt and
    // Movie_en.smi match while mov.srt is too short, and the directory Movie.srt is passed over.
    makeFiles({"Movie.avi", "movie.SRT", "movie2.srt", "mov.srt", "Movie.smi", "Movie_en.smi", "Movie.idx",
               "Movie.txt.bak", "Movie.srt/inner.srt"});
    playlist.addFile(dir.path() / "Movie.avi", Playlist::InsertFileOnly);
    ASSERT_EQ(playlist.count(), 1);
    QStringList names;
    for (const QUrl& subtitle : playlist.itemAtIndex(0)->subtitleURLs())
        names << subtitle.fileName();
    // Equal lengths by text ignoring case, shorter names first.
    EXPECT_EQ(names, (QStringList{"Movie.smi", "movie.SRT", "movie2.srt", "Movie_en.smi"}));
}

TEST_F(PlaylistInsert, FolderScanPairsSubtitlesToo)
{
    makeFiles({"evt0_1_a_b_c.avi", "evt0_1_a_b_c.srt", "evt0_10_a_b_c.avi"});
    playlist.addFile(dir.path(), Playlist::InsertFileOnly);
    ASSERT_EQ(playlist.count(), 2);
    // Subtitles are paired in the same scan: evt0_1_a_b_c.srt goes to its own movie and not to
    // evt0_10.
    EXPECT_EQ(playlist.itemAtIndex(0)->subtitleURLs(), QList<QUrl>{url("evt0_1_a_b_c.srt")});
    EXPECT_TRUE(playlist.itemAtIndex(1)->subtitleURLs().isEmpty());
}

TEST_F(PlaylistInsert, NameThatIsNotUtf8StaysOpenable)
{
    const std::string raw = "evt0_\xff_a_b_c.avi";
    dir.write(raw, "movie");
    dir.write("evt0_\xff_a_b_c.srt");
    // Differs from the first movie in one undecodable byte. URLs built from the decoded text would
    // be equal, and the second movie would be dropped as a duplicate.
    dir.write("evt0_\xfe_a_b_c.avi");
    playlist.addFile(dir.path(), Playlist::InsertFileOnly);
    ASSERT_EQ(playlist.count(), 2);
    // Both names decode alike for display, yet they stay two distinct files.
    EXPECT_NE(playlist.itemAtIndex(0)->movieURL(), playlist.itemAtIndex(1)->movieURL());
    bool found = false;
    for (const PlaylistItemPtr& item : playlist.items()) {
        // The path recovered from the item has to open the real file, not just look right.
        EXPECT_TRUE(std::filesystem::exists(item->moviePath())) << item->movieURL().toString().toStdString();
        if (item->moviePath() == dir.path() / raw)
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(PlaylistInsert, SymbolicLinks)
{
    // A link to a file is taken under the name of the link, evt0_5. The dangling link evt0_6 is
    // skipped, and so is evt0_7, because it leads to a directory.
    const auto real = dir.write("store/evt0_1_a_b_c.avi");
    dir.write("store/evt0_2_a_b_c.avi");
    std::filesystem::create_directory(dir.path() / "cam");
    std::filesystem::create_symlink(real, dir.path() / "cam/evt0_5_a_b_c.avi");
    std::filesystem::create_symlink(dir.path() / "gone.avi", dir.path() / "cam/evt0_6_a_b_c.avi");
    std::filesystem::create_symlink(dir.path() / "store", dir.path() / "cam/evt0_7_a_b_c.avi");
    playlist.addFile(dir.path() / "cam", Playlist::InsertFileOnly);
    EXPECT_EQ(fileNames(playlist), QStringList{"evt0_5_a_b_c.avi"});
}

TEST_F(PlaylistInsert, TwentyThousandRecordings)
{
    constexpr int kCount = 20000;
    // Each stream is a temporary that closes at the end of its statement, so the files are never
    // all open together.
    for (int i = 1; i <= kCount; ++i)
        std::ofstream(dir.path() / ("evt0_" + std::to_string(i) + "_a_b_c.avi"));
    dir.write("evt0_1_a_b_c.srt");
    // The subtitle is looked at too, hence one more than the number of movies.
    EXPECT_EQ(playlist.insertFile(dir.path(), 0, Playlist::InsertFileOnly), kCount + 1);
    ASSERT_EQ(playlist.count(), kCount);
    // Holds only in numeric order; sorted as plain text, the last name would have a number
    // starting with 9.
    EXPECT_EQ(playlist.itemAtIndex(kCount - 1)->fileName(), "evt0_20000_a_b_c.avi");
    // evt0_1_… is a prefix of evt0_1_… only for its own subtitle, not of evt0_10_… .
    EXPECT_EQ(playlist.itemAtIndex(0)->subtitleURLs().size(), 1);
    // Index 9 is evt0_10, the nearest candidate for a wrong match with the subtitle of evt0_1.
    EXPECT_TRUE(playlist.itemAtIndex(9)->subtitleURLs().isEmpty());
}

TEST(FileExtensions, MovieAndSubtitleListsIgnoreCase)
{
    EXPECT_EQ(movieFileExtensions().front(), "avi");
    EXPECT_TRUE(isMovieFileExtension("AVI"));
    EXPECT_TRUE(isMovieFileExtension("m2ts"));
    // An empty extension is in neither list, so a name without one is not mistaken for a movie or
    // a subtitle.
    EXPECT_FALSE(isMovieFileExtension(""));
    EXPECT_FALSE(isMovieFileExtension("srt"));
    EXPECT_TRUE(isSubtitleFileExtension("SRT"));
    EXPECT_TRUE(isSubtitleFileExtension("smi"));
    EXPECT_FALSE(isSubtitleFileExtension(""));
    EXPECT_FALSE(isSubtitleFileExtension("avi"));
    // The two lists must not overlap, or a subtitle file would also pass as a movie.
    for (const std::string& ext : subtitleFileExtensions())
        EXPECT_FALSE(isMovieFileExtension(ext)) << ext;
}

} // namespace
