#pragma once

#include <string>

// The localized texts a track starts with; the application passes its translations.
struct SubtitleNames {
    std::string unnamed = "Unnamed";
    std::string unknownLanguage = "Unknown Language";
    std::string externalSubtitle = "External Subtitle";
    std::string subtitleTrack = "Subtitle Track";
};
