/*
 * Finds ALSA outputs for compressed audio bursts, opens them with a channel status that marks the
 * stream as non-audio, and reads an HDMI sink's ELD to learn whether it decodes AC-3 or DTS.
 * hasDecodingSink() walks the candidates without opening a PCM, while reachesDecoder() asks an
 * open PCM which card and device it landed on. Both end in eldDecodes(), which fetches the bytes
 * that eldListsSurround() parses. Nothing is kept between calls.
 */
#include "movie/AlsaDigitalDevice.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <cstdio>

namespace {

// Each flag turns off one automatic conversion; resampling, remixing, reformatting or software
// volume would change the bits and ruin the bursts.
constexpr int kOpenFlags = SND_PCM_NO_AUTO_RESAMPLE | SND_PCM_NO_AUTO_CHANNELS | SND_PCM_NO_AUTO_FORMAT | SND_PCM_NO_SOFTVOL;
// Where the sink's short audio descriptors start (after the monitor name), and the format
// codes of AC-3 and DTS in them.
constexpr int kEldBaselineStart = 20;
constexpr int kEldFormatAc3 = 2;
constexpr int kEldFormatDts = 7;
constexpr int kMaxPcmDevices = 32;

// The colon is part of the match, so a bare "iec958" does not pass; candidates() adds that one
// itself.
bool isDigitalName(const std::string& name)
{
    return name.rfind("hdmi:", 0) == 0 || name.rfind("iec958:", 0) == 0;
}

// A rate without a case of its own is announced as 48 kHz.
unsigned sampleRateCode(int sampleRate)
{
    switch (sampleRate) {
    case 32000: return IEC958_AES3_CON_FS_32000;
    case 44100: return IEC958_AES3_CON_FS_44100;
    case 88200: return IEC958_AES3_CON_FS_88200;
    case 96000: return IEC958_AES3_CON_FS_96000;
    case 176400: return IEC958_AES3_CON_FS_176400;
    case 192000: return IEC958_AES3_CON_FS_192000;
    default: return IEC958_AES3_CON_FS_48000;
    }
}

// "hdmi:CARD=PCH,DEV=1" -> "PCH"
std::string cardOf(const std::string& device)
{
    const size_t start = device.find("CARD=");
    if (start == std::string::npos)
        return "0";
    // In "hdmi:CARD=PCH,DEV=1" start is 5 and the comma is at 13, so 13 - 5 - 5 = 3 characters are
    // taken from position 10.
    const size_t end = device.find(',', start);
    return device.substr(start + 5, end == std::string::npos ? std::string::npos : end - start - 5);
}

// The ELD of a card's PCM device, as the card's "ELD" control holds it.
bool eldDecodes(const std::string& card, int device)
{
    snd_ctl_t* ctl = nullptr;
    if (snd_ctl_open(&ctl, card.c_str(), SND_CTL_NONBLOCK) < 0)
        return false;
    snd_ctl_elem_id_t* id = nullptr;
    // The alloca variants live on the stack until the function returns, so only ctl needs
    // releasing.
    snd_ctl_elem_id_alloca(&id);
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_PCM);
    snd_ctl_elem_id_set_name(id, "ELD");
    snd_ctl_elem_id_set_device(id, unsigned(device));
    snd_ctl_elem_info_t* info = nullptr;
    snd_ctl_elem_info_alloca(&info);
    snd_ctl_elem_info_set_id(info, id);
    snd_ctl_elem_value_t* value = nullptr;
    snd_ctl_elem_value_alloca(&value);
    snd_ctl_elem_value_set_id(value, id);
    bool decodes = false;
    // The info call also supplies the byte count for the parser. A device without an ELD control
    // fails here and counts as not decoding.
    if (snd_ctl_elem_info(ctl, info) == 0 && snd_ctl_elem_read(ctl, value) == 0) {
        const auto* eld = static_cast<const unsigned char*>(snd_ctl_elem_value_get_bytes(value));
        decodes = AlsaDigitalDevice::eldListsSurround(eld, int(snd_ctl_elem_info_get_count(info)));
    }
    snd_ctl_close(ctl);
    return decodes;
}

} // namespace

