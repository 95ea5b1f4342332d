#pragma once

#include "ui/FullNavList.h"
#include "ui/FullNavRoot.h"

#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class FullNavDelegate;
class FullNavListView;
class MMovieView;
class QUrl;

// The full-screen browser of movie folders: a title over a list on the right half of the
// screen and a live preview of the selected movie on the left. Up and down select, Enter,
// Return and Space open, Escape goes back a level and at the top ends browsing.
class FullNavView : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kKeyRepeat{20};
    static constexpr int kPreviewDelayMs = 500;
    static constexpr double kFadeDuration = 0.25;

    FullNavView(MMovieView& movieView, FullNavDelegate& delegate, const FullNavRoot& root, QWidget* parent,
                Clock clock = std::chrono::steady_clock::now);

    void selectUpper();
    void selectLower();
    // Selects the shown list's entry of that file.
    void selectMovie(const QUrl& url);
    void openCurrent();
    // Back from a playing movie to the list, or up a level; false when there is nothing to close.
    bool closeCurrent();
    bool canCloseCurrent() const { return _listArray.size() > 1; }
    // A movie is playing over the whole window (the browser hidden).
    bool isPlayingMovie() const { return mPlayingMovie; }
    void showPreview();
    void hidePreview();
    // Where the preview goes in the covering window (its left half), for a picture of that size.
    static QRect previewRect(const QRect& content, double movieWidth, double movieHeight);
    FullNavList& currentList() { return _listArray.back(); }
    QString title() const { return mTitle; }
    // Fades of the screen around changes; 0 for none (tests).
    void setFadeDuration(double seconds) { mFadeDuration = seconds; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showList();
    void selectionMoved();
    void placeMovieViewInPreview();
    void fadeAround(const std::function<void()>& change);
    bool acceptUpDownKey(bool autoRepeat);

    MMovieView& _movieView;
    FullNavDelegate& mDelegate;
    bool mShowActualPathForLink;
    FullNavListView* _listView;
    std::vector<FullNavList> _listArray;
    QTimer _previewTimer;
    Clock mClock;
    std::optional<std::chrono::steady_clock::time_point> _lastUpDownKeyTime;
    QString mTitle;
    QRect mTitleRect;
    bool mPlayingMovie = false;
    double mFadeDuration = kFadeDuration;
};
