/*
 * Finds the first difference between two uppercased names and judges by its place and characters.
 */
#include "playlist/MovieSeries.h"

namespace {

constexpr qsizetype kSeriesPrefixLength = 5;

} // namespace

bool isSameSeries(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return true;
    const QString upperA = a.toUpper();
    const QString upperB = b.toUpper();
    const qsizetype common = std::min(upperA.size(), upperB.size());
    qsizetype i = 0;
    while (i < common && upperA[i] == upperB[i])
        ++i;
    if (i == common || i >= kSeriesPrefixLength)
        return true;
    // "clip1a" and "CLIP2b" first differ at index 4, digits in both, so they match.
    return upperA[i].isDigit() && upperB[i].isDigit();
}
