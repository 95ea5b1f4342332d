/*
 * Recognises a line-based subtitle text by its first telling line and turns it into a single
 * track. parseString resets the per-file state, then hands each line to the reader of the detected
 * format. MicroDVD, MPL2 and TMPlayer lines stand alone, while SubRip entries are gathered over
 * several lines in _beginTime, _endTime and _ms until something ends them. The text of all four
 * formats goes through parseSubtitleString, which turns inline tags into styled spans.
 */
#include "subtitle/MSubtitleParser_TXT.h"

#include "subtitle/PosixRegex.h"
#include "subtitle/SubtitleColors.h"
#include "subtitle/SubtitleError.h"
#include "subtitle/SubtitleInlineStyle.h"
#include "subtitle/SubtitleTextScan.h"

#include <cmath>
#include <cstdlib>

namespace Scan = SubtitleTextScan;

namespace {

const PosixRegex& microDVDPattern()
{
    // Compiled once, on first use. The start frame is required but the end may be empty, so
    // "{50}{}Hi" still matches.
    static const PosixRegex regex("\\{([0-9]+)\\}\\{([0-9]*)\\}(.*)");
    return regex;
}

const PosixRegex& mpl2Pattern()
{
    static const PosixRegex regex("\\[([0-9]+)\\]\\[([0-9]*)\\](.*)");
    return regex;
}

// The separator after the time is one character, or a line marker such as ",1=".
const PosixRegex& tmPlayerPattern()
{
    // The separator is a group of its own, which makes the text group 5: "00:01:05,1=Hi" gives
    // "Hi".
    static const PosixRegex regex("^([0-9]+):([0-9]+):([0-9]+)(,[0-9]+=|.)(.*)");
    return regex;
}

constexpr size_t kLinesBeforeFormat = 10;
// Splits a tag into name, attribute and value: font color="#ff0000" becomes font, color and
// #ff0000.
constexpr std::string_view kFontDelimiters = " \t\r\n\f\v{}:;='\"";

bool isIndexString(std::string_view text)
{
    // Empty text also counts as an index, since it holds no character other than a digit.
    // parseSubRip relies on this to end an entry at a blank line.
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of a frame or tenth stamp: empty or 0 leaves it open.
std::optional<float> openableEnd(const std::string& digits, double unit, bool& overflow)
{
    // A negative end stands for "not given".
    if (digits.empty())
        return -1.0f;
    // The patterns let only digits through to here, so a failure means that the number is too
    // large. The caller then drops the line.
    const std::optional<int32_t> value = Scan::parseDigits(digits);
    if (!value) {
        overflow = true;
        return std::nullopt;
    }
    return *value == 0 ? -1.0f : static_cast<float>(*value * unit);
}

} // namespace

bool MSubtitleParser_TXT::isSubRipTimeLine(std::string_view line)
{
    float begin;
    float end;
    return parseSubRipTimes(line, begin, end);
}

// Needs the arrow and four numbers on each side of it; "00:01:02,500" gives 62.5 seconds. The sum
// is made in double, so a large hour count cannot overflow an int.
bool MSubtitleParser_TXT::parseSubRipTimes(std::string_view line, float& begin, float& end)
{
    const size_t arrow = line.find("-->");
    if (arrow == std::string_view::npos)
        return false;
    auto parseStamp = [](std::string_view stamp, float& seconds) {
        stamp = Scan::trim(stamp);
        size_t pos = 0;
        int32_t values[4];
        for (int32_t& value : values) {
            const std::string_view token = Scan::nextToken(stamp, pos, ":,.");
            const std::optional<int32_t> number = Scan::parseDigits(token);
            if (!number)
                return false;
            value = *number;
        }
        // Anything after the milliseconds (such as position hints) does not count.
        seconds = static_cast<float>(double(values[0]) * 3600 + double(values[1]) * 60 + values[2] + values[3] / 1000.0);
        return true;
    };
    // Cuts the end stamp at the first blank. A blank is not a token delimiter, so without the cut
    // the last token of "00:00:05,000 X1:10" would be "000 X1", which is not a number.
    std::string_view after = Scan::trim(line.substr(arrow + 3));
    after = after.substr(0, after.find_first_of(" \t"));
    return parseStamp(line.substr(0, arrow), begin) && parseStamp(after, end);
}

// Skips to the first of the leading lines that starts like a known format and decides by its first
// character. If none does, the text stays at its beginning and the result is Unknown.
MSubtitleParser_TXT::Format MSubtitleParser_TXT::detectFormat(std::string_view text)
{
    text = withoutByteOrderMark(text);
    // A few lines of other text (a title, a note) may come first.
    const std::vector<std::string_view> lines = Scan::splitLines(text.substr(0, 4096));
    for (size_t i = 0; i < std::min<size_t>(lines.size(), kLinesBeforeFormat); ++i) {
        const char first = Scan::trimLeft(lines[i]).empty() ? '\0' : Scan::trimLeft(lines[i]).front();
        if (first == '{' || first == '[' || isDigit(first)) {
            // The lines are views into the same buffer, so the pointer difference is the offset of
            // this line in the text.
            text = text.substr(static_cast<size_t>(lines[i].data() - text.data()));
            break;
        }
    }
    if (text.empty())
        return Format::Unknown;
    if (text.front() == '{')
        return Format::MicroDVD;
    if (text.front() == '[')
        return Format::MPL2;
    if (!isDigit(text.front()))
        return Format::Unknown;
    // Two formats begin with a digit. A line such as "1", or one with two stamps around an arrow,
    // means SubRip; "00:00:01:Hello" falls through to TMPlayer.
    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    if (isIndexString(Scan::trimRight(firstLine)) || isSubRipTimeLine(firstLine))
        return Format::SubRip;
    return Format::TMPlayer;
}

// An unknown format gives none with the error left untouched; here only MicroDVD without a usable
// frame rate sets it.
std::optional<SubtitleTracks> MSubtitleParser_TXT::parseString(std::string_view text, const SubtitleParseOptions& options,
                                                               Error& error)
{
    text = withoutByteOrderMark(text);
    // An empty file holds no subtitles; it is not a file in an unknown format.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return SubtitleTracks{};
    _format = detectFormat(text);
    if (_format == Format::Unknown)
        return std::nullopt;
    _track = makeTrack("TXT", options);
    // The movie's rate is the fallback; a rate line at the start of a MicroDVD file replaces it.
    _fps = options.movieFps;
    _firstFrameLine = true;
    // Leftovers of an earlier parse would otherwise run into the first SubRip entry.
    _ms.clear();
    _beginTime = _endTime = -1;
    // In SubRip a "|" is ordinary text, because its entries have real line breaks.
    _replacePipeCharacterWithNewLine = _format != Format::SubRip;
    switch (_format) {
    case Format::MicroDVD:
        _track->setName("MicroDVD");
        break;
    case Format::MPL2:
        _track->setName("MPL2");
        break;
    case Format::SubRip:
        _track->setName("SubRip");
        if (Scan::equalsIgnoringCase(_url.extension().string(), ".srt"))
            _track->setType("SRT");
        break;
    default:
        _track->setName("TMPlayer");
        break;
    }
    for (std::string_view line : Scan::splitLines(text)) {
        switch (_format) {
        case Format::MicroDVD:
            parseMicroDVD(line);
            break;
        case Format::MPL2:
            parseMPL2(line);
            break;
        case Format::SubRip:
            parseSubRip(line);
            break;
        default:
            parseTMPlayer(line);
            break;
        }
    }
    // The last entry may have no blank line or index after it to close it.
    if (_format == Format::SubRip)
        finishSubRipEntry();
    // Checked after the loop because the file itself may supply the rate. Until one is known,
    // parseMicroDVD adds nothing. The finite test is needed because infinity would pass the
    // comparison with 0.
    if (_format == Format::MicroDVD && !(_fps > 0 && std::isfinite(_fps))) {
        error = subtitleError(SubtitleErrorCode::ParsingFailed, "MicroDVD subtitles need the movie's frame rate");
        return std::nullopt;
    }
    return finishedTracks({_track});
}

void MSubtitleParser_TXT::parseMicroDVD(std::string_view line)
{
    const auto groups = microDVDPattern().capture(std::string(line));
    if (!groups)
        return;
    const std::optional<int32_t> beginFrame = Scan::parseDigits((*groups)[1]);
    if (!beginFrame)
        return;
    // The customary first line "{1}{1}23.976" gives the frame rate of the file.
    if (_firstFrameLine) {
        // Only the first line with a readable start frame can set the rate; a later "{1}{1}25" is
        // a subtitle.
        _firstFrameLine = false;
        if (*beginFrame == 1 && (*groups)[2] == "1") {
            char* end = nullptr;
            const std::string& rateText = (*groups)[3];
            const double rate = std::strtod(rateText.c_str(), &end);
            // The rate must be a number with no other text after it, above 0 and below 1000.
            // "{1}{1}Hello" fails this and goes on as a normal subtitle.
            if (end != rateText.c_str() && *Scan::trim(end).data() == '\0' && rate > 0 && rate < 1000) {
                _fps = static_cast<float>(rate);
                return;
            }
        }
    }
    // Written as a negation so that a rate that is not a number stops here too.
    if (!(_fps > 0))
        return;
    bool overflow = false;
    const std::optional<float> end = openableEnd((*groups)[2], 1.0 / _fps, overflow);
    if (overflow || !end)
        return;
    // At 25 frames a second, "{50}{75}Hi" runs from 2 to 3 seconds.
    _track->addString(microDVDText((*groups)[3]), static_cast<float>(*beginFrame / double(_fps)), *end);
}

void MSubtitleParser_TXT::parseMPL2(std::string_view line)
{
    const auto groups = mpl2Pattern().capture(std::string(line));
    if (!groups)
        return;
    const std::optional<int32_t> begin = Scan::parseDigits((*groups)[1]);
    bool overflow = false;
    // Stamps are tenths of a second: "[15][30]Hi" runs from 1.5 to 3 seconds.
    const std::optional<float> end = openableEnd((*groups)[2], 0.1, overflow);
    if (!begin || overflow || !end)
        return;
    _track->addString(mpl2Text((*groups)[3]), static_cast<float>(*begin * 0.1), *end);
}

void MSubtitleParser_TXT::parseTMPlayer(std::string_view line)
{
    const auto groups = tmPlayerPattern().capture(std::string(line));
    if (!groups)
        return;
    const auto h = Scan::parseDigits((*groups)[1]);
    const auto m = Scan::parseDigits((*groups)[2]);
    const auto s = Scan::parseDigits((*groups)[3]);
    if (!h || !m || !s)
        return;
    // The format has no end times, so only the start is passed on; "00:01:05:Hi" starts at 65
    // seconds.
    const float time = static_cast<float>(double(*h) * 3600 + double(*m) * 60 + *s);
    // Lines of one time are lines of one subtitle; a time without text ends the one before.
    _track->addString(parseSubtitleString((*groups)[5]), time, "\n");
}

// A negative _beginTime means that no entry is open. In that state lines are only tried as time
// lines, which is how the index before a time line is passed over. Once a time is set, lines are
// collected as text until a blank line, an index or another time line closes the entry.
void MSubtitleParser_TXT::parseSubRip(std::string_view line)
{
    if (_beginTime < 0) {
        parseSubRipTimes(line, _beginTime, _endTime);
        return;
    }
    if (isIndexString(Scan::trim(line))) {
        finishSubRipEntry();
        return;
    }
    // A time line without an index before it still starts the next entry.
    float begin;
    float end;
    // Read into locals, because the open entry still needs its own times when finishSubRipEntry
    // adds it.
    if (parseSubRipTimes(line, begin, end)) {
        finishSubRipEntry();
        _beginTime = begin;
        _endTime = end;
        return;
    }
    if (!_ms.empty())
        _ms += "\n";
    _ms += line;
}

// Adds the open entry if it has both a time and text, then returns to the waiting state. Calling
// it with nothing open does no harm.
void MSubtitleParser_TXT::finishSubRipEntry()
{
    if (_beginTime >= 0 && !_ms.empty())
        _track->addString(parseSubtitleString(_ms), _beginTime, _endTime);
    _ms.clear();
    _beginTime = _endTime = -1;
}

SubtitleText MSubtitleParser_TXT::microDVDText(std::string_view text) const
{
    // Leading control codes: {y:i} and {y:b} for italic and bold, {c:$bbggrr} for a colour;
    // others (fonts, sizes, positions) are not shown as text.
    bool italic = false;
    bool bold = false;
    std::optional<SubtitleColor> color;
    // A control code needs a letter and a colon after the brace, so other text in braces ends the
    // loop and stays visible.
    while (text.size() > 3 && text.front() == '{' && text[2] == ':') {
        const size_t close = text.find('}');
        if (close == std::string_view::npos)
            break;
        const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])));
        const std::string_view value = text.substr(3, close - 3);
        if (kind == 'y') {
            // One code can set both: "{y:i,b}" turns on italic and bold, and later codes add to
            // them.
            italic = italic || Scan::find(value, "i") != std::string_view::npos;
            bold = bold || Scan::find(value, "b") != std::string_view::npos;
        } else if (kind == 'c' && value.size() == 7 && value.front() == '$') {
            // The digits are already in SubStation's blue, green, red order, so only the prefix
            // changes: "$0000ff" becomes "&H0000ff", which is red.
            color = colorFromSSAString(std::string("&H") + std::string(value.substr(1)));
        }
        text.remove_prefix(close + 1);
    }
    SubtitleText plain = parseSubtitleString(text);
    if (!italic && !bold && !color)
        return plain;
    SubtitleText styled;
    // The codes' style covers the whole text. Only the characters of the parsed text are carried
    // over, not its spans.
    styled.append(plain.text, color, italic, bold);
    return styled;
}

