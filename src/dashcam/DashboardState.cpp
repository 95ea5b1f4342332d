/*
 * Keeps the GPS state and copies it into the read-out and the map pin. A tick picks the sentence
 * of the current second and has mGps parse it; the refresh functions then derive digits, fix
 * image, coordinates and pin from mGps. Whatever changes mGps must therefore call refreshGPSUIItem
 * afterwards, or the old values stay shown. The graph marker depends on the playback time and the
 * movie's duration instead.
 */
#include "dashcam/DashboardState.h"


#include <cmath>

namespace {
const QString kDigitZero = QStringLiteral("number_0.png");

// Whole seconds, truncated toward zero; times outside int's range are not a second.
std::optional<int> wholeSecond(double seconds)
{
    // Checked before the cast, since converting NaN or a value int cannot hold is undefined.
    if (!std::isfinite(seconds) || seconds <= -2147483648.0 || seconds >= 2147483648.0)
        return std::nullopt;
    return static_cast<int>(std::trunc(seconds));
}
} // namespace

DashboardState::DashboardState()
{
    mMap.setMapPinItemWithLati(std::nullopt, std::nullopt);
    refreshVelocityUnit();
    refreshGPSUIItem();
}

void DashboardState::openRecording(const std::vector<std::string>& sentences, double durationSeconds)
{
    mSentences = sentences;
    mHasMovie = true;
    mDurationSeconds = durationSeconds;
    mMap.setMapPinItemWithLati(std::nullopt, std::nullopt);
    mGps.mCurrVelocity = QStringLiteral("-99");
    mGps.mCurrGPSSignal = QStringLiteral("V");
    mGps.mCurrLatitude.clear();
    mGps.mCurrLongitude.clear();
    refreshGPSUIItem();
}

void DashboardState::closeRecording()
{
    mSentences.clear();
    mHasMovie = false;
    mDurationSeconds = 0;
    mMap.setMapPinItemWithLati(std::nullopt, std::nullopt);
    touchBtnStop();
    // Set directly, because refreshGSensorUIItem does nothing once mHasMovie is false.
    mReadout.markerTotalSeconds = 0;
    mReadout.markerCurrentSecond = 0;
}

void DashboardState::setMovieDuration(double durationSeconds)
{
    mDurationSeconds = durationSeconds;
}

void DashboardState::checkCurrTimeAction(double seconds)
{
    const std::optional<int> second = wholeSecond(seconds);
    // Past the last sentence the GPS read-outs keep their last values while the marker goes on. A
    // time such as -0.5 truncates to 0 and takes the first sentence.
    if (second && *second >= 0 && static_cast<size_t>(*second) < mSentences.size()) {
        mGps.parsingGPRMC(QString::fromStdString(mSentences[static_cast<size_t>(*second)]));
        refreshGPSUIItem();
    }
    refreshGSensorUIItem(seconds);
}

void DashboardState::touchBtnVelocity()
{
    mIsKmMode = !mIsKmMode;
    refreshVelocityUnit();
}

void DashboardState::touchBtnStop()
{
    mGps.initGPSData();
    refreshGPSUIItem();
}

void DashboardState::refreshGPSUIItem()
{
    refreshVelocityUIItem();
    refreshGPSSignalUIItem();
    refreshGPSDataUIItem();
    refreshMapUIItem();
}

void DashboardState::refreshVelocityUIItem()
{
    auto& digits = mReadout.speedDigitImages;
    // Zeros first, so that without a speed or a fix the display reads 000.
    digits.fill(kDigitZero);
    const std::optional<int> speed = mGps.velocity(mIsKmMode);
    if (!speed || !mGps.hasFix())
        return;
    // Padded to three digits, one image each: 7 becomes "007".
    const QString text = QString::number(*speed).rightJustified(3, QLatin1Char('0'));
    for (int i = 0; i < 3; ++i)
        digits[i] = QStringLiteral("number_%1.png").arg(text.at(i));
}

void DashboardState::refreshGPSSignalUIItem()
{
    mReadout.gpsSignalImage = mGps.hasFix() ? QStringLiteral("gps_on.png") : QStringLiteral("gps_off.png");
}

void DashboardState::refreshGPSDataUIItem()
{
    mReadout.latitude = coordinateFields(mGps.mCurrLatitude, mGps.mCurrLatiHemi, CoordinateAxis::Latitude);
    mReadout.longitude = coordinateFields(mGps.mCurrLongitude, mGps.mCurrLongHemi, CoordinateAxis::Longitude);
}

void DashboardState::refreshMapUIItem()
{
    mMap.refreshMapUIItem(mGps);
}

void DashboardState::refreshGSensorUIItem(double seconds)
{
    if (!mHasMovie)
        return;
    // Whole seconds: 65.9 becomes 65, and a duration that wholeSecond rejects becomes 0.
    mReadout.markerTotalSeconds = wholeSecond(mDurationSeconds).value_or(0);
    mReadout.markerCurrentSecond = wholeSecond(seconds).value_or(0);
}

void DashboardState::refreshVelocityUnit()
{
    mReadout.velocityUnitImage = mIsKmMode ? QStringLiteral("km_h.png") : QStringLiteral("mi_h.png");
}
