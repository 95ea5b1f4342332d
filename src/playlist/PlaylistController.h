#pragma once

#include "playlist/PlaylistItem.h"

#include <QIcon>
#include <QWidget>

#include <functional>
#include <vector>

class Playlist;
class PlaylistTableModel;
class QFileDialog;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

// The playlist window's contents: the table of the playlist with its playing and movie
// columns, the add, remove and repeat-mode buttons and the item count. It edits the playlist
// it is given; what only the application can do (open, repeat mode, subtitles) it asks for.
class PlaylistController : public QWidget {
    Q_OBJECT
public:
    explicit PlaylistController(Playlist& playlist, QWidget* parent = nullptr);

    // Reloads the table, scrolls to the current item and refreshes the buttons and the count.
    void updateUI();
    void updateRemoveButton();
    // The mode button's image: off, all or one.
    void updateRepeatUI();
    static QString repeatModeTitle(unsigned mode);
    void setPlaying(bool playing);
    // The images of the remove and mode buttons and of the current-item mark, by name.
    void setImageProvider(std::function<QIcon(const QString&)> iconForName);

    // Removes the selected rows and selects the row where the first one was.
    void removeAction();
    // The open dialog for files to add at the first selected row (or the end).
    void addAction();
    // Inserts the files at the first selected row, or at the end, and selects that row.
    void insertURLsAtSelection(const QList<QUrl>& urls);
    void modeAction();
    // The row becomes the current item and the application is asked to open it.
    void doubleClickRow(int row);
    // Shown under the table: the count, or why a drop added nothing.
    QString statusText() const;

    QTableView* tableView() const { return _tableView; }
    PlaylistTableModel* model() const { return mModel; }
    QToolButton* _addButton;
    QToolButton* _removeButton;
    QToolButton* _modeButton;

signals:
    // Rows were added, removed or moved here.
    void playlistEdited();
    void openCurrentItemRequested();
    void repeatModeRequested(unsigned mode);
    void subtitlesReplaced(const PlaylistItemPtr& item);
    // The open dialog is about to show (the main window leaves the top level meanwhile).
    void fileDialogShown(QFileDialog* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QIcon icon(const QString& name) const;
    std::vector<int> selectedRows() const;
    void selectRows(int first, int count);

    Playlist& mPlaylist;
    PlaylistTableModel* mModel;
    QTableView* _tableView;
    QLabel* _statusTextField;
    std::function<QIcon(const QString&)> mIconForName;
};
