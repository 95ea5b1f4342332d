#pragma once

#include "dashcam/ByteSource.h"

#include <string>

// A file opened read-only; reads go straight to the file at the asked position.
class FileByteSource : public ByteSource {
public:
    explicit FileByteSource(const std::string& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    bool isOpen() const override { return mFd >= 0; }
    int64_t length() const override { return mLength; }
    bool read(int64_t pos, void* out, int64_t count) const override;

private:
    int mFd = -1;
    int64_t mLength = 0;
};
