#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// IEC 61937 bursts waiting for the digital output, each with the movie time it starts at.
// One writer (the command thread) and one reader (the output's thread) share it without a
// lock: each moves only its own index. The reader hands a burst out in pieces of any size
// and keeps its place in the front burst. clear() moves both and is made while the reader
// is held off (the movie's play lock).
class AudioRawDataQueue {
public:
    // Room for slotCount - 1 bursts of up to slotBytes each.
    AudioRawDataQueue(int slotCount, int slotBytes);

    void clear();
    bool isEmpty() const { return _front.load(std::memory_order_acquire) == _rear.load(std::memory_order_acquire); }
    bool isFull() const { return _front.load(std::memory_order_acquire) == next(_rear.load(std::memory_order_acquire)); }
    int burstCount() const;

    // Writer: queues a whole burst; false (nothing queued) when full or the burst is too long.
    bool putData(const uint8_t* burst, int size, double time);

    // Reader. Start time of the front burst, -1 when empty.
    double current() const;
    // Start time of the newest burst, -1 when empty.
    double lastTime() const;
    // Bytes of the front burst already handed out.
    int frontOffset() const { return _offset; }
    int frontSize() const;
    // Copies up to `count` bytes of the front burst from where the last read stopped; the
    // burst leaves once all of it went out. Returns the bytes copied (0 when empty).
    int read(uint8_t* out, int count);
    // Drops the front burst, read or not; false when empty.
    bool removeData();
    // Drops front bursts that start before `time`.
    void removeDataUntilTime(double time);

private:
    uint32_t next(uint32_t index) const { return (index + 1) % _slotCount; }

    const uint32_t _slotCount;
    const int _slotBytes;
    std::vector<uint8_t> _data;
    std::vector<int> _sizes;
    std::vector<double> _times;
    std::atomic<uint32_t> _front = 0;
    std::atomic<uint32_t> _rear = 0;
    int _offset = 0;
};
