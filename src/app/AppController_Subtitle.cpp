/*
 * Loads subtitle tracks for the current movie in the background and hands them to the view and the
 * subtitle menu. loadSubtitles() copies what the job needs, a worker thread reads the tracks, and
 * a watcher brings them back to the GUI thread. A generation number ties a load to the movie state
 * it began in: closeSubtitles() raises it, which makes results still on their way stale. Tracks
 * may go on reading after they were handed over, and a loading bridge reports that progress. Names
 * of enabled tracks are kept when closing, so that a reopening can refer to them.
 */
#include "app/AppController.h"

#include "app/SubtitleCommands.h"
#include "app/SubtitleLoadingBridge.h"
#include "movie/MMovie.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistItem.h"
#include "prefs/UserDefaults.h"
#include "subtitle/SubtitleLoader.h"
#include "subtitle/SubtitleLoadingRegistry.h"
#include "ui/ControlPanel.h"
#include "ui/MainWindow.h"
#include "ui/MenuAction.h"
#include "view/MMovieView.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

// The default threshold is warning, so the information messages below stay silent until logging
// rules enable them.
Q_LOGGING_CATEGORY(lcSubtitle, "dashview.subtitle", QtWarningMsg)

namespace {

// Remote URLs are left out without notice, so the result can be shorter than the list given, or
// empty.
std::vector<std::filesystem::path> localPaths(const QList<QUrl>& urls)
{
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            paths.emplace_back(url.toLocalFile().toStdString());
    return paths;
}

// The state describes the separate subtitle files alone. It stays at read when none were asked
// for, and a movie without embedded tracks does not change it.
struct LoadedSubtitles {
    enum class Files { read, none, unreadable };
    SubtitleTracks tracks;
    Files files = Files::read;
};

// Runs on a worker thread and works from its arguments alone, without the controller or any
// widget. Failing to find tracks inside the movie is logged and does not keep the separate files
// from being read.
LoadedSubtitles loadSubtitleTracks(const SubtitleLoader& loader, bool embedded, const std::filesystem::path& moviePath,
                                   const std::vector<std::filesystem::path>& files, int encoding)
{
    LoadedSubtitles loaded;
    if (embedded) {
        Error error;
        if (auto inside = loader.subtitleFromURL(moviePath, encoding, error))
            loaded.tracks = std::move(*inside);
        else
            qCInfo(lcSubtitle) << "no subtitles inside the movie:" << QString::fromStdString(error.message);
    }
    if (files.empty())
        return loaded;
    SubtitleLoader::Report report = loader.subtitleFromURLs(files, encoding);
    // A missing track list means no subtitles were found; an empty one, or text that had to be
    // cleaned, counts as unreadable and hints at a wrong encoding.
    if (!report.tracks)
        loaded.files = LoadedSubtitles::Files::none;
    else if (report.tracks->empty() || report.textWasCleaned)
        loaded.files = LoadedSubtitles::Files::unreadable;
    // Tracks of a cleaned file are still added, so the user sees what could be read next to the
    // message. Embedded tracks come first, then those from files.
    if (report.tracks)
        loaded.tracks.insert(loaded.tracks.end(), report.tracks->begin(), report.tracks->end());
    return loaded;
}

// A file past a track's limits loads up to them; the user is told that the rest is missing.
void tellIfCut(const SubtitleTracks& tracks, MMovieView& view)
{
    if (std::any_of(tracks.begin(), tracks.end(), [](const auto& track) { return track->wasCut(); }))
        view.setMessage(QCoreApplication::translate("AppController", "Subtitle too large: only its first part is shown"));
}

} // namespace

