/*
 * Keeps the editor's current values and converts them to and from the camera's record. Plain
 * settings are handled by walking the SetupList table, while volumes, time zone, card shares and
 * picture values have their own code. A session runs from resetData() through loadSystemData(),
 * which lays the record's values over the defaults, and the user's edits to save(), which patches
 * writtenFields() into the file at mSettingFileUrl. The three card shares depend on each other, so
 * they are moved through the two share methods.
 */
#include "settings/SetupModel.h"

#include "settings/RecordFileWriter.h"
#include "settings/SettingsRecordSaver.h"
#include "settings/SetupList.h"

#include <algorithm>

namespace {

// The stored zone and the list index add up to 24, so one subtraction converts both ways: index 3
// is stored as 21, and 21 reads back as 3.
constexpr int kTimeZoneBase = 24;
constexpr int kDefaultBrightness = 50;
constexpr int kDefaultColor = 50;
constexpr int kDefaultParkingShare = 20;
constexpr int kDefaultEventShare = 30;
constexpr int kModelWordLength = 6;

// Records from outside may hold any 32-bit value; sums are taken wide and wrap back to 32 bits
// so that a value read and written again is unchanged.
qint32 wrapped(qint64 value)
{
    // A stored zone of -2147483648 gives 2147483672, which wraps to -2147483624; on saving, 24
    // minus that is 2147483648, which wraps to the stored value again.
    return static_cast<qint32>(value);
}

std::optional<qint32> intValue(const SettingDictionary& dictionary, const char* key)
{
    const QVariant value = dictionary.value(QLatin1String(key));
    // Only a missing key gives nothing, so a stored 0 remains distinct from no value.
    if (!value.isValid())
        return std::nullopt;
    return value.toInt();
}

void assignIfPresent(qint32& target, const SettingDictionary& dictionary, const char* key)
{
    if (const auto value = intValue(dictionary, key))
        target = *value;
}

// A volume is stored as an on/off switch and a level; the editor keeps the level, 0 for off.
void loadVolume(qint32& target, const SettingDictionary& dictionary, const char* switchKey, const char* levelKey)
{
    const auto on = intValue(dictionary, switchKey);
    // Without the switch the level is ignored as well, and the target keeps its value.
    if (!on)
        return;
    if (*on == 0) {
        target = 0;
        return;
    }
    assignIfPresent(target, dictionary, levelKey);
}

} // namespace

void SetupModel::resetData()
{
    for (const SetupList& list : SetupList::all())
        this->*list.value = list.defaultValue;
    mSysBrightnessData = kDefaultBrightness;
    mSysColorData = kDefaultColor;
    mSysMotionPer = kDefaultParkingShare;
    mSysEventPer = kDefaultEventShare;
    // With the default shares of 20 and 30 this comes to 50.
    mSysMoviePer = normalShare();
}

void SetupModel::loadSystemData(const SettingDictionary* dictionary)
{
    if (!dictionary)
        return;
    const SettingDictionary& dic = *dictionary;
    for (const SetupList& list : SetupList::all()) {
        if (list.recordKey)
            assignIfPresent(this->*list.value, dic, list.recordKey);
    }
    loadVolume(mB31Data, dic, "Speaker_On_Off", "Speaker_Vol");
    loadVolume(mB32Data, dic, "Mic", "Mic_Vol");
    if (const auto zone = intValue(dic, "Time_Zone"))
        mSys31Data = wrapped(qint64{kTimeZoneBase} - *zone);
    assignIfPresent(mSysBrightnessData, dic, "Brightness");
    assignIfPresent(mSysColorData, dic, "Color");
    assignIfPresent(mSysMotionPer, dic, "Auto_Park_Ratio");
    assignIfPresent(mSysEventPer, dic, "Auto_Event_Ratio");
    // Taken after both shares are loaded, because it is computed from them. Shares that add up to
    // more than 100 give a negative result, which is kept.
    mSysMoviePer = normalShare();
    assignIfPresent(mBVR0Data, dic, "Video_Resolution_0");
    assignIfPresent(mBVR1Data, dic, "Video_Resolution_1");

    const QVariant name = dic.value(QLatin1String(SettingsRecord::kModelNameKey));
    // Unlike a missing number, a missing name does not leave the old one standing: the text
    // becomes empty and the flag -1.
    const std::optional<QString> modelName = name.isValid() ? std::optional(name.toString()) : std::nullopt;
    mZRModel = modelFlagForName(modelName);
    // The name is padded with zero bytes; they are not part of what is shown.
    mSysModelNm = modelName.value_or(QString());
    while (mSysModelNm.endsWith(QChar(0)))
        mSysModelNm.chop(1);
    const auto major = intValue(dic, "VERSION_MAJOR");
    const auto minor1 = intValue(dic, "VERSION_MINOR_1");
    const auto minor2 = intValue(dic, "VERSION_MINOR_2");
    // The text changes only when all three parts are present; 1, 0 and 12 give "1.0.12".
    if (major && minor1 && minor2)
        mSysFirmwareVer = QStringLiteral("%1.%2.%3").arg(*major).arg(*minor1).arg(*minor2);
}

