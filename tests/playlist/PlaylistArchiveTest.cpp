/*
 * Writes playlists to JSON and reads them back, then feeds the reader damaged input to see what it
 * keeps. Stored entries become items one by one, and the current index and repeat mode are applied
 * to the result. The last test does the same kind of check for the text form of a repeat range,
 * where unreadable text gives zeros.
 */
#include "PlaylistFixture.h"

#include "playlist/RepeatRangeText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

using PlaylistArchive = PlaylistFixture;

TEST_F(PlaylistArchive, RoundTrip)
{
    dir.write("evt0_1_a_b_c.avi");
    dir.write("evt0_1_a_b_c.srt");
    // The byte \xff is not valid UTF-8, so this name survives only if its URL carries the raw byte
    // through the JSON text.
    dir.write("evt0_\xff_a_b_c.avi");
    playlist.addFile(dir.path(), Playlist::InsertFileOnly);
    playlist.addURL(QUrl("https://example.org/stream.avi"));
    playlist.setCurrentItemAtIndex(1);
    playlist.setRepeatMode(Playlist::RepeatOne);

    // Goes through real text and not just the object, so anything JSON cannot hold would be lost
    // here.
    const QByteArray stored = QJsonDocument(playlist.toJson()).toJson();
    const auto restored = Playlist::fromJson(QJsonDocument::fromJson(stored).object());
    ASSERT_EQ(restored->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(restored->itemAtIndex(i)->movieURL(), playlist.itemAtIndex(i)->movieURL()) << i;
        EXPECT_EQ(restored->itemAtIndex(i)->subtitleURLs(), playlist.itemAtIndex(i)->subtitleURLs()) << i;
    }
    // Compares the path as well as the URL, so the undecodable byte has to come back unchanged.
    EXPECT_EQ(restored->itemAtIndex(1)->moviePath(), dir.path() / "evt0_\xff_a_b_c.avi");
    EXPECT_EQ(restored->currentItem(), restored->itemAtIndex(1));
    EXPECT_EQ(restored->repeatMode(), Playlist::RepeatOne);
    EXPECT_TRUE(restored->containsMovieURL(QUrl("https://example.org/stream.avi")));
}

TEST_F(PlaylistArchive, ReadingReplacesContentsAndAnnounces)
{
    playlist.addURL(url("old.avi"));
    // Reset so that the check below counts the announcements of the read alone.
    updates = 0;
    // A single SubtitleURL string is read as a subtitle list with one entry.
    const QJsonObject item{{"MovieURL", url("new.avi").toString()}, {"SubtitleURL", url("new.srt").toString()}};
    playlist.readJson(QJsonObject{{"Array", QJsonArray{item}}, {"CurrentIndex", 0}, {"RepeatMode", 1}});
    EXPECT_EQ(fileNames(playlist), QStringList{"new.avi"});
    EXPECT_EQ(playlist.itemAtIndex(0)->subtitleURLs(), QList<QUrl>{url("new.srt")});
    EXPECT_EQ(playlist.currentItem(), playlist.itemAtIndex(0));
    EXPECT_EQ(playlist.repeatMode(), 1u);
    EXPECT_EQ(updates, 1);
}

TEST_F(PlaylistArchive, BadInputGivesWhatCanBeRead)
{
    const QJsonObject good{{"MovieURL", url("a.avi").toString()}};
    // An entry without a movie URL is dropped, whatever subtitles it names.
    const QJsonObject noUrl{{"SubtitleURLs", QJsonArray{"file:///x.srt"}}};
    const QJsonObject notUrl{{"MovieURL", "::: not a url"}, {"SubtitleURLs", 5}};
    // A bad field does not spoil the others: repeat mode 7 falls back to 0 while index 0 is still
    // applied. An index that is negative, too large or stored as text leaves no current item. With
    // duplicates the second entry is dropped, so index 1 points at nothing that was kept.
    struct Case {
        const char* what;
        QJsonObject json;
        int count;
        bool hasCurrent;
    } cases[] = {
        {"empty", QJsonObject{}, 0, false},
        {"array of garbage", QJsonObject{{"Array", QJsonArray{1, "x", QJsonArray{}, noUrl, notUrl}}}, 0, false},
        {"array not an array", QJsonObject{{"Array", "text"}, {"CurrentIndex", 0}}, 0, false},
        {"index too large", QJsonObject{{"Array", QJsonArray{good}}, {"CurrentIndex", 1}}, 1, false},
        {"index negative", QJsonObject{{"Array", QJsonArray{good}}, {"CurrentIndex", -1}}, 1, false},
        {"index not a number", QJsonObject{{"Array", QJsonArray{good}}, {"CurrentIndex", "0"}}, 1, false},
        {"repeat mode out of range", QJsonObject{{"Array", QJsonArray{good}}, {"RepeatMode", 7}, {"CurrentIndex", 0}}, 1,
         true},
        {"duplicate items", QJsonObject{{"Array", QJsonArray{good, good}}, {"CurrentIndex", 1}}, 1, false},
    };
    for (const Case& c : cases) {
        const auto list = Playlist::fromJson(c.json);
        EXPECT_EQ(list->count(), c.count) << c.what;
        EXPECT_EQ(list->currentItem() != nullptr, c.hasCurrent) << c.what;
        EXPECT_EQ(list->repeatMode(), 0u) << c.what;
    }
    // Truncated text parses to a null document, whose object is empty, so this ends like the empty
    // case.
    const auto fromText = Playlist::fromJson(QJsonDocument::fromJson("{\"Array\": [tru").object());
    EXPECT_EQ(fromText->count(), 0);
}

TEST_F(PlaylistArchive, SkippedItemDoesNotShiftTheCurrentOne)
{
    // The index counts stored entries, not kept items. Entry 0 has no URL and is skipped, so index
    // 1 means b.avi, which ends up as item 0.
    const QJsonObject json{{"Array", QJsonArray{QJsonObject{}, QJsonObject{{"MovieURL", url("b.avi").toString()}}}},
                           {"CurrentIndex", 1}};
    const auto list = Playlist::fromJson(json);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentItem(), list->itemAtIndex(0));
}

struct RangeCase {
    const char* text;
    qint64 location;
    qint64 length;
};

TEST(RepeatRangeText, FormatAndTolerantParse)
{
    EXPECT_EQ(repeatRangeText(90, 30), "{90, 30}");
    // A missing length reads as 0 and a third number is ignored. A negative or overflowing
    // location discards the whole range: {-4, 10} gives 0 and 0, not 0 and 10.
    const RangeCase cases[] = {
        {"{90, 30}", 90, 30},
        {"{0, 0}", 0, 0},
        {"{12,5}", 12, 5},
        {"{7}", 7, 0},
        {"", 0, 0},
        {"garbage", 0, 0},
        {"{-4, 10}", 0, 0},
        {"{99999999999999999999999, 1}", 0, 0},
        {"{1, 2, 3}", 1, 2},
    };
    for (const RangeCase& c : cases) {
        const auto [location, length] = repeatRangeFromText(QString::fromUtf8(c.text));
        EXPECT_EQ(location, c.location) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
}

} // namespace
