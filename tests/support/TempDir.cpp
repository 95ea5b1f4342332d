/*
 * Makes a uniquely named folder with mkdtemp, writes test files below it and removes the whole
 * tree when the object goes. Failing to make the folder throws, while errors during cleanup are
 * ignored.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dashview-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable copy that ends in a null byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    mPath = buffer.data();
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Tests may leave folders without permissions behind; give them back before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(
             mPath, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // is_directory follows symlinks, so without the second check a link to a folder outside
        // the tree would have its target's permissions changed. The iterator enters a folder at
        // the next increment, after its permissions are back.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(mPath, ignored);
}

std::filesystem::path TempDir::write(const std::string& relative, std::string_view bytes) const
{
    const std::filesystem::path file = mPath / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}
