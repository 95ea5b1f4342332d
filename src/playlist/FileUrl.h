#pragma once

#include <QString>
#include <QUrl>

#include <filesystem>

// File URLs that keep a path's exact bytes: a byte that is not part of valid UTF-8 stays
// percent-encoded in the URL, so the file it names can always be opened again.

// A file URL for the path, made absolute against the current folder.
QUrl fileUrlFromPath(const std::filesystem::path& path);

// The exact path of a file URL; empty for a URL that is not a file.
std::filesystem::path pathFromFileUrl(const QUrl& url);

// The path of a name that Qt gave as text (an open panel's choice, a command-line argument).
std::filesystem::path pathFromQString(const QString& path);

// The URL's absolute text, the identity of a movie in a playlist.
QString absoluteUrlString(const QUrl& url);

// The URL's last path component with its exact bytes kept percent-encoded; names compare
// equal only when they are the same bytes.
QString encodedFileName(const QUrl& url);
