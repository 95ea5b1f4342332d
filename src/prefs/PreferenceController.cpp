/*
 * Builds the preferences window: five panes in a stack, switched by a tool bar, with controls that
 * are each tied to one key. A builder such as check() or slider() creates the widget and registers
 * a refresher that loads its value from the editor. User input goes through changed(), which
 * stores the value and then refreshes the whole window, so the controls show what the editor
 * holds. The font button and the two tables of the Advanced pane write by their own routes. Pane,
 * tab and window geometry are kept directly in the user defaults.
 */
#include "prefs/PreferenceController.h"
#include "prefs/PreferenceKey.h"

#include "prefs/CodecBindingModel.h"
#include "prefs/DetailsTreeModel.h"
#include "prefs/PreferenceEditor.h"
#include "prefs/UserDefaults.h"
#include "subtitle/SubtitleEncoding.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kPaneKey = QStringLiteral("PreferencePane");
const QString kAdvancedTabKey = QStringLiteral("PrefsAdvancedTab");
const QString kFrameKey = QStringLiteral("PreferencesWindow");

// Edits a details row: a list row with its choices, a number within its row's range.
class DetailsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Chooses the editor by what the model answers: a row with choices gets a combo box, any other
    // row the standard editor for the type of its value.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QStringList choices = index.data(DetailsTreeModel::ChoicesRole).toStringList();
        if (!choices.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->addItems(choices);
            return box;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            // A whole-number row of the details answers both roles, so its spin box cannot leave
            // the range that setData() accepts, such as 8 to 99.
            spin->setRange(index.data(DetailsTreeModel::MinimumRole).toInt(), index.data(DetailsTreeModel::MaximumRole).toInt());
        }
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // EditRole of a list row is the stored position, which is also the position in the box
            // because the choices were added in order.
            box->setCurrentIndex(index.data(Qt::EditRole).toInt());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // Hands over the position and not the text, since the details model expects a number
            // for a list row. A box with nothing selected gives -1, which is below the row's
            // minimum and is refused.
            model->setData(index, box->currentIndex(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// Wraps a pane's layout in a widget, with a bold heading if there is a title. The title is escaped
// because the label reads it as HTML. The stretch at the end takes the spare height and keeps the
// rows together at the top.
QWidget* box(const QString& title, QLayout* layout)
{
    auto* widget = new QWidget;
    auto* outer = new QVBoxLayout(widget);
    if (!title.isEmpty())
        outer->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped())));
    outer->addLayout(layout);
    outer->addStretch();
    return widget;
}

} // namespace

// The order must match the labels, icons and panes in the constructor, which are walked with the
// same index. These texts are also what is stored as the last pane, so after renaming one, a saved
// choice of it no longer matches and the first pane opens.
const QStringList PreferenceController::kPaneIdentifiers = {QStringLiteral("PreferenceGeneral"), QStringLiteral("PreferenceVideo"),
                                                            QStringLiteral("PreferenceAudio"), QStringLiteral("PreferenceSubtitle"),
                                                            QStringLiteral("PreferenceAdvanced")};

