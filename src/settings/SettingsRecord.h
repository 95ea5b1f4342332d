#pragma once

#include "settings/SettingDictionary.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <span>

// The camera's setup.cfg record: 8188 bytes of little-endian 32-bit fields and reserved bytes,
// then the CRC-32 of those 8188 bytes.
namespace SettingsRecord {

constexpr qsizetype kRecordSize = 8192;
constexpr qsizetype kCrcOffset = 8188;
constexpr qsizetype kModelNameSize = 32;
// The last field ends here; a shorter record cannot be read.
constexpr qsizetype kFieldsEnd = 528;
inline constexpr char kModelNameKey[] = "MODEL_NM";

struct Field {
    const char* key;
    qsizetype offset;
};

// A value to be written into the field named by key.
struct FieldValue {
    const char* key;
    qint32 value;
};

// The numeric fields in the order they are read.
std::span<const Field> numericFields();
std::optional<qsizetype> offsetOf(const QString& key);

// Fills the dictionary from a record's bytes (emptied first). False when a field lies beyond
// the end of the data; the fields read before it stay. The reason goes to *failure.
bool getSettingDataWithFile(QByteArrayView bytes, SettingDictionary& dictionary,
                            QString* failure = nullptr);
// The 32 name bytes as text, padding included; nothing when they are not valid UTF-8.
std::optional<QString> decodeModelName(QByteArrayView nameBytes);

qint32 readInt(QByteArrayView bytes, qsizetype offset);
void writeInt(QByteArray& bytes, qsizetype offset, qint32 value);
// CRC-32 (zlib's) of the first kCrcOffset bytes; the bytes must hold at least that many.
quint32 crcOf(QByteArrayView bytes);
// True when the record is long enough and its stored CRC matches its bytes.
bool hasValidCrc(QByteArrayView bytes);
// The record with the values written at their fields' offsets and the CRC recomputed.
// The record must be at least kRecordSize bytes; every other byte stays as it was.
QByteArray patched(QByteArray record, std::span<const FieldValue> values);

} // namespace SettingsRecord
