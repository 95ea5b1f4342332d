/*
 * Shows a Playlist as a table above a bar of buttons and turns clicks, keys and drops into edits
 * of that list. The list's playlistUpdated signal leads to updateUI, which reloads the model and
 * refreshes the buttons and the status text. The add, remove and row-move handlers update the view
 * first, then set the selection, and emit playlistEdited last. Opening a movie and changing the
 * repeat mode are passed on as requests.
 */
#include "playlist/PlaylistController.h"

#include "playlist/Playlist.h"
#include "playlist/PlaylistMovieCell.h"
#include "playlist/PlaylistTableModel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QToolButton* makeButton(QWidget* parent, const QString& accessibleName)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(22, 22));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    // Takes the focus by click as well as by Tab.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
} // namespace

// The playlist is held by reference and must outlive the controller. The model, the delegate and
// the widgets are children and go with it.
PlaylistController::PlaylistController(Playlist& playlist, QWidget* parent)
    : QWidget(parent)
    , mPlaylist(playlist)
    , mModel(new PlaylistTableModel(playlist, this))
{
    setObjectName(QStringLiteral("Playlist"));
    _tableView = new QTableView(this);
    _tableView->setModel(mModel);
    _tableView->setItemDelegateForColumn(PlaylistTableModel::MovieColumn, new PlaylistMovieCell(playlist, this));
    _tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    _tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    _tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _tableView->setDragDropMode(QAbstractItemView::DragDrop);
    _tableView->setDragEnabled(true);
    _tableView->setAcceptDrops(true);
    _tableView->setDropIndicatorShown(true);
    _tableView->setDefaultDropAction(Qt::MoveAction);
    _tableView->setShowGrid(false);
    _tableView->setIconSize(QSize(16, 16));
    _tableView->verticalHeader()->hide();
    _tableView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    _tableView->horizontalHeader()->setSectionResizeMode(PlaylistTableModel::PlayingColumn, QHeaderView::Fixed);
    _tableView->horizontalHeader()->resizeSection(PlaylistTableModel::PlayingColumn, 22);
    _tableView->horizontalHeader()->setStretchLastSection(true);
    _tableView->horizontalHeader()->setHighlightSections(false);
    // Lets eventFilter see key presses before the table handles them.
    _tableView->installEventFilter(this);
    connect(_tableView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) { doubleClickRow(index.row()); });
    // Connected after setModel, which gives the view a new selection model; an earlier connection
    // would watch the wrong one.
    connect(_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, &PlaylistController::updateRemoveButton);
    connect(mModel, &PlaylistTableModel::rowsMovedByDrop, this, [this](int first, int count) {
        // Reloads before selecting, so that the moved rows are looked up in the refreshed model.
        updateUI();
        selectRows(first, count);
        emit playlistEdited();
    });
    connect(mModel, &PlaylistTableModel::moviesDropped, this, &PlaylistController::playlistEdited);
    connect(mModel, &PlaylistTableModel::subtitlesReplaced, this, &PlaylistController::subtitlesReplaced);
    // The reason stays in the label until the next updateUI writes the item count over it.
    connect(mModel, &PlaylistTableModel::dropRefused, this, [this](const QString& reason) { _statusTextField->setText(reason); });
    connect(&mPlaylist, &Playlist::playlistUpdated, this, &PlaylistController::updateUI);

    _addButton = makeButton(this, tr("Add"));
    _addButton->setText(QStringLiteral("+"));
    _removeButton = makeButton(this, tr("Remove"));
    _modeButton = makeButton(this, tr("Repeat Mode"));
    _statusTextField = new QLabel(this);
    _statusTextField->setAlignment(Qt::AlignCenter);
    _statusTextField->setWordWrap(true);
    connect(_addButton, &QToolButton::clicked, this, &PlaylistController::addAction);
    connect(_removeButton, &QToolButton::clicked, this, &PlaylistController::removeAction);
    connect(_modeButton, &QToolButton::clicked, this, &PlaylistController::modeAction);

    auto* bar = new QHBoxLayout;
    bar->addWidget(_addButton);
    bar->addWidget(_removeButton);
    bar->addWidget(_statusTextField, 1);
    bar->addWidget(_modeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 8);
    layout->addWidget(_tableView, 1);
    layout->addLayout(bar);
    // Has to come last, because it uses the buttons and the label created above.
    updateUI();
}

// Until a provider is set, icon returns empty icons. The closing updateUI fetches the button icons
// again through the new provider.
void PlaylistController::setImageProvider(std::function<QIcon(const QString&)> iconForName)
{
    mIconForName = std::move(iconForName);
    mModel->setCurrentMarks(icon(QStringLiteral("PlaylistPlaying")), icon(QStringLiteral("PlaylistCurrent")));
    updateUI();
}

QIcon PlaylistController::icon(const QString& name) const
{
    return mIconForName ? mIconForName(name) : QIcon();
}

