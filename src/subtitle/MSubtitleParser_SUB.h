#pragma once

#include "subtitle/MSubtitleParser.h"

// VobSub picture subtitles (".idx", ".sub", optionally ".ifo", each possibly in a RAR archive
// of the same base name): one track per language, each decoded on a thread of its own while
// the tracks are already in use.
class MSubtitleParser_SUB : public MSubtitleParser {
public:
    using MSubtitleParser::MSubtitleParser;

    // None when the index or the ".sub" cannot be read.
    std::optional<SubtitleTracks> parseWithOptions(const SubtitleParseOptions& options, Error& error) override;
};
