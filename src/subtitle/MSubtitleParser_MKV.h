#pragma once

#include "subtitle/MSubtitleParser.h"

// The subtitle tracks of a Matroska file: listed at once, filled by a loading thread while
// the movie plays. Picture and Kate tracks are listed without items.
class MSubtitleParser_MKV : public MSubtitleParser {
public:
    using MSubtitleParser::MSubtitleParser;

    // Never none: a file that is not Matroska or has no subtitle track gives an empty list.
    std::optional<SubtitleTracks> parseWithOptions(const SubtitleParseOptions& options, Error& error) override;

    // Stops the loading threads of the file and waits for them.
    static void quitThreadForSubtitleURL(const std::filesystem::path& url);
};
