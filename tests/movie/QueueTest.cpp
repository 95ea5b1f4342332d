/*
 * Exercises the packet queue and the picture queue from a single thread, without a decoder.
 * Packets give up their payload to the queue and come out with a kind and a serial, while pictures
 * are shared by reference. A seek is modelled by clearing: each clear of the packet queue raises
 * its serial, and the picture queue then refuses pictures that carry an older one.
 */
#include "movie/ImageQueue.h"
#include "movie/PacketQueue.h"

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/frame.h>
}

#include <gtest/gtest.h>

#include <vector>

namespace {

// A packet with a payload of its own, like one the demuxer gives.
AVPacket* makePacket(int64_t pts)
{
    AVPacket* packet = av_packet_alloc();
    av_new_packet(packet, 64);
    packet->pts = pts;
    return packet;
}

TEST(PacketQueueTest, HoldsOneLessThanItsCapacity)
{
    PacketQueue queue(150);
    AVPacket* packet = av_packet_alloc();
    int puts = 0;
    for (int64_t i = 0; i < 200; ++i) {
        // A successful put has emptied the packet, so a new payload can be allocated into it
        // without losing the last one. The bound of 200 ends the loop even if the queue never
        // refused.
        av_new_packet(packet, 16);
        if (!queue.putPacket(packet))
            break;
        ++puts;
    }
    EXPECT_EQ(puts, 149);
    EXPECT_TRUE(queue.isFull());
    EXPECT_NE(packet->data, nullptr) << "a refused packet stays with the caller";
    // Also frees the payload of the refused packet, which still belongs to this test.
    av_packet_free(&packet);
}

TEST(PacketQueueTest, ClearFreesPacketsAndQueuesTheFlushMarkerWithANewSerial)
{
    PacketQueue queue(8);
    for (int64_t pts = 0; pts < 5; ++pts) {
        AVPacket* packet = makePacket(pts);
        ASSERT_TRUE(queue.putPacket(packet));
        EXPECT_EQ(packet->data, nullptr) << "the payload moved into the queue";
        av_packet_free(&packet);
    }
    const int before = queue.serial();
    queue.clearAndFlush();
    queue.clearAndFlush(); // a marker still queued from an earlier seek is simply dropped
    EXPECT_EQ(queue.count(), 1u);

    AVPacket* out = av_packet_alloc();
    PacketQueue::Kind kind;
    int serial = 0;
    ASSERT_TRUE(queue.getPacket(out, kind, serial));
    EXPECT_EQ(kind, PacketQueue::Kind::Flush);
    // Both clears raised the serial, though only one marker is left, so a reader sees the latest
    // serial and not one per marker.
    EXPECT_EQ(serial, before + 2);
    // An empty queue answers false at once instead of waiting.
    EXPECT_FALSE(queue.getPacket(out, kind, serial));

    AVPacket* packet = makePacket(42);
    ASSERT_TRUE(queue.putPacket(packet));
    // The drain marker queues behind the packet, so the packet must come out first.
    ASSERT_TRUE(queue.putDrain());
    ASSERT_TRUE(queue.getPacket(out, kind, serial));
    EXPECT_EQ(kind, PacketQueue::Kind::Packet);
    EXPECT_EQ(out->pts, 42);
    EXPECT_EQ(serial, before + 2);
    ASSERT_TRUE(queue.getPacket(out, kind, serial));
    EXPECT_EQ(kind, PacketQueue::Kind::Drain);
    av_packet_free(&packet);
    av_packet_free(&out);
}

TEST(PacketQueueTest, WaitEndsOnPutOrWake)
{
    PacketQueue queue(8);
    // The ticket has to be taken before the wake. Taken afterwards it would be current, and the
    // wait could last the full hour.
    const uint64_t ticket = queue.wakeTicket();
    queue.wake();
    queue.waitForWake(ticket, std::chrono::hours(1)); // returns at once: the ticket moved
    EXPECT_NE(queue.wakeTicket(), ticket);
}

TEST(ImageQueueTest, DecoderStopsThreeShortOfCapacity)
{
    // Three places stay free: 8 - 3 = 5 and 20 - 3 = 17. The loop relies on hasRoom turning false
    // before the capacity is reached.
    for (const auto& [capacity, limit] : {std::pair{8u, 5u}, std::pair{20u, 17u}}) {
        auto queue = ImageQueue::create(capacity);
        ASSERT_TRUE(queue);
        unsigned queued = 0;
        while (queue->hasRoom()) {
            queue->enqueue(std::make_shared<MImage>(64, 32, AV_PIX_FMT_YUV420P), 0);
            ++queued;
        }
        EXPECT_EQ(queued, limit) << "capacity " << capacity;
    }
}

TEST(ImageQueueTest, ClearDropsPicturesOfTheOldSerial)
{
    auto queue = ImageQueue::create(8);
    ASSERT_TRUE(queue);
    const auto picture = [] { return std::make_shared<MImage>(64, 32, AV_PIX_FMT_YUV420P); };
    queue->enqueue(picture(), 0);
    queue->clear(1);
    EXPECT_TRUE(queue->isEmpty());
    queue->enqueue(picture(), 0); // decoded before the seek
    EXPECT_TRUE(queue->isEmpty());
    queue->enqueue(picture(), 1);
    EXPECT_EQ(queue->count(), 1u);
}

// A picture handed out shares the decoder's buffer and keeps it after the decoder reuses
// its frame and after the queue is gone.
TEST(ImageQueueTest, AHandedOutPictureKeepsTheDecodersBufferAlive)
{
    AVFrame* decoded = av_frame_alloc();
    decoded->width = 64;
    decoded->height = 32;
    decoded->format = AV_PIX_FMT_YUV420P;
    // Width, height and format must be set first, since the buffer size is computed from them.
    ASSERT_EQ(av_frame_get_buffer(decoded, 0), 0);
    decoded->data[0][0] = 7;
    auto queue = ImageQueue::create(4);
    queue->enqueue(MImage::referencing(*decoded), 0);
    av_frame_unref(decoded);
    av_frame_free(&decoded);
    MImageRef held;
    {
        // The lock is held just for the pop and released at the end of the block, before the queue
        // is destroyed.
        const auto lock = queue->lock();
        held = queue->popFront();
    }
    queue.reset();
    ASSERT_TRUE(held && held->isValid());
    EXPECT_EQ(held->frame().data[0][0], 7);
    EXPECT_EQ(held->pixelFormat(), AV_PIX_FMT_YUV420P);
    EXPECT_FALSE(MImage(0, 10, AV_PIX_FMT_YUV420P).isValid());
}
} // namespace