void AppController::initSubtitles()
{
    MainWindow& w = *mMainWindow;
    // Built before the loading bridge is connected, because the didLoad handler reads its tracks
    // from here.
    mSubtitleCommands = std::make_unique<SubtitleCommands>(_defaults, *w.movieView(), *w.mMenuSubtitle);
    mSubtitleCommands->setReopenSubtitles([this] { reopenSubtitles(); });
    mSubtitleCommands->buildMenu([this](QAction* item) { performSubtitleMenuItem(item); });
    mSubtitleLoading = std::make_unique<SubtitleLoadingBridge>();
    // The control panel is created later, if ever, so its pointer is tested at each report;
    // updateControlPanel() gives it the time when it opens.
    connect(mSubtitleLoading.get(), &SubtitleLoadingBridge::loadingTimeChanged, this, [this](float time) {
        if (mControlPanel)
            mControlPanel->setSubtitleTrackLoadingTime(time);
    });
    // Items read meanwhile may fall at the paused picture's time.
    connect(mSubtitleLoading.get(), &SubtitleLoadingBridge::itemsRead, mMainWindow->movieView(), &MMovieView::currentTimeChanged);
    // A track can reach its limits after the load itself was reported finished, so the check is
    // made again when reading ends, on the tracks in use by then.
    connect(mSubtitleLoading.get(), &SubtitleLoadingBridge::didLoad, this,
            [this] { tellIfCut(mSubtitleCommands->subtitles(), *mMainWindow->movieView()); });
    connect(w.movieView(), &MMovieView::firstPictureTaken, this, [this] { mAfterFirstPicture.pictureShown(); });
}

void AppController::performSubtitleMenuItem(QAction* item)
{
    SubtitleCommands& commands = *mSubtitleCommands;
    const int tag = menuTagOf(item);
    switch (menuActionOf(item)) {
    case MenuAction::subtitleVisibleAction:
        commands.changeSubtitleVisible();
        break;
    case MenuAction::subtitleLanguageAction:
        commands.changeSubtitleLanguage(tag);
        break;
    case MenuAction::subtitleFontSizeAction:
        commands.changeSubtitleFontSize(tag);
        break;
    case MenuAction::subtitleVMarginAction:
        commands.changeSubtitleVMargin(tag);
        break;
    case MenuAction::subtitleSyncAction:
        commands.changeSubtitleSync(tag);
        break;
    case MenuAction::subtitlePositionAction:
        commands.subtitlePositionAction(tag);
        break;
    case MenuAction::letterBoxHeightAction:
        commands.letterBoxHeightAction(tag);
        break;
    default:
        break;
    }
}

void AppController::reopenSubtitles(int encoding)
{
    const std::shared_ptr<PlaylistItem> item = mDisplayPlaylist->currentItem();
    if (!_movie || !item)
        return;
    // Closing notes the names of the enabled tracks, and the last argument below keeps that set
    // from being cleared, so the choice is still known when the tracks return in another encoding.
    closeSubtitles();
    loadSubtitles(item->movieURL(), item->subtitleURLs(), encoding, true);
}

void AppController::closeSubtitles()
{
    mAfterFirstPicture.cancel();
    // A load begun at generation 3 finds 4 when it finishes and throws its result away.
    ++mSubtitleGeneration;
    // Gathered before the track list is emptied further down. The set is a reference into the
    // commands object, and names from an earlier closing are dropped first.
    std::set<std::string>& names = mSubtitleCommands->subtitleNameSet();
    names.clear();
    for (const auto& track : mSubtitleCommands->subtitles())
        if (track->isEnabled())
            names.insert(track->UIName());
    // The threads that still read are told to quit while the track list is there to name them;
    // only then do the view and the commands let go of the tracks.
    SubtitleLoadingRegistry::shared().quitThreadsForTracks(mSubtitleCommands->subtitles());
    mMainWindow->movieView()->removeAllSubtitles();
    mSubtitleCommands->setSubtitles({});
    mSubtitleCommands->updateSubtitleLanguageMenuItems();
}

