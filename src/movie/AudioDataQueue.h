#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

// A byte ring of 16-bit interleaved samples with the movie time of its end. At most
// capacity - 1 bytes are queued.
class AudioDataQueue {
public:
    explicit AudioDataQueue(uint32_t capacity);

    void clear();
    bool isEmpty() const { return _front == _rear; }
    bool isFull() const { return _front == (_rear + 1) % _capacity; }
    // Bytes per second of the queued audio.
    int bitRate() const { return _bitRate; }
    void setBitRate(int bytesPerSecond) { _bitRate = bytesPerSecond; }
    int dataSize() const;
    int freeSize() const;

    // Appends `count` bytes that start at `time`; false (nothing queued) without room.
    bool putData(const uint8_t* data, int count, double time);
    // Takes `count` bytes from the front; `time` is the time just after them. False (nothing
    // taken) when fewer are queued.
    bool getData(uint8_t* buffer, int count, double& time);
    // Drops up to `count` bytes from the front; returns how many went.
    int discard(int count);
    // Time of the first queued byte.
    double frontTime() const;

private:
    int dataSizeLocked() const;
    void copyOut(uint8_t* buffer, int count);

    const uint32_t _capacity;
    std::unique_ptr<uint8_t[]> _data;
    mutable std::mutex _mutex;
    std::atomic<int> _bitRate = 1;
    double _time = 0;
    std::atomic<uint32_t> _front = 0;
    std::atomic<uint32_t> _rear = 0;
};