// Both callbacks are called without a test for being empty, so the caller must pass real
// functions. canCheckNow already runs during construction, through refresh(). The editor is used
// by the controls' handlers and must live as long as the window.
PreferenceController::PreferenceController(PreferenceEditor& editor, std::function<void()> checkNow, std::function<bool()> canCheckNow,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window)
    , mEditor(editor)
    , mRunUpdateCheck(std::move(checkNow))
    , mCanRunUpdateCheck(std::move(canCheckNow))
{
    setObjectName(QStringLiteral("PreferencesWindow"));
    auto* layout = new QVBoxLayout(this);
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("MPrefsToolbar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setMovable(false);
    layout->addWidget(toolBar);
    mPanes = new QStackedWidget(this);
    layout->addWidget(mPanes);

    const QStringList labels = {tr("General"), tr("Video"), tr("Audio"), tr("Subtitle"), tr("Advanced")};
    const QStyle::StandardPixmap icons[] = {QStyle::SP_ComputerIcon, QStyle::SP_DesktopIcon, QStyle::SP_MediaVolume,
                                            QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView};
    // Builds all panes at once, which also fills the list of refreshers. This has to come before
    // the refresh() below, as the controls are created without their values.
    QWidget* panes[] = {makeGeneralPane(), makeVideoPane(), makeAudioPane(), makeSubtitlePane(), makeAdvancedPane()};
    // An action group is exclusive by default, so checking one pane's button releases the one
    // before.
    mPaneActions = new QActionGroup(this);
    for (int index = 0; index < kPaneIdentifiers.size(); ++index) {
        QAction* action = toolBar->addAction(style()->standardIcon(icons[index]), labels[index]);
        action->setCheckable(true);
        action->setData(kPaneIdentifiers[index]);
        mPaneActions->addAction(action);
        mPanes->addWidget(panes[index]);
        // triggered comes from the user's click and not from setChecked(), so
        // selectPaneWithIdentifier() can check the action without calling itself again.
        connect(action, &QAction::triggered, this, [this, index] { selectPaneWithIdentifier(kPaneIdentifiers[index]); });
    }
    const QString stored = mEditor.defaults().stringForKey(kPaneKey);
    // A missing or unknown stored name opens the first pane.
    selectPaneWithIdentifier(kPaneIdentifiers.contains(stored) ? stored : kPaneIdentifiers.first());
    refresh();
    // Restoring fails without effect if the data is empty or not a saved geometry; the window then
    // keeps its default size and place.
    restoreGeometry(mEditor.defaults().dataForKey(kFrameKey));
}

PreferenceController::~PreferenceController() = default;

void PreferenceController::selectPaneWithIdentifier(const QString& identifier)
{
    // indexOf() gives -1 for an unknown identifier, and the maximum turns that into 0, the General
    // pane.
    const int index = std::max(int(kPaneIdentifiers.indexOf(identifier)), 0);
    mPanes->setCurrentIndex(index);
    QAction* action = mPaneActions->actions().value(index);
    action->setChecked(true);
    setWindowTitle(action->text());
    // Stores the name of the pane that was really opened, not the argument, so an unknown
    // identifier never reaches the defaults.
    mEditor.defaults().setString(kPaneKey, kPaneIdentifiers[index]);
}

QString PreferenceController::selectedPane() const
{
    return kPaneIdentifiers.value(mPanes->currentIndex());
}

// The geometry is saved on closing, whereas pane and tab are saved as soon as they change.
// synchronize() comes after the geometry is set so that it is included.
void PreferenceController::closeEvent(QCloseEvent* event)
{
    mEditor.defaults().setData(kFrameKey, saveGeometry());
    mEditor.defaults().synchronize();
    QWidget::closeEvent(event);
}

// Reloads all bound controls from the editor, then the two parts without a refresher of their own.
// Check boxes, lists, number fields and sliders block their signals meanwhile. Otherwise loading a
// value would look like user input and come back through changed().
void PreferenceController::refresh()
{
    for (auto it = mRefreshers.cbegin(); it != mRefreshers.cend(); ++it)
        it.value()();
    updateFontButton();
    updateLastUpdateCheckTimeTextField();
}

// The common way out for check boxes, lists, number fields, sliders and colour buttons. It runs
// inside the control's own signal and sets that same control again through refresh(), which is why
// the refreshers must stay silent.
void PreferenceController::changed(const QString& key, const QVariant& value)
{
    mEditor.setValue(key, value);
    // A control's neighbours may depend on it, and the font button on the sizes.
    refresh();
}

QWidget* PreferenceController::check(const QString& key, const QString& title)
{
    auto* button = new QCheckBox(title);
    mControls.insert(key, button);
    mRefreshers.insert(key, [this, key, button] {
        // setChecked() emits toggled when the state changes, and without the blocker the value
        // just read would be written back.
        const QSignalBlocker blocker(button);
        button->setChecked(mEditor.value(key).toBool());
        // Whether the box can be used may depend on other settings, so it is asked again at each
        // refresh.
        button->setEnabled(mEditor.isEnabled(key));
    });
    connect(button, &QCheckBox::toggled, this, [this, key](bool on) { changed(key, on); });
    return button;
}

// Each entry pairs a title with the value to store. The stored value is that tag and not the
// position, so entries can be reordered without touching saved settings.
QWidget* PreferenceController::choice(const QString& key, const QList<QPair<QString, QVariant>>& entries)
{
    auto* list = new QComboBox;
    for (const auto& [title, tag] : entries)
        list->addItem(title, tag);
    return bindList(key, list);
}

// Ties an already filled list to its key. The items must carry the value to store as their data,
// because both loading and storing go by it.
QWidget* PreferenceController::bindList(const QString& key, QComboBox* list)
{
    mControls.insert(key, list);
    const PreferenceKey* known = PreferenceKey::find(key);
    // A key that PreferenceKey does not know is treated as a number.
    const bool isText = known && known->type == PreferenceKey::Type::Text;
    mRefreshers.insert(key, [this, key, list, isText] {
        const QSignalBlocker blocker(list);
        const QVariant stored = mEditor.value(key);
        // The stored value is brought to the type of the items' data before the search: toInt()
        // would turn a stored "opengl" into 0, which no item of that list carries. If nothing
        // matches, findData() gives -1 and the list shows no selection; the stored value stays as
        // it is.
        list->setCurrentIndex(list->findData(isText ? QVariant(stored.toString()) : QVariant(stored.toInt())));
    });
    // activated reports the user's picks and not changes made by the program. Picking the current
    // item again also counts and stores the same value once more.
    connect(list, &QComboBox::activated, this, [this, key, list](int index) { changed(key, list->itemData(index)); });
    return list;
}

QWidget* PreferenceController::number(const QString& key, double minimum, double maximum, int decimals)
{
    auto* field = new QDoubleSpinBox;
    field->setRange(minimum, maximum);
    field->setDecimals(decimals);
    mControls.insert(key, field);
    mRefreshers.insert(key, [this, key, field] {
        const QSignalBlocker blocker(field);
        // The field limits what it shows to its range: with a minimum of 1, a stored 0 appears as
        // 1. Since signals are blocked, showing it does not change the stored value.
        field->setValue(mEditor.value(key).toDouble());
        field->setEnabled(mEditor.isEnabled(key));
    });
    // Waits for Enter or the loss of focus, so typing 120 does not store 1 and 12 on the way.
    connect(field, &QDoubleSpinBox::editingFinished, this, [this, key, field] { changed(key, field->value()); });
    return field;
}

// QSlider knows whole numbers only, so the bar counts steps and the handlers convert. With a step
// of 0.1 there are 10 units to one, and a range of 0 to 50 becomes 0 to 500 on the bar.
QWidget* PreferenceController::slider(const QString& key, double minimum, double maximum, double step)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QSlider(Qt::Horizontal);
    const double units = 1 / step;
    // Rounded and not cut, because a product such as maximum times units may fall just below the
    // whole number it stands for.
    bar->setRange(int(std::lround(minimum * units)), int(std::lround(maximum * units)));
    auto* text = new QLabel;
    text->setMinimumWidth(40);
    layout->addWidget(bar);
    layout->addWidget(text);
    // The bar is registered as the key's control, while the caller gets the row that also holds
    // the number.
    mControls.insert(key, bar);
    mRefreshers.insert(key, [this, key, bar, text, units] {
        const QSignalBlocker blocker(bar);
        const double value = mEditor.value(key).toDouble();
        bar->setValue(int(std::lround(value * units)));
        // Shows the stored value itself and not the bar's position. Steps below one get one
        // decimal and a step of 1 gets none, so 12.3 reads as "12.3" and a darkness of 5 as "5".
        text->setText(QLocale().toString(value, 'f', units > 1 ? 1 : 0));
    });
    // The bar reports while it is being dragged, so each step is stored at once and the number
    // beside it follows through refresh(). units is a double, so 37 on a bar of tenths becomes 3.7
    // and not 3.
    connect(bar, &QSlider::valueChanged, this, [this, key, units](int value) { changed(key, value / units); });
    return row;
}

