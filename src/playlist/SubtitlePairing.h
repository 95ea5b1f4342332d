#pragma once

#include "dashcam/FolderListing.h"

#include <QList>
#include <QUrl>

#include <filesystem>
#include <vector>

// The subtitle files of one folder and which movies they belong to: a subtitle file belongs
// to a movie when its name starts with the movie's name without extension, ignoring case.
class SubtitlePairing {
public:
    SubtitlePairing(const std::filesystem::path& folder, const FolderListing& listing);

    // The subtitle files of the movie named movieFileName in this folder: names of equal
    // length by their text ignoring case, shorter names first.
    QList<QUrl> urlsForMovie(const QString& movieFileName) const;

private:
    struct Candidate {
        QString name;
        QUrl url;
    };
    std::vector<Candidate> mCandidates;
};
