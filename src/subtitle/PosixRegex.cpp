/*
 * Compiles a pattern once with regcomp and searches texts with it, an invalid pattern failing
 * every search; unless the pattern is anchored, a match may lie anywhere in the text.
 */
#include "subtitle/PosixRegex.h"

PosixRegex::PosixRegex(const char* pattern)
{
    const int status = regcomp(&_regex, pattern, REG_EXTENDED);
    _valid = status == 0;
    if (_valid)
        return;
    char message[256];
    regerror(status, &_regex, message, sizeof message);
    _compileError = std::string("Could not compile regex \"") + pattern + "\": " + message;
}

PosixRegex::~PosixRegex()
{
    if (_valid)
        regfree(&_regex);
}

bool PosixRegex::matches(const std::string& text) const
{
    return _valid && regexec(&_regex, text.c_str(), 0, nullptr, 0) == 0;
}

std::optional<std::vector<std::string>> PosixRegex::capture(const std::string& text) const
{
    if (!_valid)
        return std::nullopt;
    // Slot 0 is the whole match, so two groups need three slots.
    std::vector<regmatch_t> groups(_regex.re_nsub + 1);
    if (regexec(&_regex, text.c_str(), groups.size(), groups.data(), 0) != 0)
        return std::nullopt;
    std::vector<std::string> result;
    for (const regmatch_t& group : groups) {
        // An offset of -1 marks a group that took no part; its empty string keeps later groups at
        // their index.
        if (group.rm_so < 0)
            result.emplace_back();
        else
            result.push_back(text.substr(static_cast<size_t>(group.rm_so), static_cast<size_t>(group.rm_eo - group.rm_so)));
    }
    return result;
}
