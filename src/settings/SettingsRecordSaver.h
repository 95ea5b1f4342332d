#pragma once

#include "movie/Error.h"
#include "settings/RecordFileWriter.h"
#include "settings/SettingsRecord.h"

#include <QString>

#include <span>

// Writes edited fields into setup.cfg so that the file is either the old record or the
// complete new one: the new record is built in memory, written to a file beside it, flushed,
// checked, renamed over the old one and read back. The new file keeps the old one's
// permissions and, where the system lets it, its owner.
class SettingsRecordSaver {
public:
    static constexpr const char* kDomain = "SettingsRecord";
    enum Code { ReadFailed = 1, RecordTooShort, WriteFailed, VerifyFailed, ReplaceFailed, WriteProtected };

    explicit SettingsRecordSaver(RecordFileWriter& writer) : mWriter(writer) {}

    // A write-protected record is refused; through a symbolic link its target is saved.
    Error save(const QString& recordPath, std::span<const SettingsRecord::FieldValue> values);

private:
    Error checkWritable(const QString& path) const;
    Error replaceWith(const QString& path, const QByteArray& bytes);
    Error writeTemp(const QString& tempPath, int fd, const QByteArray& bytes);
    Error verifyOnDisk(const QString& path, const QByteArray& expected);
    Error systemError(Code code, const QString& what, const QString& path) const;

    RecordFileWriter& mWriter;
};
