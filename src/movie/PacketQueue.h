#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

struct AVPacket;

// Bounded ring of packets between the reader (command thread) and one video decoder. It
// holds at most capacity - 1 entries. Besides packets it carries two markers: the flush
// marker, queued when the queue is emptied for a seek (the decoder drops what it holds),
// and the drain marker at the end of the file (the decoder gives out its last pictures).
// Every entry carries the serial of the seek it belongs to.
class PacketQueue {
public:
    enum class Kind { Packet, Flush, Drain };

    explicit PacketQueue(unsigned capacity);
    ~PacketQueue();
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    unsigned capacity() const { return mCapacity; }
    unsigned count() const;
    bool isEmpty() const;
    bool isFull() const;
    int serial() const;

    // Moves the packet's contents into the queue (made ref-counted, so the payload is the
    // queue's own); false and untouched when full.
    bool putPacket(AVPacket* packet);
    bool putDrain();
    // Frees every queued packet, starts a new serial and queues the flush marker.
    void clearAndFlush();
    // Takes the front entry; a packet's contents move into `packet`.
    bool getPacket(AVPacket* packet, Kind& kind, int& serial);

    // Wake-ups for the consumer: every put and every wake() moves the ticket on.
    uint64_t wakeTicket() const;
    // Waits until the ticket moved past `ticket` or the timeout passed.
    void waitForWake(uint64_t ticket, std::chrono::milliseconds timeout) const;
    void wake();

private:
    struct Entry {
        AVPacket* packet;
        Kind kind;
        int serial;
    };

    bool put(Kind kind, AVPacket* packet);
    void freeQueued();

    const unsigned mCapacity;
    std::vector<Entry> mEntries;
    unsigned mFront = 0;
    unsigned mRear = 0;
    int mSerial = 0;
    uint64_t mTicket = 0;
    mutable std::mutex mMutex;
    mutable std::condition_variable mWake;
};
