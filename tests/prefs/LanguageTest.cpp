/*
 * Checks the interface texts: the string table of each language, the manager that looks up a key
 * in the selected one, and the reader that parses the table files. A lookup goes from the selected
 * table to the English one and ends at the key itself. The tests follow that path with the
 * manager's own tables and with tiny ones written to a temporary folder. The stored language
 * setting is turned from text into a code first, and unusable text gives 1, which is English.
 */
#include "prefs/QVLanguageManager.h"
#include "prefs/StringTableReader.h"
#include "prefs/UserDefaults.h"

#include "TempDir.h"

#include <QSet>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every key the windows, panels and alerts look up.
const QStringList kKeysInUse = {
    // main window tool tips
    "setup_front_camera", "setup_rear_camera", "viewer_conf", "cam_conf", "print", "capture", "divide_file",
    "file_list", "map", "manually_file", "event_file", "parking_file", "full_screen", "horizontal", "vertical",
    "setup_volume", "reset", "play_prev", "back_sec", "play", "stop_playback", "forward_sec", "play_next",
    "change_speed",
    // menu titles
    "menu_about_app", "menu_quit_app", "menu_file", "menu_file_open", "menu_file_quit", "menu_video",
    "menu_video_fullscreen", "menu_video_captureimage", "menu_window", "menu_window_alwaystop",
    "menu_window_hide", "menu_window_setting", "menu_help", "menu_help_zrhelp",
    // control panel
    "setup_jpeg", "setup_lang", "setup_play_mode", "setup_ch1", "setup_ch2", "setup_repeat", "yes", "no",
    "setup_always_top", "setup_video_reverse", "setup_vertical", "setup_horizontal", "setup_video_adj",
    "setup_brightness", "setup_contrast", "setup_chroma", "setup_version", "setup_dll", "setup_cpu", "ok",
    "setup_audio_device", "setup_audio_out", "audio_digital", "audio_analog", "audio_none",
    // settings editor
    "basic_set", "system_set", "mode_setting", "f_video_qty", "r_video_qty", "motion_det_sen", "d_mode_gs",
    "p_mode_gs", "audio_guide_vol", "audio_recording_vol", "osd", "status_wifi", "led_video_output",
    "cut_off_volt", "record_ch", "apply_time_conf", "time_conf", "temp_protect", "adas_run_speed",
    "adas_warning", "adas_fvsa", "status_lcdtime", "status_speed_alarm", "status_daylight", "manual", "event",
    "low", "medium", "high", "not_in_use", "use", "camera_setting", "brightness",
    "adjust_folder_ratio_of_sd_card", "some_file_may_be", "std_time_zone", "daylight_saving_time",
    "reset_sensor", "save", "cancel", "msg_file_may_be_deleted", "success_save",
    // channel-split panel
    "select_file", "save_file", "msg_file_select", "divide_file_fail", "divide_file_success",
    "divide_file_overwrite", "divide_file_no_tool",
    // alerts
    "msg_no_file_is_currently_played", "msg_set_up_the_path_by_clicking", "msg_currently_playing_video_file",
    "msg_path_cannot_be_changes",
    // audio commands: menu items and messages
    "volume", "system_volume", "volume_up", "volume_down", "system_volume_up", "system_volume_down", "mute",
    "unmute", "sound_track_rotation", "no_sound_track", "sound_track_selected", "volume_digital_out",
    "system_volume_digital_out", "system_volume_unknown",
};

QSet<QString> keySet(const QHash<QString, QString>& table)
{
    // Hash tables have no fixed order, so the keys are compared as sets.
    return QSet<QString>(table.keyBegin(), table.keyEnd());
}

