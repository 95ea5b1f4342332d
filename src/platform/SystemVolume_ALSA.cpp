/*
 * Reads and sets the playback level of an ALSA mixer, converting between the card's own integer
 * range and 0..1. Each call opens the mixer, picks one element, does its work and closes the mixer
 * again, so no handle or element is kept between calls. A failure at any step ends in kUnknown for
 * reading or false for setting.
 */
#include "platform/SystemVolume_ALSA.h"

#include "platform/AlsaErrorLog.h"
#include "platform/VolumeRounding.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace {

struct MixerCloser {
    void operator()(snd_mixer_t* mixer) const { snd_mixer_close(mixer); }
};
using MixerPtr = std::unique_ptr<snd_mixer_t, MixerCloser>;

MixerPtr openMixer(const std::string& name)
{
    snd_mixer_t* raw = nullptr;
    if (snd_mixer_open(&raw, 0) < 0)
        return nullptr;
    // Owned from here on, so the early return below closes the mixer as well.
    MixerPtr mixer(raw);
    // The order matters: the mixer is attached to a card, the simple element class is registered,
    // and loading then fills in the elements. Before that there is nothing to iterate over.
    if (snd_mixer_attach(raw, name.c_str()) < 0 || snd_mixer_selem_register(raw, nullptr, nullptr) < 0
        || snd_mixer_load(raw) < 0)
        return nullptr;
    return mixer;
}

// "Master" when the card has one, else its first element with a playback volume.
snd_mixer_elem_t* playbackMaster(snd_mixer_t* mixer)
{
    snd_mixer_elem_t* first = nullptr;
    for (snd_mixer_elem_t* elem = snd_mixer_first_elem(mixer); elem; elem = snd_mixer_elem_next(elem)) {
        if (!snd_mixer_selem_is_active(elem) || !snd_mixer_selem_has_playback_volume(elem))
            continue;
        if (std::string_view(snd_mixer_selem_get_name(elem)) == "Master")
            return elem;
        if (!first)
            first = elem;
    }
    return first;
}

// The mean of the front pair, or the mono channel.
bool readRaw(snd_mixer_elem_t* elem, long& raw)
{
    long sum = 0;
    int channels = 0;
    for (snd_mixer_selem_channel_id_t channel : {SND_MIXER_SCHN_FRONT_LEFT, SND_MIXER_SCHN_FRONT_RIGHT}) {
        long value = 0;
        if (!snd_mixer_selem_has_playback_channel(elem, channel)
            || snd_mixer_selem_get_playback_volume(elem, channel, &value) < 0)
            continue;
        sum += value;
        ++channels;
    }
    // With neither channel readable, raw is left untouched and the division by zero is avoided.
    if (channels == 0)
        return false;
    // Integer division drops the half: 40 and 45 give 42.
    raw = sum / channels;
    return true;
}

} // namespace

SystemVolume_ALSA::SystemVolume_ALSA(std::string mixerName)
    : mMixerName(std::move(mixerName))
{
    routeAlsaErrorsToLog();
}

float SystemVolume_ALSA::levelFromRaw(long raw, long minimum, long maximum)
{
    // An empty range has no meaningful level and would divide by zero.
    if (maximum <= minimum)
        return kUnknown;
    // In a range of 10..210 a raw value of 60 gives 50 / 200 = 0.25.
    const double level = std::clamp(double(raw - minimum) / double(maximum - minimum), 0.0, 1.0);
    return float(roundedToHundredths(level));
}

long SystemVolume_ALSA::rawFromLevel(float level, long minimum, long maximum)
{
    const double clamped = std::clamp(double(level), 0.0, 1.0);
    // Rounds to the nearest step: 0.5 in a range of 0..87 is 43.5 and becomes 44. Reading it back
    // can therefore give a slightly different level.
    return minimum + std::lround(clamped * double(maximum - minimum));
}

float SystemVolume_ALSA::volume()
{
    // Declared before the element so that it stays open for as long as the element is used.
    const MixerPtr mixer = openMixer(mMixerName);
    snd_mixer_elem_t* master = mixer ? playbackMaster(mixer.get()) : nullptr;
    long minimum = 0;
    long maximum = 0;
    long raw = 0;
    if (!master || snd_mixer_selem_get_playback_volume_range(master, &minimum, &maximum) < 0 || !readRaw(master, raw))
        return kUnknown;
    return levelFromRaw(raw, minimum, maximum);
}

bool SystemVolume_ALSA::setVolume(float volume)
{
    const MixerPtr mixer = openMixer(mMixerName);
    snd_mixer_elem_t* master = mixer ? playbackMaster(mixer.get()) : nullptr;
    long minimum = 0;
    long maximum = 0;
    if (!master || snd_mixer_selem_get_playback_volume_range(master, &minimum, &maximum) < 0 || maximum <= minimum)
        return false;
    const float level = float(roundedToHundredths(std::clamp(double(volume), 0.0, 1.0)));
    // Sets all channels to one value, so a difference between left and right is lost.
    return snd_mixer_selem_set_playback_volume_all(master, rawFromLevel(level, minimum, maximum)) >= 0;
}
