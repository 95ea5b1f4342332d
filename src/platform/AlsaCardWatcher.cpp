/*
 * Keeps a control handle open for each sound card it can listen to and has the Qt event loop watch
 * the handle's descriptors. rescan() brings mCards in line with the cards present, through
 * forget() and listen(); nothing is heard before its first call. A readable descriptor leads to
 * readEvents(), which drains the card's events and starts mSettle if a sink changed or the card
 * went. The timer's timeout then emits sinksChanged().
 */
#include "platform/AlsaCardWatcher.h"

#include "platform/HdmiSinkEvents.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <poll.h>
#include <set>
#include <string>

namespace {
Q_LOGGING_CATEGORY(lcCards, "dashview.alsa.cards", QtWarningMsg)

// A plug-in rewrites a port's ELD several times within a second or so (the driver reads it
// again while the sink wakes up); one retest once it has settled.
constexpr int kSettleMs = 500;

// Passes on the result of snd_ctl_read(), positive when an event was read. Events that are not
// about a control element leave `event` as it came.
int readEvent(snd_ctl_t* control, HdmiSinkEvents::Event& event)
{
    snd_ctl_event_t* raw = nullptr;
    snd_ctl_event_alloca(&raw);
    const int result = snd_ctl_read(control, raw);
    if (result <= 0)
        return result;
    if (snd_ctl_event_get_type(raw) == SND_CTL_EVENT_ELEM) {
        event.mask = snd_ctl_event_elem_get_mask(raw);
        event.interface = snd_ctl_event_elem_get_interface(raw);
        event.name = snd_ctl_event_elem_get_name(raw);
    }
    return result;
}
} // namespace

AlsaCardWatcher::AlsaCardWatcher(QObject* parent)
    : QObject(parent)
{
    mSettle.setSingleShot(true);
    mSettle.setInterval(kSettleMs);
    connect(&mSettle, &QTimer::timeout, this, &AlsaCardWatcher::sinksChanged);
}

AlsaCardWatcher::~AlsaCardWatcher()
{
    // The notifiers go before the handle whose descriptors they watch.
    for (const auto& [number, card] : mCards) {
        qDeleteAll(card.notifiers);
        snd_ctl_close(card.control);
    }
}

void AlsaCardWatcher::rescan()
{
    std::set<int> present;
    // Passing -1 asks for the first card, and the number comes back as -1 after the last.
    for (int number = -1; snd_card_next(&number) == 0 && number >= 0;)
        present.insert(number);
    for (auto it = mCards.begin(); it != mCards.end();) {
        // The iterator moves on before forget() erases the entry it pointed to.
        const int number = (it++)->first;
        if (!present.count(number))
            forget(number);
    }
    for (const int number : present)
        if (!mCards.count(number))
            listen(number);
}

void AlsaCardWatcher::listen(int number)
{
    snd_ctl_t* control = nullptr;
    const std::string name = "hw:" + std::to_string(number);
    // Non-blocking, so that a read with no event left returns instead of stalling the event loop.
    if (snd_ctl_open(&control, name.c_str(), SND_CTL_NONBLOCK) < 0)
        return;
    const int count = snd_ctl_poll_descriptors_count(control);
    std::vector<pollfd> descriptors(size_t(std::max(count, 0)));
    // A card that fails here does not enter mCards, so the next rescan() tries it again.
    if (snd_ctl_subscribe_events(control, 1) < 0 || count <= 0
        || snd_ctl_poll_descriptors(control, descriptors.data(), unsigned(count)) != count) {
        qCDebug(lcCards) << "cannot listen to" << name.c_str();
        snd_ctl_close(control);
        return;
    }
    Card& card = mCards[number];
    card.control = control;
    for (const pollfd& descriptor : descriptors) {
        auto* notifier = new QSocketNotifier(descriptor.fd, QSocketNotifier::Read, this);
        // Captures the number, not the Card: the entry may be erased by forget(), and readEvents()
        // looks it up afresh.
        connect(notifier, &QSocketNotifier::activated, this, [this, number] { readEvents(number); });
        card.notifiers.push_back(notifier);
    }
    qCDebug(lcCards) << "listening to" << name.c_str();
}

void AlsaCardWatcher::readEvents(int number)
{
    const auto it = mCards.find(number);
    if (it == mCards.end())
        return;
    snd_ctl_t* control = it->second.control;
    const HdmiSinkEvents::Outcome outcome = HdmiSinkEvents::drain([control](HdmiSinkEvents::Event& event) { return readEvent(control, event); });
    if (outcome.cardGone) {
        // Its descriptor would report an error at every turn of the event loop.
        qCDebug(lcCards) << "card" << number << "is gone";
        forget(number);
    }
    // Starting a running timer begins its interval again, so a burst of changes gives one signal,
    // 500 ms after the last.
    if (outcome.sinkChanged || outcome.cardGone)
        mSettle.start();
}

void AlsaCardWatcher::forget(int number)
{
    const auto it = mCards.find(number);
    if (it == mCards.end())
        return;
    // Called from a notifier's own signal: it goes once that has returned.
    for (QSocketNotifier* notifier : it->second.notifiers) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    snd_ctl_close(it->second.control);
    mCards.erase(it);
}
