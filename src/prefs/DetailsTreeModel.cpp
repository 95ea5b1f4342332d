/*
 * Presents a fixed two-level tree of settings whose names, kinds and ranges are built once, while
 * the values live behind the PreferenceEditor. An index carries its parent's node as internal
 * pointer, and node() turns it back into the row's own node, which the other methods start from.
 * data() reads the value through the editor on each call, and setData() checks role and range
 * before writing through it. The tree must not change after it is built, because the indexes hold
 * raw pointers into it.
 */
#include "prefs/DetailsTreeModel.h"

#include "prefs/PreferenceEditor.h"

#include <QCoreApplication>

namespace {

using Node = DetailsTreeModel::Node;
using Kind = Node::Kind;

// The helpers below are free functions and have no tr() of their own. This one uses the class name
// as context, so that their texts are looked up together with those of the class's own tr().
QString tr(const char* text)
{
    return QCoreApplication::translate("DetailsTreeModel", text);
}

// Needs reopening the movie or its subtitles to take effect.
QString later(const char* text)
{
    // The mark is joined on after the translation, so the text to translate does not contain it.
    return tr(text) + QStringLiteral(" *");
}

// Builds a row that holds a setting; check(), text() and select() go through it. The limits matter
// for Integer rows and, set by select(), for list rows. The other kinds leave them at 0 and
// setData() does not look at them.
Node value(const QString& name, const char* key, Kind kind, int minimum = 0, int maximum = 0)
{
    Node node;
    node.name = name;
    node.kind = kind;
    node.key = QString::fromLatin1(key);
    node.minimum = minimum;
    node.maximum = maximum;
    return node;
}

Node check(const QString& name, const char* key)
{
    return value(name, key, Kind::Bool);
}

Node text(const QString& name, const char* key)
{
    return value(name, key, Kind::Text);
}

Node select(const QString& name, const char* key, const QStringList& choices)
{
    // A list row stores a position, so its limits run from 0 to the last choice: six choices give
    // 0 to 5. That lets setData() use one range check for whole numbers and lists.
    Node node = value(name, key, Kind::Select, 0, int(choices.size()) - 1);
    node.choices = choices;
    return node;
}

// The kind stays at its default, Category, and the key stays empty, so a category has no value to
// read or write.
Node category(const QString& name, std::vector<Node> children)
{
    Node node;
    node.name = name;
    node.children = std::move(children);
    return node;
}

// The order of a list's choices is part of the stored format: for "CaptureFormat" a stored 2 means
// PNG. Putting a new choice in the middle would change the meaning of values already saved, while
// adding one at the end keeps them. Children must stay plain settings, since parent() can climb
// one level only.
std::vector<Node> makeCategories()
{
    return {
        category(tr("General"),
                 {check(tr("Activate on Dragging over Main Window"), "ActivateOnDragging"),
                  check(tr("Auto Show Dock in Full Screen"), "AutoShowDock"),
                  check(tr("Use Play-Panel in Full Screen"), "UsePlayPanel"),
                  check(tr("Floating Playlist"), "FloatingPlaylist"),
                  check(tr("Go to Beginning When Reopening Movie"), "GotoBegginingWhenReopenMovie"),
                  check(tr("Go to Beginning When Opening Subtitle"), "GotoBegginingWhenOpenSubtitle"),
                  select(tr("Movie Resize Center"), "MovieResizeCenter",
                         {tr("Title Center"), tr("Title Left"), tr("Title Right"), tr("Bottom Center"), tr("Bottom Left"), tr("Bottom Right")}),
                  select(tr("Window Resize Type"), "WindowResizeMode", {tr("Free"), tr("Adjust to Size"), tr("Adjust to Width")}),
                  select(tr("Dragging Action on Movie Area"), "ViewDragAction", {tr("None"), tr("Move Window"), tr("Capture Movie")})}),
        category(tr("Video"),
                 {select(tr("Capture Format"), "CaptureFormat", {QStringLiteral("TIFF"), QStringLiteral("JPEG"), QStringLiteral("PNG"),
                                                                 QStringLiteral("BMP"), QStringLiteral("GIF")}),
                  check(tr("Include Letter Box on Capture"), "IncludeLetterBoxOnCapture"),
                  check(tr("Use Fast Decoding"), "UseFastDecoding"),
                  value(later("Video Queue Capacity (8~99)"), "VideoQueueCapacity", Kind::Integer, 8, 99)}),
        category(tr("Subtitle"),
                 {check(later("Use QuickTime/Perian Subtitles"), "UseQuickTimeSubtitles"),
                  check(later("Auto-Load Embedded Subtitles in MKV"), "AutoLoadMKVEmbeddedSubtitles"),
                  check(later("Replace New-Line with <BR> for SAMI"), "SubtitleReplaceNLWithBR"),
                  text(later("Default Subtitle Language Identifiers"), "DefaultLanguageIdentifiers"),
                  value(later("Auto Letter Box Height Max Lines (1~3)"), "AutoLetterBoxHeightMaxLines", Kind::Integer, 1, 3)}),
        category(tr("Full Screen Navigation"),
                 {text(tr("Default Navigation Path"), "FullNavPath"),
                  check(tr("Show Actual Path for Alias or Symbolic-Link"), "ShowActualPathForLink")}),
        category(tr("Map and Tools"),
                 {text(tr("Map Tile URL Template"), "MapTileURLTemplate"),
                  text(tr("FFmpeg Program for Splitting"), "FFmpegPath")}),
        category(tr("Update Check"),
                 {text(tr("Update Check Address (https)"), "UpdateCheckURL"),
                  text(tr("Download Page (https)"), "UpdateHomepageURL")}),
    };
}

} // namespace

