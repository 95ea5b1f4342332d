/*
 * Exercises the settings store through real INI files in a temporary folder. open() builds a store
 * on the current file and registers the factory values, so reads go through the stored value first
 * and the factory value second. Tests open the same file several times in a row to see what one
 * store leaves for the next, and look at the raw keys through a separate QSettings. Tables of
 * hand-written files cover clamping, unreadable values and the move from legacy keys.
 */
#include "prefs/UserDefaults.h"

#include "TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Tests that do not call writeIni() work on a file that does not exist yet, which is how they get
// a fresh store. The others must call it before open(), because it changes the name that iniPath()
// returns.
class UserDefaultsTest : public testing::Test {
protected:
    QString iniPath() const { return QString::fromStdString((dir.path() / iniName).string()); }

    // Each case gets a file of its own: QSettings caches files by name and modification time,
    // which cannot tell apart two edits of the same size within one second.
    void writeIni(const std::string& text)
    {
        iniName = "dashview" + std::to_string(++edits) + ".conf";
        dir.write(iniName, text);
    }

    // Each call gives an independent store. In a statement such as open()->setColor(...) the store
    // is destroyed at the semicolon, so the following open() has to find the change without an
    // explicit synchronize().
    std::unique_ptr<UserDefaults> open() const
    {
        auto defaults = std::make_unique<UserDefaults>(iniPath());
        defaults->registerPelkarDefaults();
        return defaults;
    }

    // Every key the file holds, groups written as "Group/key".
    QStringList storedKeys() const { return QSettings(iniPath(), QSettings::IniFormat).allKeys(); }

    TempDir dir;
    std::string iniName = "dashview.conf";
    int edits = 0;
};

std::string text(const QVariant& v)
{
    return v.toString().toStdString();
}

// Factory values are answers, not contents: after reading many keys and synchronizing, the file
// still holds no key, and hasStoredValue() stays false for a key that has a factory value.
TEST_F(UserDefaultsTest, FreshStoreAnswersFactoryValuesAndWritesNothing)
{
    auto defaults = open();
    EXPECT_DOUBLE_EQ(defaults->floatForKey("SeekInterval1"), 60.0);
    EXPECT_EQ(defaults->integerForKey("CaptureFormat"), 2);
    EXPECT_EQ(defaults->integerForKey("VideoQueueCapacity"), 8);
    EXPECT_TRUE(defaults->boolForKey("QuitWhenWindowClose"));
    EXPECT_FALSE(defaults->boolForKey("AlwaysOnTop"));
    // The same named constants serve the program and the test, so the check does not depend on
    // their numbers.
    EXPECT_EQ(defaults->integerForKey("SubtitleVPosition"), UserDefaults::kSubtitleVPositionPictureBottom);
    EXPECT_EQ(defaults->integerForKey("SubtitleEncoding"), UserDefaults::kSubtitleEncodingUTF8);
    EXPECT_EQ(defaults->integerForKey("LetterBoxHeight"), 100);
    EXPECT_EQ(defaults->dateForKey("LastUpdateCheckTime").toSecsSinceEpoch(), 0);
    EXPECT_TRUE(defaults->stringForKey("DefaultLanguageIdentifiers").isEmpty());
    EXPECT_FALSE(defaults->stringForKey("SubtitleFontName").isEmpty());
    EXPECT_EQ(defaults->stringForKey("FullNavPath"), "~/Movies");
    EXPECT_EQ(defaults->colorForKey("SubtitleTextColor"), QColor(255, 255, 255, 255));
    EXPECT_EQ(defaults->colorForKey("SubtitleShadowColor"), QColor(0, 0, 0, 255));
    // Keys the program writes itself have no fallback.
    EXPECT_FALSE(defaults->hasStoredValue("USER_LANG1"));
    EXPECT_TRUE(defaults->stringForKey("USER_LANG1").isEmpty());
    EXPECT_TRUE(defaults->dataForKey("Playlist").isEmpty());

    EXPECT_TRUE(defaults->synchronize());
    EXPECT_TRUE(storedKeys().isEmpty());
    EXPECT_FALSE(defaults->hasStoredValue("SeekInterval1"));
}