void SetupModel::resetSensor()
{
    mSysBrightnessData = kDefaultBrightness;
    mSysColorData = kDefaultColor;
}

// The normal share makes up the difference and the event share stays. With event at 30 the highest
// parking share is 60, so a request for 75 ends at parking 60 and normal 10. The minimum is
// applied last and wins if the upper limit falls below it.
void SetupModel::moveParkingShare(int parking)
{
    const qint64 highest = 100 - kMinShare - qint64{mSysEventPer};
    mSysMotionPer = wrapped(std::max<qint64>(std::min<qint64>(parking, highest), kMinShare));
    mSysMoviePer = normalShare();
}

// The parking share makes up the difference and the normal share stays. From normal 50, parking 20
// and event 30, a request for 50 is cut to 40, and parking drops to 10.
void SetupModel::moveEventShare(int event)
{
    // Needed below, after mSysEventPer has been overwritten, to work out how much parking gains or
    // loses.
    const qint32 oldEvent = mSysEventPer;
    const qint64 highest = 100 - kMinShare - qint64{mSysMoviePer};
    mSysEventPer = wrapped(std::max<qint64>(std::min<qint64>(event, highest), kMinShare));
    mSysMotionPer = wrapped(qint64{mSysMotionPer} + oldEvent - mSysEventPer);
}

qint32 SetupModel::normalShare() const
{
    return wrapped(100 - qint64{mSysMotionPer} - mSysEventPer);
}

std::vector<SettingsRecord::FieldValue> SetupModel::writtenFields() const
{
    std::vector<SettingsRecord::FieldValue> fields;
    for (const SetupList& list : SetupList::all()) {
        if (list.recordKey)
            fields.push_back({list.recordKey, this->*list.value});
    }
    fields.push_back({"Speaker_On_Off", mB31Data != 0 ? 1 : 0});
    // For a muted volume only the switch is written, so the level already in the record survives.
    if (mB31Data != 0)
        fields.push_back({"Speaker_Vol", mB31Data});
    fields.push_back({"Mic", mB32Data != 0 ? 1 : 0});
    if (mB32Data != 0)
        fields.push_back({"Mic_Vol", mB32Data});
    fields.push_back({"Time_Zone", wrapped(qint64{kTimeZoneBase} - mSys31Data)});
    fields.push_back({"Brightness", mSysBrightnessData});
    fields.push_back({"Color", mSysColorData});
    fields.push_back({"Auto_Park_Ratio", mSysMotionPer});
    fields.push_back({"Auto_Event_Ratio", mSysEventPer});
    fields.push_back({"Video_Resolution_0", 0});
    fields.push_back({"Video_Resolution_1", 0});
    return fields;
}

Error SetupModel::save(RecordFileWriter& writer) const
{
    const auto fields = writtenFields();
    return SettingsRecordSaver(writer).save(mSettingFileUrl, fields);
}

int SetupModel::modelFlagForName(const std::optional<QString>& name)
{
    if (!name)
        return -1;
    // split() returns at least one part even for an empty name, so constLast() has an element to
    // return. A name that ends in a blank has an empty last word and gives -1.
    const QString lastWord = name->split(QChar(' ')).constLast();
    // first() must not be asked for more characters than the word has.
    if (lastWord.size() < kModelWordLength)
        return -1;
    return lastWord.first(kModelWordLength) == QLatin1String(kZRModelName) ? 0 : -1;
}
