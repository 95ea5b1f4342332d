/*
 * Follows a GPRMC sentence through to speed, coordinate text and a map pin. GpsState cuts the
 * sentence into string fields and keeps them between calls, the coordinate functions turn such
 * fields into degree parts or decimal degrees, and MapPinState compares the position with the last
 * one it handled before it touches the pin. A sentence has to be parsed before the map is
 * refreshed, since the map reads the state as it then stands. The sentence writer is tested apart,
 * as the way from numbers back to text.
 */
#include "dashcam/CoordinateFormat.h"
#include "dashcam/GprmcSentence.h"
#include "dashcam/GpsState.h"
#include "dashcam/MapPinState.h"

#include <gtest/gtest.h>

namespace {
const QString kMunich = QStringLiteral("$GPRMC,,A,4807.038,N,01131.000,E,022.4,,,,");
}

TEST(GpsState, CutsTheSentenceIntoTheCurrentState)
{
    GpsState gps;
    gps.parsingGPRMC(kMunich);
    EXPECT_EQ(gps.mCurrGPSSignal, "A");
    EXPECT_EQ(gps.mCurrLatitude, "4807.038");
    EXPECT_EQ(gps.mCurrLatiHemi, "N");
    EXPECT_EQ(gps.mCurrLongitude, "01131.000");
    EXPECT_EQ(gps.mCurrLongHemi, "E");
    EXPECT_EQ(gps.mCurrVelocity, "022.4");
    // The field is in knots and the result is cut, not rounded: 22.4 * 1.852 = 41.48 gives 41
    // km/h, and 22.4 * 1.1508 = 25.78 gives 25 mph.
    EXPECT_EQ(gps.velocity(true), 41);
    EXPECT_EQ(gps.velocity(false), 25);

    // A short sentence keeps the fields it lacks, speed included.
    gps.parsingGPRMC(QStringLiteral("$GPRMC,,V,,"));
    EXPECT_EQ(gps.mCurrGPSSignal, "V");
    // Latitude is present but empty, so it overwrites the old value; the sentence ends before
    // longitude, so that one stays. The state can thus mix fields of two sentences.
    EXPECT_EQ(gps.mCurrLatitude, "");
    EXPECT_EQ(gps.mCurrLongitude, "01131.000");
    EXPECT_EQ(gps.mCurrVelocity, "022.4");

    gps.initGPSData();
    EXPECT_EQ(gps.mCurrGPSSignal, "V");
    // The text -99 stands for no speed and yields nullopt, unlike the -12.0 tested below, which
    // reads as 0.
    EXPECT_EQ(gps.mCurrVelocity, "-99");
    EXPECT_EQ(gps.velocity(true), std::nullopt);
}

TEST(GpsState, SpeedValues)
{
    struct Case {
        const char* field;
        bool km;
        int expected;
    };
    const Case cases[] = {
        { "54.0", true, 100 },  // 100.008
        { "5.4", true, 10 },    // 10.0008
        { "000.0", true, 0 },
        { "30", false, 34 },    // 34.5
        { "fast", true, 0 },    // not a number
        { "-12.0", true, 0 },   // a broken sentence, not a speed
        { "1e30", true, 2147483647 },
    };
    for (const Case& c : cases) {
        GpsState gps;
        gps.mCurrVelocity = QString::fromLatin1(c.field);
        EXPECT_EQ(gps.velocity(c.km), c.expected) << c.field;
    }
}

