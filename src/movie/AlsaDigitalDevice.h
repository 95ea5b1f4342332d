#pragma once

#include <string>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

// The ALSA PCMs that can carry IEC 61937 bursts: the cards' HDMI and S/PDIF outputs, then the
// configuration's own "iec958". Looked up anew each time: cards and cables come and go.
class AlsaDigitalDevice {
public:
    static std::vector<std::string> candidates();
    // Whether the device an open HDMI PCM plays to has a sink attached that decodes AC-3 or
    // DTS, from the sink's audio description (ELD) the card read over the cable. Other
    // outputs cannot tell; they pass.
    static bool reachesDecoder(const std::string& device, snd_pcm_t* pcm);
    // Whether an ELD lists AC-3 or DTS among the sink's audio formats.
    static bool eldListsSurround(const unsigned char* eld, int size);
    // The name that opens `device` with the IEC958 channel status of non-audio data at
    // `sampleRate`, so that the receiver decodes instead of playing the bursts as noise.
    static std::string nonAudioName(const std::string& device, int sampleRate);
    // Opens `device` for non-audio data at `sampleRate` for this process alone, with nothing
    // converting the bursts on the way. ALSA's error code (0 on success).
    static int open(const std::string& device, int sampleRate, snd_pcm_t** pcm, bool nonBlocking = false);
    // Whether an HDMI output has a sink that decodes AC-3 or DTS. An S/PDIF jack cannot tell
    // whether a decoder listens and does not count.
    static bool hasDecodingSink();
};
