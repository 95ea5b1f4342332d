#pragma once

#include "subtitle/SubtitleText.h"

#include <optional>

// The tags SAMI and the line formats share for colour, italic and bold.
enum class InlineTag { None, Font, FontEnd, Italic, ItalicEnd, Bold, BoldEnd };

// The style of the text between such tags.
struct SubtitleInlineStyle {
    std::optional<SubtitleColor> color;
    bool italic = false;
    bool bold = false;

    // The style after tag; a font tag takes fontColor (none when it names no colour).
    void apply(InlineTag tag, std::optional<SubtitleColor> fontColor = {})
    {
        switch (tag) {
        case InlineTag::Font:
            color = fontColor;
            break;
        case InlineTag::FontEnd:
            color.reset();
            break;
        case InlineTag::Italic:
        case InlineTag::ItalicEnd:
            italic = tag == InlineTag::Italic;
            break;
        case InlineTag::Bold:
        case InlineTag::BoldEnd:
            bold = tag == InlineTag::Bold;
            break;
        case InlineTag::None:
            break;
        }
    }
};
