/*
 * Keeps the list of subtitle tracks, decides which are enabled, and turns menu commands into
 * changes on the display. Enabling a track only marks it: updateMovieViewSubtitles attaches the
 * marked tracks, and updateSubtitleLanguageMenuItems then rebuilds the menu from the marks and
 * from what is attached, so they are needed in that order. The look and the timing are not stored
 * here; they are read from the display, changed and written back under a mask that names the
 * attribute. Menu items are found again by their action and tag, and their titles double as the
 * messages shown on the view.
 */
#include "app/SubtitleCommands.h"

#include "prefs/UserDefaults.h"
#include "ui/MenuAction.h"
#include "view/SubtitleDisplay.h"

#include <QAction>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>

#include <algorithm>

namespace {

// Looks texts up in the "AppController" context, the same one the QT_TRANSLATE_NOOP marks below
// use. With a different context the lookup would miss and return the source text.
QString tr(const char* text)
{
    return QCoreApplication::translate("AppController", text);
}

constexpr float kFontSizeMinimum = 1;
constexpr float kFontSizeMaximum = 50;
// Upper limit shared by the horizontal margin, the vertical margin and the line spacing.
constexpr float kMarginMaximum = 10;
constexpr float kSyncStep = 0.5f;
// Serves both as the menu tag of the automatic item and as the height given to the display, so it
// must stay outside the 0 to 3 line counts.
constexpr int kAutoLetterBox = 100;
// The last position code. It is also the last index of kPositionTitles, so the two must grow
// together.
constexpr int kPositionBelowPicture = 4;

// Must match the title of the first row of kFixedItems, since this text later replaces it on the
// same item.
QString hideText()
{
    return tr("Hide Subtitle");
}

QString showText()
{
    return tr("Show Subtitle");
}

// One menu row. An empty key combination means that the item gets no shortcut.
struct FixedItem {
    MenuAction action;
    int tag;
    const char* title;
    QKeyCombination key;
};

// Rows with the same action must stay together, because buildMenu puts a separator wherever the
// action changes. The tags of the size, margin and sync rows are the signs that directionTag
// returns, so the message lookup depends on them.
const FixedItem kFixedItems[] = {
    {MenuAction::subtitleVisibleAction, 0, QT_TRANSLATE_NOOP("AppController", "Hide Subtitle"), Qt::CTRL | Qt::META | Qt::Key_V},
    {MenuAction::subtitleFontSizeAction, 1, QT_TRANSLATE_NOOP("AppController", "Subtitle Size Bigger"), Qt::CTRL | Qt::META | Qt::Key_Equal},
    {MenuAction::subtitleFontSizeAction, -1, QT_TRANSLATE_NOOP("AppController", "Subtitle Size Smaller"), Qt::CTRL | Qt::META | Qt::Key_Minus},
    {MenuAction::subtitleFontSizeAction, 0, QT_TRANSLATE_NOOP("AppController", "Subtitle Size Default"), Qt::CTRL | Qt::META | Qt::Key_0},
    {MenuAction::subtitleVMarginAction, 1, QT_TRANSLATE_NOOP("AppController", "Subtitle Position Higher"), Qt::CTRL | Qt::META | Qt::Key_Up},
    {MenuAction::subtitleVMarginAction, -1, QT_TRANSLATE_NOOP("AppController", "Subtitle Position Lower"), Qt::CTRL | Qt::META | Qt::Key_Down},
    {MenuAction::subtitleVMarginAction, 0, QT_TRANSLATE_NOOP("AppController", "Subtitle Position Default"), {}},
    {MenuAction::subtitleSyncAction, -1, QT_TRANSLATE_NOOP("AppController", "Subtitle Sync Later"), Qt::CTRL | Qt::SHIFT | Qt::Key_Greater},
    {MenuAction::subtitleSyncAction, 1, QT_TRANSLATE_NOOP("AppController", "Subtitle Sync Earlier"), Qt::CTRL | Qt::SHIFT | Qt::Key_Less},
    {MenuAction::subtitleSyncAction, 0, QT_TRANSLATE_NOOP("AppController", "Subtitle Sync Default"), Qt::CTRL | Qt::SHIFT | Qt::Key_Plus},
    {MenuAction::letterBoxHeightAction, 0, QT_TRANSLATE_NOOP("AppController", "Letter Box Height : None"), {}},
    {MenuAction::letterBoxHeightAction, 1, QT_TRANSLATE_NOOP("AppController", "Letter Box Height : 1 Line"), {}},
    {MenuAction::letterBoxHeightAction, 2, QT_TRANSLATE_NOOP("AppController", "Letter Box Height : 2 Lines"), {}},
    {MenuAction::letterBoxHeightAction, 3, QT_TRANSLATE_NOOP("AppController", "Letter Box Height : 3 Lines"), {}},
    {MenuAction::letterBoxHeightAction, kAutoLetterBox, QT_TRANSLATE_NOOP("AppController", "Letter Box Height : Auto"), {}},
};

// Indexed by position code, from 0 above the picture to 4 below it.
const char* const kPositionTitles[] = {
    QT_TRANSLATE_NOOP("AppController", "Subtitle Position : Above the Picture"),
    QT_TRANSLATE_NOOP("AppController", "Subtitle Position : Picture Top"),
    QT_TRANSLATE_NOOP("AppController", "Subtitle Position : Middle"),
    QT_TRANSLATE_NOOP("AppController", "Subtitle Position : Picture Bottom"),
    QT_TRANSLATE_NOOP("AppController", "Subtitle Position : Below the Picture"),
};

// This name is also the key compared with _subtitleNameSet, so that set has to hold names in
// exactly this form.
QString uiName(const MSubtitle& track)
{
    return QString::fromStdString(track.UIName(tr("Unknown Subtitle").toStdString()));
}

} // namespace

