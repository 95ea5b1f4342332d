/*
 * Builds the defaults and the controller that the end-to-end tests run on, and waits for playback
 * to reach a time. The defaults come first, as the controller is built from them.
 */
#include "LaunchedController.h"

#include "app/AppController.h"
#include "movie/MMovie.h"
#include "prefs/UserDefaults.h"

#include <QElapsedTimer>
#include <QTest>

std::unique_ptr<UserDefaults> makeTestDefaults(const std::filesystem::path& iniFile)
{
    auto defaults = std::make_unique<UserDefaults>(QString::fromStdString(iniFile.string()));
    defaults->registerPelkarDefaults();
    defaults->setString("MapTileURLTemplate", QString());
    return defaults;
}

std::unique_ptr<AppController> makeLaunchedController(UserDefaults& defaults, MovieFactory& factory)
{
    auto controller = std::make_unique<AppController>(defaults, factory);
    controller->awakeFromNib();
    controller->applicationWillFinishLaunching();
    return controller;
}

bool playUntil(const AppController& controller, double seconds, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (controller.movie() && controller.movie()->currentTime() >= seconds)
            return true;
        // The wait runs the Qt event loop, so work that depends on events goes on between two
        // looks at the movie's clock.
        QTest::qWait(20);
    }
    return false;
}
