#pragma once

#include "movie/Error.h"
#include "subtitle/MSubtitle.h"
#include "subtitle/SubtitleEncoding.h"
#include "subtitle/SubtitleNames.h"
#include "subtitle/SubtitleTextDecoder.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class SubtitleLoadingObserver;

using SubtitleTracks = std::vector<std::shared_ptr<MSubtitle>>;

struct SubtitleParseOptions {
    int stringEncoding = SubtitleEncoding::kUTF8;
    bool replaceNewLineWithBR = true;  // SAMI: a line end in a segment is a line break
    float movieFps = 0;                 // frame-based formats; 0 when unknown
    SubtitleNames names;
    // Hears the loads that go on after the parser returned (Matroska clusters).
    std::shared_ptr<SubtitleLoadingObserver> loadingObserver;
};

// Base of the text parsers: loads and decodes a file, then parses its text. A parser reads
// one file and is discarded. Nothing a file holds makes it throw.
class MSubtitleParser {
public:
    explicit MSubtitleParser(std::filesystem::path url);
    virtual ~MSubtitleParser() = default;

    // The tracks of the file, or none (with error) when it cannot be read or is not in a
    // format this parser knows.
    virtual std::optional<SubtitleTracks> parseWithOptions(const SubtitleParseOptions& options, Error& error);
    // The decoded text of the file; none with the read error.
    std::optional<SubtitleTextDecoder::Result> stringWithEncoding(int encoding, Error& error);
    // The tracks of a decoded text, or none when the text is not in this parser's format (and
    // always none for the parsers of binary files).
    virtual std::optional<SubtitleTracks> parseString(std::string_view text, const SubtitleParseOptions& options,
                                                      Error& error);

    // True when the last decode had to drop bytes it could not read.
    bool textWasCleaned() const { return _textWasCleaned; }
    const std::filesystem::path& url() const { return _url; }

protected:
    std::shared_ptr<MSubtitle> makeTrack(const std::string& type, const SubtitleParseOptions& options) const;
    // Empty tracks removed, open ends closed.
    static SubtitleTracks finishedTracks(SubtitleTracks tracks);

    std::filesystem::path _url;

private:
    bool _textWasCleaned = false;
};

// A leading byte-order mark is not text.
std::string_view withoutByteOrderMark(std::string_view text);
// The bytes of a file, or none with the read error.
std::optional<std::string> readSubtitleFile(const std::filesystem::path& path, Error& error);
