#pragma once

#include <QString>

#include <optional>

enum class CoordinateAxis { Latitude, Longitude };

// The degree, minute and second text fields of one coordinate and its hemisphere letter.
struct CoordinateFields {
    QString degrees;
    QString minutes;
    QString seconds;
    QString hemisphere;

    bool operator==(const CoordinateFields&) const = default;
};

// Fields for a GPRMC coordinate ("4807.038" as ddmm.mmm, "01131.000" as dddmm.mmm).
// An empty value shows "-" everywhere; a value of unexpected shape shows "".
CoordinateFields coordinateFields(const QString& value, const QString& hemisphere, CoordinateAxis axis);

// Decimal degrees of a GPRMC coordinate, "%.07f" in single precision, negative in the
// southern and western hemispheres; "" when the value has no "." or more than one.
QString decimalDegrees(const QString& value, const QString& hemisphere, CoordinateAxis axis);

// The same position in double precision, taken from the digits of the text, for what leaves
// the read-outs (exports, the route); none where decimalDegrees gives "".
std::optional<double> decimalDegreesValue(const QString& value, const QString& hemisphere, CoordinateAxis axis);
