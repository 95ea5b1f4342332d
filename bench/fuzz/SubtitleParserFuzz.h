/*
 * Parses the input once, then queries each returned track around its edges. Options and search
 * hints come from the input's size, so the same input repeats the same calls.
 */
#pragma once

#include "subtitle/MSubtitleParser.h"

#include <cstdint>
#include <string_view>

// Parses arbitrary text with one parser, then looks the tracks up as the display does.
template <typename Parser>
int fuzzSubtitleParser(const uint8_t* data, size_t size, const char* fileName)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Parser parser(fileName);
    SubtitleParseOptions options;
    options.movieFps = 25;
    options.replaceNewLineWithBR = size % 2 == 0;
    Error error;
    if (const auto tracks = parser.parseString(text, options, error)) {
        for (const auto& track : *tracks) {
            // The second argument cycles through -1, 0 and 1: a size of 5 gives 5 % 3 - 1 = 1.
            for (const float time : {0.0f, 1.5f, 100.0f, -1.0f})
                track->indexAtTime(time, static_cast<int>(size % 3) - 1);
            track->nextSubtitleTime(2.0f);
            track->prevSubtitleTime(2.0f);
        }
    }
    return 0;
}
