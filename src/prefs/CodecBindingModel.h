#pragma once

#include <QAbstractTableModel>

#include <vector>

class UserDefaults;

// The codec binding as a table: one row per codec with its name, a description and the
// decoder tried first (0 the platform player, 1 the FFmpeg engine), stored at once.
class CodecBindingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CodecColumn, DescriptionColumn, DecoderColumn, ColumnCount };
    enum Decoder { PlatformDecoder = 0, FFmpegDecoder = 1 };

    explicit CodecBindingModel(UserDefaults& defaults, QObject* parent = nullptr);

    // The codec ids of the rows, in order; 0 ("etc.") last.
    static const std::vector<int>& codecIds();
    static QString decoderName(int decoder);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The menu's commands.
    void setAll(int decoder);
    void setAllMPEG4(int decoder);
    void restoreDefault();

private:
    void reload();

    UserDefaults& mDefaults;
};