DetailsTreeModel::DetailsTreeModel(PreferenceEditor& editor, QObject* parent)
    : QAbstractItemModel(parent)
    , mEditor(editor)
{
}

const std::vector<Node>& DetailsTreeModel::categories()
{
    // Built on first use and never changed, so the node addresses stay valid for the indexes. The
    // names keep the language that was in force at that first call.
    static const std::vector<Node> tree = makeCategories();
    return tree;
}

// Finds the node an index stands for: the internal pointer names the parent, or is null for a
// category, and the row picks one of its children. Gives null for an invalid index or a row past
// the end, so callers must test the result.
const Node* DetailsTreeModel::node(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const auto* parentNode = static_cast<const Node*>(index.internalPointer());
    const std::vector<Node>& siblings = parentNode ? parentNode->children : categories();
    return index.row() < int(siblings.size()) ? &siblings[size_t(index.row())] : nullptr;
}

QModelIndex DetailsTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // rowCount() gives 0 below a value cell or a setting, so asking for a child there ends in an
    // invalid index too.
    if (row < 0 || column < 0 || column >= ColumnCount || row >= rowCount(parent))
        return {};
    // A row's internal pointer is its parent's node; categories have none.
    return createIndex(row, column, parent.isValid() ? const_cast<Node*>(node(parent)) : nullptr);
}

QModelIndex DetailsTreeModel::parent(const QModelIndex& child) const
{
    const auto* parentNode = static_cast<const Node*>(child.internalPointer());
    if (!child.isValid() || !parentNode)
        return {};
    const std::vector<Node>& tree = categories();
    // The distance from the start of the category vector is the category's row: a pointer to the
    // third element gives 2. This holds because a stored parent is an element of that top vector.
    // The parent itself is a category, hence the null pointer.
    return createIndex(int(parentNode - tree.data()), 0, nullptr);
}

int DetailsTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(categories().size());
    // Children hang under the first column alone, which matches the column 0 that parent() gives
    // back.
    if (parent.column() != 0)
        return 0;
    const Node* parentNode = node(parent);
    return parentNode ? int(parentNode->children.size()) : 0;
}

int DetailsTreeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant DetailsTreeModel::data(const QModelIndex& index, int role) const
{
    const Node* current = node(index);
    if (!current)
        return {};
    if (index.column() == SettingColumn)
        return role == Qt::DisplayRole ? QVariant(current->name) : QVariant();
    return valueData(*current, role);
}

QVariant DetailsTreeModel::valueData(const Node& current, int role) const
{
    // A category has no key, so leave before the editor is asked for one.
    if (current.kind == Kind::Category)
        return {};
    const QVariant stored = mEditor.value(current.key);
    switch (current.kind) {
    case Kind::Bool:
        // Answers the check state and no display text, so the cell shows a box without a word
        // beside it.
        return role == Qt::CheckStateRole ? QVariant(stored.toBool() ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Kind::Integer:
        // The two range roles are there for the delegate, which limits its spin box with them.
        if (role == MinimumRole)
            return current.minimum;
        if (role == MaximumRole)
            return current.maximum;
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(stored.toInt()) : QVariant();
    case Kind::Text:
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(stored.toString()) : QVariant();
    case Kind::Select:
        if (role == ChoicesRole)
            return current.choices;
        if (role == Qt::EditRole)
            return stored.toInt();
        // QStringList::value() gives an empty text for a position outside the list, so an
        // unexpected stored number shows as a blank cell.
        return role == Qt::DisplayRole ? QVariant(current.choices.value(stored.toInt())) : QVariant();
    case Kind::Category:
        break;
    }
    return {};
}

QVariant DetailsTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == SettingColumn ? tr("Setting") : tr("Value");
}

bool DetailsTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const Node* current = node(index);
    if (!current || index.column() != ValueColumn || current->kind == Kind::Category)
        return false;
    QVariant stored;
    switch (current->kind) {
    case Kind::Bool:
        // Each kind takes one role: a check box reports through CheckStateRole, the others through
        // EditRole. A write with another role is refused before anything is stored.
        if (role != Qt::CheckStateRole)
            return false;
        stored = value.toInt() == Qt::Checked;
        break;
    case Kind::Integer:
    case Kind::Select: {
        bool ok = false;
        const int number = value.toInt(&ok);
        // For the row limited to 8 to 99, 7 and 100 are refused, and so is text that is not a
        // number. A list accepts the positions of its choices.
        if (role != Qt::EditRole || !ok || number < current->minimum || number > current->maximum)
            return false;
        stored = number;
        break;
    }
    case Kind::Text:
        if (role != Qt::EditRole)
            return false;
        stored = value.toString();
        break;
    case Kind::Category:
        return false;
    }
    // Store first and signal afterwards, because views answer dataChanged by reading the value
    // back through data().
    mEditor.setValue(current->key, stored);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags DetailsTreeModel::flags(const QModelIndex& index) const
{
    const Node* current = node(index);
    if (!current)
        return Qt::NoItemFlags;
    if (index.column() == SettingColumn || current->kind == Kind::Category)
        return Qt::ItemIsEnabled;
    // No ItemIsEditable here: the box is toggled in place and needs no editor widget.
    if (current->kind == Kind::Bool)
        return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// Compares the keys of the settings and returns the cell in the value column, or an invalid index
// for a key that has no row. The inner index() call builds the category's index, which the cell
// needs as its parent.
QModelIndex DetailsTreeModel::valueIndex(const QString& key) const
{
    const std::vector<Node>& tree = categories();
    for (size_t category = 0; category < tree.size(); ++category) {
        const std::vector<Node>& children = tree[category].children;
        for (size_t row = 0; row < children.size(); ++row) {
            if (children[row].key == key)
                return index(int(row), ValueColumn, index(int(category), 0));
        }
    }
    return {};
}
