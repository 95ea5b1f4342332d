#pragma once

#include "subtitle/SubtitleText.h"

#include <string_view>

// A SAMI or text-format colour value: "#rrggbb", a colour name found anywhere in the value,
// or bare hexadecimal digits; white when nothing is read.
SubtitleColor colorFromSMIString(std::string_view value);
// An SSA colour "&Hbbggrr&" (or shorter, or with alpha in front); white without "&H".
SubtitleColor colorFromSSAString(std::string_view value);
