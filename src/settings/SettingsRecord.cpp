/*
 * Translates between the raw bytes of a camera settings record and named values. One table of keys
 * and byte offsets drives both directions: reading walks it into a dictionary, and patching looks
 * up each key in it to overwrite four bytes in place. The checksum functions cover the finished
 * bytes, so patching stores its checksum as the last step. Apart from the constant table the
 * functions share no state.
 */
#include "settings/SettingsRecord.h"

#include "settings/SettingsLog.h"

#include <QStringDecoder>
#include <QtEndian>

#include <zlib.h>

#include <array>

namespace SettingsRecord {

namespace {

// The array's order is the reading order, not the order of the offsets, so a short record can fail
// at an early entry although later ones would still fit.
constexpr std::array<Field, 41> kNumericFields{{
    {"VERSION_MAJOR", 32},      {"VERSION_MINOR_1", 36},    {"VERSION_MINOR_2", 40},
    {"LNG", 44},                {"USE_Event_Mode", 316},    {"Front_Camera_Qty", 320},
    {"Back_Camera_Qty", 324},   {"Motion_Sen", 340},        {"Impact_Sen_Drv", 344},
    {"Impact_Sen_Park", 348},   {"Speaker_On_Off", 276},    {"Speaker_Vol", 300},
    {"Mic", 268},               {"Mic_Vol", 304},           {"Use_OSD", 308},
    {"Use_LED", 312},           {"Voltage", 280},           {"Use_Dual_Channel", 332},
    {"Viewer_Time_Apply", 472}, {"Time_Sec", 476},          {"Time_Min", 480},
    {"Time_Hour", 484},         {"Time_Day", 488},          {"Time_Month", 492},
    {"Time_Year", 496},         {"Brightness", 80},         {"Color", 88},
    {"Auto_Event_Ratio", 392},  {"Auto_Park_Ratio", 400},   {"Is_DST", 352},
    {"Time_Zone", 356},         {"Temp_Protect", 420},      {"ADAS_Run_Speed", 516},
    {"ADAS_Warning", 520},      {"ADAS_Fvsa", 524},         {"Status_Lcdtime", 284},
    {"Status_Speed_Alarm", 448}, {"Status_Daylight", 292},  {"Status_Wifi", 296},
    {"Video_Resolution_0", 64}, {"Video_Resolution_1", 104},
}};

} // namespace

std::span<const Field> numericFields()
{
    return kNumericFields;
}

std::optional<qsizetype> offsetOf(const QString& key)
{
    for (const Field& field : kNumericFields) {
        if (key == QLatin1String(field.key))
            return field.offset;
    }
    return std::nullopt;
}

std::optional<QString> decodeModelName(QByteArrayView nameBytes)
{
    // A leading byte-order mark is part of the name as the camera wrote it, not a hint.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // decode() does its work only when its result is turned into a QString, so hasError() means
    // something only after this line. Stateless decoding also counts a character cut off at the
    // end of the bytes as an error.
    QString text = decoder.decode(nameBytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool getSettingDataWithFile(QByteArrayView bytes, SettingDictionary& dictionary, QString* failure)
{
    auto fail = [&](const QString& reason) {
        if (failure)
            *failure = reason;
        return false;
    };
    dictionary.clear();
    if (bytes.size() < kModelNameSize)
        return fail(QStringLiteral("the model name needs %1 bytes, the data holds %2")
                        .arg(kModelNameSize).arg(bytes.size()));
    // A name that does not decode is left out of the dictionary, and the numeric fields are still
    // read.
    if (const auto name = decodeModelName(bytes.first(kModelNameSize)))
        dictionary.insert(QLatin1String(kModelNameKey), *name);
    for (const Field& field : kNumericFields) {
        // The field at offset 524 needs 528 bytes, so 527 bytes of data fail there.
        if (field.offset + 4 > bytes.size())
            return fail(QStringLiteral("field %1 at offset %2 lies beyond the end of the data (%3 bytes)")
                            .arg(QLatin1String(field.key)).arg(field.offset).arg(bytes.size()));
        const qint32 value = readInt(bytes, field.offset);
        qCDebug(lcSettings, "%s: %d", field.key, value);
        dictionary.insert(QLatin1String(field.key), value);
    }
    qCDebug(lcSettings, "DIC Cnt: %d", dictionary.count());
    return true;
}

// Does no bounds check: the caller makes sure that offset + 4 lies within the bytes.
qint32 readInt(QByteArrayView bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.data() + offset);
}

void writeInt(QByteArray& bytes, qsizetype offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

// The checksum's own four bytes stay out of the sum, so storing the result does not change it.
quint32 crcOf(QByteArrayView bytes)
{
    Q_ASSERT(bytes.size() >= kCrcOffset);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                            static_cast<uInt>(kCrcOffset));
    return static_cast<quint32>(crc);
}

bool hasValidCrc(QByteArrayView bytes)
{
    // Tested first because the comparison below reads bytes 8188 to 8191.
    if (bytes.size() < kRecordSize)
        return false;
    return static_cast<quint32>(readInt(bytes, kCrcOffset)) == crcOf(bytes);
}

// Works on its own copy: the first write detaches it from the caller's array, so the saver still
// holds the old bytes for putting them back.
QByteArray patched(QByteArray record, std::span<const FieldValue> values)
{
    Q_ASSERT(record.size() >= kRecordSize);
    for (const FieldValue& value : values) {
        const auto offset = offsetOf(QLatin1String(value.key));
        Q_ASSERT(offset);
        // With assertions compiled out, an unknown key is skipped and no byte is written for it.
        if (offset)
            writeInt(record, *offset, value.value);
    }
    const quint32 crc = crcOf(record);
    qCDebug(lcSettings, "CRC: %08x", crc);
    writeInt(record, kCrcOffset, static_cast<qint32>(crc));
    return record;
}

} // namespace SettingsRecord