QWidget* PreferenceController::color(const QString& key)
{
    auto* button = new QPushButton;
    mControls.insert(key, button);
    // Needs no signal blocker, since changing a button's text and icon does not click it.
    mRefreshers.insert(key, [this, key, button] {
        const QColor value = mEditor.value(key).value<QColor>();
        // Opacity as a whole percentage: an alpha of 0.5 reads as 50.
        button->setText(tr("%1 % opaque").arg(std::lround(value.alphaF() * 100)));
        QPixmap swatch(16, 16);
        swatch.fill(value);
        button->setIcon(QIcon(swatch));
    });
    connect(button, &QPushButton::clicked, this, [this, key] {
        // The current colour is read at the moment of the click, so the dialog starts from the
        // latest one. A cancelled dialog returns an invalid colour, and then nothing is stored.
        const QColor chosen = QColorDialog::getColor(mEditor.value(key).value<QColor>(), this, QString(), QColorDialog::ShowAlphaChannel);
        if (chosen.isValid())
            changed(key, chosen);
    });
    return button;
}

QWidget* PreferenceController::encodingChoice()
{
    auto* list = new QComboBox;
    for (const SubtitleEncoding::Entry& entry : SubtitleEncoding::menuEntries()) {
        // A negative code marks a separator and not an encoding. Separators take up positions in
        // the list, so position and code drift apart; bindList() goes by the code kept as item
        // data.
        if (entry.code < 0)
            list->insertSeparator(list->count());
        else
            list->addItem(QString::fromUtf8(entry.title), entry.code);
    }
    return bindList(QStringLiteral("SubtitleEncoding"), list);
}

