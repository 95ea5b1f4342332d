#pragma once

#include <string>
#include <vector>

// Text encodings by the numeric codes the user defaults and the encoding menus keep, and the
// converter names they stand for.
namespace SubtitleEncoding {

constexpr int kUTF8 = 0x08000100;
constexpr int kUTF16 = 0x0100;
constexpr int kDOSKorean = 1058;

struct Entry {
    int code;
    const char* converterName;  // ICU converter name
    const char* title;          // shown in the encoding menus
};

// Every code the encoding menus offer whose converter this machine has, in menu order; an
// entry with code -1 is a separator between groups.
const std::vector<Entry>& menuEntries();

// The converter name of code, or empty for an unknown code or one without converter.
std::string converterName(int code);

} // namespace SubtitleEncoding
