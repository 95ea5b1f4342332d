#pragma once

#include "subtitle/MSubtitleParser.h"

#include <map>
#include <optional>
#include <string>

// SAMI: SYNC tags give begin times, P tags the class (one track per class), a CSS style
// block may name the classes and their languages.
class MSubtitleParser_SMI : public MSubtitleParser {
public:
    using MSubtitleParser::MSubtitleParser;

    std::optional<SubtitleTracks> parseString(std::string_view text, const SubtitleParseOptions& options,
                                              Error& error) override;

    // A segment's text (between tags that start subtitles) as styled text.
    SubtitleText parseSubtitleString(std::string_view segment) const;
    // The begin time of a SYNC tag's attributes in seconds; none without a readable start.
    static std::optional<float> parseSync(std::string_view attributes);

private:
    struct Tag {
        int code = -1;
        std::string_view name;
        std::string_view attributes;
        size_t start = 0;
        size_t end = 0;
        bool atEnd = false;
    };

    static Tag readTag(std::string_view text, size_t& pos);
    void parseStyle(std::string_view attributes, size_t& pos);
    void addSegment(std::string_view segment, float time, const std::optional<std::string>& className);
    std::shared_ptr<MSubtitle> addSubtitleClass(const std::string& className);

    std::string_view _source;
    SubtitleParseOptions _options;
    std::map<std::string, std::shared_ptr<MSubtitle>> _classes;
    SubtitleTracks _subtitles;
};