// The font is set as a whole through setSubtitleFont() and not as a single value, so this button
// has no refresher. refresh() updates it through updateFontButton() instead.
QWidget* PreferenceController::fontButton()
{
    mFontButton = new QPushButton;
    mControls.insert(QStringLiteral("SubtitleFontName"), mFontButton);
    connect(mFontButton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, mEditor.subtitleFont(), this);
        // On cancel the dialog still returns a font, so the flag decides and not the result.
        if (!ok)
            return;
        mEditor.setSubtitleFont(chosen);
        // This route does not pass through changed(), so it must refresh the window itself.
        refresh();
    });
    return mFontButton;
}

void PreferenceController::updateFontButton()
{
    if (!mFontButton)
        return;
    const QFont font = mEditor.subtitleFont();
    mFontButton->setText(tr("%1 %2").arg(font.family()).arg(font.pointSizeF()));
    QFont shown(font);
    // The sample is drawn in the chosen font but at 20 points at most: a 48 point font is named
    // with 48 and shown at 20, which keeps the button from growing with it.
    shown.setPointSizeF(std::min(font.pointSizeF(), 20.0));
    mFontButton->setFont(shown);
}

void PreferenceController::updateLastUpdateCheckTimeTextField()
{
    if (!mLastCheck)
        return;
    const QDateTime last = mEditor.defaults().dateForKey(QStringLiteral("LastUpdateCheckTime"));
    // A time at or before the start of 1970 counts as no check yet.
    mLastCheck->setText(last.toSecsSinceEpoch() <= 0 ? tr("Never") : QLocale().toString(last.toLocalTime(), QLocale::LongFormat));
    // The button's state is as fresh as the last refresh, so the click handler asks again before
    // it starts a check.
    mCheckNow->setEnabled(mCanRunUpdateCheck());
}

