#pragma once

#include <QString>
#include <QUrl>

// What one update check found. The codes are those the application acts on.
struct UpdateReply {
    enum Result { Failed = 0, NoUpdate = 1, NewVersion = 2 };

    static const QString kErrorDomain;
    static constexpr int kErrorCode = 1;

    Result result = Failed;
    QString newVersion;
    QUrl downloadURL;
    // With Failed: why, for the user.
    QString errorDescription;

    static UpdateReply failed(const QString& description);
    static UpdateReply notUnderstood();
    static UpdateReply noResponse();
    // Reads the endpoint's body: the latest version and an https download location, separated
    // by one blank; white space around the location is ignored.
    static UpdateReply fromBody(const QByteArray& body, const QString& currentVersion);
};
