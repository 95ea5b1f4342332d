/*
 * Wires the copy and save-picture controls to the movie view and hands it the stored capture
 * preferences. Each menu item carries an integer tag in its data, which travels through copy() or
 * saveCurrentImage() to the view; the toolbar button joins the save path with tag 0. The main
 * window must exist before any of this runs, because the view and the menu items are reached
 * through it.
 */
#include "app/AppController.h"
#include "app/AppLog.h"

#include "prefs/UserDefaults.h"
#include "ui/MainWindow.h"
#include "view/MMovieView.h"

#include <QAction>
#include <QDebug>
#include <QToolButton>

void AppController::connectCaptureControls()
{
    MainWindow& w = *mMainWindow;
    w.movieView()->setDelegate(this);
    connect(w.mBtnCapture, &QToolButton::clicked, this, &AppController::touchBtnCapture);
    // The tag is read when the item fires, not when it is connected, so a later change of the
    // item's data takes effect.
    for (QAction* item : {w.mActCopy, w.mActCopyAlternate})
        connect(item, &QAction::triggered, this, [this, item] { copy(item->data().toInt()); });
    for (QAction* item : {w.mActCaptureImage, w.mActCaptureImageAlternate})
        connect(item, &QAction::triggered, this, [this, item] { saveCurrentImage(item->data().toInt()); });
}

void AppController::applyCaptureDefaults()
{
    MMovieView& view = *mMainWindow->movieView();
    view.setActivateOnDragging(_defaults.boolForKey(QStringLiteral("ActivateOnDragging")));
    view.setViewDragAction(_defaults.integerForKey(QStringLiteral("ViewDragAction")));
    view.setCaptureFormat(_defaults.integerForKey(QStringLiteral("CaptureFormat")));
    setIncludeLetterBoxOnCapture(_defaults.boolForKey(QStringLiteral("IncludeLetterBoxOnCapture")));
}

void AppController::setIncludeLetterBoxOnCapture(bool include)
{
    mMainWindow->movieView()->setIncludeLetterBoxOnCapture(include);
    MainWindow& w = *mMainWindow;
    // The alternate items name the opposite of the setting: with include true they offer
    // "Excluding Letter Box". View and texts change together here, so a call straight to the view
    // would leave the menu wrong.
    w.mActCopyAlternate->setText(include ? tr("Copy (Excluding Letter Box)") : tr("Copy (Including Letter Box)"));
    w.mActCaptureImageAlternate->setText(include ? tr("Save Current Image (Excluding Letter Box)")
                                                 : tr("Save Current Image (Including Letter Box)"));
}

void AppController::copy(int tag)
{
    mMainWindow->movieView()->copy(tag);
}

void AppController::saveCurrentImage(int tag)
{
    if (!_movie) {
        showSheetAlert(QStringLiteral("msg_no_file_is_currently_played"));
        return;
    }
    // Tag 0 becomes false; any other value becomes true.
    mMainWindow->movieView()->saveCurrentImage(tag != 0);
}

// The toolbar's capture saves the picture as the menu's plain item does.
void AppController::touchBtnCapture()
{
    qCDebug(lcApp) << "touchBtnCapture..";
    saveCurrentImage(0);
}
