#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text scanning the parsers share; ASCII case-insensitive where it says so, byte offsets.
namespace SubtitleTextScan {

inline constexpr std::string_view kWhitespace = " \t\r\n\f\v";

// First occurrence of needle at or after from, ignoring ASCII case; npos when none.
size_t find(std::string_view text, std::string_view needle, size_t from = 0);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
// Every occurrence of from, ignoring case, replaced by to.
void replaceAll(std::string& text, std::string_view from, std::string_view to);
// Spaces and tabs only, not line ends.
std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);
std::string_view trim(std::string_view text);
// Lines split at CR and LF; empty lines vanish.
std::vector<std::string_view> splitLines(std::string_view text);
// Skips delimiters from pos, takes the characters up to the next delimiter and moves pos
// past them; empty at the end.
std::string_view nextToken(std::string_view text, size_t& pos, std::string_view delimiters);
// Decimal digits only, at most a signed 32-bit value; none for anything else or an overflow.
std::optional<int32_t> parseDigits(std::string_view digits);
// A leading decimal number (after blanks, with an optional sign) as a 32-bit value: 0 when
// there are no digits, none when it does not fit.
std::optional<int32_t> leadingInt(std::string_view text);

} // namespace SubtitleTextScan
