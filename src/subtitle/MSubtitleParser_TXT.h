#pragma once

#include "subtitle/MSubtitleParser.h"

#include <optional>
#include <string>

// The line-based text formats, told apart by the first character: MicroDVD ("{", frames),
// MPL2 ("[", tenths of a second), SubRip (an index or a time line with "-->") and TMPlayer
// (other lines that begin with a digit).
class MSubtitleParser_TXT : public MSubtitleParser {
public:
    enum class Format { Unknown, MicroDVD, MPL2, SubRip, TMPlayer };

    using MSubtitleParser::MSubtitleParser;

    std::optional<SubtitleTracks> parseString(std::string_view text, const SubtitleParseOptions& options,
                                              Error& error) override;

    static Format detectFormat(std::string_view text);
    // "hh:mm:ss,mmm --> hh:mm:ss,mmm" (a dot is read like the comma).
    static bool isSubRipTimeLine(std::string_view line);
    static bool parseSubRipTimes(std::string_view line, float& begin, float& end);
    // Colour, italic and bold tags applied; unknown tags stay as written.
    SubtitleText parseSubtitleString(std::string_view text) const;

private:
    void parseMicroDVD(std::string_view line);
    void parseMPL2(std::string_view line);
    void parseTMPlayer(std::string_view line);
    void parseSubRip(std::string_view line);
    void finishSubRipEntry();
    SubtitleText microDVDText(std::string_view text) const;
    SubtitleText mpl2Text(std::string_view text) const;

    std::shared_ptr<MSubtitle> _track;
    Format _format = Format::Unknown;
    float _fps = 0;
    bool _replacePipeCharacterWithNewLine = false;
    bool _firstFrameLine = true;
    std::string _ms;
    float _beginTime = -1;
    float _endTime = -1;
};
