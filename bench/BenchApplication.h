#pragma once

#include "app/AppController.h"
#include "app/EngineMovieFactory.h"
#include "prefs/UserDefaults.h"

#include <QTemporaryDir>

// The application as the user starts it, with its preferences in a folder of its own and the
// main window on screen, for benchmarks that drive the real window.
struct BenchApplication {
    BenchApplication();

    QTemporaryDir preferences;
    UserDefaults defaults;
    EngineMovieFactory factory;
    AppController controller;
};
