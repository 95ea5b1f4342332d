/*
 * Holds the list of subtitle extensions, built on first use, and checks an extension against it
 * with the shared list helper.
 */
#include "subtitle/SubtitleFileExtensions.h"

#include "movie/MovieFileExtensions.h"

const std::vector<std::string>& subtitleFileExtensions()
{
    static const std::vector<std::string> extensions = {
        "smi", "sami", "srt", "txt", "ssa", "ass", "sub", "mks",
    };
    return extensions;
}

bool isSubtitleFileExtension(std::string_view ext)
{
    return extensionIsInList(subtitleFileExtensions(), ext);
}
