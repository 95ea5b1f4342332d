/*
 * Feeds hand-made RMC sentences, one for each second, to the dashboard state and checks what it
 * would show. Opening a recording takes the sentences and the length in seconds; a tick with the
 * play time then picks the sentence of that second and refreshes digits, coordinates, GPS lamp and
 * marker. Opening alone leaves the readouts blank, so a test that expects a speed has to tick
 * first.
 */
#include "dashcam/DashboardState.h"
#include "dashcam/GprmcSentence.h"

#include <gtest/gtest.h>

namespace {
using Digits = std::array<QString, 3>;

// Turns three characters into the image names of the three places: "025" gives number_0.png,
// number_2.png and number_5.png. Shorter text would be read past its end.
Digits digits(const char* d)
{
    return { QStringLiteral("number_%1.png").arg(QLatin1Char(d[0])), QStringLiteral("number_%1.png").arg(QLatin1Char(d[1])),
             QStringLiteral("number_%1.png").arg(QLatin1Char(d[2])) };
}

std::vector<std::string> sentences(std::vector<std::string> list)
{
    return list;
}

// The position is fixed at 48°07.038' N, 11°31.000' E; time, date and checksum are left out, so
// only status and speed vary.
std::string speedSentence(const char* status, const char* knots)
{
    return std::string("$GPRMC,,") + status + ",4807.038,N,01131.000,E," + knots + ",,,,";
}
} // namespace

TEST(DashboardState, SpeedDigits)
{
    struct Case {
        const char* status;
        const char* knots;
        bool km;
        const char* expected;
    };
    // Speeds are cut, not rounded: 54.0 knots * 1.852 = 100.008 gives 100, and 22.4 knots are
    // 25.78 mi/h, shown as 025. Status V shows zeros whatever the speed. With four digits the
    // first three stay.
    const Case cases[] = {
        { "A", "000.0", true, "000" }, { "A", "54.0", true, "100" }, { "A", "5.4", true, "010" },
        { "A", "22.4", false, "025" }, { "V", "30", true, "000" },   { "A", "600", true, "111" }, // 1111 km/h
    };
    for (const Case& c : cases) {
        DashboardState state;
        state.openRecording(sentences({ speedSentence(c.status, c.knots) }), 1);
        if (!c.km)
            state.touchBtnVelocity();
        state.checkCurrTimeAction(0);
        EXPECT_EQ(state.readout().speedDigitImages, digits(c.expected)) << c.knots;
    }
}

TEST(DashboardState, TheSecondOfTheTimeSelectsTheSentence)
{
    // Second s carries s * 10 knots, so the velocity text tells which sentence was picked.
    std::vector<std::string> list;
    for (int s = 0; s < 6; ++s)
        list.push_back(speedSentence("A", std::to_string(s * 10).c_str()));
    DashboardState state;
    state.openRecording(sentences(list), 6);
    EXPECT_EQ(state.readout().speedDigitImages, digits("000"));
    EXPECT_EQ(state.readout().gpsSignalImage, "gps_off.png");
    EXPECT_EQ(state.readout().latitude.degrees, "-");

    state.checkCurrTimeAction(4.97);
    EXPECT_EQ(state.gps().mCurrVelocity, "40");
    state.checkCurrTimeAction(5.0);
    EXPECT_EQ(state.gps().mCurrVelocity, "50");
    EXPECT_EQ(state.readout().gpsSignalImage, "gps_on.png");
    // 4807.038 is 48 degrees and 07.038 minutes; the 0.038 minutes become 0.038 * 60 = 2.28
    // seconds.
    EXPECT_EQ(state.readout().latitude, (CoordinateFields { "48", "07", "2.2800", "N" }));
    // Past the GPS track, and before the start, the last sample stays shown.
    for (const double t : { 6.0, 60.0, -1.0, -3.0, 1e300 }) {
        state.checkCurrTimeAction(t);
        EXPECT_EQ(state.gps().mCurrVelocity, "50") << t;
    }
    // Truncated toward zero, -0.5 s is second 0.
    state.checkCurrTimeAction(-0.5);
    EXPECT_EQ(state.gps().mCurrVelocity, "0");
    EXPECT_EQ(state.readout().markerCurrentSecond, 0);
}

TEST(DashboardState, UnitSwitchShowsAtOnceDigitsOnTheNextTick)
{
    DashboardState state;
    state.openRecording(sentences({ speedSentence("A", "54.0") }), 1);
    state.checkCurrTimeAction(0.2);
    EXPECT_EQ(state.readout().velocityUnitImage, "km_h.png");
    state.touchBtnVelocity();
    EXPECT_FALSE(state.isKmMode());
    EXPECT_EQ(state.readout().velocityUnitImage, "mi_h.png");
    EXPECT_EQ(state.readout().speedDigitImages, digits("100"));
    state.checkCurrTimeAction(0.4);
    // 54.0 knots are 62.14 mi/h, cut to 062; the digits change only with this tick, the unit image
    // already did.
    EXPECT_EQ(state.readout().speedDigitImages, digits("062"));
}

TEST(DashboardState, MarkerFollowsTimeEvenWithoutGps)
{
    DashboardState state;
    state.checkCurrTimeAction(3);
    EXPECT_EQ(state.readout().markerTotalSeconds, 0) << "no movie: the marker is not updated";

    // Both the length and the time lose their fraction: 60.9 gives 60 and 30.7 gives 30.
    state.openRecording({}, 60.9);
    state.checkCurrTimeAction(30.7);
    EXPECT_EQ(state.readout().markerTotalSeconds, 60);
    EXPECT_EQ(state.readout().markerCurrentSecond, 30);
    EXPECT_EQ(state.readout().speedDigitImages, digits("000"));
    EXPECT_EQ(state.readout().longitude.hemisphere, "-");

    state.closeRecording();
    state.checkCurrTimeAction(45);
    EXPECT_EQ(state.readout().markerTotalSeconds, 0) << "a closed recording leaves no marker";
}

TEST(DashboardState, OpeningAndStoppingResetTheReadouts)
{
    DashboardState state;
    ASSERT_TRUE(state.map().pin());
    EXPECT_EQ(*state.map().pin(), MapPinState::kDefaultPin);

    state.openRecording(sentences({ speedSentence("A", "20") }), 1);
    state.checkCurrTimeAction(0);
    ASSERT_TRUE(state.map().pin());
    // 48 + 7.038 / 60 is 48.1173, and 48.1172981 is the nearest single-precision value. The
    // tolerance is tight enough to reject 48.1173 kept in double precision.
    EXPECT_NEAR(state.map().pin()->latitude, 48.1172981, 1e-7);

    // Stop clears digits, lamp and coordinates at once, without another tick.
    state.touchBtnStop();
    EXPECT_EQ(state.readout().speedDigitImages, digits("000"));
    EXPECT_EQ(state.readout().gpsSignalImage, "gps_off.png");
    EXPECT_EQ(state.readout().latitude, (CoordinateFields { "-", "-", "-", "-" }));
    // Forgetting the before-position makes the next refresh see no change: the pin stays.
    EXPECT_TRUE(state.map().pin());

    // A new recording places the default pin; its empty position then removes it.
    state.openRecording(sentences({ speedSentence("A", "20") }), 1);
    state.checkCurrTimeAction(0);
    state.openRecording(sentences({}), 1);
    EXPECT_FALSE(state.map().pin());
}
