#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Builds settings records for tests. Reserved bytes carry a pattern so that a change to any
// of them shows.
class RecordBuilder {
public:
    explicit RecordBuilder(qsizetype size = 8192);

    RecordBuilder& name(const QByteArray& bytes);
    RecordBuilder& set(const char* key, int32_t value);
    // Stores the correct CRC at 8188.
    RecordBuilder& sealed();
    QByteArray bytes() const { return mBytes; }

    static int32_t intAt(const QByteArray& bytes, qsizetype offset);
    static int32_t field(const QByteArray& bytes, const char* key);
    // CRC-32 computed bit by bit, independently of the code under test.
    static uint32_t referenceCrc(const QByteArray& bytes, qsizetype length);

private:
    QByteArray mBytes;
};