// The files are read and parsed off the GUI thread; the tracks come back to the GUI thread,
// where a result for a movie that was closed meanwhile is dropped.
void AppController::loadSubtitles(const QUrl& movieURL, const QList<QUrl>& subtitleURLs, int encoding, bool sameSeries)
{
    if (!_defaults.boolForKey(QStringLiteral("SubtitleEnable")))
        return;
    SubtitleLoader::Settings settings;
    settings.defaultEncoding = _defaults.integerForKey(QStringLiteral("SubtitleEncoding"));
    settings.replaceNewLineWithBR = _defaults.boolForKey(QStringLiteral("SubtitleReplaceNLWithBR"));
    // Without a movie the frame rate is given as 0.
    settings.movieFps = _movie ? _movie->fps() : 0;
    settings.loadingObserver = mSubtitleLoading->observer();
    settings.names = {tr("Unnamed").toStdString(), tr("Unknown Language").toStdString(), tr("External Subtitle").toStdString(),
                      tr("Subtitle Track").toStdString()};
    const QString extension = QFileInfo(movieURL.path()).suffix().toLower();
    // The suffix was lowered first, so Film.MKV counts as mkv. One preference covers both avi and
    // mkv, and the movie must be a local file.
    const bool embedded = _defaults.boolForKey(QStringLiteral("AutoLoadMKVEmbeddedSubtitles")) && movieURL.isLocalFile()
                       && (extension == QLatin1String("avi") || extension == QLatin1String("mkv"));
    const std::filesystem::path moviePath = movieURL.toLocalFile().toStdString();
    const std::vector<std::filesystem::path> files = localPaths(subtitleURLs);
    // Leaves before the names are cleared or a load is counted, so a call with nothing to read
    // changes nothing.
    if (!embedded && files.empty())
        return;
    if (!sameSeries)
        mSubtitleCommands->subtitleNameSet().clear();
    // Copied into the handler below, to be compared with the member's value at the time the job
    // finishes.
    const int generation = mSubtitleGeneration;
    ++mSubtitleLoadsRunning;
    auto* watcher = new QFutureWatcher<LoadedSubtitles>(this);
    // Connected before the future is set, so that a job which finishes at once is not missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // Lowered before the stale check, so a dropped result ends its load in the count like any
        // other.
        --mSubtitleLoadsRunning;
        const LoadedSubtitles loaded = watcher->result();
        // These tracks will not be shown, but their reading may still go on, so their threads are
        // told to quit.
        if (generation != mSubtitleGeneration || !_movie) {
            SubtitleLoadingRegistry::shared().quitThreadsForTracks(loaded.tracks);
            return;
        }
        SubtitleCommands& commands = *mSubtitleCommands;
        // The tracks are set first because the calls after it work on the commands object's list:
        // names, then which tracks are enabled, then the view and the menu, which should reflect
        // both.
        commands.setSubtitles(loaded.tracks);
        commands.updateExternalSubtitleTrackNames();
        commands.autoenableSubtitles();
        commands.updateMovieViewSubtitles();
        commands.updateSubtitleLanguageMenuItems();
        // The view gets one message at most from here, and a failure to read goes before the note
        // about a cut file.
        if (loaded.files == LoadedSubtitles::Files::none)
            mMainWindow->movieView()->setMessage(tr("No Subtitle"));
        else if (loaded.files == LoadedSubtitles::Files::unreadable)
            mMainWindow->movieView()->setMessage(tr("Cannot Read Subtitle") + QLatin1Char(' ') + tr("Reopen with other encodings"));
        else
            tellIfCut(loaded.tracks, *mMainWindow->movieView());
    });
    // The job holds no reference to the controller: it may outlive it (the watcher then
    // goes with the controller and the result is dropped).
    watcher->setFuture(QtConcurrent::run([settings, embedded, moviePath, files, encoding] {
        // The loader is built on the worker thread from copied settings, so the job shares no
        // loader with the GUI thread.
        return loadSubtitleTracks(SubtitleLoader(settings), embedded, moviePath, files, encoding);
    }));
}
