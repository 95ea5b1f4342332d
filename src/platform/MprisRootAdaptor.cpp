/*
 * Describes the application to desktop shells with fixed answers, and passes the two window and
 * lifetime commands straight to the service's delegate. Nothing here depends on the published
 * playback state.
 */
#include "platform/MprisRootAdaptor.h"

#include "platform/MprisPlayerDelegate.h"
#include "platform/MprisService.h"

MprisRootAdaptor::MprisRootAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service)
    , mService(service)
{
}

QString MprisRootAdaptor::identity() const
{
    return QStringLiteral("dashview");
}

QString MprisRootAdaptor::desktopEntry() const
{
    return QStringLiteral("dashview");
}

QStringList MprisRootAdaptor::supportedUriSchemes() const
{
    // Matches MprisPlayerAdaptor::OpenUri(), which drops whatever is not a local file; another
    // scheme added here would need support there too.
    return {QStringLiteral("file")};
}

QStringList MprisRootAdaptor::supportedMimeTypes() const
{
    return {QStringLiteral("video/x-msvideo"), QStringLiteral("video/mp4"), QStringLiteral("video/x-matroska"),
            QStringLiteral("video/quicktime"), QStringLiteral("video/mpeg"), QStringLiteral("video/webm")};
}

void MprisRootAdaptor::Raise()
{
    mService->delegate().raise();
}

void MprisRootAdaptor::Quit()
{
    mService->delegate().quit();
}
