/*
 * Gathers the subtitle files of one folder listing at construction and then tells, movie by movie,
 * which of them share its base name. Lookups read the gathered candidates and not the disk, so a
 * file that joins the folder later needs a new object.
 */
#include "playlist/SubtitlePairing.h"

#include "dashcam/RecordingName.h"
#include "playlist/FileUrl.h"
#include "subtitle/SubtitleFileExtensions.h"

#include <algorithm>

SubtitlePairing::SubtitlePairing(const std::filesystem::path& folder, const FolderListing& listing)
{
    for (const FolderEntry& entry : listing.entries) {
        if (entry.isDirectory || !isSubtitleFileExtension(pathExtension(entry.name).toStdString()))
            continue;
        mCandidates.push_back({entry.name, fileUrlFromPath(entry.pathIn(folder))});
    }
}

QList<QUrl> SubtitlePairing::urlsForMovie(const QString& movieFileName) const
{
    const QString base = deletingPathExtension(movieFileName);
    QList<QUrl> urls;
    for (const Candidate& candidate : mCandidates) {
        // A plain prefix test: for "trip.avi" it takes "trip.srt" and "trip.en.srt", and
        // "trip2.srt" as well.
        if (candidate.name.startsWith(base, Qt::CaseInsensitive))
            urls.append(candidate.url);
    }
    // A total order, so that any set of names sorts the same way every time.
    std::sort(urls.begin(), urls.end(), [](const QUrl& a, const QUrl& b) {
        const QString textA = absoluteUrlString(a);
        const QString textB = absoluteUrlString(b);
        if (textA.size() != textB.size())
            return textA.size() < textB.size();
        const int ignoringCase = textA.compare(textB, Qt::CaseInsensitive);
        if (ignoringCase != 0)
            return ignoringCase < 0;
        // Reached when the two differ in case at most; the exact comparison then settles the
        // order.
        return textA < textB;
    });
    return urls;
}
