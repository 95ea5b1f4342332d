#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The file-system calls a settings save makes. Each call returns false and leaves errno set
// when it fails; tests override one call to interrupt a save at that step.
class RecordFileWriter {
public:
    virtual ~RecordFileWriter() = default;

    virtual bool readFile(const QString& path, QByteArray& bytes);
    // Creates a new, empty file in the folder of target, with target's permissions and, where
    // allowed, its owner, and returns its descriptor (or -1) and its path.
    virtual int createTempBeside(const QString& target, QString& tempPath);
    virtual bool writeAll(int fd, QByteArrayView bytes);
    virtual bool sync(int fd);
    virtual bool close(int fd);
    virtual bool rename(const QString& from, const QString& to);
    virtual bool remove(const QString& path);
    // Makes a rename in the folder durable.
    virtual bool syncFolder(const QString& folder);
};
