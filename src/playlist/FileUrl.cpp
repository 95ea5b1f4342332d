#include "playlist/FileUrl.h"

#include <QFile>

QUrl fileUrlFromPath(const std::filesystem::path& path)
{
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec)
        absolute = path;
    const QByteArray bytes = QByteArray::fromStdString(absolute.native());
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    // The characters QUrl keeps as they are in a path stay unencoded, so the URL equals the one
    // QUrl::fromLocalFile makes for any name that is valid UTF-8.
    url.setPath(QString::fromLatin1(bytes.toPercentEncoding("/!$&'()*+,;=:@[]")), QUrl::TolerantMode);
    return url;
}

std::filesystem::path pathFromFileUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    return std::filesystem::path(QByteArray::fromPercentEncoding(encoded).toStdString());
}

std::filesystem::path pathFromQString(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString absoluteUrlString(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

QString encodedFileName(const QUrl& url)
{
    return url.fileName(QUrl::FullyEncoded);
}