SubtitleCommands::SubtitleCommands(UserDefaults& defaults, SubtitleDisplay& display, QMenu& menu)
    : _defaults(defaults), _display(display), _menu(menu)
{
}

// Appends the position submenu and the fixed rows, then lets updateSubtitleLanguageMenuItems put
// the track items in front of them. Nothing is cleared first, so a second call would add the
// submenu and rows again. The connected lambdas hold this object's pointer, so it must still exist
// whenever an item is triggered.
void SubtitleCommands::buildMenu(const std::function<void(QAction*)>& perform)
{
    _perform = perform;
    // The first item names the shown track; its submenu holds the positions.
    QMenu* positions = _menu.addMenu(QString());
    positions->menuAction()->setObjectName(QStringLiteral("subtitle0MenuItem"));
    // The upper bound is included, which gives five items with the tags 0 to 4.
    for (int code = 0; code <= kPositionBelowPicture; ++code) {
        QAction* item = positions->addAction(tr(kPositionTitles[code]));
        item->setCheckable(true);
        setMenuAction(item, MenuAction::subtitlePositionAction, code);
        QObject::connect(item, &QAction::triggered, item, [this, item] { _perform(item); });
    }
    // Other stands for "no row yet" and keeps a separator from appearing before the first row.
    MenuAction previous = MenuAction::Other;
    for (const FixedItem& fixed : kFixedItems) {
        if (previous != MenuAction::Other && fixed.action != previous)
            _menu.addSeparator();
        previous = fixed.action;
        QAction* item = _menu.addAction(tr(fixed.title));
        if (fixed.key.toCombined() != 0)
            item->setShortcut(QKeySequence(fixed.key));
        setMenuAction(item, fixed.action, fixed.tag);
        QObject::connect(item, &QAction::triggered, item, [this, item] { _perform(item); });
    }
    // Runs last because it inserts before the first existing item and gives the still untitled
    // submenu its text.
    updateSubtitleLanguageMenuItems();
}

// The action is an int because the header does not declare MenuAction; callers cast it and this
// turns it back.
QAction* SubtitleCommands::fixedItem(int action, int tag) const
{
    return menuItemWithAction(&_menu, static_cast<MenuAction>(action), tag);
}

// Gives an empty string when no such item exists, so a message built from it merely lacks its
// title.
QString SubtitleCommands::itemTitle(int action, int tag) const
{
    const QAction* item = fixedItem(action, tag);
    return item ? item->text() : QString();
}

