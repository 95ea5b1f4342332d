/*
 * Turns the degree-and-minute text of a GPRMC coordinate into read-out fields or decimal degrees.
 * The three public functions share splitCoordinate, which cuts the text into degree digits, minute
 * digits and fraction, and each handles an empty value before it splits. They differ in how they
 * put the parts together: seconds for the fields, single precision for the text, double for the
 * value.
 */
#include "dashcam/CoordinateFormat.h"

#include "dashcam/LeadingNumber.h"

#include <QStringList>

namespace {
struct SplitCoordinate {
    bool valid = false;
    QString degrees;
    QString minutesAll; // every integer digit after the degrees
    QString fraction;
};

// "4807.038" → degrees "48", minutes "07", fraction "038". Degrees take 2 (latitude) or 3
// (longitude) digits of a 4- or 5-digit integer part, one more of a longer one.
SplitCoordinate splitCoordinate(const QString& value, CoordinateAxis axis)
{
    const QStringList parts = value.split(QLatin1Char('.'));
    // With no dot or several, valid stays false.
    if (parts.size() != 2)
        return {};
    SplitCoordinate split;
    split.valid = true;
    split.fraction = parts.at(1);
    const QString& integer = parts.at(0);
    const int shortLength = axis == CoordinateAxis::Latitude ? 4 : 5;
    // A latitude "4807" gives 48 and 07, a longitude "01131" gives 011 and 31; the last two digits
    // are the minutes. Any other length leaves both parts empty, yet the split counts as valid.
    if (integer.size() == shortLength || integer.size() == shortLength + 1) {
        const int degreeDigits = integer.size() - 2;
        split.degrees = integer.left(degreeDigits);
        split.minutesAll = integer.mid(degreeDigits);
    }
    return split;
}

float fractionValue(const QString& fraction)
{
    return static_cast<float>(leadingNumber(QString(QStringLiteral("0.") + fraction)));
}

bool isSouthOrWest(const QString& hemisphere)
{
    return hemisphere == QLatin1String("S") || hemisphere == QLatin1String("W");
}
} // namespace

CoordinateFields coordinateFields(const QString& value, const QString& hemisphere, CoordinateAxis axis)
{
    const QString dash = QStringLiteral("-");
    if (value.isEmpty())
        return { dash, dash, dash, dash };
    const SplitCoordinate split = splitCoordinate(value, axis);
    // Without exactly one dot only the hemisphere letter is kept.
    if (!split.valid)
        return { {}, {}, {}, hemisphere };
    // "038" is 0.038 of a minute, so 2.28 seconds, shown as "2.2800".
    const float seconds = fractionValue(split.fraction) * 60.0f;
    return { split.degrees, split.minutesAll.left(2), QString::asprintf("%.04f", static_cast<double>(seconds)), hemisphere };
}

QString decimalDegrees(const QString& value, const QString& hemisphere, CoordinateAxis axis)
{
    if (value.isEmpty())
        return {};
    const SplitCoordinate split = splitCoordinate(value, axis);
    if (!split.valid)
        return {};
    const auto degrees = static_cast<float>(leadingNumber(split.degrees));
    const auto minutes = static_cast<float>(leadingNumber(split.minutesAll));
    // "4807.038" gives 48 + 7.038 / 60, about 48.1173, or -48.1173 for S.
    float result = degrees + (minutes + fractionValue(split.fraction)) / 60.0f;
    if (isSouthOrWest(hemisphere))
        result = -result;
    return QString::asprintf("%.07f", static_cast<double>(result));
}

std::optional<double> decimalDegreesValue(const QString& value, const QString& hemisphere, CoordinateAxis axis)
{
    if (value.isEmpty())
        return std::nullopt;
    const SplitCoordinate split = splitCoordinate(value, axis);
    if (!split.valid)
        return std::nullopt;
    // The minutes are read as one decimal number, as written, rather than summed from parts.
    const double minutes = leadingNumber(QString(split.minutesAll + QLatin1Char('.') + split.fraction));
    const double result = leadingNumber(split.degrees) + minutes / 60.0;
    return isSouthOrWest(hemisphere) ? -result : result;
}
