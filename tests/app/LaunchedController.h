#pragma once

#include <QString>

#include <filesystem>
#include <memory>

class AppController;
class MovieFactory;
class UserDefaults;

// User defaults kept in `iniFile` for a test: the registered fallbacks, and no map tiles
// (tests have no network).
std::unique_ptr<UserDefaults> makeTestDefaults(const std::filesystem::path& iniFile);

// A controller through the start-up the application runs, its window not yet shown.
std::unique_ptr<AppController> makeLaunchedController(UserDefaults& defaults, MovieFactory& factory);

// Plays until the open movie's clock passes `seconds`; false after `timeoutMs`.
bool playUntil(const AppController& controller, double seconds, int timeoutMs);
