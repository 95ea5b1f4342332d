/*
 * Derives a recording's type, list text and row image from its file name alone. The token
 * functions cut at the first dot and split at underscores, and the type and row text build on
 * them. isRecordingFileName is a separate, looser test that looks only at length, extension and
 * prefix.
 */
#include "dashcam/RecordingName.h"

#include "movie/MovieFileExtensions.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRecordingName, "dashview.recording", QtWarningMsg)

namespace {

constexpr qsizetype kWellFormedTokenCount = 5;
constexpr qsizetype kMinimumRecordingNameLength = 6;

} // namespace

QString pathExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Covers both no dot (-1) and a leading dot (0), so ".avi" counts as a name without an
    // extension.
    if (dot <= 0)
        return {};
    return fileName.mid(dot + 1);
}

QString deletingPathExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return fileName;
    return fileName.left(dot);
}

QString recordingBaseName(const QString& fileName)
{
    // Cuts at the first dot: "a.b.avi" gives "a", where deletingPathExtension gives "a.b".
    return fileName.section(u'.', 0, 0);
}

QStringList recordingNameTokens(const QString& fileName)
{
    return recordingBaseName(fileName).split(u'_');
}

QString getFileTypeWithFileName(const QString& fileName)
{
    const QStringList tokens = recordingNameTokens(fileName);
    // "evt0_20261215_081502_F_0001.avi" has exactly five tokens and goes on to give "E"; extra
    // tokens do no harm.
    if (tokens.size() < kWellFormedTokenCount) {
        qCDebug(lcRecordingName, "Exception: %s has %lld tokens, not %lld", qUtf8Printable(fileName),
                static_cast<long long>(tokens.size()), static_cast<long long>(kWellFormedTokenCount));
        return QStringLiteral("-");
    }
    const QString& kind = tokens.first();
    if (kind == u"evt0" || kind == u"evt1" || kind == u"man0" || kind == u"man1")
        return QStringLiteral("E");
    if (kind == u"inf0" || kind == u"inf1")
        return QStringLiteral("N");
    // The catch-all: with enough tokens, any other first token lands here, even "evt2".
    return QStringLiteral("P");
}

QString recordingRowText(const QString& fileName)
{
    const QStringList tokens = recordingNameTokens(fileName);
    // With fewer than three tokens the row starts with the three spaces.
    const QString shown = tokens.size() > 2 ? tokens.at(2) : QString();
    return shown + QStringLiteral("   ") + recordingBaseName(fileName);
}

QString rowImageNameForFileType(const QString& type)
{
    if (type == u"E")
        return QStringLiteral("e_img");
    if (type == u"N")
        return QStringLiteral("n_img");
    if (type == u"P")
        return QStringLiteral("p_img");
    return QStringLiteral("window_bg");
}

bool isRecordingFileName(const QString& fileName)
{
    if (fileName.size() < kMinimumRecordingNameLength)
        return false;
    if (!isMovieFileExtension(pathExtension(fileName).toStdString()))
        return false;
    // The prefix is case-sensitive and the tokens are not counted, so a name accepted here can
    // still have the type "-".
    const QStringView prefix = QStringView(fileName).left(3);
    return prefix == u"evt" || prefix == u"man" || prefix == u"inf" || prefix == u"moe";
}
