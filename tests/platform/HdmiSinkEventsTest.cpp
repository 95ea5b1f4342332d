/*
 * Tests which ALSA control events count as a change of the HDMI or DisplayPort sink, and how
 * waiting events are read until there are no more. The first test hands made-up events straight to
 * isSinkChange(). The second lets drain() read from a scripted list in place of a card's control,
 * so neither needs sound hardware.
 */
#include "platform/HdmiSinkEvents.h"

#include <alsa/asoundlib.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace {

using Event = HdmiSinkEvents::Event;

TEST(HdmiSinkEvents, OnlyADisplayPortsEldOrJackIsASinkChange)
{
    const unsigned value = SND_CTL_EVENT_MASK_VALUE;
    const unsigned valueAndInfo = SND_CTL_EVENT_MASK_VALUE | SND_CTL_EVENT_MASK_INFO;
    const unsigned removed = SND_CTL_EVENT_MASK_REMOVE;
    // The rows vary mask, interface and name in turn, since the answer depends on all three: "ELD"
    // counts on the PCM interface but not on the mixer one.
    const struct {
        Event event;
        bool sinkChange;
    } cases[] = {
        {{valueAndInfo, SND_CTL_ELEM_IFACE_PCM, "ELD"}, true},
        {{SND_CTL_EVENT_MASK_ADD, SND_CTL_ELEM_IFACE_PCM, "ELD"}, true},
        {{removed, SND_CTL_ELEM_IFACE_PCM, "ELD"}, true},
        {{value, SND_CTL_ELEM_IFACE_CARD, "HDMI/DP,pcm=3 Jack"}, true},
        {{value, SND_CTL_ELEM_IFACE_CARD, "DP Jack"}, true},
        {{removed, SND_CTL_ELEM_IFACE_CARD, "HDMI/DP,pcm=7 Jack"}, true},
        // A jack's description changing says nothing about what is plugged in.
        {{SND_CTL_EVENT_MASK_INFO, SND_CTL_ELEM_IFACE_CARD, "HDMI/DP,pcm=3 Jack"}, false},
        // Pass-through writing the channel status, the user turning the volume, headphones.
        {{value, SND_CTL_ELEM_IFACE_MIXER, "IEC958 Playback Default"}, false},
        {{value, SND_CTL_ELEM_IFACE_MIXER, "Master Playback Volume"}, false},
        {{value, SND_CTL_ELEM_IFACE_CARD, "Headphone Jack"}, false},
        {{value, SND_CTL_ELEM_IFACE_MIXER, "ELD"}, false},
        {{value, SND_CTL_ELEM_IFACE_CARD, "HDMI Playback Switch"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HdmiSinkEvents::isSinkChange(c.event), c.sinkChange) << c.event.name << " mask " << c.event.mask;
}

// What a card's control gives to successive reads: an event (1) or a result code.
struct Reads {
    std::vector<std::pair<int, Event>> results;
    size_t next = 0;
    int operator()(Event& event)
    {
        // A script that has run out answers as a non-blocking control with nothing waiting does.
        // `next` stays put, so it counts only the scripted results taken.
        if (next == results.size())
            return -EAGAIN;
        const auto& [result, given] = results[next++];
        event = given;
        return result;
    }
};

TEST(HdmiSinkEvents, DrainReadsEverythingWaitingAndNoticesACardThatIsGone)
{
    const Event volume{SND_CTL_EVENT_MASK_VALUE, SND_CTL_ELEM_IFACE_MIXER, "Master Playback Volume"};
    const Event eld{SND_CTL_EVENT_MASK_VALUE, SND_CTL_ELEM_IFACE_PCM, "ELD"};
    // `reads` tells how far drain() may go. In "no event left" the 0 in second place ends it, so 2
    // results are taken and the volume event behind stays unread. A change seen before -ENODEV is
    // still reported along with the lost card.
    const struct {
        const char* name;
        std::vector<std::pair<int, Event>> results;
        bool sinkChanged, cardGone;
        size_t reads;
    } cases[] = {
        {"nothing waiting", {}, false, false, 0},
        {"volume only", {{1, volume}, {1, volume}}, false, false, 2},
        {"an ELD behind other events", {{1, volume}, {1, eld}, {1, volume}}, true, false, 3},
        {"no event left", {{1, eld}, {0, {}}, {1, volume}}, true, false, 2},
        {"unplugged after an event", {{1, eld}, {-ENODEV, {}}, {1, volume}}, true, true, 2},
        {"unplugged", {{-ENODEV, {}}}, false, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reads reads{c.results};
        // std::ref makes drain() advance this very object; with a copy, `reads.next` would stay 0
        // here.
        const HdmiSinkEvents::Outcome outcome = HdmiSinkEvents::drain(std::ref(reads));
        EXPECT_EQ(outcome.sinkChanged, c.sinkChanged);
        EXPECT_EQ(outcome.cardGone, c.cardGone);
        EXPECT_EQ(reads.next, c.reads) << "reads stop at the first end";
    }
}

} // namespace
