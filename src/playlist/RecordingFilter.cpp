/*
 * Filters the list of recordings by the type read from each file name and keeps the full and
 * displayed lists in step. A button press goes through touchFileType(), which changes a flag only
 * if decideFilterToggle() allows it. rebuildDisplayPlaylist() then derives the displayed list from
 * the flags, and applyDisplayEdits() carries edits back. Both lists share the same item objects.
 */
#include "playlist/RecordingFilter.h"

#include "dashcam/RecordingName.h"

#include <QLoggingCategory>

// The category starts at warning level, so its debug messages appear only when logging rules
// enable them.
Q_LOGGING_CATEGORY(lcRecordingFilter, "dashview.filelist", QtWarningMsg)

FilterToggle decideFilterToggle(const QString& type, const Playlist& fullList, const Playlist& displayList,
                                bool isRunning)
{
    if (fullList.count() == 0)
        return FilterToggle::Ignored;
    const PlaylistItemPtr current = displayList.currentItem();
    if (current && isRunning && getFileTypeWithFileName(current->fileName()) == type)
        return FilterToggle::RefusedBecausePlaying;
    return FilterToggle::Toggled;
}

int currentPlayFileCnt(const Playlist& displayList)
{
    const int index = displayList.getindexWithItem(displayList.currentItem());
    qCDebug(lcRecordingFilter, "Current File Cnt : %d", index);
    return index;
}

bool RecordingFilter::isTypeShown(const QString& type) const
{
    const bool* flag = flagForType(*this, type);
    return flag && *flag;
}

FilterToggle RecordingFilter::touchFileType(const QString& type, const Playlist& fullList,
                                            const Playlist& displayList, bool isRunning)
{
    qCDebug(lcRecordingFilter, "touchBtnFileType%s..", qUtf8Printable(type));
    bool* flag = flagForType(*this, type);
    // An unknown type has no flag to invert and is answered like an empty list.
    if (!flag)
        return FilterToggle::Ignored;
    const FilterToggle decision = decideFilterToggle(type, fullList, displayList, isRunning);
    if (decision == FilterToggle::Toggled)
        *flag = !*flag;
    return decision;
}

bool RecordingFilter::isItemShown(const PlaylistItemPtr& item) const
{
    // A file whose name yields none of the three types is hidden whatever the flags are.
    return isTypeShown(getFileTypeWithFileName(item->fileName()));
}

int RecordingFilter::rebuildDisplayPlaylist(const Playlist& fullList, Playlist& displayList) const
{
    qCDebug(lcRecordingFilter, "-----> File play List cnt : %d", fullList.count());
    std::vector<PlaylistItemPtr> shown;
    for (const PlaylistItemPtr& item : fullList.items()) {
        if (isItemShown(item))
            shown.push_back(item);
    }
    displayList.replaceItems(std::move(shown), fullList.currentItem());
    qCDebug(lcRecordingFilter, "DisplayPlaylist CNT : %d", displayList.count());
    return displayList.count();
}

void RecordingFilter::applyDisplayEdits(const Playlist& displayList, Playlist& fullList) const
{
    // The flags must still be those the displayed list was built with, since they tell hidden
    // items from removed ones. With E hidden, a full list N1, E1, N2 displayed as N2, N1 after a
    // move becomes N2, N1, E1.
    std::vector<PlaylistItemPtr> items = displayList.items();
    for (const PlaylistItemPtr& item : fullList.items()) {
        // An item of a shown type that is missing from the displayed list was removed there, so it
        // is left out here too. The URL check keeps a hidden movie that is also in the displayed
        // list from being added twice.
        if (!isItemShown(item) && !displayList.containsMovieURL(item->movieURL()))
            items.push_back(item);
    }
    fullList.replaceItems(std::move(items), fullList.currentItem());
}
