#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The sub-picture packets of an MPEG-2 program stream: private stream 1 with sub-stream
// 0x20 + slot. Everything else is skipped; a malformed or MPEG-1 packet ends the stream.
struct VobSubPacket {
    int slot;
    int64_t time;       // 90 kHz ticks: the packet's own or the last one before it
    uint64_t position;  // of its start code in the file
    std::string_view data;
};

std::vector<VobSubPacket> splitVobSubPackets(std::string_view stream);
