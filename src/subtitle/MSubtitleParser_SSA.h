#pragma once

#include "subtitle/MSubtitleParser.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// SubStation Alpha and Advanced SubStation: styles give each event its colour, bold and
// italic; override blocks in the text change them.
class MSubtitleParser_SSA : public MSubtitleParser {
public:
    using MSubtitleParser::MSubtitleParser;

    struct Style {
        std::optional<SubtitleColor> color;
        bool bold = false;
        bool italic = false;
    };

    std::optional<SubtitleTracks> parseString(std::string_view text, const SubtitleParseOptions& options,
                                              Error& error) override;

    // "h:mm:ss.fraction" in seconds; none when a part is not a number or overflows.
    static std::optional<float> parseTime(std::string_view text);
    // An event's text with its override blocks applied, starting from the style.
    static SubtitleText styleAppliedString(std::string_view text, const Style& style);
    // True when the text holds the sections of a SubStation file (events at least).
    static bool hasSections(std::string_view text);

    // A Matroska track's styles: the style lines of its header, up to "[Events]".
    void mkvTrackNumberSetStyles(uint64_t trackNumber, std::string_view styles);
    // A Matroska block's event ("ReadOrder, Layer, Style, Name, MarginL, MarginR, MarginV,
    // Effect, Text") with the track's style applied.
    SubtitleText mkvTrackNumberParseSubtitleString(uint64_t trackNumber, std::string_view event) const;

private:
    using Styles = std::map<std::string, Style>;

    void readStyle(std::string_view line);
    void readEvent(std::string_view line, MSubtitle& track) const;
    static const Style& styleNamed(const Styles& styles, const std::string& name);

    std::vector<std::string> _styleFormat;
    std::vector<std::string> _eventFormat;
    Styles _styles;
    std::map<uint64_t, Styles> _mkvStyles;
};