std::vector<std::string> AlsaDigitalDevice::candidates()
{
    std::vector<std::string> names;
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) == 0) {
        for (void** hint = hints; *hint; ++hint) {
            char* name = snd_device_name_get_hint(*hint, "NAME");
            char* direction = snd_device_name_get_hint(*hint, "IOID");
            // ALSA gives no IOID for a PCM that works in both directions, so a null direction is
            // accepted.
            if (name && (!direction || std::string(direction) == "Output") && isDigitalName(name))
                names.emplace_back(name);
            // ALSA allocates both hint strings for the caller; free() accepts the null ones.
            free(name);
            free(direction);
        }
        snd_device_name_free_hint(hints);
    }
    names.emplace_back("iec958");
    return names;
}

std::string AlsaDigitalDevice::nonAudioName(const std::string& device, int sampleRate)
{
    char status[96];
    // Each field takes at most 15 characters, so four of them and three commas make 63 and fit the
    // buffer.
    std::snprintf(status, sizeof status, "AES0=0x%x,AES1=0x%x,AES2=0x%x,AES3=0x%x",
        IEC958_AES0_NONAUDIO | IEC958_AES0_CON_NOT_COPYRIGHT, IEC958_AES1_CON_ORIGINAL | IEC958_AES1_CON_PCM_CODER,
        IEC958_AES2_CON_SOURCE_UNSPEC | IEC958_AES2_CON_CHANNEL_UNSPEC, sampleRateCode(sampleRate));
    // The first argument follows a colon and later ones a comma: "iec958" becomes
    // "iec958:AES0=...", while "hdmi:CARD=PCH,DEV=1" continues with ",AES0=...".
    return device + (device.find(':') == std::string::npos ? ":" : ",") + status;
}

int AlsaDigitalDevice::open(const std::string& device, int sampleRate, snd_pcm_t** pcm, bool nonBlocking)
{
    const int flags = kOpenFlags | (nonBlocking ? SND_PCM_NONBLOCK : 0);
    return snd_pcm_open(pcm, nonAudioName(device, sampleRate).c_str(), SND_PCM_STREAM_PLAYBACK, flags);
}

bool AlsaDigitalDevice::eldListsSurround(const unsigned char* eld, int size)
{
    if (size < kEldBaselineStart)
        return false;
    // The low five bits of byte 4 hold the monitor name's length, and the high four bits of byte 5
    // the number of 3-byte descriptors. With a 5-byte name the second descriptor starts at 20 + 5
    // + 3 = 28.
    const int nameLength = eld[4] & 0x1F;
    const int descriptorCount = eld[5] >> 4;
    for (int i = 0; i < descriptorCount; ++i) {
        const int at = kEldBaselineStart + nameLength + 3 * i;
        // A descriptor that would run past the data ends the search.
        if (at + 3 > size)
            return false;
        // The format sits in bits 3 to 6 of the first byte: 0x15 gives 2, which is AC-3.
        const int format = (eld[at] >> 3) & 0xF;
        if (format == kEldFormatAc3 || format == kEldFormatDts)
            return true;
    }
    return false;
}

bool AlsaDigitalDevice::reachesDecoder(const std::string& device, snd_pcm_t* pcm)
{
    if (device.rfind("hdmi:", 0) != 0)
        return true;
    snd_pcm_info_t* info = nullptr;
    snd_pcm_info_alloca(&info);
    // A negative card number means that the PCM is not tied to one sound card, so there is no ELD
    // to look up.
    if (snd_pcm_info(pcm, info) < 0 || snd_pcm_info_get_card(info) < 0)
        return false;
    return eldDecodes("hw:" + std::to_string(snd_pcm_info_get_card(info)), int(snd_pcm_info_get_device(info)));
}

bool AlsaDigitalDevice::hasDecodingSink()
{
    for (const std::string& candidate : candidates()) {
        if (candidate.rfind("hdmi:", 0) != 0)
            continue;
        // The sink may sit on any HDMI port of the card; a busy port is read all the same.
        const std::string card = cardOf(candidate);
        for (int device = 0; device < kMaxPcmDevices; ++device)
            if (eldDecodes("hw:" + card, device))
                return true;
    }
    return false;
}
