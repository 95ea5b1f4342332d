#pragma once

#include <QString>

#include <optional>

// The GPS state of the current second, kept as the strings cut from its sentence.
class GpsState {
public:
    GpsState() { initGPSData(); }

    // Back to "no fix, no position, no speed"; forgets where the pin was placed.
    void initGPSData();
    // Cuts a GPRMC sentence into the fields below. Fields the sentence lacks keep their
    // values; nothing is checked (checksum, identifier, status).
    void parsingGPRMC(const QString& sentence);

    bool hasFix() const { return mCurrGPSSignal == QLatin1String("A"); }
    // Speed over ground in km/h or mi/h, truncated; none while the speed is "-99".
    std::optional<int> velocity(bool isKmMode) const;

    QString mCurrGPSSignal;
    QString mCurrLatitude;
    QString mCurrLatiHemi;
    QString mCurrLongitude;
    QString mCurrLongHemi;
    QString mCurrVelocity;
    QString mBeforeLatitude;
    QString mBeforeLongitude;
};
