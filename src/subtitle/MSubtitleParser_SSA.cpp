/*
 * Turns SSA text into a single track of styled cues. parseString goes line by line: readStyle
 * fills _styles from the style sections, and readEvent looks up each event's style by name and has
 * styleAppliedString work out the override codes. Styles must therefore come before the events
 * that use them; an event that comes too early gets a fallback. Matroska events take a second way:
 * mkvTrackNumberSetStyles stores one style table per track number, and
 * mkvTrackNumberParseSubtitleString uses it for one event at a time.
 */
#include "subtitle/MSubtitleParser_SSA.h"

#include "subtitle/SubtitleColors.h"
#include "subtitle/SubtitleTextScan.h"

#include <cmath>
#include <cstdint>

namespace Scan = SubtitleTextScan;

namespace {

enum class Section { Other, Styles, Events };

// The event fields of a file whose [Events] section has no Format line.
const std::vector<std::string> kDefaultEventFormat = {"Layer", "Start", "End", "Style", "Name",
                                                      "MarginL", "MarginR", "MarginV", "Effect", "Text"};

// Empty fields are kept so that positions match the Format line: "a, b,,c" gives "a", "b", "" and
// "c". Empty input gives one empty field, so the list is never empty.
std::vector<std::string> fields(std::string_view values)
{
    std::vector<std::string> list;
    size_t start = 0;
    while (true) {
        const size_t comma = values.find(',', start);
        list.emplace_back(Scan::trim(values.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos)
            return list;
        start = comma + 1;
    }
}

// The value after "Title:" on a line that begins with it, ignoring case.
std::optional<std::string_view> valueAfterTitle(std::string_view line, std::string_view title)
{
    if (!Scan::startsWithIgnoringCase(line, title))
        return std::nullopt;
    return line.substr(title.size());
}

// Any non-zero number switches bold or italic on: files write -1 as often as 1.
bool flagValue(std::string_view value)
{
    const std::optional<int32_t> number = Scan::leadingInt(value);
    return number && *number != 0;
}

// Integer part of a time field, an optional minus allowed on the first.
std::optional<int64_t> timeField(std::string_view text, bool allowSign)
{
    text = Scan::trim(text);
    bool negative = false;
    if (allowSign && !text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const std::optional<int32_t> value = Scan::parseDigits(text);
    if (!value)
        return std::nullopt;
    return negative ? -int64_t(*value) : int64_t(*value);
}

// The brace initialisers below rely on this order of color, bold, italic, while
// SubtitleText::append is given italic before bold.
struct OverrideState {
    std::optional<SubtitleColor> color;
    bool bold;
    bool italic;
};

// One override code (the text after a backslash, up to the next backslash or the block end).
void applyOverride(std::string_view code, OverrideState& state, const MSubtitleParser_SSA::Style& style)
{
    // The digit test tells bold and italic from longer codes with the same first letter: "b1" is
    // bold, "bord2" is not.
    auto startsWithDigitAfter = [&](size_t length) { return code.size() > length && code[length] >= '0' && code[length] <= '9'; };
    if (code.substr(0, 1) == "b" && (code.size() == 1 || startsWithDigitAfter(1))) {
        // \b1 and weights of bold; \b0 off.
        state.bold = code.size() > 1 && code[1] != '0';
        return;
    }
    if (code.substr(0, 1) == "i" && (code.size() == 1 || startsWithDigitAfter(1))) {
        // Unlike bold, where 700 also switches on, italic needs a 1 as its first digit.
        state.italic = code.size() > 1 && code[1] == '1';
        return;
    }
    for (std::string_view tag : {"c", "1c"}) {
        if (code.substr(0, tag.size()) != tag)
            continue;
        // A longer code such as "clip(...)" also begins with "c", but what follows is neither
        // empty nor starts with "&H", so it changes nothing.
        const std::string_view value = Scan::trim(code.substr(tag.size()));
        if (value.empty()) {
            // A color code without a value goes back to the color of the event's style.
            state.color = style.color;
            return;
        }
        if (value.substr(0, 2) == "&H") {
            state.color = colorFromSSAString(value);
            return;
        }
    }
    if (code.substr(0, 1) == "r") {
        state = {style.color, style.bold, style.italic};
    }
}

} // namespace

bool MSubtitleParser_SSA::hasSections(std::string_view text)
{
    return Scan::find(text, "[Events]") != std::string_view::npos;
}

std::optional<float> MSubtitleParser_SSA::parseTime(std::string_view text)
{
    text = Scan::trim(text);
    // Hours, minutes, seconds; the fraction follows a "." or, as some writers put it, a ":".
    std::vector<std::string_view> parts;
    // Traced for "0:01:02.50": the parts are "0", "01", "02" and "50", giving 62 seconds plus
    // 50/100, so 62.5. The loop runs one step past the end to store the last part, and after the
    // third part the whole rest is the fraction.
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ':' && text[i] != '.')
            continue;
        parts.push_back(text.substr(start, i - start));
        start = i + 1;
        if (parts.size() == 3 && i < text.size()) {
            parts.push_back(text.substr(start));
            break;
        }
    }
    if (parts.empty() || parts.size() > 4)
        return std::nullopt;
    // As the common reader does: a negative hour counts against the minutes and seconds.
    double seconds = 0;
    // Weights count from the left, so a time of two parts is hours and minutes: "1:30" is 5400
    // seconds.
    const double weights[] = {3600, 60, 1};
    for (size_t i = 0; i < std::min<size_t>(parts.size(), 3); ++i) {
        // Only the hour may carry a minus: "-1:00:10" is -3600 + 10, so -3590.
        const std::optional<int64_t> value = timeField(parts[i], i == 0);
        if (!value)
            return std::nullopt;
        seconds += double(*value) * weights[i];
    }
    if (parts.size() == 4) {
        const std::string_view digits = Scan::trim(parts[3]);
        // Nine digits always fit into an int32_t; longer fractions are refused.
        const std::optional<int32_t> fraction = digits.size() <= 9 ? Scan::parseDigits(digits) : std::nullopt;
        if (!fraction)
            return std::nullopt;
        // Dividing by the number of digits keeps leading zeros meaningful: "5" adds 0.5, "05" adds
        // 0.05.
        seconds += double(*fraction) / std::pow(10.0, double(digits.size()));
    }
    if (!std::isfinite(seconds) || std::fabs(seconds) > double(INT32_MAX))
        return std::nullopt;
    return static_cast<float>(seconds);
}

