#pragma once

#include <QFont>
#include <QString>

#include <optional>

// The automatic subtitle font size: the largest whole size from 10 points up at which the
// test text, repeated, fits the width the horizontal margins leave of a 640-point picture.
namespace SubtitleFontSizer {

constexpr double kPictureWidth = 640;
constexpr int kFirstSize = 10;
// No subtitle font is larger; the search stops there.
constexpr int kLastSize = 200;

double availableWidth(double hMarginPercent);
// None without a test text or characters to fit.
std::optional<int> fittedSize(const QFont& font, const QString& testText, int chars, double hMarginPercent);

} // namespace SubtitleFontSizer
