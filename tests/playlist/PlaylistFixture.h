/*
 * Base for the playlist tests: it connects an update counter to an empty playlist and turns names
 * in a temporary folder into files and URLs.
 */
#pragma once

#include "playlist/FileUrl.h"
#include "playlist/Playlist.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <initializer_list>
#include <string>

// A playlist over a real temporary folder, counting the updates it announces.
class PlaylistFixture : public ::testing::Test {
protected:
    PlaylistFixture()
    {
        // Runs after all members are initialised, so the counter is ready before the first update.
        QObject::connect(&playlist, &Playlist::playlistUpdated, [this] { ++updates; });
    }

    void makeFiles(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            dir.write(name);
    }

    // Static and given the list, so tests can also use it on playlists of their own.
    static QStringList fileNames(const Playlist& list)
    {
        QStringList names;
        for (const PlaylistItemPtr& item : list.items())
            names << item->fileName();
        return names;
    }

    // Builds the URL from the name alone; tests also use it for files they never create.
    QUrl url(const std::string& name) const { return fileUrlFromPath(dir.path() / name); }

    TempDir dir;
    Playlist playlist;
    int updates = 0;
};
