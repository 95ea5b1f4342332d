/*
 * Turns chosen folders or files into a playlist, opens the current item as a movie and closes it
 * again. openFiles() only fills the list; openCurrentPlaylistItem() reads the telemetry first,
 * because openMovie() takes the movie's duration from it, and afterwards feeds the dashboard and
 * the map. closeMovie() saves position, repeat range and audio tracks for a later reopening, and
 * openMovie() calls it before creating the next movie. Errors in opening a movie appear in an
 * alert or, in full screen, in the movie view.
 */
#include "app/AppController.h"
#include "app/AppLog.h"

#include "app/MovieFactory.h"
#include "app/UnlistedMovies.h"
#include "dashcam/FolderListing.h"
#include "dashcam/GpsTrack.h"
#include "dashcam/RecordingName.h"
#include "telemetry/TelemetryProbe.h"
#include "platform/MapView.h"
#include "movie/MMovie.h"
#include "movie/MovieLog.h"
#include "movie/MovieFileExtensions.h"
#include "playlist/MovieSeries.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistItem.h"
#include "playlist/RepeatRangeText.h"
#include "app/MovieNotificationBridge.h"
#include "prefs/UserDefaults.h"
#include "ui/DashboardView.h"
#include "ui/FullScreener.h"
#include "ui/MainWindow.h"
#include "ui/SeekSlider.h"
#include "view/MMovieView.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QToolButton>

#include <algorithm>

namespace {
// False for a path that does not exist, so such a path is handled like a file.
bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}

// Whether the file table has something to show: names of too few fields are never shown.
bool listsRecordings(const Playlist& list)
{
    return std::any_of(list.items().begin(), list.items().end(),
                       [](const PlaylistItemPtr& item) { return getFileTypeWithFileName(item->fileName()) != u"-"; });
}

QString otherMoviesText(int count)
{
    return count == 1 ? AppController::tr("1 other movie can be opened by name")
                      : AppController::tr("%1 other movies can be opened by name").arg(count);
}
} // namespace

void AppController::openFileAction()
{
    if (mIsRunning) {
        showSheetAlert(QStringLiteral("msg_path_cannot_be_changes"));
        return;
    }
    auto* dialog = new QFileDialog(mMainWindow.get());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // open() returns at once and the dialog outlives this method, so it deletes itself when
    // closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (mCurrFileURL.isLocalFile())
        dialog->setDirectory(QFileInfo(mCurrFileURL.toLocalFile()).absolutePath());
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        // The playlist can hold items whose names the table never shows, so a successful open
        // alone does not mean there is something to see.
        if (!openFile(folder) || !listsRecordings(*_playlist))
            showNothingToOpenAlert(QStringList{folder});
        else
            reportUnlistedMovies(QStringList{folder});
        refreshAfterFileOpenUIItem();
    });
    keepWindowBelowWhileShown(dialog);
    dialog->open();
}

bool AppController::openFile(const QString& path)
{
    return openFiles(QStringList{path});
}

bool AppController::openFiles(const QStringList& paths)
{
    return openFiles(paths, _defaults.boolForKey(QStringLiteral("AutodetectMovieSeries")) ? 1 : 0);
}

// Replaces the playlist without opening a movie, and returns whether it holds anything afterwards.
// The old list is emptied first, so it is lost even if nothing can be added. The option matters
// for a single path only; several paths are added without it.
bool AppController::openFiles(const QStringList& paths, int option)
{
    if (!mMainWindow->isVisible())
        mMainWindow->show();
    mMainWindow->raise();
    _playlist->removeAllItems();
    std::vector<std::filesystem::path> filePaths;
    for (const QString& path : paths)
        filePaths.emplace_back(QFile::encodeName(path).toStdString());
    if (filePaths.size() == 1)
        _playlist->addFile(filePaths.front(), option);
    else
        _playlist->addFiles(filePaths);
    setTableViewItem();
    return _playlist->count() > 0;
}

