#pragma once

#include <optional>
#include <string>
#include <vector>

#include <regex.h>

// A POSIX extended regular expression, compiled once. A pattern that does not compile
// matches nothing and tells why; it never throws.
class PosixRegex {
public:
    explicit PosixRegex(const char* pattern);
    ~PosixRegex();
    PosixRegex(const PosixRegex&) = delete;
    PosixRegex& operator=(const PosixRegex&) = delete;

    bool isValid() const { return _valid; }
    const std::string& compileError() const { return _compileError; }

    bool matches(const std::string& text) const;
    // The whole match, then one string per group (empty for a group that took no part);
    // none when nothing matches.
    std::optional<std::vector<std::string>> capture(const std::string& text) const;

private:
    regex_t _regex{};
    bool _valid = false;
    std::string _compileError;
};