// Only replaces the list. Enabling, attaching to the display and refreshing the menu are left to
// separate calls.
void SubtitleCommands::setSubtitles(SubtitleTracks tracks)
{
    _subtitles = std::move(tracks);
}

// Chooses the enabled tracks in up to three stages: remembered names, then default languages, then
// a fallback. Remembered names may enable several tracks, while the other two stages enable
// exactly one. If names are remembered but none matches, the languages are skipped and the
// fallback applies. The display is not touched, so updateMovieViewSubtitles has to follow.
void SubtitleCommands::autoenableSubtitles()
{
    if (_subtitles.empty())
        return;
    if (!_subtitleNameSet.empty()) {
        bool any = false;
        for (const auto& track : _subtitles) {
            const bool enable = _subtitleNameSet.count(uiName(*track).toStdString()) > 0;
            track->setEnabled(enable);
            any = any || enable;
        }
        if (any)
            return;
    } else {
        // The order of the identifiers is the order of preference. With "ko en" and only an
        // English track matching, "ko" finds nothing and "en" selects that track.
        const QStringList identifiers = _defaults.stringForKey(QStringLiteral("DefaultLanguageIdentifiers")).split(QLatin1Char(' '));
        for (const QString& identifier : identifiers) {
            // Splitting an empty setting or one with doubled spaces yields empty pieces, which
            // name no language.
            if (identifier.isEmpty())
                continue;
            const auto found = std::find_if(_subtitles.begin(), _subtitles.end(), [&](const auto& track) {
                return track->checkDefaultLanguage({identifier.toStdString()});
            });
            if (found == _subtitles.end())
                continue;
            for (const auto& track : _subtitles)
                track->setEnabled(track == *found);
            return;
        }
    }
    // The fallback clears every mark first, then enables the first external track, or the first
    // track of all when every one is embedded. The list is known to be non-empty here, so front()
    // is valid.
    for (const auto& track : _subtitles)
        track->setEnabled(false);
    const auto external = std::find_if(_subtitles.begin(), _subtitles.end(), [](const auto& track) { return !track->isEmbedded(); });
    (external != _subtitles.end() ? *external : _subtitles.front())->setEnabled(true);
}

// Numbers external tracks that still have the generic name, so that they can be told apart. With
// fewer than two external tracks there is nothing to distinguish and the name stays plain.
void SubtitleCommands::updateExternalSubtitleTrackNames()
{
    const auto external = std::count_if(_subtitles.begin(), _subtitles.end(), [](const auto& track) { return !track->isEmbedded(); });
    if (external < 2)
        return;
    const QString plain = tr("External Subtitle");
    int number = 0;
    for (const auto& track : _subtitles) {
        if (track->isEmbedded())
            continue;
        // Counts every external track, including those with a name of their own. Of three where
        // only the second is named, the others become "External Subtitle 1" and "External Subtitle
        // 3". A renamed track no longer equals the plain text, so a repeated call does not number
        // it twice.
        ++number;
        if (QString::fromStdString(track->trackName()) == plain)
            track->setTrackName(QStringLiteral("%1 %2").arg(plain).arg(number).toStdString());
    }
}

// Detaches everything before adding, so the display ends up with just the enabled tracks, in list
// order.
void SubtitleCommands::updateMovieViewSubtitles()
{
    _display.removeAllSubtitles();
    for (const auto& track : _subtitles)
        if (track->isEnabled())
            _display.addSubtitle(track);
}

int SubtitleCommands::enabledSubtitleCount() const
{
    return static_cast<int>(std::count_if(_subtitles.begin(), _subtitles.end(), [](const auto& track) { return track->isEnabled(); }));
}

