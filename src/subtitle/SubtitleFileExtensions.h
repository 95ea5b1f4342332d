#pragma once

#include <string>
#include <string_view>
#include <vector>

// Lower-case extensions of the external subtitle files the application reads. Every one of
// them has a parser; a VobSub pair is named by its ".sub" file.
const std::vector<std::string>& subtitleFileExtensions();

// True when ext (without the dot) is one of the subtitle extensions, ignoring case.
bool isSubtitleFileExtension(std::string_view ext);
