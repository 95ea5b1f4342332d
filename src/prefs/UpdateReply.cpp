/*
 * Builds the result of an update check, either a failure with a text for the user or the reading
 * of a server body. fromBody passes the text through one test after another and compares versions
 * only when both fields are usable.
 */
#include "prefs/UpdateReply.h"

#include "prefs/VersionNumber.h"

#include <QCoreApplication>
#include <QStringDecoder>

const QString UpdateReply::kErrorDomain = QStringLiteral("PelkarUpdateErrorDomain");

namespace {

QString tr(const char* text)
{
    // The same context as UpdateChecker's own tr(), so both classes share their translations.
    return QCoreApplication::translate("UpdateChecker", text);
}

} // namespace

UpdateReply UpdateReply::failed(const QString& description)
{
    UpdateReply reply;
    reply.errorDescription = description;
    return reply;
}

UpdateReply UpdateReply::notUnderstood()
{
    return failed(tr("Could not understand update server response"));
}

UpdateReply UpdateReply::noResponse()
{
    return failed(tr("No response received from update server"));
}

UpdateReply UpdateReply::fromBody(const QByteArray& body, const QString& currentVersion)
{
    if (body.isEmpty())
        return noResponse();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return notUnderstood();
    const QStringList fields = text.trimmed().split(QLatin1Char(' '));
    // Two blanks between the fields give three parts and are refused.
    if (fields.size() != 2)
        return notUnderstood();
    const std::optional<VersionNumber> latest = VersionNumber::fromString(fields[0]);
    const QUrl location(fields[1].trimmed(), QUrl::StrictMode);
    // Only a page the browser fetches over a checked connection is offered.
    if (!latest || !location.isValid() || location.scheme() != QLatin1String("https") || location.host().isEmpty())
        return notUnderstood();
    UpdateReply reply;
    reply.result = NoUpdate;
    // Equal texts need no parsing, which also covers a current version that VersionNumber cannot
    // read. When such a version differs from the latest, there is nothing to compare and the
    // latest is reported as new.
    if (fields[0] == currentVersion)
        return reply;
    const std::optional<VersionNumber> current = VersionNumber::fromString(currentVersion);
    if (current && !latest->isNewerThan(*current))
        return reply;
    reply.result = NewVersion;
    reply.newVersion = latest->toString();
    reply.downloadURL = location;
    return reply;
}