// Selects a track by index, or steps to the one after the first enabled track when the index is
// negative. With an empty list it does nothing, which also covers the "No Subtitle" placeholder
// and its tag 0.
void SubtitleCommands::changeSubtitleLanguage(int index)
{
    if (_subtitles.empty())
        return;
    std::shared_ptr<MSubtitle> chosen;
    if (index < 0) {
        // The old track is disabled before the new one is enabled because with a single track both
        // are the same, and the reverse order would leave it off.
        const auto enabled = std::find_if(_subtitles.begin(), _subtitles.end(), [](const auto& track) { return track->isEnabled(); });
        if (enabled != _subtitles.end())
            (*enabled)->setEnabled(false);
        // Goes back to the first track when none was enabled or the last one was. With three
        // tracks and the third enabled, the next is the first.
        const bool wrap = enabled == _subtitles.end() || std::next(enabled) == _subtitles.end();
        chosen = wrap ? _subtitles.front() : *std::next(enabled);
        chosen->setEnabled(true);
    } else {
        if (index >= static_cast<int>(_subtitles.size()))
            return;
        chosen = _subtitles[static_cast<size_t>(index)];
        for (const auto& track : _subtitles)
            track->setEnabled(track == chosen);
    }
    _display.setMessage(tr("%1 selected").arg(uiName(*chosen)));
    // Attaching comes before the menu refresh, which reads the attached subtitle for the submenu's
    // title.
    updateMovieViewSubtitles();
    updateSubtitleLanguageMenuItems();
}

// Rebuilds the track items at the top of the menu, then renames the position submenu after the
// attached track and refreshes its check marks. It has to run after each change to the track list,
// the enabled marks or the attached tracks.
void SubtitleCommands::updateSubtitleLanguageMenuItems()
{
    // The track items form one block at the top, so the loop ends at the first item with another
    // action. Removing an action from a menu does not destroy it, hence the delete.
    while (!_menu.actions().isEmpty() && menuActionOf(_menu.actions().first()) == MenuAction::subtitleLanguageAction) {
        QAction* item = _menu.actions().first();
        _menu.removeAction(item);
        delete item;
    }
    // Every new item goes in front of this same item, which keeps the tracks in list order. When
    // the menu is empty it is null and the items are appended.
    QAction* before = _menu.actions().isEmpty() ? nullptr : _menu.actions().first();
    auto insertItem = [&](const QString& title, int tag, const QKeySequence& key) {
        auto* item = new QAction(title, &_menu);
        item->setShortcut(key);
        setMenuAction(item, MenuAction::subtitleLanguageAction, tag);
        QObject::connect(item, &QAction::triggered, item, [this, item] {
            // The callback is empty until buildMenu has run.
            if (_perform)
                _perform(item);
        });
        _menu.insertAction(before, item);
        return item;
    };
    for (size_t i = 0; i < _subtitles.size(); ++i) {
        // Only the first nine tracks get a digit: index 0 takes key 1, index 8 takes key 9, and
        // index 9 has no shortcut.
        const QKeySequence key = i < 9 ? QKeySequence(Qt::CTRL | Qt::META | Qt::Key(Qt::Key_1 + int(i))) : QKeySequence();
        QAction* item = insertItem(uiName(*_subtitles[i]), static_cast<int>(i), key);
        item->setCheckable(true);
        item->setChecked(_subtitles[i]->isEnabled());
    }
    // Rotation needs at least two tracks. Its tag of -1 is the negative index that
    // changeSubtitleLanguage reads as "next".
    if (_subtitles.size() > 1)
        insertItem(tr("Subtitle Rotation"), -1, QKeySequence(Qt::CTRL | Qt::META | Qt::Key_S));
    if (_subtitles.empty())
        insertItem(QStringLiteral("<%1>").arg(tr("No Subtitle")), 0, QKeySequence());

    // The submenu is reached through the parent of its first item, so no pointer to it has to be
    // kept.
    const QList<QAction*> position = menuItemsWithAction(&_menu, MenuAction::subtitlePositionAction);
    if (!position.isEmpty()) {
        const auto* positions = qobject_cast<const QMenu*>(position.first()->parent());
        if (QAction* subtitle0 = positions ? positions->menuAction() : nullptr) {
            const MSubtitle* attached = _display.subtitle();
            subtitle0->setText(attached ? uiName(*attached) : QStringLiteral("<%1>").arg(tr("None")));
            subtitle0->setEnabled(attached != nullptr);
        }
    }
    updateSubtitlePositionMenuItem();
}

