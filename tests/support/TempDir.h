#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A folder under the system's temporary folder that lives as long as the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    // Writes a file below the folder (parents made as needed) and returns its path.
    std::filesystem::path write(const std::string& relative, std::string_view bytes = {}) const;

private:
    std::filesystem::path mPath;
};
