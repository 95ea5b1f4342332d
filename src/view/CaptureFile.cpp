#include "view/CaptureFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Past this many taken names the folder is not worth searching further.
constexpr int kMaxCounter = 100000;

QString pathWithCounter(const QString& directory, const QString& movieName, const QString& extension, int counter)
{
    return QDir(directory).filePath(QStringLiteral("%1 %2.%3").arg(movieName).arg(counter).arg(extension));
}

// A dangling link takes its name too: creating the file would follow or fail on it.
bool isTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}
} // namespace

QString CaptureFile::expandedDirectory(const QString& directory)
{
    if (directory == QLatin1String("~"))
        return QDir::homePath();
    if (directory.startsWith(QLatin1String("~/")))
        return QDir::homePath() + directory.mid(1);
    return directory;
}

QString CaptureFile::capturePathAtDirectory(const QString& directory, const QString& movieName, const QString& extension)
{
    const QString folder = expandedDirectory(directory);
    for (int counter = 1; counter < kMaxCounter; ++counter) {
        const QString path = pathWithCounter(folder, movieName, extension, counter);
        if (!isTaken(path))
            return path;
    }
    return {};
}

QString CaptureFile::writeNew(const QString& directory, const QString& movieName, const QString& extension,
                              const QByteArray& data, QString& error)
{
    for (int attempt = 0; attempt < kMaxCounter; ++attempt) {
        const QString path = capturePathAtDirectory(directory, movieName, extension);
        if (path.isEmpty())
            break;
        QFile file(path);
        // NewOnly fails when the name was taken since it was chosen; the next free one is tried.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (isTaken(path))
                continue;
            error = file.errorString();
            return {};
        }
        const bool written = file.write(data) == data.size() && file.flush();
        file.close();
        if (!written || file.error() != QFileDevice::NoError) {
            error = file.errorString();
            file.remove();
            return {};
        }
        return path;
    }
    error = QStringLiteral("every capture name in \"%1\" is taken").arg(expandedDirectory(directory));
    return {};
}