// Checks the item whose tag equals the display's current position.
void SubtitleCommands::updateSubtitlePositionMenuItem()
{
    // Matches none of the tags 0 to 4, so all items are unchecked when no subtitle is attached.
    int position = -10;
    if (_display.subtitle()) {
        SubtitleAttributes attributes;
        attributes.mask = SubtitleAttributes::VPosition;
        _display.getSubtitleAttributes(attributes);
        position = attributes.vPosition;
    }
    for (QAction* item : menuItemsWithAction(&_menu, MenuAction::subtitlePositionAction))
        item->setChecked(menuTagOf(item) == position);
}

// The message names what was just done, while the menu item offers the opposite. Hiding shows
// "Hide Subtitle" on the view and turns the item into "Show Subtitle".
void SubtitleCommands::changeSubtitleVisible()
{
    const bool visible = _display.subtitleVisible();
    _display.setSubtitleVisible(!visible);
    _display.setMessage(visible ? hideText() : showText());
    if (QAction* item = fixedItem(int(MenuAction::subtitleVisibleAction), 0))
        item->setText(visible ? showText() : hideText());
}

// Disabling detaches and drops all tracks, so enabling cannot simply restore them and calls the
// reopen callback instead. Enabling also makes hidden subtitles visible again and corrects the
// menu item, without a message.
void SubtitleCommands::setSubtitleEnable(bool enable)
{
    if (!enable) {
        if (_subtitles.empty())
            return;
        _display.removeAllSubtitles();
        _subtitles.clear();
        updateSubtitleLanguageMenuItems();
        return;
    }
    if (_reopenSubtitles)
        _reopenSubtitles();
    if (!_display.subtitleVisible()) {
        _display.setSubtitleVisible(true);
        if (QAction* item = fixedItem(int(MenuAction::subtitleVisibleAction), 0))
            item->setText(hideText());
    }
}

// Reads one attribute from the display, steps it or resets it to its default, limits it, writes it
// back and returns the result. The mask must be FontNameSize, VMargin or SubtitleSync, as any
// other value is handled as sync. Only the sign of the direction counts.
float SubtitleCommands::stepAttribute(uint32_t mask, int direction)
{
    SubtitleAttributes attributes;
    attributes.mask = mask;
    _display.getSubtitleAttributes(attributes);
    float* value = mask == SubtitleAttributes::FontNameSize ? &attributes.fontSize
                 : mask == SubtitleAttributes::VMargin      ? &attributes.vMargin
                                                            : &attributes.subtitleSync;
    // Sync moves by half a second, size and margin by one whole unit.
    const float step = mask == SubtitleAttributes::SubtitleSync ? kSyncStep : 1.0f;
    if (direction < 0)
        *value -= step;
    else if (direction > 0)
        *value += step;
    else if (mask == SubtitleAttributes::FontNameSize)
        *value = static_cast<float>(_defaults.floatForKey(QStringLiteral("SubtitleFontSize")));
    else if (mask == SubtitleAttributes::VMargin)
        *value = static_cast<float>(_defaults.floatForKey(QStringLiteral("SubtitleVMargin")));
    else
        *value = 0;
    // Limits apply to steps and defaults alike: size 50 made bigger stays 50, and a margin of 0.5
    // made lower becomes 0 rather than -0.5. Sync has no limit and may be negative.
    if (mask == SubtitleAttributes::FontNameSize)
        *value = std::clamp(*value, kFontSizeMinimum, kFontSizeMaximum);
    else if (mask == SubtitleAttributes::VMargin)
        *value = std::clamp(*value, 0.0f, kMarginMaximum);
    _display.setSubtitleAttributes(attributes);
    return *value;
}

// The Value variants change the attribute silently; the variants without that suffix call them and
// also show a message.
float SubtitleCommands::changeSubtitleFontSizeValue(int direction)
{
    return stepAttribute(SubtitleAttributes::FontNameSize, direction);
}

float SubtitleCommands::changeSubtitleVMarginValue(int direction)
{
    return stepAttribute(SubtitleAttributes::VMargin, direction);
}

float SubtitleCommands::changeSubtitleSyncValue(int direction)
{
    return stepAttribute(SubtitleAttributes::SubtitleSync, direction);
}

namespace {

// Reduces any direction to the tag of its menu item, so a direction of 3 finds the row tagged 1.
int directionTag(int direction)
{
    return direction < 0 ? -1 : direction > 0 ? 1 : 0;
}

} // namespace