TEST(CoordinateFormat, DegreeMinuteSecondFields)
{
    using Axis = CoordinateAxis;
    struct Case {
        const char* value;
        const char* hemi;
        Axis axis;
        CoordinateFields expected;
    };
    // The last two digits before the point are minutes, those before them degrees, and the
    // fraction times 60 is seconds: .038 * 60 = 2.28. In 123.5 the digits are too few for degrees
    // and minutes, yet the seconds still come out. With no point or two, the hemisphere alone
    // survives.
    const Case cases[] = {
        { "4807.038", "N", Axis::Latitude, { "48", "07", "2.2800", "N" } },
        { "01131.000", "E", Axis::Longitude, { "011", "31", "0.0000", "E" } },
        { "12807.5", "S", Axis::Latitude, { "128", "07", "30.0000", "S" } },
        { "123.5", "N", Axis::Latitude, { "", "", "30.0000", "N" } },
        { "48.07.038", "N", Axis::Latitude, { "", "", "", "N" } },
        { "4807", "N", Axis::Latitude, { "", "", "", "N" } },
        { "", "N", Axis::Latitude, { "-", "-", "-", "-" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(coordinateFields(c.value, c.hemi, c.axis), c.expected) << c.value;
}

TEST(CoordinateFormat, DecimalDegreesInSinglePrecisionSignedByHemisphere)
{
    using Axis = CoordinateAxis;
    // 48 + 7.038 / 60 is 48.1173; 48.1172981 is the nearest single-precision value, so computing
    // in double would change the text.
    EXPECT_EQ(decimalDegrees("4807.038", "N", Axis::Latitude), "48.1172981");
    EXPECT_EQ(decimalDegrees("01131.000", "E", Axis::Longitude), "11.5166664");
    EXPECT_EQ(decimalDegrees("4807.038", "S", Axis::Latitude), "-48.1172981");
    EXPECT_EQ(decimalDegrees("01131.000", "W", Axis::Longitude), "-11.5166664");
    EXPECT_EQ(decimalDegrees("123.5", "N", Axis::Latitude), "0.0083333");
    EXPECT_EQ(decimalDegrees("48.07.038", "N", Axis::Latitude), "");
    EXPECT_EQ(decimalDegrees("", "N", Axis::Latitude), "");
}

TEST(MapPinState, DefaultsAndPlacement)
{
    MapPinState map;
    EXPECT_EQ(map.region().center, MapPinState::kDefaultRegionCenter);
    EXPECT_DOUBLE_EQ(map.region().latitudeSpan, 0.02);
    EXPECT_FALSE(map.pin());

    // Missing and empty values differ: nullopt selects the default place, while an empty string
    // changes nothing.
    map.setMapPinItemWithLati(std::nullopt, std::nullopt);
    ASSERT_TRUE(map.pin());
    EXPECT_EQ(*map.pin(), MapPinState::kDefaultPin);
    EXPECT_EQ(map.region().center, MapPinState::kDefaultPin);
    EXPECT_NEAR(map.region().latitudeSpan * 111320, 400, 1);

    map.setMapPinItemWithLati(QStringLiteral(""), QStringLiteral("11.5"));
    EXPECT_EQ(*map.pin(), MapPinState::kDefaultPin) << "an empty value places no pin";
    map.setMapItemWithLati(QStringLiteral("10"), QStringLiteral(""));
    EXPECT_EQ(map.region().center, MapPinState::kDefaultPin) << "an empty value leaves the map";
}

TEST(MapPinState, PinFollowsThePositionOnlyWhenItChanges)
{
    GpsState gps;
    MapPinState map;
    gps.parsingGPRMC(kMunich);
    map.refreshMapUIItem(gps);
    ASSERT_TRUE(map.pin());
    EXPECT_NEAR(map.pin()->latitude, 48.1172981, 1e-7);
    EXPECT_NEAR(map.pin()->longitude, 11.5166664, 1e-7);

    // No fix: the pin goes and is not replaced; the same empty position leaves it so.
    gps.parsingGPRMC(QStringLiteral("$GPRMC,,V,,,,,,,,,,N"));
    map.refreshMapUIItem(gps);
    EXPECT_FALSE(map.pin());
    // The pin set by hand is a probe: a refresh that acted on the same empty position again would
    // remove it.
    map.setMapPinItemWithLati(std::nullopt, std::nullopt);
    map.refreshMapUIItem(gps);
    EXPECT_TRUE(map.pin()) << "unchanged position: nothing is done";

    gps.parsingGPRMC(QStringLiteral("$GPRMC,,A,48.07.038,N,01131.000,E,0,,,,"));
    map.refreshMapUIItem(gps);
    EXPECT_FALSE(map.pin()) << "a position of unexpected shape places no pin";

    gps.parsingGPRMC(QStringLiteral("$GPRMC,,A,3351.000,S,15112.000,W,0,,,,"));
    map.refreshMapUIItem(gps);
    ASSERT_TRUE(map.pin());
    // 33 + 51 / 60 = 33.85, negative for S. The tolerance is wider than above because
    // single-precision values near 151 lie about 1.5e-5 apart.
    EXPECT_NEAR(map.pin()->latitude, -33.85, 1e-5);
    EXPECT_NEAR(map.pin()->longitude, -151.2, 1e-5);
}

TEST(GprmcSentence, WritesAValidSentenceThatReadsBack)
{
    GprmcFix fix;
    fix.year = 2026;
    fix.month = 12;
    fix.day = 15;
    fix.hour = 8;
    fix.minute = 15;
    fix.second = 2;
    fix.valid = true;
    fix.latitude = -33.85;
    fix.longitude = -151.2;
    fix.speedKnots = 22.4;
    fix.courseDegrees = 84.4;
    const std::string sentence = makeGprmcSentence(fix);
    EXPECT_EQ(sentence.substr(0, sentence.find('*')), "$GPRMC,081502.00,A,3351.0000,S,15112.0000,W,22.4,84.4,151226,,,A");
    const std::string body = sentence.substr(1, sentence.find('*') - 1);
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", nmeaChecksum(body));
    EXPECT_EQ(sentence.substr(sentence.find('*') + 1), std::string(expected) + "\r\n");
    EXPECT_LE(sentence.size(), 75u);

    // Minutes that round up to 60 carry into the degrees.
    fix.latitude = 37.9999999;
    // 0.9999999 * 60 = 59.999994 rounds to 60.0000 at four decimals; without the carry the text
    // would read 3760.0000.
    EXPECT_NE(makeGprmcSentence(fix).find(",3800.0000,N,"), std::string::npos);

    fix.valid = false;
    // Without a fix, time and date stay while position, speed and course are left empty, though
    // the struct still holds them.
    EXPECT_EQ(makeGprmcSentence(fix).rfind("$GPRMC,081502.00,V,,,,,,,151226,,,N*", 0), 0u);
}
