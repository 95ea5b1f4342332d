/*
 * Turns the plain playback fields into the names and value types that clients of the Player
 * interface expect. The same property map serves reads and change detection: two states are each
 * expanded into a map and compared key by key, with metadata compared through its source fields.
 * Whether a movie counts as open decides the track id, the amount of metadata and several
 * capability flags.
 */
#include "platform/MprisState.h"

#include <QDBusObjectPath>

namespace {

// The metadata holds an object path, which does not compare as a variant; compare its sources.
bool sameTrack(const MprisState& a, const MprisState& b)
{
    return a.trackId() == b.trackId() && a.title == b.title && a.url == b.url && a.lengthUs == b.lengthUs
           && a.contentCreated == b.contentCreated && a.place == b.place;
}

} // namespace

QString MprisState::playbackStatus() const
{
    switch (status) {
    case Status::Playing: return QStringLiteral("Playing");
    case Status::Paused: return QStringLiteral("Paused");
    case Status::Stopped: break;
    }
    return QStringLiteral("Stopped");
}

// Track number 3 gives /org/dashview/track/3. A stopped player reports NoTrack even if trackNumber
// is still set, because hasMovie() needs both a number and a status other than Stopped.
QString MprisState::trackId() const
{
    if (!hasMovie())
        return QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
    return QStringLiteral("/org/dashview/track/%1").arg(trackNumber);
}

QVariantMap MprisState::metadata() const
{
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId())));
    // Without a movie the track id is the sole entry, so title, length and address of an earlier
    // one do not linger.
    if (!hasMovie())
        return map;
    map.insert(QStringLiteral("mpris:length"), lengthUs);
    map.insert(QStringLiteral("xesam:title"), title);
    map.insert(QStringLiteral("xesam:url"), url.toString());
    if (!contentCreated.isEmpty())
        map.insert(QStringLiteral("xesam:contentCreated"), contentCreated);
    // The comment field is a list of strings in this metadata, hence the list around a single
    // place.
    if (!place.isEmpty())
        map.insert(QStringLiteral("xesam:comment"), QStringList{place});
    return map;
}

QVariantMap MprisState::playerProperties() const
{
    const bool movie = hasMovie();
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("Rate"), rate},
        {QStringLiteral("MinimumRate"), 0.1},
        {QStringLiteral("MaximumRate"), 4.0},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("Volume"), volume},
        {QStringLiteral("CanGoNext"), canGoNext},
        {QStringLiteral("CanGoPrevious"), canGoPrevious},
        {QStringLiteral("CanPlay"), movie},
        {QStringLiteral("CanPause"), movie},
        {QStringLiteral("CanSeek"), movie},
        {QStringLiteral("CanControl"), true},
    };
}

QVariantMap MprisState::changedPlayerProperties(const MprisState& before, const MprisState& after)
{
    const QVariantMap old = before.playerProperties();
    QVariantMap changed;
    const QVariantMap now = after.playerProperties();
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // Both maps hold the same keys, so looking up the old value cannot miss. Going from
        // Playing to Paused yields just PlaybackStatus; going to Stopped also changes Metadata,
        // CanPlay, CanPause and CanSeek.
        const bool same = it.key() == QLatin1String("Metadata") ? sameTrack(before, after) : old.value(it.key()) == it.value();
        if (!same)
            changed.insert(it.key(), it.value());
    }
    return changed;
}