// The message is the menu item's title with the new value on a second line. Going from 24 to 25
// shows "Subtitle Size Bigger" above "25.0".
void SubtitleCommands::changeSubtitleFontSize(int direction)
{
    const float size = changeSubtitleFontSizeValue(direction);
    _display.setMessage(itemTitle(int(MenuAction::subtitleFontSizeAction), directionTag(direction))
                        + QString::asprintf("\n%.1f", size));
}

void SubtitleCommands::changeSubtitleVMargin(int direction)
{
    const float margin = changeSubtitleVMarginValue(direction);
    _display.setMessage(itemTitle(int(MenuAction::subtitleVMarginAction), directionTag(direction))
                        + QString::asprintf("\n%.1f", margin));
}

void SubtitleCommands::changeSubtitleSync(int direction)
{
    const float sync = changeSubtitleSyncValue(direction);
    _display.setMessage(itemTitle(int(MenuAction::subtitleSyncAction), directionTag(direction))
                        + QString::asprintf("\n%.1f ", sync) + tr("sec."));
}

// Common path of the absolute setters: limit, apply, then report the limited value rather than the
// requested one. A mask of 0 stands for the screen margin, which is set by its own display call
// instead of an attribute. Format and name must be marked with QT_TRANSLATE_NOOP by the caller,
// because they are translated here through variables.
void SubtitleCommands::setClampedAttribute(uint32_t mask, float value, float minimum, float maximum, const char* format,
                                           const char* name)
{
    value = std::clamp(value, minimum, maximum);
    if (mask != 0) {
        SubtitleAttributes attributes;
        attributes.mask = mask;
        // All three fields get the value so that no branch is needed; the mask tells which one is
        // meant.
        attributes.hMargin = attributes.vMargin = attributes.lineSpacing = value;
        _display.setSubtitleAttributes(attributes);
    } else {
        _display.setSubtitleScreenMargin(value);
    }
    // Uses the locale's decimal separator. A margin of 3.5 in an English locale reads "HMargin 3.5
    // %".
    _display.setMessage(tr(format).arg(tr(name), QLocale().toString(value, 'f', 1)));
}

void SubtitleCommands::setSubtitleHMargin(float percent)
{
    setClampedAttribute(SubtitleAttributes::HMargin, percent, 0, kMarginMaximum, QT_TRANSLATE_NOOP("AppController", "%1 %2 %"),
                        QT_TRANSLATE_NOOP("AppController", "HMargin"));
}

void SubtitleCommands::setSubtitleVMargin(float percent)
{
    setClampedAttribute(SubtitleAttributes::VMargin, percent, 0, kMarginMaximum, QT_TRANSLATE_NOOP("AppController", "%1 %2 %"),
                        QT_TRANSLATE_NOOP("AppController", "VMargin"));
}

void SubtitleCommands::setSubtitleLineSpacing(float spacing)
{
    setClampedAttribute(SubtitleAttributes::LineSpacing, spacing, 0, kMarginMaximum, QT_TRANSLATE_NOOP("AppController", "%1 %2"),
                        QT_TRANSLATE_NOOP("AppController", "Line Spacing"));
}

// Has its own range of 0 to 50 and passes mask 0 to reach the display's screen margin.
void SubtitleCommands::setSubtitleScreenMargin(float points)
{
    setClampedAttribute(0, points, 0, 50, QT_TRANSLATE_NOOP("AppController", "%1 %2"),
                        QT_TRANSLATE_NOOP("AppController", "Subtitle Screen Margin"));
}

void SubtitleCommands::setSubtitlePosition(int code)
{
    // Any code outside 0 to 3 becomes 4, which keeps the title lookup within the table.
    if (code < 0 || code > 3)
        code = kPositionBelowPicture;
    _display.setMessage(tr(kPositionTitles[code]));
    SubtitleAttributes attributes;
    attributes.mask = SubtitleAttributes::VPosition;
    attributes.vPosition = code;
    _display.setSubtitleAttributes(attributes);
    // Must follow the write, since the check marks are taken from what the display reports.
    updateSubtitlePositionMenuItem();
}

