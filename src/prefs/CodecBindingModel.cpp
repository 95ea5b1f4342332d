/*
 * Shows one decoder choice per codec id of a fixed list and writes changes straight to the user
 * defaults. No decoder is cached here: data() asks the defaults on each call and setData() stores
 * the picked one at once. The bulk commands change many rows behind the view's back, so they end
 * in reload(), which makes attached views read the table again. A row is a position in codecIds(),
 * and reading and writing both translate it through that list.
 */
#include "prefs/CodecBindingModel.h"

#include "movie/CodecId.h"
#include "prefs/UserDefaults.h"

#include <QSet>

namespace {
const QString kBindingKey = QStringLiteral("DefaultCodecBinding");
// The MPEG-4 family's ids.
constexpr int kFirstMPEG4 = 100;
// Both ends count. Of the listed ids, 108 and 181 fall inside the range, while 10 and 200 stay
// out.
constexpr int kLastMPEG4 = 199;

std::vector<int> makeCodecIds()
{
    std::vector<int> ids = {1, 10};
    for (int id = 100; id <= 108; ++id)
        ids.push_back(id);
    ids.push_back(130);
    for (int id = 140; id <= 144; ++id)
        ids.push_back(id);
    for (int id : {150, 160, 170, 180, 181, 200, 300, 301, 302, 400, 500, 510, 520, 530, 600, 610, 700, 710, 720, 730, 800, 810, 820, 830})
        ids.push_back(id);
    for (int id = 9000; id <= 9070; id += 10)
        ids.push_back(id);
    // Added last because data() shows id 0 as the closing "etc." row.
    ids.push_back(0);
    return ids;
}
} // namespace

CodecBindingModel::CodecBindingModel(UserDefaults& defaults, QObject* parent)
    : QAbstractTableModel(parent)
    , mDefaults(defaults)
{
}

const std::vector<int>& CodecBindingModel::codecIds()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<int> ids = makeCodecIds();
    return ids;
}

QString CodecBindingModel::decoderName(int decoder)
{
    // Any value other than PlatformDecoder gets the FFmpeg name.
    return decoder == PlatformDecoder ? QStringLiteral("MMovie_QtMultimedia") : QStringLiteral("MMovie_FFmpeg");
}

int CodecBindingModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(codecIds().size());
}

int CodecBindingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CodecBindingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int id = codecIds()[size_t(index.row())];
    const QString name = QString::fromStdString(codecName(CodecId(id)));
    if (index.column() == DecoderColumn) {
        const int decoder = mDefaults.defaultDecoderForCodecId(id);
        if (role == Qt::EditRole)
            return decoder;
        if (role == Qt::DisplayRole)
            return decoderName(decoder);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == CodecColumn)
        return id == 0 ? tr("etc.") : name;
    return id == 0 ? tr("etc. DESC.") : tr("%1 DESC.").arg(name);
}

QVariant CodecBindingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case CodecColumn: return tr("Codec");
    case DescriptionColumn: return tr("Description");
    case DecoderColumn: return tr("Decoder");
    default: return {};
    }
}

bool CodecBindingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An invalid index has column -1, so the column test refuses it too.
    if (role != Qt::EditRole || index.column() != DecoderColumn || index.row() >= rowCount())
        return false;
    const int decoder = value.toInt();
    if (decoder != PlatformDecoder && decoder != FFmpegDecoder)
        return false;
    mDefaults.setDefaultDecoder(decoder, codecIds()[size_t(index.row())]);
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags CodecBindingModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    return index.column() == DecoderColumn ? base | Qt::ItemIsEditable : base;
}

void CodecBindingModel::setAll(int decoder)
{
    mDefaults.setDefaultDecoder(decoder, -1);
    reload();
}

void CodecBindingModel::setAllMPEG4(int decoder)
{
    QSet<int> ids;
    for (int id : codecIds()) {
        if (id >= kFirstMPEG4 && id <= kLastMPEG4)
            ids.insert(id);
    }
    // The whole set goes over in one call, followed by one reload instead of a signal per row.
    mDefaults.setDefaultDecoderForCodecIdSet(decoder, ids);
    reload();
}

void CodecBindingModel::restoreDefault()
{
    // Removes the stored binding instead of writing one; the rows then show what the defaults
    // answer without it.
    mDefaults.removeObjectForKey(kBindingKey);
    reload();
}

void CodecBindingModel::reload()
{
    // The empty reset makes views drop what they hold and ask for all rows again.
    beginResetModel();
    endResetModel();
}
