/*
 * Takes one counted start of SDL's audio and returns it only if it succeeded.
 */
#include "movie/AudioSystemHold.h"

#include "movie/AudioOutput_SDL.h"

#include <string>

AudioSystemHold::AudioSystemHold()
{
    std::string message;
    _held = AudioOutput_SDL::startSubsystem(message);
}

AudioSystemHold::~AudioSystemHold()
{
    if (_held)
        AudioOutput_SDL::stopSubsystem();
}
