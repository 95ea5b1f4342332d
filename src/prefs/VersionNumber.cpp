/*
 * Parses dotted decimal text into a list of numbers and orders two such lists from the left.
 * Parsing is all or nothing: one bad part rejects the whole text, so a comparison works on
 * complete versions.
 */
#include "prefs/VersionNumber.h"

#include <algorithm>

namespace {
// More would not fit a component; a version that long is not one.
constexpr qsizetype kMaxComponentDigits = 9;
constexpr qsizetype kMaxComponents = 8;
} // namespace

std::optional<VersionNumber> VersionNumber::fromString(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > kMaxComponents)
        return std::nullopt;
    VersionNumber version;
    for (const QString& part : parts) {
        // The split keeps empty parts, so "1..2", "1." and the empty text all fail here. The limit
        // on digits keeps toULongLong() from overflowing.
        const bool digits = !part.isEmpty() && part.size() <= kMaxComponentDigits
                            && std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        if (!digits)
            return std::nullopt;
        version.mComponents << part.toULongLong();
    }
    version.mText = text;
    return version;
}

int VersionNumber::compare(const VersionNumber& other) const
{
    const qsizetype count = std::max(mComponents.size(), other.mComponents.size());
    for (qsizetype index = 0; index < count; ++index) {
        const quint64 mine = mComponents.value(index, 0);
        const quint64 theirs = other.mComponents.value(index, 0);
        if (mine != theirs)
            return mine < theirs ? -1 : 1;
    }
    return 0;
}
