#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// What an H.264 sequence parameter set says about the pictures: their size after cropping and
// the shape of their samples (0:1 when unstated), read without a decoder.
struct H264SequenceHeader {
    int width = 0;
    int height = 0;
    int sampleAspectNum = 0;
    int sampleAspectDen = 1;
    bool croppedLeft = false;

    // From the first sequence parameter set of an Annex B stretch (start-code separated units);
    // none when there is none or it cannot be read.
    static std::optional<H264SequenceHeader> findInAnnexB(const uint8_t* data, size_t size);
    // From one unit's payload (after its one-byte header), emulation prevention still in.
    static std::optional<H264SequenceHeader> read(const uint8_t* payload, size_t size);
};
