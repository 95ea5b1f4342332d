/*
 * Counts a folder's movie files that its recording list would not show.
 */
#include "app/UnlistedMovies.h"

#include "dashcam/FolderListing.h"
#include "dashcam/RecordingName.h"
#include "movie/MovieFileExtensions.h"

int unlistedMovieCount(const std::filesystem::path& folder)
{
    int count = 0;
    for (const FolderEntry& entry : FolderListing::read(folder).entries) {
        if (entry.isDirectory || !isMovieFileExtension(pathExtension(entry.name).toStdString()))
            continue;
        // A recording name whose type is "-" is not listed either, so it counts.
        const bool listed = isRecordingFileName(entry.name) && getFileTypeWithFileName(entry.name) != u"-";
        count += listed ? 0 : 1;
    }
    return count;
}
