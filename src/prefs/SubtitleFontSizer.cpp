/*
 * Finds the font size by measuring the repeated text at one whole point size after another until
 * it gets too wide.
 */
#include "prefs/SubtitleFontSizer.h"

#include <QFontMetricsF>

double SubtitleFontSizer::availableWidth(double hMarginPercent)
{
    // The margin comes off both sides: 5 percent leaves 640 - 64 = 576.
    return kPictureWidth - 2 * kPictureWidth * hMarginPercent / 100;
}

std::optional<int> SubtitleFontSizer::fittedSize(const QFont& font, const QString& testText, int chars, double hMarginPercent)
{
    if (testText.isEmpty() || chars <= 0)
        return std::nullopt;
    const QString text = testText.repeated(chars);
    const double width = availableWidth(hMarginPercent);
    QFont sized(font);
    for (int size = kFirstSize; size <= kLastSize; ++size) {
        sized.setPointSizeF(size);
        if (QFontMetricsF(sized).boundingRect(text).width() > width)
            return size - 1;
    }
    return kLastSize;
}
