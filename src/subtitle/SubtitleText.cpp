/*
 * Builds styled text piece by piece and trims it, keeping each span's byte range on the characters
 * it was given for.
 */
#include "subtitle/SubtitleText.h"

#include <algorithm>

void SubtitleText::append(std::string_view piece, std::optional<SubtitleColor> color, bool italic, bool bold)
{
    if (piece.empty())
        return;
    const size_t start = text.size();
    text.append(piece);
    if (!color && !italic && !bold)
        return;
    if (!spans.empty()) {
        Span& last = spans.back();
        // Touching pieces of the same style share a span: italic "Hello" followed by italic " you"
        // gives one span of 9 bytes.
        if (last.start + last.length == start && last.color == color && last.italic == italic && last.bold == bold) {
            last.length += piece.size();
            return;
        }
    }
    spans.push_back({start, piece.size(), color, italic, bold});
}

void SubtitleText::append(const SubtitleText& other)
{
    const size_t offset = text.size();
    text += other.text;
    // Copied by value, so the shift does not alter the other text.
    for (Span span : other.spans) {
        span.start += offset;
        spans.push_back(span);
    }
}

SubtitleText SubtitleText::trimmed() const
{
    constexpr std::string_view blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks) + 1;
    SubtitleText result(text.substr(first, last - first));
    for (const Span& span : spans) {
        // Each span is cut to the kept range and shifted. For "  Hi \n" with a span over bytes 0
        // to 4, first is 2 and last is 4, which leaves start 0 and length 2. A span lying only on
        // removed blanks disappears.
        const size_t start = std::max(span.start, first);
        const size_t end = std::min(span.start + span.length, last);
        if (end > start)
            result.spans.push_back({start - first, end - start, span.color, span.italic, span.bold});
    }
    return result;
}
