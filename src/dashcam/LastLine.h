#pragma once

#include <QByteArray>
#include <QString>

// The last non-empty line of a byte stream that arrives in pieces (a tool's error output,
// whose last line says why it stopped).
class LastLine {
public:
    void append(const QByteArray& bytes);
    QString text() const;

private:
    QByteArray mLast;
    QByteArray mPending;
};
