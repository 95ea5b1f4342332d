#pragma once

#include <string>

// The result of an operation that failed: where it failed (domain), the documented code,
// and a message for people. A default-constructed Error means "no error".
struct Error {
    std::string domain;
    int code = 0;
    std::string message;

    bool isSet() const { return !domain.empty() || code != 0; }
};
