/*
 * Turns the full-screen browser's requests into calls on the application controller, holding no
 * state of its own but the reference to it.
 */
#include "app/FullNavBridge.h"

#include "app/AppController.h"
#include "movie/MMovie.h"

#include <QUrl>

bool FullNavBridge::previewMovie(const QString& path)
{
    if (!mController.openMovie(QUrl::fromLocalFile(path), {}))
        return false;
    mController.movie()->setMuted(true);
    return true;
}

void FullNavBridge::closePreviewMovie()
{
    mController.closeMovie();
}

// A movie already open, normally the preview, is kept and the path is not looked at; opening
// happens only when there is none.
void FullNavBridge::playMovie(const QString& path)
{
    if (!mController.movie() && !mController.openMovie(QUrl::fromLocalFile(path), {}))
        return;
    mController.movie()->setMuted(mController.mutingChosen());
    mController.movie()->setRate(1.0f);
}

void FullNavBridge::returnToPreview()
{
    if (MMovie* movie = mController.movie())
        movie->setMuted(true);
}

void FullNavBridge::endFullNavigation()
{
    mController.endFullNavigation();
}
