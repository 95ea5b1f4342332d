#pragma once

#include "playlist/Playlist.h"

#include <QString>

// What a press on a type filter button does.
enum class FilterToggle {
    Ignored,                // the full list is empty
    RefusedBecausePlaying,  // the running recording is of this type; the user is told why
    Toggled,
};

// The decision of a type filter button ("N", "E" or "P"), without changing anything.
FilterToggle decideFilterToggle(const QString& type, const Playlist& fullList, const Playlist& displayList,
                                bool isRunning);

// The index of the displayed list's current item, found by file name; -1 when none.
int currentPlayFileCnt(const Playlist& displayList);

// The file table's type filter: which recording types ("E", "N", "P") are shown. All are
// shown at start; the choice lives as long as the process.
class RecordingFilter {
public:
    bool isFileTypeN() const { return mIsFileTypeN; }
    bool isFileTypeE() const { return mIsFileTypeE; }
    bool isFileTypeP() const { return mIsFileTypeP; }
    // False for "-" and anything that is not a type.
    bool isTypeShown(const QString& type) const;

    // A filter button press: decides, and inverts the type's flag when the answer is Toggled.
    FilterToggle touchFileType(const QString& type, const Playlist& fullList, const Playlist& displayList,
                               bool isRunning);

    // Rebuilds the displayed list from the full list: the items of shown types in order, and
    // the full list's current item as current item even when it is filtered out. Returns the
    // displayed count.
    int rebuildDisplayPlaylist(const Playlist& fullList, Playlist& displayList) const;

    // The displayed list was edited (rows moved, added or removed): the full list takes its
    // items in its order, followed by the items the filter hides, which it keeps.
    void applyDisplayEdits(const Playlist& displayList, Playlist& fullList) const;

private:
    bool isItemShown(const PlaylistItemPtr& item) const;

    // The flag of a type, or none; const for a const filter.
    template <typename Self>
    static auto* flagForType(Self& self, const QString& type)
    {
        decltype(&self.mIsFileTypeN) flag = nullptr;
        if (type == u"N")
            flag = &self.mIsFileTypeN;
        else if (type == u"E")
            flag = &self.mIsFileTypeE;
        else if (type == u"P")
            flag = &self.mIsFileTypeP;
        return flag;
    }

    bool mIsFileTypeN = true;
    bool mIsFileTypeE = true;
    bool mIsFileTypeP = true;
};
