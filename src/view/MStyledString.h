#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <vector>

// A text with character styles as subtitle parsers and messages hand them to the OSD:
// ranges may carry their own colour, italic and bold; the rest takes the renderer's look.
struct MStyledString {
    struct Span {
        int start = 0;
        int length = 0;
        std::optional<QColor> color;
        bool italic = false;
        bool bold = false;

        bool operator==(const Span&) const = default;
    };

    QString text;
    std::vector<Span> spans;

    MStyledString() = default;
    MStyledString(const QString& plain) : text(plain) {}
    bool isEmpty() const { return text.isEmpty(); }
    bool operator==(const MStyledString&) const = default;
};
