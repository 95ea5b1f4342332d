/*
 * Implements a ring of preallocated packets under one mutex. Puts move a packet's reference into
 * the slot at mRear and gets move it out at mFront, so the slots' AVPacket objects are reused
 * until destruction. Equal indices mean empty, which is why one slot stays free when full. A
 * consumer should take its ticket before it looks at the queue, then wait on that ticket.
 */
#include "movie/PacketQueue.h"

extern "C" {
#include <libavcodec/packet.h>
}

#include <new>

// With one slot kept free, a capacity of 1 could hold nothing, hence the minimum of 2.
PacketQueue::PacketQueue(unsigned capacity)
    : mCapacity(capacity < 2 ? 2 : capacity)
{
    mEntries.reserve(mCapacity);
    for (unsigned i = 0; i < mCapacity; ++i) {
        AVPacket* packet = av_packet_alloc();
        if (!packet)
            throw std::bad_alloc();
        mEntries.push_back(Entry{packet, Kind::Packet, 0});
    }
}

PacketQueue::~PacketQueue()
{
    for (Entry& entry : mEntries)
        av_packet_free(&entry.packet);
}

unsigned PacketQueue::count() const
{
    std::lock_guard lock(mMutex);
    // Adding the capacity first keeps the unsigned subtraction from wrapping: capacity 8, front 6,
    // rear 1 gives 3.
    return (mCapacity + mRear - mFront) % mCapacity;
}

bool PacketQueue::isEmpty() const
{
    std::lock_guard lock(mMutex);
    return mFront == mRear;
}

bool PacketQueue::isFull() const
{
    std::lock_guard lock(mMutex);
    return mFront == (mRear + 1) % mCapacity;
}

int PacketQueue::serial() const
{
    std::lock_guard lock(mMutex);
    return mSerial;
}

bool PacketQueue::putPacket(AVPacket* packet)
{
    if (av_packet_make_refcounted(packet) < 0)
        return false;
    return put(Kind::Packet, packet);
}

bool PacketQueue::putDrain()
{
    return put(Kind::Drain, nullptr);
}

bool PacketQueue::put(Kind kind, AVPacket* packet)
{
    {
        std::lock_guard lock(mMutex);
        if (mFront == (mRear + 1) % mCapacity)
            return false;
        Entry& entry = mEntries[mRear];
        if (packet)
            av_packet_move_ref(entry.packet, packet);
        entry.kind = kind;
        entry.serial = mSerial;
        mRear = (mRear + 1) % mCapacity;
        ++mTicket;
    }
    mWake.notify_all();
    return true;
}

// The caller must hold mMutex.
void PacketQueue::freeQueued()
{
    for (unsigned i = mFront; i != mRear; i = (i + 1) % mCapacity)
        av_packet_unref(mEntries[i].packet);
    mRear = mFront;
}

void PacketQueue::clearAndFlush()
{
    {
        std::lock_guard lock(mMutex);
        freeQueued();
        ++mSerial;
        // Needs no check for a full ring: it was just emptied and has at least two slots.
        Entry& entry = mEntries[mRear];
        entry.kind = Kind::Flush;
        entry.serial = mSerial;
        mRear = (mRear + 1) % mCapacity;
        ++mTicket;
    }
    mWake.notify_all();
}

bool PacketQueue::getPacket(AVPacket* packet, Kind& kind, int& serial)
{
    std::lock_guard lock(mMutex);
    if (mFront == mRear)
        return false;
    Entry& entry = mEntries[mFront];
    // Moving a reference overwrites the target without freeing it, so the caller's old payload is
    // released first.
    av_packet_unref(packet);
    av_packet_move_ref(packet, entry.packet);
    kind = entry.kind;
    serial = entry.serial;
    mFront = (mFront + 1) % mCapacity;
    return true;
}

uint64_t PacketQueue::wakeTicket() const
{
    std::lock_guard lock(mMutex);
    return mTicket;
}

void PacketQueue::waitForWake(uint64_t ticket, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mMutex);
    // A put made after the ticket was taken has already changed mTicket, so the wait returns at
    // once.
    mWake.wait_for(lock, timeout, [&] { return mTicket != ticket; });
}

void PacketQueue::wake()
{
    {
        std::lock_guard lock(mMutex);
        ++mTicket;
    }
    mWake.notify_all();
}