QWidget* PreferenceController::makeGeneralPane()
{
    auto* form = new QFormLayout;
    // The numbers are what is stored for the key; the titles can be reworded or translated freely.
    form->addRow(tr("Opening view:"), choice(QStringLiteral("OpeningView"), {{tr("Keep Size"), 0}, {tr("Half Size"), 1}, {tr("Actual Size"), 2},
                                                                             {tr("Double Size"), 3}, {tr("Fit to Screen"), 4},
                                                                             {tr("Full Screen"), 5}, {tr("Desktop Background"), 6}}));
    form->addRow(check(QStringLiteral("AutodetectMovieSeries"), tr("Open the other movies of a series too")));
    form->addRow(check(QStringLiteral("AutoPlayOnFullScreen"), tr("Play when entering full screen")));
    form->addRow(check(QStringLiteral("AlwaysOnTop"), tr("Always on top")));
    form->addRow(check(QStringLiteral("AlwaysOnTopOnPlaying"), tr("Only while playing")));
    form->addRow(check(QStringLiteral("DeactivateScreenSaver"), tr("Keep the display awake while playing")));
    form->addRow(check(QStringLiteral("QuitWhenWindowClose"), tr("Quit when the window is closed")));
    form->addRow(check(QStringLiteral("RememberLastPlay"), tr("Remember the last play")));
    form->addRow(check(QStringLiteral("SupportAppleRemote"), tr("Media keys and remote control")));
    form->addRow(check(QStringLiteral("FullNavUse"), tr("Use full-screen navigation")));
    form->addRow(check(QStringLiteral("FullNavShowiTunesMovies"), tr("Show library movies")));
    form->addRow(check(QStringLiteral("FullNavShowiTunesPodcasts"), tr("Show library podcasts")));
    form->addRow(check(QStringLiteral("FullNavShowiTunesTVShows"), tr("Show library TV shows")));
    form->addRow(check(QStringLiteral("FullNavOnStartup"), tr("Start in full-screen navigation")));
    // Keys count from 0 and labels from 1, so "SeekInterval0" appears as seek interval 1. The
    // field takes whole seconds, from 1 up to a full day.
    for (int index = 0; index < 3; ++index)
        form->addRow(tr("Seek interval %1 (seconds):").arg(index + 1), number(QStringLiteral("SeekInterval%1").arg(index), 1, 86400, 0));
    return box(QString(), form);
}

QWidget* PreferenceController::makeVideoPane()
{
    auto* output = new QFormLayout;
    // The one list here whose tags are texts and not numbers; bindList() allows for that through
    // the key's type. As the label says, the choice counts from the next start.
    output->addRow(tr("Picture output (at the next start):"),
                   choice(QStringLiteral("VideoOutput"), {{tr("Automatic"), QStringLiteral("auto")},
                                                          {tr("OpenGL"), QStringLiteral("opengl")},
                                                          {tr("Software"), QStringLiteral("software")}}));
    // Shared by wide and standard movies, so the same number means the same fill under both keys.
    const QList<QPair<QString, QVariant>> fills = {{tr("Fit"), 0}, {tr("Fill"), 1}, {tr("Stretch"), 2}};
    auto* form = new QFormLayout;
    form->addRow(tr("Full-screen effect:"), choice(QStringLiteral("FullScreenEffect"), {{tr("None"), 0}, {tr("Fade"), 1}, {tr("Animation"), 2}}));
    form->addRow(tr("Wide movies:"), choice(QStringLiteral("FullScreenFillForWideMovie"), fills));
    form->addRow(tr("Standard movies:"), choice(QStringLiteral("FullScreenFillForStdMovie"), fills));
    form->addRow(tr("Under-scan (%):"), slider(QStringLiteral("FullScreenUnderScan"), 0, 50, 0.1));
    form->addRow(check(QStringLiteral("FullScreenBlackScreens"), tr("Black out the other screens")));
    // Two forms instead of one, so that the "Full Screen" heading can stand between the output
    // choice and the settings it covers.
    auto* pane = new QVBoxLayout;
    pane->addLayout(output);
    pane->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(tr("Full Screen").toHtmlEscaped())));
    pane->addLayout(form);
    return box(QString(), pane);
}

