#include "movie/ImageQueue.h"
#include "movie/PacketQueue.h"

extern "C" {
#include <libavcodec/packet.h>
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
        av_new_packet(packet, 16);
        if (!queue.putPacket(packet))
            break;
        ++puts;
    }
    EXPECT_EQ(puts, 149);
    EXPECT_TRUE(queue.isFull());
    EXPECT_NE(packet->data, nullptr) << "a refused packet stays with the caller";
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
    EXPECT_EQ(serial, before + 2);
    EXPECT_FALSE(queue.getPacket(out, kind, serial));

    AVPacket* packet = makePacket(42);
    ASSERT_TRUE(queue.putPacket(packet));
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
    const uint64_t ticket = queue.wakeTicket();
    queue.wake();
    queue.waitForWake(ticket, std::chrono::hours(1)); // returns at once: the ticket moved
    EXPECT_NE(queue.wakeTicket(), ticket);
}

TEST(ImageQueueTest, DecoderStopsThreeShortOfCapacity)
{
    for (const auto& [capacity, limit] : {std::pair{8u, 5u}, std::pair{20u, 17u}}) {
        auto queue = ImageQueue::create(capacity, 64, 32);
        ASSERT_TRUE(queue);
        unsigned queued = 0;
        while (queue->hasRoom()) {
            queue->enqueue(queue->acquireImage(), 0);
            ++queued;
        }
        EXPECT_EQ(queued, limit) << "capacity " << capacity;
    }
}

TEST(ImageQueueTest, ClearDropsPicturesOfTheOldSerial)
{
    auto queue = ImageQueue::create(8, 64, 32);
    ASSERT_TRUE(queue);
    queue->enqueue(queue->acquireImage(), 0);
    queue->clear(1);
    EXPECT_TRUE(queue->isEmpty());
    queue->enqueue(queue->acquireImage(), 0); // decoded before the seek
    EXPECT_TRUE(queue->isEmpty());
    queue->enqueue(queue->acquireImage(), 1);
    EXPECT_EQ(queue->count(), 1u);
}

TEST(ImageQueueTest, AHandedOutPictureOutlivesTheQueueAndItsSlotIsNotReused)
{
    auto queue = ImageQueue::create(4, 64, 32);
    ASSERT_TRUE(queue);
    std::shared_ptr<MImage> image = queue->acquireImage();
    image->bytes()[0] = 7;
    queue->enqueue(image, 0);
    image.reset();
    MImageRef held;
    {
        const auto lock = queue->lock();
        held = queue->popFront();
    }
    std::vector<std::shared_ptr<MImage>> others;
    while (auto other = queue->acquireImage()) {
        EXPECT_NE(other.get(), held.get());
        others.push_back(std::move(other));
    }
    EXPECT_EQ(others.size(), 3u);
    queue.reset();
    EXPECT_EQ(held->bytes()[0], 7);
}

TEST(MImageTest, LinesAreRoundedUpTo32Pixels)
{
    EXPECT_EQ(MImage::strideForWidth(1918), 3840);
    EXPECT_EQ(MImage::strideForWidth(1920), 3840);
    EXPECT_EQ(MImage::strideForWidth(321), 704);
    EXPECT_FALSE(MImage(0, 10).isValid());
}

} // namespace
