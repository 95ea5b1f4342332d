#include "app/AppController.h"

#include "app/MovieFactory.h"
#include "dashcam/FolderListing.h"
#include "dashcam/GpsTrack.h"
#include "platform/MapView.h"
#include "movie/MMovie.h"
#include "playlist/MovieSeries.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistItem.h"
#include "playlist/RepeatRangeText.h"
#include "app/MovieNotificationBridge.h"
#include "prefs/UserDefaults.h"
#include "ui/DashboardView.h"
#include "ui/MainWindow.h"
#include "ui/SeekSlider.h"
#include "view/MMovieView.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QToolButton>

void AppController::openFileAction()
{
    if (mIsRunning) {
        showSheetAlert(QStringLiteral("msg_path_cannot_be_changes"));
        return;
    }
    auto* dialog = new QFileDialog(mMainWindow.get());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (mCurrFileURL.isLocalFile())
        dialog->setDirectory(QFileInfo(mCurrFileURL.toLocalFile()).absolutePath());
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        if (!openFile(folder))
            showNothingToOpenAlert(QStringList{folder});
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
    if (mIsRunning)
        closeMovie();
    if (!openFiles(paths)) {
        showNothingToOpenAlert(paths);
        return false;
    }
    refreshAfterFileOpenUIItem();
    const bool singleFile = paths.size() == 1 && QFileInfo(paths.front()).isFile();
    if (!singleFile)
        return true;
    // A recording named on its own is played at once, as a double click would.
    const int row = mDisplayPlaylist->indexOfItem(_playlist->currentItem());
    if (row >= 0)
        finishDoubleClick(row);
    return true;
}

void AppController::showNothingToOpenAlert(const QStringList& paths)
{
    QStringList reasons;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists()) {
            reasons << tr("\"%1\" does not exist.").arg(path);
        } else if (info.isDir()) {
            const FolderListing listing = FolderListing::read(QFile::encodeName(path).toStdString());
            reasons << (listing.error.isSet() ? QString::fromStdString(listing.error.message)
                                              : tr("\"%1\" holds no recordings.").arg(path));
        } else {
            reasons << tr("\"%1\" is not a movie file.").arg(path);
        }
    }
    const QString text = reasons.join('\n');
    qInfo().noquote() << "nothing to open:" << text;
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Nothing to open"), text, QMessageBox::Ok, mMainWindow.get());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    keepWindowBelowWhileShown(box);
    box->open();
    emit alertShown(text);
}

void AppController::readTelemetry(const std::filesystem::path& path)
{
    mTelemetry = readRecordingTelemetry(path.string());
    switch (mTelemetry.source) {
    case RecordingTelemetry::Source::Index:
        qInfo() << "ON IDX DATA..";
        break;
    case RecordingTelemetry::Source::Walk:
        qInfo() << "OFF IDX DATA..";
        qInfo() << "00dcArr Cnt:" << mTelemetry.mData00dcFourCCArr.size();
        break;
    case RecordingTelemetry::Source::None:
        qInfo() << "OFF IDX DATA..";
        break;
    }
}

bool AppController::openCurrentPlaylistItem()
{
    qInfo() << "openCurrentPlaylistItem..";
    const std::shared_ptr<PlaylistItem> item = mDisplayPlaylist->currentItem();
    mTelemetry.clear();
    if (!item)
        return false;
    if (item->movieURL().isLocalFile())
        readTelemetry(item->moviePath());
    // The graph shows the opened recording's samples, or nothing.
    mMainWindow->dashboardView()->setGSensorSeries(mTelemetry.mData04stGSensorXArr, mTelemetry.mData04stGSensorYArr,
                                                    mTelemetry.mData04stGSensorZArr);
    if (!openMovie(item->movieURL(), item->subtitleURLs()))
        return false;
    mIsRunning = true;
    mCurrPlayFileCnt = mDisplayPlaylist->getindexWithItem(item);
    qInfo() << "Current File Cnt :" << mCurrPlayFileCnt;
    mIs1ChMode = true;
    refreshUIItem();
    mDashboard.openRecording(mTelemetry, _movie->duration());
    mMpvDriveMap->setRoute(routeOf(gpsTrack(mTelemetry)));
    showDashboard();
    return true;
}

bool AppController::openMovie(const QUrl& movieURL, const QList<QUrl>&)
{
    if (movieURL.isEmpty()) {
        closeMovie();
        return false;
    }
    Error error;
    std::unique_ptr<MMovie> movie = mMovieFactory.movieFromURL(movieURL, error);
    if (movie && mTelemetry.mFrameWithTotalTime > 0) {
        // A recording's duration is its front-camera chunk count at 30 per second.
        movie->setDuration(mTelemetry.mFrameWithTotalTime);
        movie->setIndexDuration(0);
    }
    closeMovie();
    if (!movie) {
        showOpenAlert(describeMovieError(error), movieURL);
        return false;
    }
    _movie = std::move(movie);
    watchMovie();
    startMovieAudio(!_lastPlayedMovieURL.isEmpty() && isSameSeries(_lastPlayedMovieURL.fileName(), movieURL.fileName()));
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
    const auto [location, length] = repeatRangeFromText(_lastPlayedMovieRepeatRange);
    setRangeRepeatRange(double(location), double(length));
    _prevMovieTime = 0;
    updateUI();
    startSystemActivityTimer();
    _movie->setRate(_playRate);
    return true;
}

void AppController::closeMovie()
{
    if (!_movie)
        return;
    qInfo() << "CLOSE MOVIE..START";
    _movie->setRate(0);
    stopSystemActivityTimer();
    const float current = _movie->currentTime();
    _lastPlayedMovieTime = current < _movie->duration() ? current : 0;
    const SeekSlider& slider = *mMainWindow->_seekSlider;
    _lastPlayedMovieRepeatRange = slider.repeatEnabled()
                                      ? repeatRangeText(qint64(slider.repeatBeginning()), qint64(slider.repeatEnd() - slider.repeatBeginning()))
                                      : QString();
    rememberAudioTracks();
    unwatchMovie();
    mMainWindow->movieView()->setMovie(nullptr);
    _movie->cleanup();
    _movie.reset();
    mDashboard.closeRecording();
    mMainWindow->movieView()->setMessage(QString());
    updateUI();
    mIsRunning = false;
    qInfo() << "CLOSE MOVIE..END";
}

QUrl AppController::movieURL() const
{
    if (!_movie || !mDisplayPlaylist->currentItem())
        return {};
    return mDisplayPlaylist->currentItem()->movieURL();
}

void AppController::showOpenAlert(const QString& errorText, const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    const QString text = QStringLiteral("%1\n\n%2").arg(errorText, path);
    qInfo().noquote() << "Cannot open file:" << text;
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Cannot open file"), tr("Cannot open file"), QMessageBox::Ok,
                                mMainWindow.get());
    box->setInformativeText(text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    keepWindowBelowWhileShown(box);
    box->open();
    emit alertShown(QStringLiteral("Cannot open file"));
}
