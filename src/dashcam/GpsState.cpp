/*
 * Holds the latest GPS fields as text and turns the speed into a number only on request.
 * parsingGPRMC overwrites the fields by position, and initGPSData has to run between unrelated
 * sentences if old values must not linger.
 */
#include "dashcam/GpsState.h"

#include "dashcam/LeadingNumber.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {
constexpr double kKnotsToKmh = 1.852;
constexpr double kKnotsToMph = 1.15;
} // namespace

void GpsState::initGPSData()
{
    mCurrGPSSignal = QStringLiteral("V");
    mCurrLatitude.clear();
    mCurrLatiHemi.clear();
    mCurrLongitude.clear();
    mCurrLongHemi.clear();
    mCurrVelocity = QStringLiteral("-99");
    mBeforeLatitude.clear();
    mBeforeLongitude.clear();
}

void GpsState::parsingGPRMC(const QString& sentence)
{
    const QStringList fields = sentence.split(QLatin1Char(','));
    QString* const targets[] = { &mCurrGPSSignal, &mCurrLatitude, &mCurrLatiHemi,
                                 &mCurrLongitude, &mCurrLongHemi, &mCurrVelocity };
    // Fields 0 and 1, the identifier and the time, are skipped; index - 2 picks the target, so
    // field 7 lands in mCurrVelocity.
    for (int index = 2; index < 8 && index < fields.size(); ++index)
        *targets[index - 2] = fields.at(index);
}

std::optional<int> GpsState::velocity(bool isKmMode) const
{
    // Only the text set by initGPSData means no speed; an empty speed field parses as 0 and gives
    // 0.
    if (mCurrVelocity == QLatin1String("-99"))
        return std::nullopt;
    const auto knots = static_cast<float>(leadingNumber(mCurrVelocity));
    const double value = static_cast<double>(knots) * (isKmMode ? kKnotsToKmh : kKnotsToMph);
    // A negative or absurd speed field is a broken sentence, not a speed to draw digits for.
    if (!(value > 0))
        return 0;
    // Converting a double beyond the range of int is undefined, so large speeds stop at the
    // maximum.
    if (value >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(value));
}
