/*
 * Brings up the real main window on temporary preferences; the comma expression registers the
 * defaults before the controller is built on them, and processEvents handles the pending window
 * events.
 */
#include "BenchApplication.h"

#include "ui/MainWindow.h"

#include <QApplication>

BenchApplication::BenchApplication()
    : defaults(preferences.path() + "/prefs.ini")
    , controller((defaults.registerPelkarDefaults(), defaults), factory)
{
    controller.awakeFromNib();
    controller.mainWindow()->show();
    QApplication::processEvents();
}
