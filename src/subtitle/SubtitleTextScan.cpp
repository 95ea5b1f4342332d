/*
 * Scans text without using the locale, built around one case-folding search: the equality and
 * prefix tests and the replacement all go through find, so they share its ASCII-only idea of case.
 * The trimming, line and token functions return views into the caller's text and copy nothing, so
 * that text must outlive the results. The number functions add up in 64 bits and report an
 * overflow as no value.
 */
#include "subtitle/SubtitleTextScan.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace SubtitleTextScan {
namespace {

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

size_t find(std::string_view text, std::string_view needle, size_t from)
{
    // An empty needle matches at from itself, the end of the text included, which is what makes
    // two empty strings equal in equalsIgnoringCase.
    if (needle.empty())
        return from <= text.size() ? from : std::string_view::npos;
    // The sizes are compared first because the subtraction is unsigned and would wrap for a needle
    // longer than the text.
    if (needle.size() > text.size() || from > text.size() - needle.size())
        return std::string_view::npos;
    // Candidates are found by their first byte in either case with memchr, which is many
    // times faster than comparing at every byte: a movie file is scanned this way.
    const size_t last = text.size() - needle.size();
    const auto next = [&](char c, size_t at) {
        const void* found = at <= last ? std::memchr(text.data() + at, c, last + 1 - at) : nullptr;
        return found ? static_cast<size_t>(static_cast<const char*>(found) - text.data()) : std::string_view::npos;
    };
    const auto matchesAt = [&](size_t at) {
        for (size_t k = 1; k < needle.size(); ++k)
            if (lower(text[at + k]) != lower(needle[k]))
                return false;
        return true;
    };
    const char first = lower(needle[0]);
    const char firstUpper = upper(needle[0]);
    size_t lowerAt = next(first, from);
    size_t upperAt = firstUpper != first ? next(firstUpper, from) : std::string_view::npos;
    // Each case of the first byte has its own cursor; the nearer candidate is tested and only its
    // cursor moves on. For "ab" in "xAcab" the cursors start at 3 and 1: offset 1 fails on 'c',
    // the upper-case cursor runs out, and 3 matches. As npos is the largest value, min ignores an
    // exhausted cursor.
    while (lowerAt != std::string_view::npos || upperAt != std::string_view::npos) {
        const size_t at = std::min(lowerAt, upperAt);
        if (matchesAt(at))
            return at;
        if (at == lowerAt)
            lowerAt = next(first, at + 1);
        else
            upperAt = next(firstUpper, at + 1);
    }
    return std::string_view::npos;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // With equal sizes offset 0 is the only place find can try, so this costs one comparison.
    return a.size() == b.size() && find(a, b) == 0;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    size_t pos = 0;
    while ((pos = find(text, from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Going on behind the inserted text keeps a replacement that contains the searched text,
        // such as "a" by "aa", from matching again without end.
        pos += to.size();
    }
}

std::string_view trimLeft(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

std::string_view trimRight(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string_view trim(std::string_view text)
{
    return trimRight(trimLeft(text));
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    // The index runs one past the last byte so that a final line without a line end is still
    // stored.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n')
            continue;
        if (i > start)
            lines.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return lines;
}

std::string_view nextToken(std::string_view text, size_t& pos, std::string_view delimiters)
{
    while (pos < text.size() && delimiters.find(text[pos]) != std::string_view::npos)
        ++pos;
    const size_t start = pos;
    while (pos < text.size() && delimiters.find(text[pos]) == std::string_view::npos)
        ++pos;
    return text.substr(start, pos - start);
}

std::optional<int32_t> parseDigits(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Testing after each digit stops the value long before 64 bits could overflow, however
        // long the input is.
        if (value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<int32_t> leadingInt(std::string_view text)
{
    text = trimLeft(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    size_t count = 0;
    while (count < text.size() && isDigit(text[count]))
        ++count;
    if (count == 0)
        return 0;
    const auto value = parseDigits(text.substr(0, count));
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

} // namespace SubtitleTextScan
