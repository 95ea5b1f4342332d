#pragma once

#include "ui/FullNavDelegate.h"

class AppController;

// The full-screen browser's view of the application controller: previews open muted, a chosen
// movie plays with the sound the user set.
class FullNavBridge : public FullNavDelegate {
public:
    explicit FullNavBridge(AppController& controller)
        : mController(controller)
    {
    }

    bool previewMovie(const QString& path) override;
    void closePreviewMovie() override;
    void playMovie(const QString& path) override;
    void returnToPreview() override;
    void endFullNavigation() override;

private:
    AppController& mController;
};
