/*
 * Fetches one file of a set into memory, from disk if it is there and otherwise out of the RAR
 * archive beside it. The archive is read front to back, so the search by name and the search by
 * extension each open it anew. A failure inside the archive is not told apart from a missing file:
 * both end in the same ENOENT error.
 */
#include "subtitle/VobSubFiles.h"

#include "subtitle/MSubtitleParser.h"
#include "subtitle/SubtitleTextScan.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Limit on the unpacked size of a member, 1 GiB; readMember gives up beyond it, so an archive
// cannot fill the memory without bound.
constexpr size_t kMaximumMember = size_t(1) << 30;

using Archive = std::unique_ptr<archive, decltype(&archive_read_free)>;

Archive openRar(const std::filesystem::path& path)
{
    Archive reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_rar(reader.get());
    archive_read_support_format_rar5(reader.get());
    archive_read_add_passphrase(reader.get(), "");
    if (archive_read_open_filename(reader.get(), path.c_str(), 1 << 16) != ARCHIVE_OK)
        return Archive(nullptr, &archive_read_free);
    return reader;
}

std::optional<std::string> readMember(archive* reader)
{
    std::string bytes;
    char buffer[1 << 16];
    while (true) {
        const la_ssize_t got = archive_read_data(reader, buffer, sizeof buffer);
        // The negative result is tested first, because cast to size_t it would become a huge
        // count.
        if (got < 0 || bytes.size() + size_t(got) > kMaximumMember)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(buffer, size_t(got));
    }
}

// The member named like the wanted file, else the first with its extension.
std::optional<std::string> memberOfRar(const std::filesystem::path& rar, const std::filesystem::path& wanted)
{
    const std::string name = wanted.filename().string();
    const std::string extension = wanted.extension().string();
    for (const bool byName : {true, false}) {
        Archive reader = openRar(rar);
        if (!reader)
            return std::nullopt;
        archive_entry* entry = nullptr;
        while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
            const char* path = archive_entry_pathname(entry);
            const std::filesystem::path member = path ? path : "";
            // The name must match in exact case, the extension in either: "Movie.SUB" is found for
            // "movie.sub" only in the second pass.
            const bool match = byName ? member.filename() == name
                                      : SubtitleTextScan::equalsIgnoringCase(member.extension().string(), extension);
            if (match && archive_entry_filetype(entry) == AE_IFREG)
                return readMember(reader.get());
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> readVobSubFile(const std::filesystem::path& path, Error& error)
{
    std::error_code ec;
    // With the error code a path that cannot be examined counts as not being a file, and no
    // exception is thrown.
    if (std::filesystem::is_regular_file(path, ec))
        return readSubtitleFile(path, error);
    std::filesystem::path rar = path;
    rar.replace_extension(".rar");
    if (std::filesystem::is_regular_file(rar, ec)) {
        if (auto bytes = memberOfRar(rar, path))
            return bytes;
    }
    error = {"POSIX", ENOENT, path.filename().string() + ": " + std::strerror(ENOENT)};
    return std::nullopt;
}
