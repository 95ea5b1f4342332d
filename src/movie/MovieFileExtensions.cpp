/*
 * Holds the fixed list of movie extensions and matches an extension against it or against a list
 * the caller passes.
 */
#include "movie/MovieFileExtensions.h"

#include <algorithm>

const std::vector<std::string>& movieFileExtensions()
{
    static const std::vector<std::string> extensions = {
        "avi", "mp4", "m4v", "mkv", "mov", "qt", "mpg", "mpeg", "m1v", "m2v", "vob",
        "ts", "m2ts", "mts", "m2t", "tp", "trp", "wmv", "asf", "flv", "f4v", "webm",
        "ogv", "ogm", "3gp", "3g2", "divx", "rm", "rmvb", "dv", "mxf", "nut",
    };
    return extensions;
}

bool isMovieFileExtension(std::string_view ext)
{
    return extensionIsInList(movieFileExtensions(), ext);
}

bool extensionIsInList(const std::vector<std::string>& extensions, std::string_view ext)
{
    if (ext.empty())
        return false;
    const auto equalsIgnoringCase = [ext](const std::string& candidate) {
        // The size is compared first because std::equal gets no end for ext and would read past
        // it.
        return candidate.size() == ext.size()
            && std::equal(candidate.begin(), candidate.end(), ext.begin(), [](char lower, char c) {
                   // Only the character from ext is lowered: "MKV" matches an entry "mkv", but an
                   // entry "MKV" would match nothing.
                   return lower == ((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
               });
    };
    return std::any_of(extensions.begin(), extensions.end(), equalsIgnoringCase);
}