bool AppController::openPathsFromSystem(const QStringList& paths)
{
    // Checked before anything is closed or cleared, so a refused request leaves the running movie
    // and the playlist as they were.
    if (isFullNavigation() && _fullScreener->isNavigating())
        return false;
    logOpenStep("requested");
    // openFileAction() refuses while a movie runs; a request that comes this way closes it
    // instead.
    if (mIsRunning)
        closeMovie();
    // Folders alone just fill the table and wait for a choice. One plain file among them makes
    // this false, and then the playlist's current item is opened straight away.
    const bool onlyFolders = std::all_of(paths.begin(), paths.end(), isFolder);
    if (!openFiles(paths) || (onlyFolders && !listsRecordings(*_playlist))) {
        showNothingToOpenAlert(paths);
        return false;
    }
    refreshAfterFileOpenUIItem();
    if (onlyFolders) {
        reportUnlistedMovies(paths);
        return true;
    }
    // Files named on their own play at once, recordings or not, as a double click would.
    openChosenItem(_playlist->currentItem());
    return true;
}

void AppController::openFileDialogAction()
{
    auto* dialog = new QFileDialog(mMainWindow.get(), tr("Open File"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    QStringList patterns;
    for (const std::string& extension : movieFileExtensions())
        patterns << QStringLiteral("*.%1").arg(QString::fromStdString(extension));
    dialog->setNameFilters({tr("Movies (%1)").arg(patterns.join(' ')), tr("All files (*)")});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (mCurrFileURL.isLocalFile())
        dialog->setDirectory(QFileInfo(mCurrFileURL.toLocalFile()).absolutePath());
    // The files take the same path as those named by the system, so a running movie is closed and
    // playback starts without a double click.
    connect(dialog, &QFileDialog::filesSelected, this, [this](const QStringList& files) { openPathsFromSystem(files); });
    keepWindowBelowWhileShown(dialog);
    dialog->open();
}

// Counts only inside folders, since a file given by name needs no hint. The result is a passing
// message, not an alert, because the open itself succeeded.
void AppController::reportUnlistedMovies(const QStringList& paths)
{
    int unlisted = 0;
    for (const QString& path : paths) {
        if (isFolder(path))
            unlisted += unlistedMovieCount(QFile::encodeName(path).toStdString());
    }
    if (unlisted > 0)
        setMessage(otherMoviesText(unlisted));
}

void AppController::showNothingToOpenAlert(const QStringList& paths)
{
    QStringList reasons;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists()) {
            reasons << tr("\"%1\" does not exist.").arg(path);
        } else if (info.isDir()) {
            const std::filesystem::path folder = QFile::encodeName(path).toStdString();
            const FolderListing listing = FolderListing::read(folder);
            // A folder that could not be read is reported with the reader's own error, as saying
            // that it holds no recordings would mislead.
            if (listing.error.isSet()) {
                reasons << QString::fromStdString(listing.error.message);
                continue;
            }
            const int unlisted = unlistedMovieCount(folder);
            const QString noRecordings = tr("\"%1\" holds no recordings").arg(path);
            // With two unlisted movies the line ends "holds no recordings; 2 other movies can be
            // opened by name."; with none it ends after "recordings".
            reasons << (unlisted > 0 ? QStringLiteral("%1; %2.").arg(noRecordings, otherMoviesText(unlisted)) : noRecordings + '.');
        } else {
            reasons << tr("\"%1\" is not a movie file.").arg(path);
        }
    }
    const QString text = reasons.join('\n');
    qCDebug(lcApp).noquote() << "nothing to open:" << text;
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Nothing to open"), text, QMessageBox::Ok, mMainWindow.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    keepWindowBelowWhileShown(box);
    box->open();
    // open() does not wait for the user, so the signal goes out while the box is still up.
    emit alertShown(text);
}

// Replaces the whole track. Problems are only logged here; openCurrentPlaylistItem() decides
// whether to show one.
void AppController::readTelemetry(const std::filesystem::path& path)
{
    mTelemetry = readTelemetryTrack(path);
    qCDebug(lcApp) << "telemetry:" << mTelemetry.family.c_str() << mTelemetry.fixes.size() << "s of GPS," << mTelemetry.gSensorX.size()
                   << "G-sensor samples";
    for (const std::string& problem : mTelemetry.problems)
        qCDebug(lcApp) << "telemetry:" << problem.c_str();
}

