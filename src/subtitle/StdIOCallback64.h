#pragma once

#include <ebml/IOCallback.h>

#include <cstdint>
#include <filesystem>

// libebml's byte stream over a read-only POSIX descriptor with 64-bit positions. A file that
// cannot be opened reads as empty; isOpen tells.
class StdIOCallback64 : public libebml::IOCallback {
public:
    explicit StdIOCallback64(const std::filesystem::path& path);
    ~StdIOCallback64() override;
    StdIOCallback64(const StdIOCallback64&) = delete;
    StdIOCallback64& operator=(const StdIOCallback64&) = delete;

    bool isOpen() const { return _fd >= 0; }
    uint64_t size() const;

    uint32_t read(void* buffer, size_t size) override;
    void setFilePointer(int64_t offset, libebml::seek_mode mode = libebml::seek_beginning) override;
    size_t write(const void* buffer, size_t size) override;
    uint64_t getFilePointer() override;
    void close() override;

private:
    int _fd = -1;
};
