#pragma once

#include <cstdint>

// IEC 61937 data bursts: one compressed AC-3 or DTS frame wrapped for a digital receiver,
// carried as 16-bit stereo PCM (four bytes per sample period of the frame).
class Iec61937Burst {
public:
    enum class Codec { AC3, DTS };
    enum class Status { Ok, Malformed, TooLarge };

    static constexpr int kHeaderBytes = 8;
    static constexpr uint16_t kPa = 0xF872;
    static constexpr uint16_t kPb = 0x4E1F;
    // AC-3: 1536 samples a frame.
    static constexpr int kAc3Pitch = 6144;
    // The longest burst: a DTS frame of 2048 samples.
    static constexpr int kMaxPitch = 8192;

    // What a frame's header says.
    struct Frame {
        int size = 0;     // bytes of the frame, from its header (AC-3) or the packet (DTS)
        int samples = 0;  // sample periods it lasts
        int dataType = 0; // the burst's data type (Pc low byte)
        int bsmod = 0;    // AC-3 bitstream mode (Pc high byte)
        int pitch() const { return samples * 4; }
    };

    // Reads the frame at the start of `data`. Malformed: no sync word or a header that makes
    // no sense; TooLarge: the frame and the burst header do not fit the burst.
    static Status parse(Codec codec, const uint8_t* data, int size, Frame& frame);
    // Writes the whole burst (frame.pitch() bytes) of a parsed frame into `out`, which holds
    // kMaxPitch bytes.
    static void write(Codec codec, const Frame& frame, const uint8_t* data, bool bigEndian, uint8_t* out);
};
