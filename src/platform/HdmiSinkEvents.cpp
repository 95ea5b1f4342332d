/*
 * Boils a card's waiting control events down to two flags. drain() pulls events until the reader
 * has none left or fails, and isSinkChange() judges each by its control's name, interface and
 * mask.
 */
#include "platform/HdmiSinkEvents.h"

#include <alsa/asoundlib.h>

#include <cerrno>

namespace {
bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool isDisplayJack(const std::string& name)
{
    return endsWith(name, " Jack") && (name.find("HDMI") != std::string::npos || name.find("DP") != std::string::npos);
}
} // namespace

bool HdmiSinkEvents::isSinkChange(const Event& event)
{
    if (event.name == "ELD")
        return event.interface == SND_CTL_ELEM_IFACE_PCM;
    if (event.interface != SND_CTL_ELEM_IFACE_CARD || !isDisplayJack(event.name))
        return false;
    // A removal mask has all bits set and is compared whole; otherwise the value bit must be
    // there.
    return event.mask == SND_CTL_EVENT_MASK_REMOVE || (event.mask & SND_CTL_EVENT_MASK_VALUE) != 0;
}

HdmiSinkEvents::Outcome HdmiSinkEvents::drain(const std::function<int(Event&)>& read)
{
    Outcome outcome;
    for (;;) {
        Event event;
        const int result = read(event);
        if (result == 0 || result == -EAGAIN)
            return outcome;
        if (result < 0) {
            outcome.cardGone = true;
            return outcome;
        }
        // The flag stays set, so a later volume event can't hide a sink change.
        outcome.sinkChanged = outcome.sinkChanged || isSinkChange(event);
    }
}
