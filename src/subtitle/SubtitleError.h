#pragma once

#include "movie/Error.h"

#include <string>

// The codes of a failed subtitle load, in the application's domain.
enum class SubtitleErrorCode { NotAFile = 0, UnsupportedExtension = 1, ParsingFailed = 2 };

inline constexpr const char* kSubtitleErrorDomain = "dashview";

Error subtitleError(SubtitleErrorCode code, std::string message);
