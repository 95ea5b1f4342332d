/*
 * Turns SAMI text into one track per class. parseString walks the tags with readTag and remembers
 * the current begin time, the class and where the text starts. When a SYNC, a further P or the end
 * of the text closes a timed segment, addSegment converts it with parseSubtitleString and adds it
 * to the track of its class, which it creates if needed. parseStyle may create tracks earlier,
 * from the style block, and give them names and languages. parseString resets the shared members
 * before the walk, and the helpers work on that state.
 */
#include "subtitle/MSubtitleParser_SMI.h"

#include "subtitle/HtmlEntities.h"
#include "subtitle/SubtitleColors.h"
#include "subtitle/SubtitleInlineStyle.h"
#include "subtitle/SubtitleTextScan.h"

namespace Scan = SubtitleTextScan;

namespace {

enum SmiTagCode {
    kEnd = -1,
    kUnknown = 0,
    kStyle = 7,
    kSync = 11,
    kP = 12,
    kComment = 13,
    kBR = 14,
    kFont = 15,
    kFontEnd = 16,
    kI = 17,
    kIEnd = 18,
    kB = 19,
    kBEnd = 20,
    kEm = 21,
    kEmEnd = 22,
};

struct TagName {
    const char* name;
    int open;
    int close;
};

// The numbers must agree with SmiTagCode. Codes without an enumerator still matter: 2 and 10, the
// closing SAMI and BODY, are below kBR and so mark the end of the last text in parseString. A
// close of -1 equals kEnd.
const TagName kTagNames[] = {
    {"SAMI", 1, 2}, {"HEAD", 3, 4}, {"TITLE", 5, 6}, {"STYLE", 7, 8}, {"BODY", 9, 10}, {"SYNC", 11, -1},
    {"P", 12, -1},  {"BR", 14, -1}, {"FONT", 15, 16}, {"I", 17, 18},    {"B", 19, 20},    {"EM", 21, 22},
};

constexpr std::string_view kStyleDelimiters = " \t\r\n\f\v{}:;";
constexpr std::string_view kAttributeDelimiters = " \t\r\n\f\v='\"";

InlineTag inlineTagOf(int code)
{
    switch (code) {
    case kFont:
        return InlineTag::Font;
    case kFontEnd:
        return InlineTag::FontEnd;
    case kI:
        return InlineTag::Italic;
    case kIEnd:
        return InlineTag::ItalicEnd;
    case kB:
        return InlineTag::Bold;
    case kBEnd:
        return InlineTag::BoldEnd;
    default:
        return InlineTag::None;
    }
}

bool isParagraphTag(std::string_view name)
{
    return Scan::equalsIgnoringCase(name, "P") || Scan::equalsIgnoringCase(name, "SYNC");
}

// Attribute tokens: the first must be key (ignoring case); the answer is the second.
std::optional<std::string_view> attributeValue(std::string_view attributes, std::string_view key)
{
    // Only the first pair is looked at: with the key Color, "Color=red Face=Arial" gives red, but
    // "Face=Arial Color=red" gives none.
    size_t pos = 0;
    if (!Scan::equalsIgnoringCase(Scan::nextToken(attributes, pos, kAttributeDelimiters), key))
        return std::nullopt;
    return Scan::nextToken(attributes, pos, kAttributeDelimiters);
}

std::optional<SubtitleColor> parseFont(std::string_view attributes)
{
    const auto value = attributeValue(attributes, "Color");
    if (!value)
        return std::nullopt;
    return colorFromSMIString(*value);
}

std::string decodedPiece(std::string_view piece)
{
    // The forms with a semicolon are replaced first; in the other order "&lt;" would leave a stray
    // semicolon behind.
    std::string text(piece);
    // Legacy forms without the semicolon, then every reference.
    for (const auto& [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&lt", "<"}, {"&gt", ">"}})
        Scan::replaceAll(text, from, to);
    return decodeHtmlEntities(text);
}

// A property value up to ";" or "}", without blanks and quotes ("English Captions").
std::string cssValue(std::string_view css, size_t& pos)
{
    while (pos < css.size() && (css[pos] == ':' || css[pos] == ' ' || css[pos] == '\t'))
        ++pos;
    // A line end also stops the value, so a missing semicolon does not swallow the next property.
    const size_t end = std::min(css.find_first_of(";}\r\n", pos), css.size());
    std::string_view value = Scan::trim(css.substr(pos, end - pos));
    pos = end;
    // Quotes go only as a matching pair; the size check keeps a value that is a single quote
    // character from counting as its own pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

bool onlyBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

// Finds the next tag from pos and moves pos behind it. Name and attributes are views into text, so
// they are valid only while that text lives unchanged.
MSubtitleParser_SMI::Tag MSubtitleParser_SMI::readTag(std::string_view text, size_t& pos)
{
    Tag tag;
    const size_t lt = text.find('<', pos);
    if (lt == std::string_view::npos) {
        pos = text.size();
        tag.atEnd = true;
        return tag;
    }
    const size_t gt = text.find('>', lt + 1);
    // A "<" that is never closed counts as the end, so callers treat the rest as plain text.
    if (gt == std::string_view::npos) {
        pos = text.size();
        tag.atEnd = true;
        return tag;
    }
    tag.start = lt;
    tag.end = gt + 1;
    pos = gt + 1;
    std::string_view inner = text.substr(lt + 1, gt - lt - 1);
    if (inner.substr(0, 3) == "!--") {
        tag.code = kComment;
        return tag;
    }
    // The slash is cut off before the name is read, so one table row serves both forms of a tag.
    const bool closing = !inner.empty() && inner.front() == '/';
    if (closing)
        inner.remove_prefix(1);
    size_t namePos = 0;
    std::string_view name = Scan::nextToken(inner, namePos, Scan::kWhitespace);
    // <br/> is a line break like <br>.
    if (!closing && name.size() > 1 && name.back() == '/')
        name.remove_suffix(1);
    tag.name = name;
    tag.attributes = Scan::trim(inner.substr(namePos));
    tag.code = kUnknown;
    for (const TagName& known : kTagNames) {
        if (Scan::equalsIgnoringCase(name, known.name)) {
            tag.code = closing ? known.close : known.open;
            break;
        }
    }
    return tag;
}

std::optional<float> MSubtitleParser_SMI::parseSync(std::string_view attributes)
{
    const auto value = attributeValue(attributes, "Start");
    if (!value)
        return std::nullopt;
    // The number is in milliseconds: "Start=1500" gives 1.5 seconds.
    const std::optional<int32_t> milliseconds = Scan::leadingInt(*value);
    if (!milliseconds || *milliseconds < 0)
        return std::nullopt;
    return static_cast<float>(*milliseconds / 1000.0);
}

void MSubtitleParser_SMI::parseStyle(std::string_view attributes, size_t& pos)
{
    if (Scan::find(attributes, "text/css") == std::string_view::npos)
        return;
    // Reads ahead on a copy of the position. If the next tag is not a comment, pos stays put and
    // parseString reads that tag itself.
    size_t next = pos;
    const Tag comment = readTag(_source, next);
    if (comment.code != kComment)
        return;
    pos = next;
    // Cuts the four opening characters and the final ">". A comment tag is at least five
    // characters long, so the length cannot fall below zero.
    const std::string_view css = _source.substr(comment.start + 4, comment.end - comment.start - 5);
    std::shared_ptr<MSubtitle> current;
    size_t cssPos = 0;
    while (true) {
        const std::string_view token = Scan::nextToken(css, cssPos, kStyleDelimiters);
        if (token.empty())
            break;
        if (token.front() == '.') {
            current = addSubtitleClass(std::string(token.substr(1)));
        } else if (token.front() == '#') {
            // An id rule ends the class before it; otherwise its Name or Lang would overwrite that
            // of the class.
            current.reset();
        } else if (current && Scan::equalsIgnoringCase(token, "Name")) {
            current->setName(cssValue(css, cssPos));
        } else if (current && Scan::equalsIgnoringCase(token, "Lang")) {
            current->setLanguage(cssValue(css, cssPos));
        }
    }
}

std::shared_ptr<MSubtitle> MSubtitleParser_SMI::addSubtitleClass(const std::string& className)
{
    auto track = makeTrack("SMI", _options);
    // The class name serves as the track's name until a Name property in the style block replaces
    // it.
    track->setName(className);
    track->setExtraInfo(className);
    // A class declared twice gets a second track, and later segments go to that one. The first
    // stays in _subtitles until finishedTracks drops it as empty.
    _classes[className] = track;
    _subtitles.push_back(track);
    return track;
}

void MSubtitleParser_SMI::addSegment(std::string_view segment, float time, const std::optional<std::string>& className)
{
    const std::string name = className.value_or(_options.names.unnamed);
    // The map compares names exactly, so classes that differ only in case get separate tracks.
    auto found = _classes.find(name);
    std::shared_ptr<MSubtitle> track = found != _classes.end() ? found->second : addSubtitleClass(name);
    track->addString(parseSubtitleString(segment), time, "\n");
}

std::optional<SubtitleTracks> MSubtitleParser_SMI::parseString(std::string_view text, const SubtitleParseOptions& options,
                                                               Error&)
{
    _source = text;
    _options = options;
    _classes.clear();
    _subtitles.clear();

    std::optional<float> time;
    std::optional<std::string> className;
    bool paragraphSeen = false;
    size_t textStart = 0;
    size_t endMark = std::string_view::npos;
    size_t pos = 0;
    while (true) {
        const Tag tag = readTag(text, pos);
        if (tag.atEnd)
            break;
        switch (tag.code) {
        case kStyle:
            parseStyle(tag.attributes, pos);
            break;
        case kSync:
            // Text is added when the tag after it is reached: for a SYNC at 1000, a P, "Hi" and a
            // SYNC at 2000, "Hi" is added here with time 1.0, before time changes to 2.0.
            if (time)
                addSegment(text.substr(textStart, tag.start - textStart), *time, className);
            // A SYNC whose start cannot be read (or overflows) starts nothing: its text is dropped.
            time = parseSync(tag.attributes);
            // className is left alone, so a SYNC without a P of its own continues in the class of
            // the last P.
            paragraphSeen = false;
            textStart = tag.end;
            endMark = std::string_view::npos;
            break;
        case kP:
            // A second paragraph of the same SYNC (another language, or a second line) is
            // text too.
            if (time && paragraphSeen)
                addSegment(text.substr(textStart, tag.start - textStart), *time, className);
            paragraphSeen = true;
            if (const auto value = attributeValue(tag.attributes, "Class"))
                className = std::string(*value);
            else
                className.reset();
            // Moving the start here drops whatever stood between the SYNC and its first P.
            textStart = tag.end;
            endMark = std::string_view::npos;
            break;
        case kComment:
        case kUnknown:
        case kEnd:
            break;
        default:
            // Only the first such tag counts, and the next SYNC or P clears the mark, so it
            // matters just for the last segment. Without it, anything after the closing BODY would
            // join the last subtitle.
            if (endMark == std::string_view::npos && time && tag.code < kBR)
                endMark = tag.start;
            break;
        }
    }
    if (time) {
        // With no mark set, endMark is npos and the minimum is the text size.
        const size_t end = std::min(endMark, text.size());
        addSegment(text.substr(textStart, end - std::min(end, textStart)), *time, className);
    }
    return finishedTracks(std::move(_subtitles));
}

// Works on a copy in passes whose order matters: line ends become BR tags or blanks, comments go,
// BR tags become line feeds, and only then is the text split at the remaining tags into styled
// pieces.
SubtitleText MSubtitleParser_SMI::parseSubtitleString(std::string_view segment) const
{
    std::string text;
    // Indentation is markup layout, not text.
    for (std::string_view line : Scan::splitLines(segment)) {
        line = Scan::trim(line);
        text += line;
        // A line that ends in a tag gets nothing added, so a BR written just before the line end
        // gives one break, not two. An empty line does get one.
        if (line.empty() || line.back() != '>')
            text += _options.replaceNewLineWithBR ? "<BR>" : " ";
    }
    text = std::string(Scan::trimRight(text));

    // Each round removes one opening mark, so the loop ends; a comment without ">" takes the rest
    // of the text with it.
    for (size_t start; (start = text.find("<!--")) != std::string::npos;) {
        const size_t gt = text.find('>', start);
        text.erase(start, gt == std::string::npos ? std::string::npos : gt + 1 - start);
    }

    // The loop below edits text, which breaks the name and attribute views of these tags; only
    // code, start and end may be used.
    std::vector<Tag> tags;
    for (size_t pos = 0;;) {
        const Tag tag = readTag(text, pos);
        if (tag.atEnd)
            break;
        tags.push_back(tag);
    }
    // From the back, so that earlier offsets stay valid. A BR at the end leaves a line end
    // that the final trim removes.
    for (size_t i = tags.size(); i-- > 0;) {
        if (tags[i].code != kBR)
            continue;
        size_t start = tags[i].start;
        // Blanks around a break go with it, so "a", blank, BR, blank, "b" becomes two lines
        // without stray blanks. The search stops at a ">", so it cannot run into an earlier tag.
        while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t'))
            --start;
        size_t end = tags[i].end;
        while (end < text.size() && (text[end] == ' ' || text[end] == '\t'))
            ++end;
        text.replace(start, end - start, 1, '\n');
    }
    // A non-breaking space is a blank, so a segment of only "&nbsp;" is empty.
    Scan::replaceAll(text, "&nbsp;", " ");
    // Has to follow the form with the semicolon, or that semicolon would stay in the text.
    Scan::replaceAll(text, "&nbsp", " ");
    if (onlyBlank(text))
        return {};

    SubtitleText result;
    SubtitleInlineStyle style;
    std::string pending;
    auto flush = [&] {
        // Entities are decoded after the tags have been cut out, so a decoded "<" is never taken
        // for the start of a tag.
        result.append(decodedPiece(pending), style.color, style.italic, style.bold);
        pending.clear();
    };
    size_t pos = 0;
    while (true) {
        const size_t from = pos;
        const Tag tag = readTag(text, pos);
        if (tag.atEnd) {
            // Also reached for an unclosed "<", which is kept: "a < b" stays as it is.
            pending.append(text, from, std::string::npos);
            break;
        }
        pending.append(text, from, tag.start - from);
        const InlineTag inlineTag = inlineTagOf(tag.code);
        if (inlineTag != InlineTag::None) {
            // The text so far belongs to the old style, so it must be flushed before the style
            // changes.
            flush();
            style.apply(inlineTag, inlineTag == InlineTag::Font ? parseFont(tag.attributes) : std::nullopt);
        } else if (tag.code == kEm || tag.code == kEmEnd || (tag.code == kEnd && isParagraphTag(tag.name))) {
            // EM has no look of its own; closing P and SYNC tags end a paragraph, not text.
            flush();
        } else {
            // Any other tag is shown as written, since it may be text in angle brackets.
            pending.append(text, tag.start, tag.end - tag.start);
        }
    }
    flush();
    return result.trimmed();
}