QWidget* PreferenceController::makeAudioPane()
{
    auto* form = new QFormLayout;
    form->addRow(check(QStringLiteral("AutodetectDigitalAudioOut"), tr("Use digital output when the device supports it")));
    form->addRow(check(QStringLiteral("UpdateSystemVolume"), tr("Volume commands change the system volume")));
    return box(QString(), form);
}

QWidget* PreferenceController::makeSubtitlePane()
{
    auto* form = new QFormLayout;
    form->addRow(check(QStringLiteral("SubtitleEnable"), tr("Show subtitles")));
    form->addRow(tr("Encoding:"), encodingChoice());
    form->addRow(tr("Font:"), fontButton());
    form->addRow(check(QStringLiteral("SubtitleAutoFontSize"), tr("Size to fit a number of characters")));
    // The field's refresher asks the editor whether it is enabled. As changed() refreshes the
    // whole window, ticking the box above can switch this field at once.
    form->addRow(tr("Characters per line:"), number(QStringLiteral("SubtitleAutoFontSizeChars"), 1, 200, 0));
    form->addRow(tr("Text colour:"), color(QStringLiteral("SubtitleTextColor")));
    form->addRow(tr("Outline colour:"), color(QStringLiteral("SubtitleStrokeColor")));
    form->addRow(tr("Outline width:"), slider(QStringLiteral("SubtitleStrokeWidth"), 0, 10, 0.1));
    form->addRow(tr("Shadow colour:"), color(QStringLiteral("SubtitleShadowColor")));
    form->addRow(tr("Shadow offset:"), slider(QStringLiteral("SubtitleShadowOffset"), 0, 10, 0.1));
    // The only slider here with a step of 1: the bar counts the values themselves and the number
    // shows no decimal.
    form->addRow(tr("Shadow darkness:"), slider(QStringLiteral("SubtitleShadowDarkness"), 1, 20, 1));
    form->addRow(tr("Shadow blur:"), slider(QStringLiteral("SubtitleShadowBlur"), 0, 10, 0.1));
    // The tags follow the screen from top to bottom, 0 to 4.
    form->addRow(tr("Position:"), choice(QStringLiteral("SubtitleVPosition"), {{tr("Top of the screen"), 0}, {tr("Top of the picture"), 1},
                                                                                {tr("Middle"), 2}, {tr("Bottom of the picture"), 3},
                                                                                {tr("Bottom of the screen"), 4}}));
    form->addRow(tr("Side margin (%):"), slider(QStringLiteral("SubtitleHMargin"), 0, 10, 0.1));
    form->addRow(tr("Bottom margin (%):"), slider(QStringLiteral("SubtitleVMargin"), 0, 10, 0.1));
    form->addRow(tr("Line spacing:"), slider(QStringLiteral("SubtitleLineSpacing"), 0, 10, 0.1));
    // "Automatic" is stored as 100 although it is the fifth entry. The list works by tag, so the
    // line counts 1 to 3 can stay equal to their numbers.
    form->addRow(tr("Letter box:"), choice(QStringLiteral("LetterBoxHeight"), {{tr("None"), 0}, {tr("1 Line"), 1}, {tr("2 Lines"), 2},
                                                                                {tr("3 Lines"), 3}, {tr("Automatic"), 100}}));
    form->addRow(tr("Screen margin:"), slider(QStringLiteral("SubtitleScreenMargin"), 0, 50, 0.1));
    return box(QString(), form);
}