void PlaylistController::updateUI()
{
    mModel->reload();
    // The current item may lie outside the list; its index is then -1 and the table does not
    // scroll.
    if (const int current = mPlaylist.indexOfItem(mPlaylist.currentItem()); current >= 0)
        _tableView->scrollTo(mModel->index(current, PlaylistTableModel::MovieColumn));
    updateRemoveButton();
    updateRepeatUI();
    _statusTextField->setText(tr("%n items", nullptr, mPlaylist.count()));
}

QString PlaylistController::statusText() const
{
    return _statusTextField->text();
}

// Runs on selection changes and also from updateUI and selectRows, so the button follows edits as
// well as clicks.
void PlaylistController::updateRemoveButton()
{
    const bool any = !selectedRows().empty();
    _removeButton->setEnabled(any);
    _removeButton->setIcon(icon(any ? QStringLiteral("PlaylistRemove") : QStringLiteral("PlaylistRemoveDisabled")));
}

void PlaylistController::updateRepeatUI()
{
    const char* const names[] = {"RepeatOff", "RepeatAll", "RepeatOne"};
    // setRepeatMode stores any number unchecked, so the cap keeps the index inside the three
    // names.
    const unsigned mode = std::min(mPlaylist.repeatMode(), 2u);
    _modeButton->setIcon(icon(QLatin1String(names[mode])));
    _modeButton->setToolTip(repeatModeTitle(mode));
    _modeButton->setAccessibleName(repeatModeTitle(mode));
}

QString PlaylistController::repeatModeTitle(unsigned mode)
{
    switch (mode) {
    case Playlist::RepeatAll: return tr("Repeat All");
    case Playlist::RepeatOne: return tr("Repeat One");
    default: return tr("Repeat Off");
    }
}

void PlaylistController::setPlaying(bool playing)
{
    mModel->setPlaying(playing);
}

std::vector<int> PlaylistController::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : _tableView->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no order; callers rely on front() being the topmost row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Selects whole rows: first 2 with count 3 covers rows 2 to 4. A count of 0 or a negative first
// leaves the selection empty and so clears the old one.
void PlaylistController::selectRows(int first, int count)
{
    QItemSelection selection;
    if (count > 0 && first >= 0)
        selection.select(mModel->index(first, 0), mModel->index(first + count - 1, mModel->columnCount() - 1));
    _tableView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Moves the keyboard position to the first row; NoUpdate keeps the selection just made.
    if (count > 0 && first >= 0)
        _tableView->selectionModel()->setCurrentIndex(mModel->index(first, PlaylistTableModel::MovieColumn),
                                                      QItemSelectionModel::NoUpdate);
    updateRemoveButton();
}

void PlaylistController::removeAction()
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    mPlaylist.removeItemsAtIndexes(rows);
    updateUI();
    // Picks the row that moved up into the gap, or the last one. Removing rows 3 and 4 of five
    // gives min(3, 2), so row 2; an emptied list gives -1, which selects nothing.
    const int row = std::min(rows.front(), mPlaylist.count() - 1);
    selectRows(row, row >= 0 ? 1 : 0);
    emit playlistEdited();
}

void PlaylistController::addAction()
{
    auto* dialog = new QFileDialog(window(), tr("Add"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    connect(dialog, &QFileDialog::urlsSelected, this, &PlaylistController::insertURLsAtSelection);
    // Hands out the dialog before it opens, so receivers can still adjust it.
    emit fileDialogShown(dialog);
    // Returns at once; the choice arrives later through urlsSelected, and the dialog deletes
    // itself on closing.
    dialog->open();
}

void PlaylistController::insertURLsAtSelection(const QList<QUrl>& urls)
{
    const std::vector<int> rows = selectedRows();
    // Reads the selection when the files are chosen, not when the dialog opened. New movies go
    // before the topmost selected row, or at the end without a selection.
    const int row = rows.empty() ? mPlaylist.count() : rows.front();
    mPlaylist.insertURLs(urls, row);
    updateUI();
    // The cap covers the case where nothing was added: with four items and no selection, row 4
    // becomes 3. An empty list gives -1, which clears the selection.
    selectRows(std::min(row, mPlaylist.count() - 1), 1);
    emit playlistEdited();
}

void PlaylistController::modeAction()
{
    // Asks for the next mode, 0 to 1 to 2 and back to 0, without storing it; the button changes at
    // the next updateRepeatUI.
    emit repeatModeRequested((mPlaylist.repeatMode() + 1) % 3);
}

void PlaylistController::doubleClickRow(int row)
{
    if (row < 0 || row >= mPlaylist.count())
        return;
    // Set before the signal, which carries no item, so receivers find the chosen movie as the
    // current one.
    mPlaylist.setCurrentItemAtIndex(row);
    emit openCurrentItemRequested();
}

bool PlaylistController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _tableView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeat is ignored, so holding the key down removes one selection and does not eat
        // through the list.
        if ((key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) && !key->isAutoRepeat()) {
            removeAction();
            return true;
        }
        // Return opens the selected row, as a double click does.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const std::vector<int> rows = selectedRows();
            if (!rows.empty())
                doubleClickRow(rows.front());
            // Consumed even without a selection, so the table never handles Return itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
