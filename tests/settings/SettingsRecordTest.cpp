/*
 * Decodes binary settings records into a SettingDictionary and patches values back into them, with
 * both directions checked against offsets written out in the tests. A record filled from the
 * offset table shows that the keys come out in table order, each with its own value. The other
 * tests cut the data short, reuse a filled dictionary, vary the name bytes, and compare a patched
 * record byte by byte with its source. SetupModel joins in where the decoded name has to become a
 * model flag.
 */
#include "RecordBuilder.h"

#include "settings/SettingsRecord.h"
#include "settings/SetupModel.h"

#include <gtest/gtest.h>

#include <QtEndian>

namespace {

// The offset counts bytes from the start of the record to the first byte of a little-endian
// qint32.
struct KeyOffset {
    const char* key;
    qsizetype offset;
};

// The camera's layout, in the order the fields are read.
const KeyOffset kLayout[] = {
    {"VERSION_MAJOR", 32},       {"VERSION_MINOR_1", 36},  {"VERSION_MINOR_2", 40},   {"LNG", 44},
    {"USE_Event_Mode", 316},     {"Front_Camera_Qty", 320}, {"Back_Camera_Qty", 324}, {"Motion_Sen", 340},
    {"Impact_Sen_Drv", 344},     {"Impact_Sen_Park", 348}, {"Speaker_On_Off", 276},   {"Speaker_Vol", 300},
    {"Mic", 268},                {"Mic_Vol", 304},         {"Use_OSD", 308},          {"Use_LED", 312},
    {"Voltage", 280},            {"Use_Dual_Channel", 332}, {"Viewer_Time_Apply", 472}, {"Time_Sec", 476},
    {"Time_Min", 480},           {"Time_Hour", 484},       {"Time_Day", 488},         {"Time_Month", 492},
    {"Time_Year", 496},          {"Brightness", 80},       {"Color", 88},             {"Auto_Event_Ratio", 392},
    {"Auto_Park_Ratio", 400},    {"Is_DST", 352},          {"Time_Zone", 356},        {"Temp_Protect", 420},
    {"ADAS_Run_Speed", 516},     {"ADAS_Warning", 520},    {"ADAS_Fvsa", 524},        {"Status_Lcdtime", 284},
    {"Status_Speed_Alarm", 448}, {"Status_Daylight", 292}, {"Status_Wifi", 296},      {"Video_Resolution_0", 64},
    {"Video_Resolution_1", 104},
};

// Every field holds a different value, negative ones included, written at the raw offset.
QByteArray recordWithDistinctValues()
{
    QByteArray bytes = RecordBuilder().name("ZR7.5C").bytes();
    // Distinct offsets give distinct values, so a field read from a neighbour's place is caught:
    // offset 32 holds -268000, 300 holds 0 and 524 holds 224000.
    for (const KeyOffset& field : kLayout)
        qToLittleEndian<qint32>(static_cast<qint32>(field.offset * 1000 - 300000), bytes.data() + field.offset);
    return bytes;
}

TEST(SettingsRecord, ReadsAllFieldsInOrder)
{
    SettingDictionary dictionary;
    ASSERT_TRUE(SettingsRecord::getSettingDataWithFile(recordWithDistinctValues(), dictionary));

    // The name occupies bytes 0 to 31 and is entered before the numbers, which makes 1 + 41 = 42
    // keys.
    QStringList expectedKeys{"MODEL_NM"};
    for (const KeyOffset& field : kLayout)
        expectedKeys.append(QString::fromLatin1(field.key));
    EXPECT_EQ(dictionary.count(), 42);
    EXPECT_EQ(dictionary.keys(), expectedKeys);
    for (const KeyOffset& field : kLayout)
        EXPECT_EQ(dictionary.value(field.key).toInt(), field.offset * 1000 - 300000) << field.key;
    // The name keeps its zero padding in the dictionary: 6 characters and 26 NULs fill the 32
    // bytes.
    EXPECT_EQ(dictionary.value("MODEL_NM").toString(), QString("ZR7.5C") + QString(26, QChar(0)));
}

TEST(SettingsRecord, DataTooShortForAFieldFails)
{
    struct Case {
        qsizetype size;
        bool ok;
        // What was read before the failure stays in the dictionary: 32 bytes hold just the name,
        // while 527 hold the name and 34 numbers, so 35 entries.
        int entries;
    };
    // 527 bytes end one byte short of ADAS_Fvsa, the 35th field read.
    for (const Case& c : {Case{0, false, 0}, Case{31, false, 0}, Case{32, false, 1}, Case{527, false, 35},
                          Case{528, true, 42}}) {
        SettingDictionary dictionary;
        QString reason;
        // 528 bytes are enough because 524 is the highest offset in the table; reading does not
        // need the checksum at the end of a full record.
        const QByteArray bytes = RecordBuilder().bytes().left(c.size);
        EXPECT_EQ(SettingsRecord::getSettingDataWithFile(bytes, dictionary, &reason), c.ok) << c.size;
        EXPECT_EQ(dictionary.count(), c.entries) << c.size;
        EXPECT_EQ(reason.isEmpty(), c.ok) << c.size;
    }
}

TEST(SettingsRecord, EveryReadStartsFromAnEmptyDictionary)
{
    SettingDictionary dictionary;
    dictionary.insert("stale", 1);
    ASSERT_TRUE(SettingsRecord::getSettingDataWithFile(RecordBuilder().bytes(), dictionary));
    EXPECT_FALSE(dictionary.contains("stale"));
    EXPECT_EQ(dictionary.count(), 42);
}

TEST(SettingsRecord, ModelRecognition)
{
    struct Case {
        QByteArray name;
        // A name that is not valid UTF-8 is left out while the read still succeeds, so the other
        // 41 entries remain.
        bool hasName;
        // 0 marks the recognised model and -1 a name that does not match; a suffix as in
        // ZR7.5C-PRO is accepted, and letter case counts.
        int flag;
    };
    // 25 letters, a blank and 6 characters make 32, so no padding follows the model code.
    const QByteArray fullWidth = QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY ZR7.5C");
    ASSERT_EQ(fullWidth.size(), 32);
    const Case cases[] = {
        {"ZR7.5C", true, 0},
        {"FRONT REAR ZR7.5C-PRO", true, 0},
        {fullWidth, true, 0},
        {"ZR7.5", true, -1},                                // five characters and padding
        {"ZR7.5C OTHER", true, -1},                         // the last word decides
        {"zr7.5c", true, -1},
        {QByteArray(32, 'x'), true, -1},                    // no blank, fills every byte
        {QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ01 ZR7"), true, -1}, // full and the last word short
        {QByteArray("ZR7.5C \xff"), false, -1},             // not UTF-8
        {QByteArray(30, 'a') + "\xc3\xa9", true, -1},       // a two-byte character ending at byte 32
        {QByteArray(31, 'a') + "\xc3", false, -1},          // a character cut by the end of the name
        {"\xef\xbb\xbfZR7.5C", true, -1},                   // a byte-order mark is part of the name
    };
    for (const Case& c : cases) {
        SettingDictionary dictionary;
        const QByteArray bytes = RecordBuilder().name(c.name).bytes();
        ASSERT_TRUE(SettingsRecord::getSettingDataWithFile(bytes, dictionary)) << c.name.toStdString();
        EXPECT_EQ(dictionary.contains("MODEL_NM"), c.hasName) << c.name.toStdString();
        EXPECT_EQ(dictionary.count(), c.hasName ? 42 : 41) << c.name.toStdString();
        SetupModel model;
        model.loadSystemData(&dictionary);
        EXPECT_EQ(model.mZRModel, c.flag) << c.name.toStdString();
        if (!c.hasName) {
            EXPECT_TRUE(model.mSysModelNm.isEmpty());
        }
    }
}

TEST(SettingsRecord, PatchWritesFieldsAndCrcOnly)
{
    const QByteArray original = RecordBuilder().bytes();
    // The negative value shows that the sign survives the write.
    const SettingsRecord::FieldValue values[] = {{"Brightness", 77}, {"Time_Zone", -3}};
    const QByteArray result = SettingsRecord::patched(original, values);

    ASSERT_EQ(result.size(), original.size());
    EXPECT_EQ(RecordBuilder::intAt(result, 80), 77);
    EXPECT_EQ(RecordBuilder::intAt(result, 356), -3);
    // The checksum covers bytes 0 to 8187 and is stored in the four bytes after them.
    EXPECT_EQ(static_cast<uint32_t>(RecordBuilder::intAt(result, 8188)), RecordBuilder::referenceCrc(result, 8188));
    for (qsizetype i = 0; i < 8188; ++i) {
        if ((i >= 80 && i < 84) || (i >= 356 && i < 360))
            continue;
        ASSERT_EQ(result[i], original[i]) << "byte " << i;
    }
    EXPECT_TRUE(SettingsRecord::hasValidCrc(result));
    // The builder's plain bytes carry no matching checksum, so the patch itself must have made the
    // result valid.
    EXPECT_FALSE(SettingsRecord::hasValidCrc(original));
}

} // namespace
