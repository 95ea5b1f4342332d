/*
 * Saves edited settings by replacing the whole record file, with the injected writer doing the
 * file operations. save() resolves the path, refuses a protected or short record, patches a copy
 * of the bytes and hands it to replaceWith(), which goes through a temporary file. The bytes are
 * read back twice, from the temporary file before the rename and from the final path after it.
 * When the second check fails, save() tries to put the original back by the same route. Failures
 * travel as Error values, and an unset Error means success.
 */
#include "settings/SettingsRecordSaver.h"

#include "settings/SettingsLog.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Error makeError(SettingsRecordSaver::Code code, const QString& message)
{
    return Error{SettingsRecordSaver::kDomain, code, message.toStdString()};
}

} // namespace

Error SettingsRecordSaver::save(const QString& recordPath, std::span<const SettingsRecord::FieldValue> values)
{
    // Through a symbolic link, the file it points at is the record.
    const QFileInfo info(recordPath);
    // canonicalFilePath() is empty for a missing file, so the given path is kept and the read
    // below reports the failure under that name.
    const QString path = info.exists() ? info.canonicalFilePath() : recordPath;
    if (Error error = checkWritable(path); error.isSet())
        return error;
    QByteArray original;
    if (!mWriter.readFile(path, original))
        return systemError(ReadFailed, QStringLiteral("read"), path);
    // A longer file is accepted, and its bytes past 8192 are carried over unchanged.
    if (original.size() < SettingsRecord::kRecordSize)
        return makeError(RecordTooShort,
                         QStringLiteral("%1 holds %2 bytes, a camera settings record holds %3; "
                                        "it was not changed.")
                             .arg(path).arg(original.size()).arg(SettingsRecord::kRecordSize));
    qCDebug(lcSettings, "File Open Success.");
    const QByteArray record = SettingsRecord::patched(original, values);
    if (Error error = replaceWith(path, record); error.isSet())
        return error;
    Error verified = verifyOnDisk(path, record);
    if (!verified.isSet())
        return {};
    // The new record did not survive the trip to the card: put the old one back.
    if (Error restore = replaceWith(path, original); restore.isSet())
        verified.message += " Restoring the previous record failed too: " + restore.message;
    // Returned even when the old record is back in place, since the edits were not saved.
    return verified;
}

Error SettingsRecordSaver::checkWritable(const QString& path) const
{
    // The save replaces the file rather than writing into it, which a write-protected file
    // would not stop; its owner meant it to stay as it is. Root passes access(), not the bits.
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    // A file that cannot be examined is not refused here; save() reads it next and reports a
    // failure there.
    if (::stat(name.constData(), &info) != 0)
        return {};
    // Mode 0444 has none of the 0222 write bits and is refused at once; 0644 passes that test and
    // is refused only when access() fails with EACCES. Other access() failures do not count as
    // write protection.
    if ((info.st_mode & 0222) == 0 || (::access(name.constData(), W_OK) != 0 && errno == EACCES))
        return makeError(WriteProtected, QStringLiteral("%1 is write-protected; it was not changed.").arg(path));
    return {};
}

// The target changes only through the rename, and only after the temporary file has read back
// correctly. writeTemp() closes fd on each of its paths, so after an error just the temporary file
// is left to remove.
Error SettingsRecordSaver::replaceWith(const QString& path, const QByteArray& bytes)
{
    QString tempPath;
    const int fd = mWriter.createTempBeside(path, tempPath);
    if (fd < 0)
        return systemError(WriteFailed, QStringLiteral("create a file beside"), path);
    Error error = writeTemp(tempPath, fd, bytes);
    if (!error.isSet())
        error = verifyOnDisk(tempPath, bytes);
    if (!error.isSet() && !mWriter.rename(tempPath, path))
        error = systemError(ReplaceFailed, QStringLiteral("replace"), path);
    if (error.isSet()) {
        mWriter.remove(tempPath);
        return error;
    }
    const QString folder = QFileInfo(path).absolutePath();
    // The new record is already in place, so a failed folder flush is logged and does not make the
    // save fail.
    if (!mWriter.syncFolder(folder))
        qCWarning(lcSettings, "could not flush the folder %s: %s", qPrintable(folder), std::strerror(errno));
    return {};
}

Error SettingsRecordSaver::writeTemp(const QString& tempPath, int fd, const QByteArray& bytes)
{
    if (!mWriter.writeAll(fd, bytes)) {
        // The message is built before close(), which could overwrite the errno of the failed
        // write.
        Error error = systemError(WriteFailed, QStringLiteral("write"), tempPath);
        mWriter.close(fd);
        return error;
    }
    if (!mWriter.sync(fd)) {
        Error error = systemError(WriteFailed, QStringLiteral("flush"), tempPath);
        mWriter.close(fd);
        return error;
    }
    // Some write errors show up only on closing, so this result counts as well.
    if (!mWriter.close(fd))
        return systemError(WriteFailed, QStringLiteral("close"), tempPath);
    return {};
}

// Equal bytes alone do not pass; the checksum stored in them must match too.
Error SettingsRecordSaver::verifyOnDisk(const QString& path, const QByteArray& expected)
{
    QByteArray actual;
    if (!mWriter.readFile(path, actual))
        return systemError(VerifyFailed, QStringLiteral("read back"), path);
    if (actual != expected || !SettingsRecord::hasValidCrc(actual))
        return makeError(VerifyFailed, QStringLiteral("%1 did not read back as written.").arg(path));
    return {};
}

Error SettingsRecordSaver::systemError(Code code, const QString& what, const QString& path) const
{
    // Saved first, because building the message may itself change errno.
    const int savedErrno = errno;
    return makeError(code, QStringLiteral("Could not %1 %2: %3")
                               .arg(what, path, QString::fromLocal8Bit(std::strerror(savedErrno))));
}