// Splits at "|" before parsing, since each line has its own italic mark: in "/Hello|world" only
// "Hello" is italic.
SubtitleText MSubtitleParser_TXT::mpl2Text(std::string_view text) const
{
    // A line that begins with "/" is italic.
    SubtitleText result;
    bool first = true;
    size_t start = 0;
    // The equal sign matters: empty text gets one pass, and a "|" at the end still yields a last,
    // empty line.
    while (start <= text.size()) {
        const size_t bar = text.find('|', start);
        std::string_view line = Scan::trimLeft(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        const bool italic = !line.empty() && line.front() == '/';
        if (italic)
            line.remove_prefix(1);
        if (!first)
            result.append("\n");
        first = false;
        SubtitleText piece = parseSubtitleString(Scan::trimLeft(line));
        if (italic) {
            // Sets italic on top of any colour or bold from inline tags.
            for (SubtitleText::Span& span : piece.spans)
                span.italic = true;
            // Without spans there is nothing to mark, so one is added over the whole line.
            if (piece.spans.empty())
                piece.spans.push_back({0, piece.text.size(), std::nullopt, true, false});
        }
        result.append(piece);
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    return result;
}

// Collects text in pending and writes it out with the current style at each known tag. "a
// <b>c</b>" gives "a " plain and "c" bold.
SubtitleText MSubtitleParser_TXT::parseSubtitleString(std::string_view input) const
{
    std::string text(Scan::trimRight(input));
    if (_replacePipeCharacterWithNewLine) {
        for (char& c : text)
            if (c == '|')
                c = '\n';
    }
    SubtitleText result;
    SubtitleInlineStyle style;
    size_t pos = 0;
    std::string pending;
    auto flush = [&] {
        result.append(pending, style.color, style.italic, style.bold);
        pending.clear();
    };
    while (pos < text.size()) {
        const size_t lt = text.find('<', pos);
        const size_t gt = lt == std::string::npos ? std::string::npos : text.find('>', lt + 1);
        // Without a complete tag ahead the rest is plain text, so "1 < 2" is kept whole.
        if (gt == std::string::npos) {
            pending.append(text, pos, std::string::npos);
            break;
        }
        pending.append(text, pos, lt - pos);
        std::string_view inner = std::string_view(text).substr(lt + 1, gt - lt - 1);
        const bool closing = !inner.empty() && inner.front() == '/';
        if (closing)
            inner.remove_prefix(1);
        // Carries on past the name, so that the font branch reads the attribute and its value from
        // where the name ended.
        size_t namePos = 0;
        const std::string_view name = Scan::nextToken(inner, namePos, kFontDelimiters);
        InlineTag tag = InlineTag::None;
        if (Scan::equalsIgnoringCase(name, "font"))
            tag = closing ? InlineTag::FontEnd : InlineTag::Font;
        else if (Scan::equalsIgnoringCase(name, "i"))
            tag = closing ? InlineTag::ItalicEnd : InlineTag::Italic;
        else if (Scan::equalsIgnoringCase(name, "b"))
            tag = closing ? InlineTag::BoldEnd : InlineTag::Bold;
        if (tag == InlineTag::None) {
            pending.append(text, lt, gt + 1 - lt);
        } else {
            // The text before the tag must be written out before the style changes, or it would
            // take the new style.
            flush();
            std::optional<SubtitleColor> fontColor;
            // A font tag's first attribute must be its colour.
            if (tag == InlineTag::Font && Scan::equalsIgnoringCase(Scan::nextToken(inner, namePos, kFontDelimiters), "color"))
                fontColor = colorFromSMIString(Scan::nextToken(inner, namePos, kFontDelimiters));
            style.apply(tag, fontColor);
        }
        pos = gt + 1;
    }
    flush();
    return result;
}
