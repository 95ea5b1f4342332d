#pragma once

#include <string>
#include <string_view>
#include <vector>

// Lower-case extensions of the movie files the application opens; "avi" first.
const std::vector<std::string>& movieFileExtensions();

// True when ext (without the dot) is one of the movie extensions, ignoring case.
bool isMovieFileExtension(std::string_view ext);

// True when ext is in extensions (lower-case entries), ignoring ASCII case; an empty ext
// never matches.
bool extensionIsInList(const std::vector<std::string>& extensions, std::string_view ext);
