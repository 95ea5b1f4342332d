/*
 * Holds the table behind the editor's list settings, which joins widget names, texts, model
 * members, defaults, record keys and grid places in one row per list. The table is built on the
 * first call of all() and then lives until the program ends, so pointers to its rows stay valid,
 * and the panel keeps such pointers in its controls. The model walks the same rows to reset, load
 * and save its values. A plain setting is therefore added by giving it a model member and a row
 * here.
 */
#include "settings/SetupList.h"

#include <cstdlib>

namespace {

using Entry = SetupList::Entry;

// Entries whose text is a key that the panel replaces with the wording of the current language.
std::vector<Entry> keys(std::initializer_list<const char*> texts)
{
    std::vector<Entry> entries;
    for (const char* text : texts)
        entries.push_back({QString::fromUtf8(text), true});
    return entries;
}

// Entries shown with the same text in every language, such as "10 km/h".
std::vector<Entry> fixed(std::initializer_list<const char*> texts)
{
    std::vector<Entry> entries;
    for (const char* text : texts)
        entries.push_back({QString::fromUtf8(text), false});
    return entries;
}

// The tail's positions move up by the size of the head: behind the single entry "not_in_use",
// "11.0(22.8)V" gets index 1 and "12.2(24.3)V" index 6.
std::vector<Entry> joined(std::vector<Entry> head, const std::vector<Entry>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Index 0 is GMT+12 and index 24 GMT-12, so the stored 24 minus the index is the offset plus 12.
std::vector<Entry> timeZones()
{
    std::vector<Entry> entries;
    for (int index = 0; index <= 24; ++index) {
        const int offset = 12 - index;
        // Index 3 gives offset 9 and "GMT+09:00", index 15 gives offset -3 and "GMT-03:00". The
        // sign is placed separately so that the absolute hours can be padded to two digits; index
        // 12 reads "GMT+00:00".
        entries.push_back({QStringLiteral("GMT%1%2:00")
                               .arg(offset < 0 ? QChar('-') : QChar('+'))
                               .arg(std::abs(offset), 2, 10, QChar('0')),
                           false});
    }
    return entries;
}

// Defaults are positions in the entry list: 2 in the quality lists is "high", 5 for the voltage is
// "12.0(24.0)V", and 8 for the time zone is "GMT+04:00". Inserting or reordering entries changes
// the meaning of values already stored in records, so the order within a list must stay as the
// camera's records use it.
std::vector<SetupList> makeLists()
{
    const auto noYes = keys({"no", "yes"});
    const auto quality = keys({"low", "medium", "high"});
    const auto levels = fixed({"OFF", "1", "2", "3", "4", "5"});
    // Three rows have no record key: the two volumes, which are stored as a switch and a level,
    // and the time zone, which is stored as 24 minus the index. SetupModel converts these by hand.
    return {
        {"mPtn11", "mTxf11", "mode_setting", keys({"manual", "event"}), &SetupModel::mB11Data, 0, "USE_Event_Mode", 11},
        {"mPtn12", "mTxf12", "f_video_qty", quality, &SetupModel::mB12Data, 2, "Front_Camera_Qty", 12},
        {"mPtn13", "mTxf13", "r_video_qty", quality, &SetupModel::mB13Data, 2, "Back_Camera_Qty", 13},
        {"mPtn21", "mTxf21", "motion_det_sen", levels, &SetupModel::mB21Data, 3, "Motion_Sen", 21},
        {"mPtn22", "mTxf22", "d_mode_gs", levels, &SetupModel::mB22Data, 3, "Impact_Sen_Drv", 22},
        {"mPtn23", "mTxf23", "p_mode_gs", levels, &SetupModel::mB23Data, 3, "Impact_Sen_Park", 23},
        {"mPtn31", "mTxf31", "audio_guide_vol", levels, &SetupModel::mB31Data, 2, nullptr, 31},
        {"mPtn32", "mTxf32", "audio_recording_vol", levels, &SetupModel::mB32Data, 2, nullptr, 32},
        {"mPtn33", "mTxf33", "osd", noYes, &SetupModel::mB33Data, 1, "Use_OSD", 33},
        {"mPtn41", "mTxf41", "status_wifi", noYes, &SetupModel::mB41Data, 0, "Status_Wifi", 41},
        {"mPtn42", "mTxf42", "led_video_output", noYes, &SetupModel::mB42Data, 1, "Use_LED", 42},
        {"mPtn43", "mTxf43", "cut_off_volt",
         joined(keys({"not_in_use"}), fixed({"11.0(22.8)V", "11.4(23.1)V", "11.6(23.4)V", "11.8(23.7)V",
                                             "12.0(24.0)V", "12.2(24.3)V"})),
         &SetupModel::mB43Data, 5, "Voltage", 43},
        {"mPtn51", "mTxf51", "record_ch", keys({"setup_ch1", "setup_ch2"}), &SetupModel::mB51Data, 1, "Use_Dual_Channel", 51},
        {"mPtn52", "mTxf52", "apply_time_conf", noYes, &SetupModel::mB52Data, 0, "Viewer_Time_Apply", 52},
        {"mPtn61", "mTxf61", "setup_lang", fixed({"Korean", "English", "Japanese", "Chinese", "Thai"}),
         &SetupModel::mB61Data, 1, "LNG", 61},
        {"mPtn62", "mTxf62", "temp_protect", noYes, &SetupModel::mB62Data, 1, "Temp_Protect", 62},
        {"mPtn71", "mTxf71", "adas_run_speed",
         joined(keys({"no"}), fixed({"10 km/h", "20 km/h", "30 km/h", "40 km/h", "50 km/h", "60 km/h"})),
         &SetupModel::mB71Data, 0, "ADAS_Run_Speed", 71},
        {"mPtn72", "mTxf72", "adas_warning", noYes, &SetupModel::mB72Data, 0, "ADAS_Warning", 72},
        {"mPtn73", "mTxf73", "adas_fvsa", noYes, &SetupModel::mB73Data, 0, "ADAS_Fvsa", 73},
        {"mPtn81", "mTxf81", "status_lcdtime", fixed({"Always on", "10 sec", "30 sec", "1 min", "3 min"}),
         &SetupModel::mB81Data, 1, "Status_Lcdtime", 81},
        {"mPtn82", "mTxf82", "status_speed_alarm", noYes, &SetupModel::mB82Data, 1, "Status_Speed_Alarm", 82},
        {"mPtn83", "mTxf83", "status_daylight", noYes, &SetupModel::mB83Data, 0, "Status_Daylight", 83},
        {"mPtnSys31", "mTxfSys31", "std_time_zone", timeZones(), &SetupModel::mSys31Data, 8, nullptr, 0},
        {"mPtnSys32", "mTxfSys32", "daylight_saving_time", keys({"not_in_use", "use"}), &SetupModel::mSys32Data, 0,
         "Is_DST", 0},
    };
}

} // namespace

std::span<const SetupList> SetupList::all()
{
    static const std::vector<SetupList> lists = makeLists();
    return lists;
}

// Compares the whole object name, case included, and gives nullptr for an unknown one. The result
// points into the shared table, so the caller must not delete it.
const SetupList* SetupList::find(const QString& control)
{
    for (const SetupList& list : all()) {
        if (control == QLatin1String(list.control))
            return &list;
    }
    return nullptr;
}