QWidget* PreferenceController::makeAdvancedPane()
{
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    auto* form = new QFormLayout;
    form->addRow(tr("Check for updates:"), choice(QStringLiteral("UpdateCheckInterval"), {{tr("Never"), 0}, {tr("Every Day"), 1},
                                                                                            {tr("Every Week"), 2}, {tr("Every Month"), 3}}));
    // Both widgets are created here and filled in by updateLastUpdateCheckTimeTextField() when the
    // constructor refreshes.
    mLastCheck = new QLabel;
    mCheckNow = new QPushButton(tr("Check Now"));
    connect(mCheckNow, &QPushButton::clicked, this, [this] {
        // Asked again at the click, because the answer may have changed since the button was last
        // enabled.
        if (mCanRunUpdateCheck())
            mRunUpdateCheck();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(mLastCheck, 1);
    row->addWidget(mCheckNow);
    form->addRow(tr("Last check:"), row);
    layout->addLayout(form);
    mAdvancedTabs = new QTabWidget;
    mAdvancedTabs->addTab(makeCodecBindingTab(), tr("Codec Binding"));
    mAdvancedTabs->addTab(makeDetailsTab(), tr("Details"));
    const QString tab = mEditor.defaults().stringForKey(kAdvancedTabKey);
    // Any other stored text, including none at all, opens the codec tab. The tab is set before the
    // signal is connected, so restoring it does not write it back.
    mAdvancedTabs->setCurrentIndex(tab == QLatin1String("Details") ? 1 : 0);
    connect(mAdvancedTabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The numbers depend on the order of the addTab() calls above: 0 is the codec tab and 1
        // the details. A name is stored in place of the number, so a saved tab does not depend on
        // the position.
        mEditor.defaults().setString(kAdvancedTabKey, index == 1 ? QStringLiteral("Details") : QStringLiteral("CodecBinding"));
    });
    layout->addWidget(mAdvancedTabs, 1);
    return pane;
}

// This table works on the user defaults directly and not through the editor, so a change here
// neither passes through changed() nor refreshes the other controls.
QWidget* PreferenceController::makeCodecBindingTab()
{
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    // A view does not own its model, so the window is made its parent.
    mCodecBinding = new CodecBindingModel(mEditor.defaults(), this);
    auto* table = new QTableView;
    table->setModel(mCodecBinding);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The view does not take ownership of a delegate, so the table is given as its parent.
    table->setItemDelegateForColumn(CodecBindingModel::DecoderColumn, new DetailsDelegate(table));
    layout->addWidget(table);
    auto* menuButton = new QPushButton(tr("Codec Binding"));
    auto* menu = new QMenu(menuButton);
    // The window is the context of these actions, so they are disconnected when it goes away. Each
    // command ends in a model reset, which redraws the table.
    menu->addAction(tr("Set all to QuickTime"), this, [this] { mCodecBinding->setAll(CodecBindingModel::PlatformDecoder); });
    menu->addAction(tr("Set all to FFmpeg"), this, [this] { mCodecBinding->setAll(CodecBindingModel::FFmpegDecoder); });
    menu->addAction(tr("Set all MPEG-4 to QuickTime"), this, [this] { mCodecBinding->setAllMPEG4(CodecBindingModel::PlatformDecoder); });
    menu->addAction(tr("Set all MPEG-4 to FFmpeg"), this, [this] { mCodecBinding->setAllMPEG4(CodecBindingModel::FFmpegDecoder); });
    menu->addSeparator();
    menu->addAction(tr("Set to Pelkar default"), this, [this] { mCodecBinding->restoreDefault(); });
    // setMenu() leaves ownership alone; the menu goes with the button because it was created as
    // its child.
    menuButton->setMenu(menu);
    layout->addWidget(menuButton, 0, Qt::AlignLeft);
    return tab;
}

// Unlike the codec table, this model writes through the editor, as the panes' own controls do.
QWidget* PreferenceController::makeDetailsTab()
{
    mDetails = new DetailsTreeModel(mEditor, this);
    auto* tree = new QTreeView;
    tree->setModel(mDetails);
    // Set for the value column alone, as the names in the first column cannot be edited.
    tree->setItemDelegateForColumn(DetailsTreeModel::ValueColumn, new DetailsDelegate(tree));
    tree->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Expanding and the column setting below come after setModel(), because the tree has no rows
    // or columns before that.
    tree->expandAll();
    tree->header()->setSectionResizeMode(DetailsTreeModel::SettingColumn, QHeaderView::ResizeToContents);
    return tree;
}
