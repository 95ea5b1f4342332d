/*
 * Fetches a short reply from an https endpoint and hands its body to UpdateReply, which decides
 * what it means. checkUpdate drops a running request before it starts the next, so mReply holds at
 * most one. The answer arrives through replyFinished, or through a timer when the address is
 * refused.
 */
#include "prefs/UpdateChecker.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace {
Q_LOGGING_CATEGORY(lcUpdate, "dashview.update", QtWarningMsg)
} // namespace

UpdateChecker::UpdateChecker(const QString& currentVersion, QObject* parent)
    : QObject(parent)
    , mCurrentVersion(currentVersion)
    , mNetwork(new QNetworkAccessManager(this))
{
}

UpdateChecker::~UpdateChecker()
{
    cancel();
}

void UpdateChecker::checkUpdate(const QUrl& endpoint)
{
    cancel();
    if (!endpoint.isValid() || endpoint.scheme() != QLatin1String("https") || endpoint.host().isEmpty()) {
        // Reported after the caller has set up for the answer, as a fetch would be.
        const UpdateReply reply = UpdateReply::failed(tr("The update server's address is not an https address"));
        QTimer::singleShot(0, this, [this, reply] { emit finished(reply); });
        return;
    }
    QNetworkRequest request(endpoint);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect from https down to http is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(mTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("dashview/%1").arg(mCurrentVersion));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!mExtraCertificates.isEmpty())
        ssl.addCaCertificates(mExtraCertificates);
    request.setSslConfiguration(ssl);
    mTooLarge = false;
    mReply = mNetwork->get(request);
    connect(mReply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (received > kMaxReplyBytes || total > kMaxReplyBytes) {
            // Must be set before the abort, because abort() emits finished at once and
            // replyFinished reads the flag.
            mTooLarge = true;
            mReply->abort();
        }
    });
    connect(mReply, &QNetworkReply::finished, this, &UpdateChecker::replyFinished);
}

void UpdateChecker::cancel()
{
    if (!mReply)
        return;
    QNetworkReply* reply = mReply;
    mReply.clear();
    // Disconnecting comes before abort(), whose finished signal would otherwise run replyFinished
    // with mReply already cleared.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void UpdateChecker::replyFinished()
{
    QNetworkReply* reply = mReply;
    // Cleared before the result is emitted, so a slot can start a new check from there. The reply
    // is the sender of the running signal, hence deleteLater instead of delete.
    mReply.clear();
    reply->deleteLater();
    if (mTooLarge) {
        emit finished(UpdateReply::notUnderstood());
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(lcUpdate) << "update check failed:" << reply->error() << reply->errorString();
        // A cancelled check was disconnected and an oversized one returned above, which leaves
        // this code to the transfer time-out.
        const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError;
        emit finished(timedOut ? UpdateReply::noResponse() : UpdateReply::failed(reply->errorString()));
        return;
    }
    // One byte more than the cap tells a full 4096-byte body, which is accepted, from a longer
    // one.
    const QByteArray body = reply->read(kMaxReplyBytes + 1);
    if (body.size() > kMaxReplyBytes) {
        emit finished(UpdateReply::notUnderstood());
        return;
    }
    emit finished(UpdateReply::fromBody(body, mCurrentVersion));
}
