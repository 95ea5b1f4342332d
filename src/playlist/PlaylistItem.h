#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <optional>

// One movie of a playlist and the subtitle files paired with it.
class PlaylistItem {
public:
    explicit PlaylistItem(const QUrl& movieURL);

    const QUrl& movieURL() const { return _movieURL; }
    const QList<QUrl>& subtitleURLs() const { return _subtitleURLs; }

    // Replaces the subtitle list; a URL given twice is kept once.
    void setSubtitleURLs(const QList<QUrl>& urls);
    // Adds a subtitle URL unless it is there already.
    void addSubtitleURL(const QUrl& url);

    bool isEqualToMovieURL(const QUrl& url) const;

    // The movie's last path component for display (undecodable bytes shown as U+FFFD).
    const QString& fileName() const { return mFileName; }
    // The movie URL as one text, the form items are compared and stored by.
    const QString& movieURLString() const { return mMovieURLString; }
    // The movie's file path with its exact bytes; empty when the movie is not a file.
    std::filesystem::path moviePath() const;

    QJsonObject toJson() const;
    // None when the object names no valid movie URL.
    static std::optional<PlaylistItem> fromJson(const QJsonObject& object);

private:
    QUrl _movieURL;
    QList<QUrl> _subtitleURLs;
    // Derived once from the movie URL, which never changes: lists of thousands ask often.
    QString mFileName;
    QString mMovieURLString;
};

// A playlist and the list shown in the file table hold the same items; the current item is
// one of them, compared by identity.
using PlaylistItemPtr = std::shared_ptr<PlaylistItem>;