TEST_F(UserDefaultsTest, StoredValueWinsOverFactoryValue)
{
    {
        auto defaults = open();
        defaults->setFloat("SeekInterval0", 7.5);
        defaults->setInteger("CaptureFormat", 1);
        defaults->setBool("QuitWhenWindowClose", false);
        defaults->setString("PreferencePane", "subtitle, advanced");
        // The explicit length keeps the array from ending at the first zero byte. It covers 12
        // characters of JSON, the line break, the zero, the x and the literal's own terminating
        // zero, 16 in all. Data has to survive byte for byte.
        defaults->setData("Playlist", QByteArray("{\"Array\":[]}\n\0x", 16));
        defaults->setDate("LastUpdateCheckTime", QDateTime::fromSecsSinceEpoch(1700000000));
        EXPECT_TRUE(defaults->synchronize());
    }
    // The first store is gone by now, so these values come from what it saved and not from its
    // members.
    auto reopened = open();
    EXPECT_DOUBLE_EQ(reopened->floatForKey("SeekInterval0"), 7.5);
    EXPECT_EQ(reopened->integerForKey("CaptureFormat"), 1);
    EXPECT_FALSE(reopened->boolForKey("QuitWhenWindowClose"));
    EXPECT_EQ(reopened->stringForKey("PreferencePane"), "subtitle, advanced");
    EXPECT_EQ(reopened->dataForKey("Playlist"), QByteArray("{\"Array\":[]}\n\0x", 16));
    EXPECT_EQ(reopened->dateForKey("LastUpdateCheckTime").toSecsSinceEpoch(), 1700000000);

    // Removing a stored value uncovers the factory value again: 1 was stored, 2 is the answer
    // afterwards.
    reopened->removeObjectForKey("CaptureFormat");
    EXPECT_EQ(reopened->integerForKey("CaptureFormat"), 2);
    EXPECT_FALSE(reopened->hasStoredValue("CaptureFormat"));
}

// One line of a hand-edited file and the value that objectForKey() must give for it.
struct HandEdit {
    const char* key;
    const char* stored;
    QVariant expected;
};

TEST_F(UserDefaultsTest, HandEditedValuesReadClampedOrAsFactoryValue)
{
    // Numbers outside the range move to the nearest limit: a capacity of 1000 reads as 99, and so
    // does one with twenty digits, too large for an integer. Text that is no number gives the
    // factory value, as do nan, inf and 1e400, which a limit could not repair sensibly. Fractions
    // of integer keys are cut, so 2.9 reads as 2. Colours carry the opacity first: #80ff0000 is
    // red with an alpha of 128.
    const std::vector<HandEdit> cases = {
        {"VideoQueueCapacity", "3", 8},
        {"VideoQueueCapacity", "1000", 99},
        {"VideoQueueCapacity", "99999999999999999999", 99},
        {"VideoQueueCapacity", "12", 12},
        {"VideoQueueCapacity", "lots", 8},
        {"VideoQueueCapacity", "", 8},
        {"AutoLetterBoxHeightMaxLines", "0", 1},
        {"AutoLetterBoxHeightMaxLines", "7", 3},
        {"CaptureFormat", "-1", 0},
        {"CaptureFormat", "9", 4},
        {"CaptureFormat", " 3 ", 3},
        {"CaptureFormat", "2.9", 2},
        {"OpeningView", "42", 6},
        {"MovieResizeCenter", "6", 5},
        {"WindowResizeMode", "-3", 0},
        {"ViewDragAction", "5", 2},
        {"FullScreenEffect", "3", 2},
        {"FullScreenFillForWideMovie", "7", 2},
        {"SubtitleVPosition", "9", 4},
        {"SubtitleShadowDarkness", "0", 1},
        {"SubtitleAutoFontSizeChars", "-4", 1},
        {"SeekInterval0", "-5", 1.0},
        {"SeekInterval1", "0", 1.0},
        {"SeekInterval2", "nan", 300.0},
        {"SeekInterval2", "inf", 300.0},
        {"SeekInterval2", "1e400", 300.0},
        {"Volume", "10", 4.0},
        {"Volume", "-1", 0.0},
        {"SubtitleFontSize", "0", 1.0},
        {"SubtitleFontSize", "500", 50.0},
        {"SubtitleHMargin", "-2", 0.0},
        {"FullScreenUnderScan", "120", 50.0},
        // Explicit letter-box heights are 0..3 lines; anything else is the automatic height.
        {"LetterBoxHeight", "2", 2},
        {"LetterBoxHeight", "7", 100},
        {"LetterBoxHeight", "-1", 100},
        {"QuitWhenWindowClose", "maybe", true},
        {"QuitWhenWindowClose", "no", false},
        {"QuitWhenWindowClose", "0", false},
        {"AlwaysOnTop", "yes", true},
        {"AlwaysOnTop", "2", true},
        {"SubtitleTextColor", "not a colour", QColor(255, 255, 255, 255)},
        {"SubtitleStrokeColor", "#80ff0000", QColor(255, 0, 0, 128)},
        {"LastUpdateCheckTime", "yesterday", QDateTime::fromSecsSinceEpoch(0, Qt::UTC)},
    };
    for (const HandEdit& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        writeIni(std::string("[General]\n") + c.key + "=" + c.stored + "\n");
        auto defaults = open();
        const QVariant value = defaults->objectForKey(c.key);
        // Compares through objectForKey(), so the range rules are shown to apply to the untyped
        // read as well as to the typed ones.
        EXPECT_EQ(value, c.expected) << text(value) << " instead of " << text(c.expected);
    }
}

