#pragma once

#include "movie/Error.h"
#include "settings/SettingDictionary.h"
#include "settings/SettingsRecord.h"

#include <QString>

#include <optional>
#include <vector>

class RecordFileWriter;

// The values of the camera-settings editor, one integer per editable setting, and how they
// map to and from the setup.cfg record. The panel shows and edits these; tests drive them
// without a window.
class SetupModel {
public:
    static constexpr const char* kZRModelName = "ZR7.5C";
    static constexpr int kMinShare = 10;

    // First tab, by cell (row digit, column digit).
    qint32 mB11Data = 0;
    qint32 mB12Data = 0;
    qint32 mB13Data = 0;
    qint32 mB21Data = 0;
    qint32 mB22Data = 0;
    qint32 mB23Data = 0;
    qint32 mB31Data = 0; // speaker volume, 0 = off
    qint32 mB32Data = 0; // microphone volume, 0 = off
    qint32 mB33Data = 0;
    qint32 mB41Data = 0;
    qint32 mB42Data = 0;
    qint32 mB43Data = 0;
    qint32 mB51Data = 0;
    qint32 mB52Data = 0;
    qint32 mB61Data = 0;
    qint32 mB62Data = 0;
    qint32 mB71Data = 0;
    qint32 mB72Data = 0;
    qint32 mB73Data = 0;
    qint32 mB81Data = 0;
    qint32 mB82Data = 0;
    qint32 mB83Data = 0;
    // Resolutions are read but always written as 0.
    qint32 mBVR0Data = 0;
    qint32 mBVR1Data = 0;
    // Second tab.
    qint32 mSysBrightnessData = 0;
    qint32 mSysColorData = 0;
    qint32 mSysMoviePer = 0;  // normal share, never stored
    qint32 mSysMotionPer = 0; // parking share
    qint32 mSysEventPer = 0;  // event share
    qint32 mSys31Data = 0;    // time-zone index
    qint32 mSys32Data = 0;    // daylight saving

    int mZRModel = -1; // 0 for the ZR7.5C model
    QString mSysModelNm;
    QString mSysSerialNum; // the record holds none
    QString mSysFirmwareVer;
    QString mSettingFileUrl;

    // Factory defaults; the model name, serial, firmware text and resolutions stay.
    void resetData();
    void setSettingFileUrl(const QString& path) { mSettingFileUrl = path; }
    // With no dictionary nothing changes; otherwise every value the dictionary holds
    // overrides the current one.
    void loadSystemData(const SettingDictionary* dictionary);
    void resetSensor();
    // Card shares moved by the user: each share stays at least kMinShare.
    void moveParkingShare(int parking);
    void moveEventShare(int event);

    // The fields a save writes, with the values to write.
    std::vector<SettingsRecord::FieldValue> writtenFields() const;
    Error save(RecordFileWriter& writer) const;

    // 100 minus the parking and event shares.
    qint32 normalShare() const;

    // 0 when the last blank-separated word of the name begins with "ZR7.5C", else -1.
    static int modelFlagForName(const std::optional<QString>& name);
};