// Cycles through the codes, 0 to 1 and on up to 4, then back to 0. A current value outside that
// range goes to 4.
void SubtitleCommands::changeSubtitlePosition()
{
    SubtitleAttributes attributes;
    attributes.mask = SubtitleAttributes::VPosition;
    _display.getSubtitleAttributes(attributes);
    const int current = attributes.vPosition;
    setSubtitlePosition(current >= 0 && current < kPositionBelowPicture ? current + 1
                        : current == kPositionBelowPicture              ? 0
                                                                        : kPositionBelowPicture);
}

// Accepts 0 to 3 lines; every other value, 100 included, selects the automatic height.
void SubtitleCommands::setLetterBoxHeight(int lines)
{
    if (lines >= 0 && lines <= 3) {
        _display.setLetterBoxHeight(lines);
        _display.setMessage(itemTitle(int(MenuAction::letterBoxHeightAction), lines));
        return;
    }
    _display.setLetterBoxHeight(kAutoLetterBox);
    _display.setMessage(tr("Letter Box Height : Auto"));
}

// The stored default passes through setSubtitlePosition, so an out-of-range setting ends up below
// the picture.
void SubtitleCommands::subtitlePositionAction(int tag)
{
    if (tag < 0)
        changeSubtitlePosition();
    else if (tag <= kPositionBelowPicture)
        setSubtitlePosition(tag);
    else
        setSubtitlePosition(_defaults.integerForKey(QStringLiteral("SubtitleVPosition")));
}

// An unknown tag falls back to the stored height, and setLetterBoxHeight in turn makes an unusable
// stored height automatic.
void SubtitleCommands::letterBoxHeightAction(int tag)
{
    const bool valid = (tag >= 0 && tag <= 3) || tag == kAutoLetterBox;
    setLetterBoxHeight(valid ? tag : _defaults.integerForKey(QStringLiteral("LetterBoxHeight")));
}

// Fills in all the look's fields and leaves the choice to the mask, so a caller can refresh a
// single attribute after its default changed. The sync is not filled in, as it has no stored
// default, so the mask should not name it. No message is shown.
void SubtitleCommands::applyDefaultAttributes(uint32_t mask)
{
    SubtitleAttributes attributes;
    attributes.mask = mask;
    attributes.fontName = _defaults.stringForKey(QStringLiteral("SubtitleFontName"));
    attributes.fontSize = static_cast<float>(_defaults.floatForKey(QStringLiteral("SubtitleFontSize")));
    attributes.textColor = _defaults.colorForKey(QStringLiteral("SubtitleTextColor"));
    attributes.strokeColor = _defaults.colorForKey(QStringLiteral("SubtitleStrokeColor"));
    attributes.strokeWidth = static_cast<float>(_defaults.floatForKey(QStringLiteral("SubtitleStrokeWidth")));
    attributes.shadowColor = _defaults.colorForKey(QStringLiteral("SubtitleShadowColor"));
    attributes.shadowBlur = static_cast<float>(_defaults.floatForKey(QStringLiteral("SubtitleShadowBlur")));
    attributes.shadowOffset = static_cast<float>(_defaults.floatForKey(QStringLiteral("SubtitleShadowOffset")));
    attributes.shadowDarkness = _defaults.integerForKey(QStringLiteral("SubtitleShadowDarkness"));
    attributes.lineSpacing = static_cast<float>(_defaults.floatForKey(QStringLiteral("SubtitleLineSpacing")));
    attributes.vPosition = _defaults.integerForKey(QStringLiteral("SubtitleVPosition"));
    attributes.hMargin = static_cast<float>(_defaults.floatForKey(QStringLiteral("SubtitleHMargin")));
    attributes.vMargin = static_cast<float>(_defaults.floatForKey(QStringLiteral("SubtitleVMargin")));
    _display.setSubtitleAttributes(attributes);
}

// Talks to the display directly, so no message appears as it would through setLetterBoxHeight. The
// line limit is set first and is in place when the height arrives.
void SubtitleCommands::applyDefaultLetterBox()
{
    _display.setAutoLetterBoxHeightMaxLines(_defaults.integerForKey(QStringLiteral("AutoLetterBoxHeightMaxLines")));
    _display.setLetterBoxHeight(_defaults.integerForKey(QStringLiteral("LetterBoxHeight")));
}