bool AppController::openCurrentPlaylistItem()
{
    qCDebug(lcApp) << "openCurrentPlaylistItem..";
    const std::shared_ptr<PlaylistItem> item = mDisplayPlaylist->currentItem();
    // Cleared before the early return and before the local-file check, so an item that has no
    // telemetry read never inherits the previous recording's duration or route.
    mTelemetry.clear();
    if (!item)
        return false;
    if (item->movieURL().isLocalFile())
        readTelemetry(item->moviePath());
    logOpenStep("telemetry read");
    if (!openMovie(item->movieURL(), item->subtitleURLs()))
        return false;
    // Set only after openMovie(), whose closeMovie() resets the flag when it closes an earlier
    // movie.
    mIsRunning = true;
    mCurrPlayFileCnt = mDisplayPlaylist->getindexWithItem(item);
    qCDebug(lcApp) << "Current File Cnt :" << mCurrPlayFileCnt;
    showChosenCamera();
    refreshUIItem();
    mMainWindow->dashboardView()->setGSensorSeries(mTelemetry.gSensorX, mTelemetry.gSensorY, mTelemetry.gSensorZ);
    mDashboard.openRecording(mTelemetry.sentences, _movie->duration());
    showDashboard();
    // After the dashboard's reset pin, which would pull the followed map away from the route.
    mMpvDriveMap->setRoute(routeOf(mTelemetry.fixes));
    // Shown only if no family was recognised, and only the first problem. It replaces the movie
    // name that openMovie() put in the view.
    if (mTelemetry.family.empty() && !mTelemetry.problems.empty())
        mMainWindow->movieView()->setMessage(QString::fromStdString(mTelemetry.problems.front()));
    logOpenStep("read-outs set");
    return true;
}

void AppController::reopenMovieWithMovieClass(MovieClass movieClass)
{
    closeMovie();
    // With the last URL forgotten, openMovie() takes the file for a new one: it starts at 0 and
    // drops the repeat range that closeMovie() has just saved.
    if (_defaults.boolForKey(QStringLiteral("GotoBegginingWhenReopenMovie")))
        _lastPlayedMovieURL.clear();
    mRequestedMovieClass = movieClass;
    openCurrentPlaylistItem();
    // The request holds for this one open, whether it succeeds or not; the next movie gets the
    // automatic choice again.
    mRequestedMovieClass = MovieClass::Automatic;
}

void AppController::reopenMovieAction()
{
    // The class is worked out as the argument, before the call closes and destroys _movie.
    if (_movie)
        reopenMovieWithMovieClass(otherMovieClass(movieClassOf(*_movie)));
}

// Expects mTelemetry to belong to this URL already. Returns false with no movie open if the URL is
// empty or the movie cannot be created.
bool AppController::openMovie(const QUrl& movieURL, const QList<QUrl>& subtitleURLs)
{
    if (movieURL.isEmpty()) {
        closeMovie();
        return false;
    }
    // The old movie goes first: an output that takes one stream at a time would leave the new
    // one silent, and the file is never open twice.
    closeMovie();
    Error error;
    mMovieFactory.setDigitalAudioOut(_audioDeviceSupportsDigital && _defaults.boolForKey(QStringLiteral("AutodetectDigitalAudioOut")));
    std::unique_ptr<MMovie> movie = mMovieFactory.movieFromURL(movieURL, mRequestedMovieClass, error);
    // Without a telemetry duration the movie keeps its own.
    if (movie && mTelemetry.durationSeconds > 0) {
        // A recording's duration is its front-camera chunk count at 30 per second.
        movie->setDuration(mTelemetry.durationSeconds);
        movie->setIndexDuration(0);
    }
    if (!movie) {
        // In full screen the error is drawn in the movie view and no alert box is opened.
        if (isFullScreen()) {
            mMainWindow->movieView()->setError(describeMovieError(error), movieURL.isLocalFile() ? movieURL.fileName() : movieURL.toString());
            return false;
        }
        endDesktopBackground();
        showOpenAlert(describeMovieError(error), movieURL);
        return false;
    }
    _movie = std::move(movie);
    watchMovie();
    const bool sameSeries = !_lastPlayedMovieURL.isEmpty() && isSameSeries(_lastPlayedMovieURL.fileName(), movieURL.fileName());
    startMovieAudio(sameSeries);
    // Captured by value, because the work runs later, when the reference arguments may be gone.
    mAfterFirstPicture.defer([this, movieURL, subtitleURLs, sameSeries] { loadSubtitles(movieURL, subtitleURLs, -1, sameSeries); });
    // Reopening the same file resumes where closeMovie() left it: stopped at 42, it goes back to
    // 42. Another URL resets the time to 0 and clears the repeat range, so neither carries over to
    // a different movie.
    if (_lastPlayedMovieURL != movieURL) {
        _lastPlayedMovieURL = movieURL;
        _lastPlayedMovieTime = 0;
        _lastPlayedMovieRepeatRange.clear();
    } else if (_lastPlayedMovieTime > 0) {
        _movie->gotoTime(_lastPlayedMovieTime);
    }
    mMainWindow->movieView()->hideLogo();
    mMainWindow->movieView()->setMovie(_movie.get());
    mMainWindow->movieView()->setMessage(QString::fromStdString(_movie->name()));
    applyOpeningView();
    _prevMovieTime = 0;
    updateUI();
    // After updateUI: the range is kept inside the duration the seek bar has by then.
    const auto [location, length] = repeatRangeFromText(_lastPlayedMovieRepeatRange);
    setRangeRepeatRange(double(location), double(length));
    startSystemActivityTimer();
    // The rate comes last, once the view, position, repeat range and activity timer are in place.
    _movie->setRate(_playRate);
    logOpenStep("play requested");
    return true;
}

