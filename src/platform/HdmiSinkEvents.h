#pragma once

#include <functional>
#include <string>

// Tells from a sound card's control events whether the sink behind one of its display ports
// (HDMI, DisplayPort) may have changed: a TV or receiver plugged in or out rewrites the port's
// ELD and toggles its jack. Volume and channel-status writes (ours included, when
// pass-through starts) are no such change.
class HdmiSinkEvents {
public:
    struct Event {
        unsigned mask = 0; // what changed, or every bit for a control removed
        int interface = 0; // the control's interface (card, mixer, PCM, ...)
        std::string name;
    };
    struct Outcome {
        bool sinkChanged = false;
        // The card went away: its control gives errors from now on and is to be closed.
        bool cardGone = false;
    };

    static bool isSinkChange(const Event& event);
    // Reads every event waiting on a card's control. `read` fills the event and answers 1,
    // answers 0 or -EAGAIN when none is left, another negative code when the card is gone.
    static Outcome drain(const std::function<int(Event&)>& read);
};