TEST_F(UserDefaultsTest, TextWithCommasWrittenByHandReadsWhole)
{
    // QSettings splits an unquoted value at its commas and returns a list, so the store has to
    // join the parts again to give back the text as typed.
    writeIni("[General]\nSubtitleFontName=Noto Sans, Bold\n");
    EXPECT_EQ(open()->stringForKey("SubtitleFontName"), "Noto Sans, Bold");
}

TEST_F(UserDefaultsTest, ColourRoundTripKeepsOpacity)
{
    const QColor translucent(10, 20, 30, 40);
    open()->setColor("SubtitleShadowColor", translucent);
    EXPECT_EQ(open()->colorForKey("SubtitleShadowColor"), translucent);
    // The written form is alpha, red, green, blue in hexadecimal: 40, 10, 20, 30 become 28, 0a,
    // 14, 1e. A form without alpha would lose the opacity.
    EXPECT_EQ(QSettings(iniPath(), QSettings::IniFormat).value("SubtitleShadowColor").toString(), "#280a141e");
    EXPECT_FALSE(open()->colorForKey("NoSuchColour").isValid());
}

TEST_F(UserDefaultsTest, CodecBindingFactoryEntries)
{
    // The binding maps codec ids, written as text, to a decoder number; these counts pin the
    // factory table, so a change to the table needs a change here.
    const QVariantMap binding = UserDefaults::defaultCodecBinding();
    ASSERT_EQ(binding.size(), 50);
    QStringList platformFirst;
    for (auto it = binding.cbegin(); it != binding.cend(); ++it) {
        if (it.value().toInt() == 0)
            platformFirst << it.key();
    }
    platformFirst.sort();
    // The keys are strings, so the expected order is that of text and not of numbers: 10 and 130
    // come before 301 because of their first character.
    EXPECT_EQ(platformFirst, QStringList({"1", "10", "130", "301", "600", "610"}));

    auto defaults = open();
    EXPECT_EQ(defaults->defaultDecoderForCodecId(301), 0);
    EXPECT_EQ(defaults->defaultDecoderForCodecId(300), 1);
    EXPECT_EQ(defaults->defaultDecoderForCodecId(12345), 1);
}

TEST_F(UserDefaultsTest, SettingOneCodecKeepsTheOthersAndPersists)
{
    // The decoder comes first and the codec id second; swapped arguments would compile just as
    // well.
    open()->setDefaultDecoder(0, 300);
    auto defaults = open();
    EXPECT_EQ(defaults->defaultDecoderForCodecId(300), 0);
    EXPECT_EQ(defaults->defaultDecoderForCodecId(302), 1);
    // Changing one codec stores the complete table. A stored binding replaces the factory one, so
    // storing the single entry would lose the other 49.
    EXPECT_EQ(defaults->objectForKey("DefaultCodecBinding").toMap().size(), 50);

    defaults->setDefaultDecoderForCodecIdSet(1, {301, 600});
    EXPECT_EQ(defaults->defaultDecoderForCodecId(301), 1);
    EXPECT_EQ(defaults->defaultDecoderForCodecId(600), 1);
    // 610 is not in the set above and keeps its factory value 0.
    EXPECT_EQ(defaults->defaultDecoderForCodecId(610), 0);
}

TEST_F(UserDefaultsTest, NegativeCodecIdSetsEveryEntry)
{
    open()->setDefaultDecoder(0, -1);
    const QVariantMap binding = open()->objectForKey("DefaultCodecBinding").toMap();
    ASSERT_EQ(binding.size(), 50);
    for (auto it = binding.cbegin(); it != binding.cend(); ++it)
        EXPECT_EQ(it.value().toInt(), 0) << it.key().toStdString();
    // An id that the factory binding answers with 1 follows the change too, so future ids get the
    // same decoder.
    EXPECT_EQ(open()->defaultDecoderForCodecId(12345), 0);
}

TEST_F(UserDefaultsTest, StoredBindingWithoutCatchAllAnswersZero)
{
    // Nothing is filled in from the factory table here: 12345 answers 0, although the factory
    // binding answers 1. The text fast is no number and reads as 0.
    writeIni("[DefaultCodecBinding]\n300=1\n400=fast\n");
    auto defaults = open();
    EXPECT_EQ(defaults->defaultDecoderForCodecId(300), 1);
    EXPECT_EQ(defaults->defaultDecoderForCodecId(400), 0);
    EXPECT_EQ(defaults->defaultDecoderForCodecId(12345), 0);
}