TEST(LanguageTables, EveryTableHoldsEveryKeyInUseWithText)
{
    const QVLanguageManager manager;
    QString error;
    const auto english = StringTableReader::readFile(manager.tablePath(QVLanguageManager::kEnglish), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // English is held against the list of keys in use, and the loop below holds the other tables
    // against English. Together this proves the keys for all tables, and a new key has to be added
    // to the list above to be covered.
    for (const QString& key : kKeysInUse)
        EXPECT_TRUE(english.contains(key)) << key.toStdString();

    // The language code is the position in the list of table names, so reordering that list would
    // change what a stored code means.
    for (int code = 0; code < QVLanguageManager::tableNames().size(); ++code) {
        // Adds the table's name to failures inside the loop, which would otherwise not say which
        // language is wrong.
        SCOPED_TRACE(QVLanguageManager::tableNames().at(code).toStdString());
        const auto table = StringTableReader::readFile(manager.tablePath(code), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Equality catches missing keys and also surplus ones that English does not have.
        EXPECT_EQ(keySet(table), keySet(english));
        // Text made of blanks alone counts as missing too, since it would show up as an empty
        // label.
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            EXPECT_FALSE(it.value().trimmed().isEmpty()) << it.key().toStdString();
    }
}

TEST(LanguageTables, LookupFollowsTheSelectedCode)
{
    QVLanguageManager manager;
    // Codes 0 to 6 have a table. -1 and 7 lie just outside either end and test the fallback.
    const std::vector<std::pair<int, QString>> cancelByCode = {
        {0, "취소"}, {1, "Cancel"}, {2, "Annuler"}, {3, "キャンセル"}, {4, "取消"}, {5, "取消"}, {6, "Cancelar"},
        // Codes without a table read English.
        {-1, "Cancel"}, {7, "Cancel"},
    };
    for (const auto& [code, text] : cancelByCode) {
        manager.setSelectLangCode(code);
        // A code without a table is kept as it was set, not replaced by 1; only the lookup falls
        // back.
        EXPECT_EQ(manager.getSelectLangCode(), code);
        EXPECT_EQ(manager.userLanguageStringForStringTableWithKey("cancel"), text) << code;
    }
    // Code 7 is still selected from the loop, so the key is looked for in English, is not found
    // there, and comes back unchanged.
    EXPECT_EQ(manager.userLanguageStringForStringTableWithKey("no_such_key"), "no_such_key");
}

TEST(LanguageTables, MissingTextFallsBackToEnglishThenToTheKey)
{
    TempDir dir;
    // The two tables are made to differ in one way per step: "ok" has text in both, "save" has
    // text only in English, and "cancel" is in neither.
    dir.write("QV_Eng.plist", "<plist version=\"1.0\"><dict>"
                              "<key>ok</key><string>OK</string><key>save</key><string>Save</string>"
                              "</dict></plist>");
    dir.write("QV_Fre.plist", "<plist version=\"1.0\"><dict>"
                              "<key>ok</key><string>D'accord</string><key>save</key><string></string>"
                              "</dict></plist>");
    // Given a folder, the manager reads its tables from there, which keeps the test independent of
    // the real texts.
    QVLanguageManager manager(QString::fromStdString(dir.path().string()));
    manager.setSelectLangCode(2);
    EXPECT_EQ(manager.userLanguageStringForStringTableWithKey("ok"), "D'accord");
    // The French entry exists but holds no text, and that counts the same as a missing one.
    EXPECT_EQ(manager.userLanguageStringForStringTableWithKey("save"), "Save");
    EXPECT_EQ(manager.userLanguageStringForStringTableWithKey("cancel"), "cancel");
    // No Korean table at all.
    manager.setSelectLangCode(0);
    // A table file that does not exist is no obstacle to a lookup; the English text is used.
    EXPECT_EQ(manager.userLanguageStringForStringTableWithKey("ok"), "OK");
}

TEST(LanguageTables, StoredLanguageText)
{
    // The whole text has to be a number from 0 to 6, with blanks around it allowed. " 6 " gives 6,
    // while "2x" is not read as 2 but gives 1, as do "7" and "-1", which are out of range.
    const std::vector<std::pair<QString, int>> cases = {
        {"", 1}, {"0", 0}, {"3", 3}, {" 6 ", 6}, {"7", 1}, {"-1", 1}, {"Korean", 1}, {"2x", 1},
    };
    for (const auto& [stored, code] : cases)
        EXPECT_EQ(QVLanguageManager::languageCodeFromStoredText(stored), code) << stored.toStdString();
}

TEST(LanguageTables, StartUpStoresEnglishOnlyWhenNothingIsStored)
{
    TempDir dir;
    // A fresh settings file in a temporary folder, so that no language has been stored yet.
    const QString ini = QString::fromStdString((dir.path() / "dashview.conf").string());
    UserDefaults defaults(ini);
    defaults.registerPelkarDefaults();
    QVLanguageManager manager;
    // Starts from a code other than 1, so that the change to English can only come from the call
    // below.
    manager.setSelectLangCode(4);

    manager.initLanguageFromDefaults(defaults);
    // With nothing stored, the code is written back as text, and later starts find it.
    EXPECT_EQ(defaults.stringForKey("USER_LANG1"), "1");
    EXPECT_EQ(manager.getSelectLangCode(), 1);
    EXPECT_EQ(manager.userLanguageStringForStringTableWithKey("ok"), "OK");

    defaults.setString("USER_LANG1", "3");
    manager.initLanguageFromDefaults(defaults);
    EXPECT_EQ(manager.getSelectLangCode(), 3);

    defaults.setString("USER_LANG1", "Japanese");
    manager.initLanguageFromDefaults(defaults);
    EXPECT_EQ(manager.getSelectLangCode(), 1);
    // Unusable text selects English for this run but is left in the settings. Only a missing entry
    // is filled in.
    EXPECT_EQ(defaults.stringForKey("USER_LANG1"), "Japanese");
}

TEST(StringTableReader, ReadsTextEntriesAndRejectsBrokenFiles)
{
    QString error;
    // Four keys in the outer dictionary, but only those with a string value are kept, so the table
    // has 2 entries. The key inside the nested dictionary must not leak out, and reading has to
    // resume after it to find "b".
    const auto table = StringTableReader::readXml(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>a</key><string>Fish &amp; chips &lt;3</string>"
        "<key>n</key><integer>4</integer>"
        "<key>nested</key><dict><key>x</key><string>y</string></dict>"
        "<key>b</key><string>bee</string>"
        "</dict></plist>",
        &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(table.size(), 2);
    EXPECT_EQ(table.value("a"), "Fish & chips <3");
    EXPECT_EQ(table.value("b"), "bee");

    // Among these are an unclosed element, an array where the dictionary belongs, and a foreign
    // root element. The last one breaks only after a complete entry, so what was already read has
    // to be dropped as well.
    const std::vector<QByteArray> broken = {
        "",
        "<plist><dict><key>a</key><string>unclosed</dict></plist>",
        "<plist><array><string>a</string></array></plist>",
        "<html><dict/></html>",
        "<plist><dict><key>a</key><string>x</string></dict></plist><trailing",
    };
    for (const QByteArray& xml : broken) {
        // Without this, a message left by the previous input would satisfy the check for the next
        // one.
        error.clear();
        EXPECT_TRUE(StringTableReader::readXml(xml, &error).isEmpty()) << xml.toStdString();
        EXPECT_FALSE(error.isEmpty()) << xml.toStdString();
    }
    error.clear();
    // A file that cannot be opened is reported in the same way as broken content: an empty table
    // and an error text.
    EXPECT_TRUE(StringTableReader::readFile("/nonexistent/QV_Eng.plist", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
