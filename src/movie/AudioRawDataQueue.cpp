/*
 * Passes whole bursts from a writer to a reader through fixed-size slots, with size and time kept
 * in parallel arrays. The writer fills a slot before it publishes _rear, and the reader finishes
 * with a slot before it publishes _front; these release stores, paired with acquire loads, keep
 * either side from touching a slot the other still uses. _offset belongs to the reader alone.
 */
#include "movie/AudioRawDataQueue.h"

#include <algorithm>
#include <cstring>

// One slot stays empty to tell full from empty, so at least two are needed.
AudioRawDataQueue::AudioRawDataQueue(int slotCount, int slotBytes)
    : _slotCount(uint32_t(std::max(slotCount, 2)))
    , _slotBytes(slotBytes)
    , _data(size_t(_slotCount) * size_t(slotBytes))
    , _sizes(_slotCount)
    , _times(_slotCount)
{
}

void AudioRawDataQueue::clear()
{
    _front.store(_rear.load(std::memory_order_acquire), std::memory_order_release);
    _offset = 0;
}

int AudioRawDataQueue::burstCount() const
{
    const uint32_t front = _front.load(std::memory_order_acquire);
    const uint32_t rear = _rear.load(std::memory_order_acquire);
    // With 4 slots, front 3 and rear 1 this gives (4 + 1 - 3) % 4 = 2.
    return int((_slotCount + rear - front) % _slotCount);
}

bool AudioRawDataQueue::putData(const uint8_t* burst, int size, double time)
{
    const uint32_t rear = _rear.load(std::memory_order_relaxed);
    if (size <= 0 || size > _slotBytes || next(rear) == _front.load(std::memory_order_acquire))
        return false;
    std::memcpy(&_data[size_t(rear) * size_t(_slotBytes)], burst, size_t(size));
    _sizes[rear] = size;
    _times[rear] = time;
    // Must come last: the store makes the slot's bytes, size and time visible to the reader.
    _rear.store(next(rear), std::memory_order_release);
    return true;
}

double AudioRawDataQueue::current() const
{
    const uint32_t front = _front.load(std::memory_order_relaxed);
    if (front == _rear.load(std::memory_order_acquire))
        return -1;
    return _times[front];
}

double AudioRawDataQueue::lastTime() const
{
    const uint32_t front = _front.load(std::memory_order_relaxed);
    const uint32_t rear = _rear.load(std::memory_order_acquire);
    if (front == rear)
        return -1;
    // Adding the slot count first keeps the index from going below zero: with 4 slots and rear 0
    // it gives 3.
    return _times[(rear + _slotCount - 1) % _slotCount];
}

int AudioRawDataQueue::frontSize() const
{
    const uint32_t front = _front.load(std::memory_order_relaxed);
    if (front == _rear.load(std::memory_order_acquire))
        return 0;
    return _sizes[front];
}

int AudioRawDataQueue::read(uint8_t* out, int count)
{
    const uint32_t front = _front.load(std::memory_order_relaxed);
    if (front == _rear.load(std::memory_order_acquire) || count <= 0)
        return 0;
    // A read stops at the end of the front burst even when count asks for more, so filling a
    // larger buffer takes several calls.
    const int copied = std::min(count, _sizes[front] - _offset);
    std::memcpy(out, &_data[size_t(front) * size_t(_slotBytes) + size_t(_offset)], size_t(copied));
    _offset += copied;
    if (_offset == _sizes[front])
        removeData();
    return copied;
}

bool AudioRawDataQueue::removeData()
{
    const uint32_t front = _front.load(std::memory_order_relaxed);
    if (front == _rear.load(std::memory_order_acquire))
        return false;
    _offset = 0;
    // From here on the writer may overwrite the slot.
    _front.store(next(front), std::memory_order_release);
    return true;
}

void AudioRawDataQueue::removeDataUntilTime(double time)
{
    while (!isEmpty() && current() < time)
        removeData();
}
