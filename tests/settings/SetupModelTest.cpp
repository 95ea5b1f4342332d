/*
 * Loads settings records into SetupModel and checks the values it holds, the fields it hands back
 * for writing, and the limits on its card shares. A load goes from record bytes through a
 * SettingDictionary into the model, and writtenFields() leads back to stored numbers. Some values
 * change form on the way: a switch and a level become one volume, the time zone becomes a list
 * index, and the normal card share is worked out from the other two.
 */
#include "RecordBuilder.h"

#include "settings/SettingsRecord.h"
#include "settings/SetupList.h"
#include "settings/SetupModel.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>

namespace {

// EXPECT_TRUE is used because the fatal ASSERT macros need a function returning void; a failed
// read is recorded and the dictionary is still returned.
SettingDictionary read(const QByteArray& bytes)
{
    SettingDictionary dictionary;
    EXPECT_TRUE(SettingsRecord::getSettingDataWithFile(bytes, dictionary));
    return dictionary;
}

// The reset has to come first, since it would overwrite loaded values with defaults. The
// dictionary ends with this function, so the returned model must not depend on it.
SetupModel openedOn(const QByteArray& bytes)
{
    SetupModel model;
    model.resetData();
    const SettingDictionary dictionary = read(bytes);
    model.loadSystemData(&dictionary);
    return model;
}

// Turns the list into a map and records a failure when a key occurs twice; the first value is kept
// then.
std::map<std::string, qint32> written(const SetupModel& model)
{
    std::map<std::string, qint32> fields;
    for (const auto& field : model.writtenFields())
        EXPECT_TRUE(fields.emplace(field.key, field.value).second) << "written twice: " << field.key;
    return fields;
}

TEST(SetupModel, ResetSetsFactoryDefaults)
{
    SetupModel model = openedOn(RecordBuilder()
                                    .set("VERSION_MAJOR", 1).set("VERSION_MINOR_1", 2).set("VERSION_MINOR_2", 3)
                                    .set("Video_Resolution_0", 2)
                                    .bytes());
    // This second reset runs on a loaded model, so it has to replace values that came from the
    // record.
    model.resetData();
    EXPECT_EQ(model.mB43Data, 5); // "12.0(24.0)V"
    EXPECT_EQ(model.mB61Data, 1); // English
    EXPECT_EQ(model.mSys31Data, 8);
    EXPECT_EQ(model.mSysMoviePer, 50);
    EXPECT_EQ(model.mSysMotionPer, 20);
    EXPECT_EQ(model.mSysEventPer, 30);
    EXPECT_EQ(model.mSysBrightnessData, 50);
    EXPECT_EQ(model.mSysColorData, 50);
    EXPECT_EQ(model.mB31Data, 2);
    EXPECT_EQ(model.mB82Data, 1);
    // What the record alone tells stays.
    EXPECT_EQ(model.mSysFirmwareVer, "1.2.3");
    // The padding that MODEL_NM has in the dictionary is gone here: 11 characters, not 32.
    EXPECT_EQ(model.mSysModelNm, "DASH ZR7.5C");
    EXPECT_EQ(model.mBVR0Data, 2);
}

TEST(SetupModel, RecordValuesOverrideDefaults)
{
    const SetupModel model = openedOn(RecordBuilder()
                                          .set("LNG", 3).set("Voltage", 0).set("USE_Event_Mode", 1)
                                          .set("Front_Camera_Qty", 0).set("Status_Lcdtime", 4).set("Is_DST", 1)
                                          .set("Brightness", 12).set("Color", 88)
                                          .bytes());
    EXPECT_EQ(model.mB61Data, 3);
    // A stored 0 counts as a choice, not as a missing value: it replaces the default index 5.
    EXPECT_EQ(model.mB43Data, 0);
    EXPECT_EQ(model.mB11Data, 1);
    EXPECT_EQ(model.mB12Data, 0);
    EXPECT_EQ(model.mB81Data, 4);
    EXPECT_EQ(model.mSys32Data, 1);
    EXPECT_EQ(model.mSysBrightnessData, 12);
    EXPECT_EQ(model.mSysColorData, 88);
}

TEST(SetupModel, NoDictionaryChangesNothing)
{
    SetupModel model;
    model.resetData();
    model.mB11Data = 1;
    model.mSysModelNm = "kept";
    // A null dictionary must leave the edited values and the defaults alone, so the call cannot
    // reset anything first.
    model.loadSystemData(nullptr);
    EXPECT_EQ(model.mB11Data, 1);
    EXPECT_EQ(model.mSysModelNm, "kept");
    EXPECT_EQ(model.mSys31Data, 8);
}

TEST(SetupModel, VolumesFollowTheirSwitches)
{
    struct Case {
        const char* onKey;
        const char* levelKey;
        qint32 SetupModel::*value;
    };
    for (const Case& c : {Case{"Speaker_On_Off", "Speaker_Vol", &SetupModel::mB31Data},
                          Case{"Mic", "Mic_Vol", &SetupModel::mB32Data}}) {
        // Switch and level share one number in the model: off gives 0 although level 3 is stored.
        SetupModel model = openedOn(RecordBuilder().set(c.onKey, 0).set(c.levelKey, 3).bytes());
        EXPECT_EQ(model.*c.value, 0) << c.onKey;
        auto fields = written(model);
        EXPECT_EQ(fields[c.onKey], 0);
        // count() is used because operator[] would add the missing key with value 0.
        EXPECT_EQ(fields.count(c.levelKey), 0u) << "an off switch keeps the stored level";

        // Choosing level 2 turns the switch on and writes the level with it.
        model.*c.value = 2;
        fields = written(model);
        EXPECT_EQ(fields[c.onKey], 1);
        EXPECT_EQ(fields[c.levelKey], 2);

        model = openedOn(RecordBuilder().set(c.onKey, 1).set(c.levelKey, 4).bytes());
        EXPECT_EQ(model.*c.value, 4) << c.onKey;
    }
}

TEST(SetupModel, TimeZoneIsStoredAs24MinusIndex)
{
    // The conversion is its own inverse: stored 16 gives index 24 - 16 = 8, and writing gives 24 -
    // 8 = 16.
    for (const auto& [stored, index] : {std::pair{16, 8}, std::pair{24, 0}, std::pair{0, 24}, std::pair{21, 3}}) {
        SetupModel model = openedOn(RecordBuilder().set("Time_Zone", stored).bytes());
        EXPECT_EQ(model.mSys31Data, index) << stored;
        EXPECT_EQ(written(model)["Time_Zone"], stored) << stored;
    }
    // Entry i stands for 12 - i hours, so index 3 is GMT+09:00 and is stored as 21.
    const auto& zones = SetupList::find("mPtnSys31")->entries;
    ASSERT_EQ(zones.size(), 25u);
    EXPECT_EQ(zones[0].text, "GMT+12:00");
    EXPECT_EQ(zones[3].text, "GMT+09:00");
    EXPECT_EQ(zones[12].text, "GMT+00:00");
    EXPECT_EQ(zones[24].text, "GMT-12:00");
}

TEST(SetupModel, ExtremeStoredValuesAreWrittenBackUnchanged)
{
    // 24 minus the lowest value is 2147483672, more than a qint32 holds, yet the stored number has
    // to survive the conversion to an index and back.
    constexpr qint32 lowest = std::numeric_limits<qint32>::min();
    constexpr qint32 highest = std::numeric_limits<qint32>::max();
    SetupModel model = openedOn(RecordBuilder()
                                    .set("Time_Zone", lowest).set("Auto_Park_Ratio", highest)
                                    .set("Auto_Event_Ratio", lowest).bytes());
    auto fields = written(model);
    EXPECT_EQ(fields["Time_Zone"], lowest);
    EXPECT_EQ(fields["Auto_Park_Ratio"], highest);
    EXPECT_EQ(fields["Auto_Event_Ratio"], lowest);
    // Moving a slider over such shares stays defined (the sanitizer build checks the sums).
    model.moveParkingShare(50);
    EXPECT_EQ(model.mSysMotionPer, 50);
    model.moveEventShare(50);
    EXPECT_EQ(model.mSysEventPer, 50);
}

TEST(SetupModel, ResolutionsAreWrittenAsZero)
{
    const SetupModel model =
        openedOn(RecordBuilder().set("Video_Resolution_0", 2).set("Video_Resolution_1", 1).bytes());
    EXPECT_EQ(model.mBVR0Data, 2);
    auto fields = written(model);
    EXPECT_EQ(fields["Video_Resolution_0"], 0);
    EXPECT_EQ(fields["Video_Resolution_1"], 0);
}

TEST(SetupModel, WritesEveryEditableFieldAndNoReadOnlyOne)
{
    // Both switches must be on, because an off switch leaves its level out of the written fields.
    const SetupModel model = openedOn(RecordBuilder().set("Speaker_On_Off", 1).set("Speaker_Vol", 1)
                                          .set("Mic", 1).set("Mic_Vol", 1).bytes());
    const auto fields = written(model);
    const std::set<std::string> readOnly{"VERSION_MAJOR", "VERSION_MINOR_1", "VERSION_MINOR_2", "Time_Sec",
                                         "Time_Min", "Time_Hour", "Time_Day", "Time_Month", "Time_Year"};
    for (const auto& field : SettingsRecord::numericFields())
        EXPECT_EQ(fields.count(field.key), readOnly.count(field.key) ? 0u : 1u) << field.key;
    // The loop cannot notice a written key that numericFields() lacks; comparing the sizes does.
    EXPECT_EQ(fields.size(), SettingsRecord::numericFields().size() - readOnly.size());
}

TEST(SetupModel, CardShares)
{
    // The normal share is the remainder, 100 - 30 - 20 = 50.
    const SetupModel loaded = openedOn(RecordBuilder().set("Auto_Event_Ratio", 30).set("Auto_Park_Ratio", 20).bytes());
    EXPECT_EQ(loaded.mSysMoviePer, 50);

    struct Case {
        bool parkingSlider;
        int to;
        int normal, parking, event;
    };
    // The parking slider keeps the event share and lets normal take the rest: 70 is cut to 90 - 30
    // = 60, leaving 10. The event slider keeps normal and moves parking instead: 60 is cut to 90 -
    // 50 = 40, leaving 10.
    const Case cases[] = {
        {true, 70, 10, 60, 30},  // at most 90 minus event
        {true, 5, 60, 10, 30},   // at least 10
        {true, 35, 35, 35, 30},
        {false, 60, 50, 10, 40}, // at most 90 minus normal, normal kept
        {false, 0, 50, 40, 10},
        {false, 25, 50, 25, 25},
    };
    for (const Case& c : cases) {
        // Working on a copy makes each case start from 50, 20 and 30 again.
        SetupModel model = loaded;
        if (c.parkingSlider)
            model.moveParkingShare(c.to);
        else
            model.moveEventShare(c.to);
        EXPECT_EQ(model.mSysMoviePer, c.normal) << c.parkingSlider << " " << c.to;
        EXPECT_EQ(model.mSysMotionPer, c.parking) << c.parkingSlider << " " << c.to;
        EXPECT_EQ(model.mSysEventPer, c.event) << c.parkingSlider << " " << c.to;
        auto fields = written(model);
        EXPECT_EQ(fields["Auto_Park_Ratio"], c.parking);
        EXPECT_EQ(fields["Auto_Event_Ratio"], c.event);
    }
}

TEST(SetupModel, ListDefaultsAreEntriesOfTheirLists)
{
    // A default is an index into the entries, so a list without entries fails here too.
    for (const SetupList& list : SetupList::all()) {
        EXPECT_GE(list.defaultValue, 0) << list.control;
        EXPECT_LT(list.defaultValue, static_cast<qint32>(list.entries.size())) << list.control;
    }
}

} // namespace
