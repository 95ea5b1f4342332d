#pragma once

#include "subtitle/MSubtitleParser.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

// Loads subtitle files the way the player does: the parser by the file's extension, the
// encoding the caller gives or the user's default, and for several files the UTF-8 and
// UTF-16 retries. Blocks on file reading: callers run it off the GUI thread.
class SubtitleLoader {
public:
    static constexpr int kDefaultEncoding = -1;

    enum class ParserKind { None, SMI, SSA, TXT, Matroska, VobSub };

    struct Settings {
        int defaultEncoding = SubtitleEncoding::kUTF8;  // the user default "SubtitleEncoding"
        bool replaceNewLineWithBR = false;              // the user default "SubtitleReplaceNLWithBR"
        float movieFps = 0;                             // the open movie's frame rate
        SubtitleNames names;
        std::shared_ptr<SubtitleLoadingObserver> loadingObserver;
    };

    struct Report {
        // None when nothing was read and at least one file failed.
        std::optional<SubtitleTracks> tracks;
        std::vector<std::filesystem::path> failedFiles;
        Error lastError;
        // Some text could only be read by dropping bytes: another encoding may read it all.
        bool textWasCleaned = false;
    };

    explicit SubtitleLoader(Settings settings);

    // The parser a file goes to by its extension (ignoring case); a ".sub" without an ".idx"
    // beside it whose text starts with "{" is MicroDVD.
    static ParserKind parserForPath(const std::filesystem::path& path);
    static std::unique_ptr<MSubtitleParser> makeParser(ParserKind kind, const std::filesystem::path& path);

    // One file; none with an error (code 1 for an extension without parser, 2 for a text in no
    // known format, or the read error). An empty path gives none without error.
    std::optional<SubtitleTracks> subtitleFromURL(const std::filesystem::path& path, int encoding, Error& error,
                                                  bool* textWasCleaned = nullptr) const;
    Report subtitleFromURLs(const std::vector<std::filesystem::path>& paths, int encoding) const;

    SubtitleParseOptions optionsFor(int encoding) const;

private:
    std::optional<SubtitleTracks> embeddedSubStation(const std::filesystem::path& moviePath, int encoding,
                                                     Error& error) const;

    Settings _settings;
};