TEST_F(UserDefaultsTest, OutsideComponentFlags)
{
    EXPECT_FALSE(open()->a52CodecAttemptPassthrough());
    EXPECT_TRUE(open()->isPerianSubtitleEnabled());

    open()->setA52CodecAttemptPassthrough(true);
    open()->setPerianSubtitleEnabled(false);
    EXPECT_TRUE(open()->a52CodecAttemptPassthrough());
    EXPECT_FALSE(open()->isPerianSubtitleEnabled());
    // Both flags are stored as 0 or 1 in groups of their own, outside [General], and the group and
    // key spellings are part of what is tested.
    const QSettings file(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(file.value("A52Codec/attemptPassthrough").toInt(), 1);
    EXPECT_EQ(file.value("Perian/LoadExternalSubtitles").toInt(), 0);
}

// after lists the complete contents of the file once the migration is done; an empty map means
// that no key at all remains.
struct Migration {
    const char* before; // INI lines under [General]
    std::map<std::string, int> after;
};

TEST_F(UserDefaultsTest, LegacyKeysAreCarriedOverAndRemoved)
{
    // Old values that need no counterpart just disappear, as AutoFullScreen=false does. One old
    // key can set two new ones: SubtitlePosition=2 becomes SubtitleVPosition 4 and LetterBoxHeight
    // 2. A new key that already exists wins, so WindowResizeMode stays 0 next to WindowResize=1.
    // An unreadable old value is removed without a successor.
    const std::vector<Migration> cases = {
        {"AutoFullScreen=true", {{"OpeningView", 5}}},
        {"AutoFullScreen=false", {}},
        {"BlackoutSecondaryScreen=true", {{"FullScreenBlackScreens", 1}}},
        {"BlackoutSecondaryScreen=false", {}},
        {"SubtitlePosition=-1", {{"SubtitleVPosition", 3}, {"LetterBoxHeight", 0}}},
        {"SubtitlePosition=0", {{"SubtitleVPosition", 4}, {"LetterBoxHeight", 0}}},
        {"SubtitlePosition=1", {{"SubtitleVPosition", 4}, {"LetterBoxHeight", 1}}},
        {"SubtitlePosition=2", {{"SubtitleVPosition", 4}, {"LetterBoxHeight", 2}}},
        {"SubtitlePosition=3", {{"SubtitleVPosition", 4}, {"LetterBoxHeight", 3}}},
        {"SubtitlePosition=100", {}},
        {"OpeningResize=0", {{"OpeningView", 0}}},
        {"OpeningResize=1", {{"MovieResizeCenter", 0}}},
        {"OpeningResize=2", {{"MovieResizeCenter", 3}}},
        {"OpeningResize=3", {{"MovieResizeCenter", 5}}},
        {"OpeningResize=4", {}},
        {"WindowResize=0", {{"WindowResizeMode", 0}}},
        {"WindowResize=1\nWindowResizeMode=0", {{"WindowResizeMode", 0}}},
        {"DraggingAction=0", {}},
        {"DraggingAction=2", {{"ViewDragAction", 2}}},
        {"DisablePerianSubtitle=false", {{"UseQuickTimeSubtitles", 1}}},
        {"DisablePerianSubtitle=true", {}},
        {"AutoSubtitlePositionMaxLines=2", {}},
        {"AutoSubtitlePositionMaxLines=3", {{"AutoLetterBoxHeightMaxLines", 3}}},
        {"WindowResize=garbage", {}},
    };
    for (const Migration& c : cases) {
        SCOPED_TRACE(c.before);
        writeIni(std::string("[General]\n") + c.before + "\n");
        {
            auto defaults = open();
            defaults->checkLegacyPreferences();
            // The comparison below looks at the file, so the migration must have been written
            // before it goes on.
            ASSERT_TRUE(defaults->synchronize());
        }
        QStringList expectedKeys;
        for (const auto& [key, value] : c.after)
            expectedKeys << QString::fromStdString(key);
        QStringList keys = storedKeys();
        keys.sort();
        expectedKeys.sort();
        // Comparing the full list of keys catches a legacy key left behind as well as a factory
        // value written by mistake.
        EXPECT_EQ(keys, expectedKeys) << keys.join(' ').toStdString();
        // This store does not run the migration, so the values can come only from the file or the
        // factory table.
        auto defaults = open();
        for (const auto& [key, value] : c.after)
            EXPECT_EQ(defaults->integerForKey(QString::fromStdString(key)), value) << key;
    }
}

} // namespace
