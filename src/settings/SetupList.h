#pragma once

#include "settings/SetupModel.h"

#include <QString>

#include <span>
#include <vector>

// One list setting of the editor: its label, its entries (the stored value is the entry's
// position), the model value it edits, its default and the record field it maps to plainly.
struct SetupList {
    struct Entry {
        QString text;
        bool translated; // text is a language-table key, else shown as it stands
    };

    const char* control;      // the list's object name, e.g. "mPtn11"
    const char* label;        // its label's object name, e.g. "mTxf11"
    const char* labelKey;
    std::vector<Entry> entries;
    qint32 SetupModel::*value;
    qint32 defaultValue;
    const char* recordKey;    // nullptr where the mapping is not the plain value
    int cell;                 // row digit then column digit; 0 on the second tab

    static std::span<const SetupList> all();
    static const SetupList* find(const QString& control);
};
