#pragma once

#include "prefs/PreferenceChange.h"

class AppController;

// Applies what the preferences window changed to the running application.
class PreferenceBridge : public PreferenceDelegate {
public:
    explicit PreferenceBridge(AppController& controller)
        : mController(controller)
    {
    }

    void preferenceChanged(const PreferenceChange& change) override;

private:
    void applySubtitleChange(const PreferenceChange& change);
    void applyViewChange(const PreferenceChange& change);

    AppController& mController;
};
