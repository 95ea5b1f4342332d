#include "app/AppController.h"
#include "app/EngineMovieFactory.h"
#include "app/LibraryLeakSuppressions.h"
#include "app/QuietTraces.h"
#include "app/TerminationSignals.h"
#include "telemetry/ExportCommand.h"
#include "dashcam/SplitCommand.h"
#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"
#include "view/VideoOutput.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QTextStream>

#include <cstring>

namespace {
// Reads the command line; an export request is answered without a window.
struct CommandLine {
    QStringList paths;
};

CommandLine parseCommandLine(const QApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QApplication::translate(
        "main", "Plays two-camera dash-camera recordings with their speed, position and G-sensor read-outs.\n"
                "Track export: dashview export --gpx|--kml|--csv -o OUT RECORDING...\n"
                "Split per camera: dashview split RECORDING... [-o FOLDER] [--overwrite]"));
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

int runExport(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quietTraces();
    QTextStream err(stderr);
    return runExportCommand(QCoreApplication::arguments().mid(2), err);
}

// Ctrl+C stops the tool's runs and removes what they wrote.
int runSplit(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    quietTraces();
    QTextStream err(stderr);
    SplitCommand command(err);
    TerminationSignals interrupt;
    QObject::connect(&interrupt, &TerminationSignals::terminationRequested, &command, &SplitCommand::cancel);
    return command.run(QCoreApplication::arguments().mid(2));
}
} // namespace

int main(int argc, char** argv)
{
    // `dashview export ...` and `dashview split ...` write files and need no window.
    if (argc > 1 && std::strcmp(argv[1], "export") == 0)
        return runExport(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "split") == 0)
        return runSplit(argc, argv);
    UserDefaults defaults;
    defaults.registerPelkarDefaults();
    // The movie view's OpenGL picture keeps its context and textures when it moves to the
    // full-screen window and back. Qt makes the shared context as it starts, loading the
    // graphics driver: only where the picture may go through OpenGL (a software rasterizer
    // took 140 ms of the start here).
    if (VideoOutput::mayChooseOpenGL(defaults.stringForKey(QStringLiteral("VideoOutput"))))
        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    quietTraces();
    // SIGTERM and SIGINT end the program as Quit does, once the event loop runs.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &app, &QApplication::quit);
    QApplication::setApplicationName(QStringLiteral("dashview"));
    QApplication::setOrganizationName(QStringLiteral("dashview"));
    QApplication::setApplicationVersion(QStringLiteral(DASHVIEW_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("dashview"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/logo.svg")));
    const CommandLine commandLine = parseCommandLine(app);

    QApplication::setQuitOnLastWindowClosed(defaults.boolForKey(QStringLiteral("QuitWhenWindowClose")));
    EngineMovieFactory movieFactory(&defaults);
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
