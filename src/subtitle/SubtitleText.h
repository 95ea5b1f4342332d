#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An opaque colour that a parser read from the file.
struct SubtitleColor {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;

    bool operator==(const SubtitleColor&) const = default;
};

// UTF-8 text with character styles: ranges may carry their own colour, italic and bold; the
// rest takes the renderer's look. Span offsets and lengths are in bytes.
struct SubtitleText {
    struct Span {
        size_t start = 0;
        size_t length = 0;
        std::optional<SubtitleColor> color;
        bool italic = false;
        bool bold = false;

        bool operator==(const Span&) const = default;
    };

    std::string text;
    std::vector<Span> spans;

    SubtitleText() = default;
    SubtitleText(std::string plain) : text(std::move(plain)) {}

    bool empty() const { return text.empty(); }
    // Appends a piece; a piece without colour, italic or bold gets no span.
    void append(std::string_view piece, std::optional<SubtitleColor> color = {}, bool italic = false,
                bool bold = false);
    void append(const SubtitleText& other);
    // Without blanks and line ends at either end; spans follow their characters.
    SubtitleText trimmed() const;
    bool operator==(const SubtitleText&) const = default;
};
