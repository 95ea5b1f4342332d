#include "movie/AudioOutput.h"
#include "movie/AudioSystemHold.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// SDL's driver for the test; restores the tests' dummy driver.
class Driver {
public:
    explicit Driver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    ~Driver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

bool soundSystemUp()
{
    return SDL_WasInit(SDL_INIT_AUDIO) != 0;
}

// Opens and closes one default output; its error message when it would not open.
std::string openAndClose()
{
    std::unique_ptr<AudioOutput> output = AudioOutput::createDefault();
    std::string message;
    const bool opened = output->open(48000, [](int16_t*, int) {}, message);
    output->close();
    return opened ? std::string() : message;
}

} // namespace

TEST(AudioSystemHoldTest, OutputsOpenAndCloseOnAHeldSystemThatEndsWithTheHold)
{
    Driver driver("dummy");
    {
        AudioSystemHold hold;
        ASSERT_TRUE(hold.isHeld());
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(openAndClose(), "");
            EXPECT_TRUE(soundSystemUp()) << "round " << round;
        }
    }
    EXPECT_FALSE(soundSystemUp());
    // Unheld, each output starts the system and shuts it down.
    EXPECT_EQ(openAndClose(), "");
    EXPECT_FALSE(soundSystemUp());
}

TEST(AudioSystemHoldTest, WithoutASoundSystemOutputsStillTryAndSayWhy)
{
    Driver driver("no-such-driver");
    AudioSystemHold hold;
    EXPECT_FALSE(hold.isHeld());
    EXPECT_NE(openAndClose(), "");
    EXPECT_FALSE(soundSystemUp());
}
