#include "movie/AudioOutput_SDL.h"

#include <SDL.h>

#include <cstring>

namespace {
// About 21 ms at 48 kHz; 4096 bytes, which the file-writing driver passes through stdio's
// buffer unheld, so the file grows as the sound is rendered.
constexpr Uint16 kBufferFrames = 1024;

// Drivers that write nowhere audible have no delay before the "hearing".
bool isSilentDriver()
{
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && (std::strcmp(driver, "disk") == 0 || std::strcmp(driver, "dummy") == 0);
}
} // namespace

AudioOutput_SDL::~AudioOutput_SDL()
{
    close();
}

bool AudioOutput_SDL::open(int preferredRate, RenderCallback render, std::string& message)
{
    close();
    if (!startSubsystem(message))
        return false;
    _subsystemStarted = true;
    _render = std::move(render);
    SDL_AudioSpec wanted{};
    wanted.freq = preferredRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioOutput_SDL::renderThunk;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (_device == 0 || obtained.freq <= 0) {
        message = SDL_GetError();
        close();
        return false;
    }
    _sampleRate = obtained.freq;
    _latency = isSilentDriver() ? 0.0 : static_cast<double>(obtained.samples) / obtained.freq;
    return true;
}

void AudioOutput_SDL::start()
{
    if (_device != 0)
        SDL_PauseAudioDevice(_device, 0);
}

bool AudioOutput_SDL::stop()
{
    if (_device == 0)
        return true;
    SDL_PauseAudioDevice(_device, 1);
    return SDL_GetAudioDeviceStatus(_device) != SDL_AUDIO_PLAYING;
}

void AudioOutput_SDL::close()
{
    if (_device != 0)
        SDL_CloseAudioDevice(_device);
    _device = 0;
    if (_subsystemStarted)
        stopSubsystem();
    _subsystemStarted = false;
}

// Counted by SDL: it shuts down at the last stop.
bool AudioOutput_SDL::startSubsystem(std::string& message)
{
    // Left to itself SDL turns SIGTERM and SIGINT into events nobody reads, and the program
    // would outlive them; the application handles them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        return true;
    message = SDL_GetError();
    return false;
}

void AudioOutput_SDL::stopSubsystem()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput_SDL::renderThunk(void* self, uint8_t* stream, int length)
{
    auto* output = static_cast<AudioOutput_SDL*>(self);
    output->_render(reinterpret_cast<int16_t*>(stream), length / kBytesPerFrame);
}