SubtitleText MSubtitleParser_SSA::styleAppliedString(std::string_view input, const Style& style)
{
    std::string text(input);
    // Done before the scan for braces, so the line breaks and blanks are already plain characters
    // when the text is cut into pieces.
    Scan::replaceAll(text, "\\N", "\n");
    Scan::replaceAll(text, "\\h", " ");
    SubtitleText result;
    OverrideState state{style.color, style.bold, style.italic};
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('{', pos);
        const size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 1);
        // A "{" without its "}" starts no block; it is shown with all the text after it.
        if (close == std::string::npos) {
            result.append(std::string_view(text).substr(pos), state.color, state.italic, state.bold);
            break;
        }
        // Text before the block is added with the state so far; the codes in the block affect only
        // what follows.
        result.append(std::string_view(text).substr(pos, open - pos), state.color, state.italic, state.bold);
        const std::string_view block = std::string_view(text).substr(open + 1, close - open - 1);
        // Splits the block at its backslashes: "\b1\i1" gives the codes "b1" and "i1". Anything
        // before the first backslash is skipped.
        for (size_t slash = block.find('\\'); slash != std::string_view::npos;) {
            const size_t nextSlash = block.find('\\', slash + 1);
            applyOverride(block.substr(slash + 1, nextSlash == std::string_view::npos ? std::string_view::npos : nextSlash - slash - 1),
                          state, style);
            slash = nextSlash;
        }
        pos = close + 1;
    }
    return result;
}

void MSubtitleParser_SSA::readStyle(std::string_view line)
{
    if (const auto format = valueAfterTitle(line, "Format:")) {
        // Applies to the Style lines after it, until another Format line replaces it.
        _styleFormat = fields(*format);
        return;
    }
    const auto values = valueAfterTitle(line, "Style:");
    if (!values)
        return;
    const std::vector<std::string> list = fields(*values);
    std::string name;
    Style style;
    // Values and field names are paired by position, and the shorter list sets the limit. Fields
    // that are missing keep the defaults of Style.
    for (size_t i = 0; i < std::min(list.size(), _styleFormat.size()); ++i) {
        const std::string& field = _styleFormat[i];
        if (Scan::equalsIgnoringCase(field, "Name"))
            name = list[i];
        else if (Scan::equalsIgnoringCase(field, "PrimaryColour"))
            style.color = colorFromSSAString(list[i]);
        else if (Scan::equalsIgnoringCase(field, "Bold"))
            style.bold = flagValue(list[i]);
        else if (Scan::equalsIgnoringCase(field, "Italic"))
            style.italic = flagValue(list[i]);
    }
    // A later style of the same name replaces the earlier one.
    _styles[name] = style;
}

// The result refers into styles or to the static plain style, so the map must outlive its use and
// stay unchanged meanwhile.
const MSubtitleParser_SSA::Style& MSubtitleParser_SSA::styleNamed(const Styles& styles, const std::string& name)
{
    static const Style plain;
    for (const std::string& candidate : {name, std::string("Default"), std::string("*Default")}) {
        if (auto found = styles.find(candidate); found != styles.end())
            return found->second;
    }
    return plain;
}

