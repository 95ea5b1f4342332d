/*
 * Queues bytes in a ring where _front is the next byte to read and _rear the next to write. Only
 * the time at the queue's end is stored; other times are worked out backwards from it by byte
 * count and bit rate, so the bit rate has to match the queued audio.
 */
#include "movie/AudioDataQueue.h"

#include <algorithm>
#include <cstring>

// One byte stays free to tell a full ring from an empty one, so a capacity below 2 could hold
// nothing.
AudioDataQueue::AudioDataQueue(uint32_t capacity)
    : _capacity(std::max<uint32_t>(capacity, 2))
    , _data(new uint8_t[_capacity])
{
}

void AudioDataQueue::clear()
{
    std::lock_guard guard(_mutex);
    _rear = _front.load();
}

int AudioDataQueue::dataSizeLocked() const
{
    // With capacity 10, front 8 and rear 3 this gives (10 + 3 - 8) % 10 = 5.
    return static_cast<int>((_capacity + _rear - _front) % _capacity);
}

int AudioDataQueue::dataSize() const
{
    std::lock_guard guard(_mutex);
    return dataSizeLocked();
}

int AudioDataQueue::freeSize() const
{
    return static_cast<int>(_capacity) - dataSize() - 1;
}

bool AudioDataQueue::putData(const uint8_t* data, int count, double time)
{
    std::lock_guard guard(_mutex);
    // freeSize() would lock the mutex a second time and cannot be used here.
    if (count < 0 || static_cast<int>(_capacity) - dataSizeLocked() - 1 < count)
        return false;
    const uint32_t rear = _rear;
    // A block that crosses the end is copied in two parts: with capacity 10 and rear 8, 5 bytes go
    // as 2 and 3, and rear becomes 3.
    const uint32_t first = std::min<uint32_t>(static_cast<uint32_t>(count), _capacity - rear);
    std::memcpy(_data.get() + rear, data, first);
    std::memcpy(_data.get(), data + first, static_cast<uint32_t>(count) - first);
    _rear = (rear + static_cast<uint32_t>(count)) % _capacity;
    _time = time + static_cast<double>(count) / _bitRate;
    return true;
}

bool AudioDataQueue::getData(uint8_t* buffer, int count, double& time)
{
    std::lock_guard guard(_mutex);
    const int size = dataSizeLocked();
    if (count < 0 || size < count)
        return false;
    // The bytes left behind separate this point from the end: 500 left at 1000 bytes per second
    // puts it 0.5 s before _time.
    time = _time - static_cast<double>(size - count) / _bitRate;
    copyOut(buffer, count);
    return true;
}

int AudioDataQueue::discard(int count)
{
    std::lock_guard guard(_mutex);
    const int dropped = std::clamp(count, 0, dataSizeLocked());
    _front = (_front + static_cast<uint32_t>(dropped)) % _capacity;
    return dropped;
}

double AudioDataQueue::frontTime() const
{
    std::lock_guard guard(_mutex);
    return _time - static_cast<double>(dataSizeLocked()) / _bitRate;
}

void AudioDataQueue::copyOut(uint8_t* buffer, int count)
{
    const uint32_t front = _front;
    const uint32_t first = std::min<uint32_t>(static_cast<uint32_t>(count), _capacity - front);
    std::memcpy(buffer, _data.get() + front, first);
    std::memcpy(buffer + first, _data.get(), static_cast<uint32_t>(count) - first);
    _front = (front + static_cast<uint32_t>(count)) % _capacity;
}
