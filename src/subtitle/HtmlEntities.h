#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The character of an HTML reference without "&" and ";": a named HTML 4 entity, "#177" or
// "#xB1"; none for anything else.
std::optional<uint32_t> htmlEntityCodePoint(std::string_view reference);
// Text with every reference it can read replaced by its character; others stay as written.
std::string decodeHtmlEntities(std::string_view text);
