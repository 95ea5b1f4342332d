#pragma once

// Decoder settings the application reads from its user defaults.
struct FFDecodingOptions {
    // Pictures per video track's image queue ("VideoQueueCapacity"); held to 8..99.
    int videoQueueCapacity = 8;
    // The decoders' fast flag ("UseFastDecoding").
    bool useFastDecoding = false;
    // An AVI without a usable index is indexed in the background while it plays.
    bool backgroundIndexing = true;

    static int clampedCapacity(int capacity) { return capacity < 8 ? 8 : capacity > 99 ? 99 : capacity; }
};
