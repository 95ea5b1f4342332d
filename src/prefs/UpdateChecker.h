#pragma once

#include "prefs/UpdateReply.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One update check at a time: fetches the endpoint's short reply over https (certificates
// checked, no cache, a time-out and a size cap), off the GUI thread's path, and reports what
// it found. Nothing is downloaded beyond that reply.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr qint64 kMaxReplyBytes = 4096;

    UpdateChecker(const QString& currentVersion, QObject* parent = nullptr);
    ~UpdateChecker() override;

    QString currentVersion() const { return mCurrentVersion; }
    bool isChecking() const { return !mReply.isNull(); }

    void setTimeoutMs(int timeoutMs) { mTimeoutMs = timeoutMs; }
    // Certificates trusted besides the system's (for a server of one's own).
    void setExtraCaCertificates(const QList<QSslCertificate>& certificates) { mExtraCertificates = certificates; }

    // Starts a check of the endpoint; `finished` follows, once, unless the check is cancelled.
    // An endpoint that is not an https URL fails at once.
    void checkUpdate(const QUrl& endpoint);
    void cancel();

signals:
    void finished(const UpdateReply& reply);

private:
    void replyFinished();

    QString mCurrentVersion;
    int mTimeoutMs = kDefaultTimeoutMs;
    QList<QSslCertificate> mExtraCertificates;
    QNetworkAccessManager* mNetwork = nullptr;
    QPointer<QNetworkReply> mReply;
    bool mTooLarge = false;
};