// Does nothing without a movie, so callers need not check. The order matters: what is to be
// remembered is read while the movie and the seek bar still hold it, and the movie is destroyed
// only after everything using it has let go.
void AppController::closeMovie()
{
    if (!_movie)
        return;
    qCDebug(lcApp) << "CLOSE MOVIE..START";
    _movie->setRate(0);
    stopSystemActivityTimer();
    const float current = _movie->currentTime();
    // A movie that has reached its end is stored as 0, so it starts over next time: at 60 of 60
    // this gives 0, at 42 of 60 it gives 42.
    _lastPlayedMovieTime = current < _movie->duration() ? current : 0;
    const SeekSlider& slider = *mMainWindow->_seekSlider;
    // Stored as start and length, not start and end, with fractions cut off: a range from 10.7 to
    // 25.2 becomes 10 and 14. A disabled range is stored as an empty text.
    _lastPlayedMovieRepeatRange = slider.repeatEnabled()
                                      ? repeatRangeText(qint64(slider.repeatBeginning()), qint64(slider.repeatEnd() - slider.repeatBeginning()))
                                      : QString();
    rememberAudioTracks();
    unwatchMovie();
    closeSubtitles();
    // The view was given a raw pointer to the movie, so it must drop it before the reset below.
    mMainWindow->movieView()->setMovie(nullptr);
    _movie->cleanup();
    _movie.reset();
    clearReadouts();
    mMainWindow->movieView()->setMessage(QString());
    updateUI();
    mIsRunning = false;
    qCDebug(lcApp) << "CLOSE MOVIE..END";
}

// Empties each read-out that openCurrentPlaylistItem() fills; a new one added there needs its
// reset here.
void AppController::clearReadouts()
{
    mDashboard.closeRecording();
    mMainWindow->dashboardView()->setGSensorSeries({}, {}, {});
    mMpvDriveMap->setRoute({});
    showDashboard();
}

QUrl AppController::movieURL() const
{
    // The address comes from the displayed list's current item, not from the movie itself, and is
    // empty if either is missing.
    if (!_movie || !mDisplayPlaylist->currentItem())
        return {};
    return mDisplayPlaylist->currentItem()->movieURL();
}

void AppController::showOpenAlert(const QString& errorText, const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    const QString text = QStringLiteral("%1\n\n%2").arg(errorText, path);
    qCDebug(lcApp).noquote() << "Cannot open file:" << text;
    // Emitted for each failure, even when its text only joins an alert that is already open.
    emit alertShown(QStringLiteral("Cannot open file"));
    // Recordings skipped one after another are listed in the one alert still up.
    if (mOpenAlert) {
        mOpenAlert->setInformativeText(mOpenAlert->informativeText() + QStringLiteral("\n\n") + text);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Cannot open file"), tr("Cannot open file"), QMessageBox::Ok,
                                mMainWindow.get());
    box->setInformativeText(text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    keepWindowBelowWhileShown(box);
    mOpenAlert = box;
    box->open();
}
