#pragma once

#include <QAbstractItemModel>
#include <QStringList>

#include <vector>

class PreferenceEditor;

// The advanced settings as a two-level tree: categories, and under them one row per key with
// its name and its value (a check box, a whole number within its range, a text, or a choice
// from a list whose position is stored). Values are read from the defaults each time and
// written through the editor, so they take effect as the other controls do.
class DetailsTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { SettingColumn, ValueColumn, ColumnCount };
    // The choices of a list row, for the delegate that edits it.
    static constexpr int ChoicesRole = Qt::UserRole + 1;
    static constexpr int MinimumRole = Qt::UserRole + 2;
    static constexpr int MaximumRole = Qt::UserRole + 3;

    struct Node {
        enum class Kind { Category, Bool, Integer, Text, Select };
        QString name;
        Kind kind = Kind::Category;
        QString key;
        int minimum = 0;
        int maximum = 0;
        QStringList choices;
        std::vector<Node> children;
    };

    explicit DetailsTreeModel(PreferenceEditor& editor, QObject* parent = nullptr);

    static const std::vector<Node>& categories();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // False for a value out of the row's range or of the wrong kind: nothing is stored.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The index of a key's value cell, for tests and for focusing a row.
    QModelIndex valueIndex(const QString& key) const;

private:
    const Node* node(const QModelIndex& index) const;
    QVariant valueData(const Node& node, int role) const;

    PreferenceEditor& mEditor;
};