void MSubtitleParser_SSA::readEvent(std::string_view line, MSubtitle& track) const
{
    const auto values = valueAfterTitle(line, "Dialogue:");
    if (!values)
        return;
    const std::vector<std::string>& format = _eventFormat.empty() ? kDefaultEventFormat : _eventFormat;
    std::string_view rest = *values;
    std::optional<float> begin;
    std::optional<float> end;
    std::string styleName;
    std::string_view text;
    bool hasStart = false;
    bool hasEnd = false;
    for (const std::string& field : format) {
        if (Scan::equalsIgnoringCase(field, "Text")) {
            // Text takes the whole rest, so commas in the dialogue survive. A field listed after
            // Text finds nothing left.
            text = rest;
            rest = {};
            continue;
        }
        const size_t comma = rest.find(',');
        // Without a comma the count is npos and the value is all that remains.
        const std::string_view value = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (Scan::equalsIgnoringCase(field, "Start")) {
            begin = parseTime(value);
            hasStart = true;
        } else if (Scan::equalsIgnoringCase(field, "End")) {
            end = parseTime(value);
            hasEnd = true;
        } else if (Scan::equalsIgnoringCase(field, "Style")) {
            styleName = std::string(Scan::trim(value));
        }
    }
    // An event whose times cannot be read is not shown rather than shown at a wrong time.
    if (!hasStart || !hasEnd || !begin || !end)
        return;
    track.addString(styleAppliedString(text, styleNamed(_styles, styleName)), *begin, *end);
}

void MSubtitleParser_SSA::mkvTrackNumberSetStyles(uint64_t trackNumber, std::string_view styles)
{
    // readStyle writes to these members, so they serve as a work area here; styles left from a
    // parseString call are lost.
    _styleFormat.clear();
    _styles.clear();
    for (std::string_view line : Scan::splitLines(styles)) {
        line = Scan::trimLeft(line);
        // Stops before the events, whose own Format line would otherwise replace the style format.
        if (Scan::startsWithIgnoringCase(line, "[Events]"))
            break;
        readStyle(line);
    }
    _mkvStyles[trackNumber] = std::move(_styles);
    // A map that was moved from has no specified content, so it is cleared for the next use.
    _styles.clear();
}

SubtitleText MSubtitleParser_SSA::mkvTrackNumberParseSubtitleString(uint64_t trackNumber, std::string_view event) const
{
    // The style is the third field; the text follows the eighth comma.
    constexpr int kStyleField = 2;
    constexpr int kTextField = 8;
    std::string styleName;
    // Traced for "5,0,Default,,0,0,0,,Hello, you": round 2 takes "Default", and after eight commas
    // "Hello, you" remains with its own comma. With fewer than eight commas the text is empty.
    for (int field = 0; field < kTextField; ++field) {
        const size_t comma = event.find(',');
        if (field == kStyleField)
            styleName = std::string(Scan::trim(event.substr(0, comma)));
        event = comma == std::string_view::npos ? std::string_view() : event.substr(comma + 1);
    }
    // An unknown track number gets this empty table, so styleNamed ends at the plain style.
    static const Styles none;
    const auto styles = _mkvStyles.find(trackNumber);
    return styleAppliedString(event, styleNamed(styles == _mkvStyles.end() ? none : styles->second, styleName));
}

std::optional<SubtitleTracks> MSubtitleParser_SSA::parseString(std::string_view text, const SubtitleParseOptions& options,
                                                               Error&)
{
    // Text without an events section gives an empty list, not none, so the caller sees no failure.
    if (!hasSections(text))
        return SubtitleTracks{};
    auto track = makeTrack("SSA", options);
    // Clears what an earlier parse left behind; the style tables per track number in _mkvStyles
    // stay.
    _styleFormat.clear();
    _eventFormat.clear();
    _styles.clear();
    Section section = Section::Other;
    // Every event ends at its line end; sections other than styles and events hold no text.
    for (std::string_view line : Scan::splitLines(text)) {
        line = Scan::trimLeft(line);
        // Each header line ends the section before it, so lines under an unknown header are
        // ignored.
        if (!line.empty() && line.front() == '[') {
            if (Scan::startsWithIgnoringCase(line, "[V4 Styles]") || Scan::startsWithIgnoringCase(line, "[V4+ Styles]"))
                section = Section::Styles;
            else if (Scan::startsWithIgnoringCase(line, "[Events]"))
                section = Section::Events;
            else
                section = Section::Other;
            continue;
        }
        if (section == Section::Styles) {
            readStyle(line);
        } else if (section == Section::Events) {
            // Only the first Format line counts. A later one goes to readEvent, which skips it
            // because it is not a Dialogue line.
            if (const auto format = valueAfterTitle(line, "Format:"); format && _eventFormat.empty())
                _eventFormat = fields(*format);
            else
                readEvent(line, *track);
        }
    }
    // If no event could be added the track is dropped, and the list comes back empty.
    return finishedTracks({track});
}
