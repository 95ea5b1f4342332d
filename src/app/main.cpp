#include "app/AppController.h"
#include "app/EngineMovieFactory.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>

namespace {
// Reads the command line; an export request is answered without a window.
struct CommandLine {
    QStringList paths;
};

CommandLine parseCommandLine(const QApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QApplication::translate(
        "main", "Plays two-camera dash-camera recordings with their speed, position and G-sensor read-outs."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("path"),
                                 QApplication::translate("main", "A folder of recordings, or a recording to play."),
                                 QStringLiteral("[FOLDER|FILE...]"));
    parser.process(app);
    CommandLine commandLine;
    for (const QString& argument : parser.positionalArguments())
        commandLine.paths << QFileInfo(argument).absoluteFilePath();
    return commandLine;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dashview"));
    QApplication::setOrganizationName(QStringLiteral("dashview"));
    QApplication::setApplicationVersion(QStringLiteral(DASHVIEW_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("dashview"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/logo.svg")));
    const CommandLine commandLine = parseCommandLine(app);

    UserDefaults defaults;
    defaults.registerPelkarDefaults();
    QApplication::setQuitOnLastWindowClosed(defaults.boolForKey(QStringLiteral("QuitWhenWindowClose")));
    EngineMovieFactory movieFactory;
    AppController controller(defaults, movieFactory);
    controller.awakeFromNib();
    controller.applicationWillFinishLaunching();
    controller.mainWindow()->show();
    QObject::connect(&app, &QApplication::aboutToQuit, &controller, &AppController::applicationWillTerminate);
    if (commandLine.paths.isEmpty())
        controller.applicationDidFinishLaunching();
    else
        controller.openPathsFromSystem(commandLine.paths);
    return QApplication::exec();
}
