#include "app/AppController.h"

#include "app/PreferenceBridge.h"
#include "prefs/PreferenceController.h"
#include "prefs/PreferenceEditor.h"
#include "ui/MainWindow.h"

void AppController::preferencePanelAction()
{
    if (!mPreferenceController) {
        mPreferenceBridge = std::make_unique<PreferenceBridge>(*this);
        mPreferenceEditor = std::make_unique<PreferenceEditor>(_defaults, *mPreferenceBridge);
        mPreferenceController = std::make_unique<PreferenceController>(
            *mPreferenceEditor, [this] { checkForUpdates(true); }, [this] { return canCheckForUpdates(); }, mMainWindow.get());
        connect(this, &AppController::lastUpdateCheckTimeChanged, mPreferenceController.get(),
                &PreferenceController::updateLastUpdateCheckTimeTextField);
    }
    // Keys may have changed since it was last shown: from the menus, the panels or the file.
    mPreferenceController->refresh();
    // Above the main window even while that one floats.
    mPreferenceController->setWindowFlag(Qt::WindowStaysOnTopHint, mMainWindow->alwaysOnTop());
    mPreferenceController->show();
    mPreferenceController->raise();
    mPreferenceController->activateWindow();
}
