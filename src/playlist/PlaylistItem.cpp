/*
 * Holds a movie URL with its subtitle URLs and converts the pair to and from JSON. Both
 * setSubtitleURLs() and fromJson() add through addSubtitleURL(), which keeps the subtitle list
 * free of duplicates and in the order given. The text form of the movie URL is built once in the
 * constructor and then serves both comparison and storage.
 */
#include "playlist/PlaylistItem.h"

#include "playlist/FileUrl.h"

#include <QJsonArray>

namespace {

const QString kMovieURLKey = QStringLiteral("MovieURL");
const QString kSubtitleURLsKey = QStringLiteral("SubtitleURLs");
const QString kSubtitleURLKey = QStringLiteral("SubtitleURL");

std::optional<QUrl> urlFromJson(const QJsonValue& value)
{
    // toString() gives an empty text for a missing key or a value that is not a string, so both
    // end as "no URL".
    const QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    // A text without a scheme, such as "a.mov", parses as a valid relative URL, so the scheme
    // needs its own check.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

PlaylistItem::PlaylistItem(const QUrl& movieURL)
    : _movieURL(movieURL)
    , mFileName(movieURL.fileName())
    , mMovieURLString(absoluteUrlString(movieURL))
{
}

void PlaylistItem::setSubtitleURLs(const QList<QUrl>& urls)
{
    _subtitleURLs.clear();
    for (const QUrl& url : urls)
        addSubtitleURL(url);
}

void PlaylistItem::addSubtitleURL(const QUrl& url)
{
    if (!_subtitleURLs.contains(url))
        _subtitleURLs.append(url);
}

bool PlaylistItem::isEqualToMovieURL(const QUrl& url) const
{
    // The other URL goes through the same conversion as the stored text, so both sides have one
    // form.
    return mMovieURLString == absoluteUrlString(url);
}

std::filesystem::path PlaylistItem::moviePath() const
{
    return pathFromFileUrl(_movieURL);
}

QJsonObject PlaylistItem::toJson() const
{
    QJsonArray subtitles;
    for (const QUrl& url : _subtitleURLs)
        subtitles.append(absoluteUrlString(url));
    return QJsonObject{{kMovieURLKey, mMovieURLString}, {kSubtitleURLsKey, subtitles}};
}

std::optional<PlaylistItem> PlaylistItem::fromJson(const QJsonObject& object)
{
    const std::optional<QUrl> movie = urlFromJson(object.value(kMovieURLKey));
    if (!movie)
        return std::nullopt;
    PlaylistItem item(*movie);
    // An unreadable subtitle entry is skipped and the item is kept; only a bad movie URL rejects
    // the object.
    for (const QJsonValue& value : object.value(kSubtitleURLsKey).toArray()) {
        if (const std::optional<QUrl> subtitle = urlFromJson(value))
            item.addSubtitleURL(*subtitle);
    }
    // The single-subtitle key is read as well, although toJson() writes only the list. A URL found
    // under both keys is kept once.
    if (const std::optional<QUrl> single = urlFromJson(object.value(kSubtitleURLKey)))
        item.addSubtitleURL(*single);
    return item;
}
