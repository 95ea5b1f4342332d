#pragma once

#include <string_view>

// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or code points
// above U+10FFFF; NUL bytes are allowed).
bool isValidUtf8(std::string_view bytes);
