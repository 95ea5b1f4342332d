/*
 * Produces the Help menu's texts: a Markdown help page cut from the built-in README, and a
 * rich-text About page. The help page falls back to a short translated text when the README or its
 * section is absent. About builds its table from the library list, which is gathered afresh on
 * each call by asking most of the libraries for their version at run time.
 */
#include "app/HelpText.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <ebml/EbmlVersion.h>
#include <matroska/KaxVersion.h>
#include <unicode/uversion.h>
#include <zlib.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

const QString kReadme = QStringLiteral(":/help/README.md");

// Shown when the README is not built in: what a first use needs.
const char* kBuiltInPage = QT_TRANSLATE_NOOP("HelpText",
    "## Use\n\n"
    "- File > Open… chooses the folder of a memory card; its recordings are listed by type and a "
    "double click plays one.\n"
    "- File > Open File… plays any movie by name.\n"
    "- Space plays or pauses; Left and Right seek; Page Up and Page Down open the previous or next "
    "recording.\n");

// FFmpeg packs major, minor and micro into one integer, and its own macros take them apart again.
QString ffmpegVersion(unsigned version)
{
    return QStringLiteral("%1.%2.%3").arg(AV_VERSION_MAJOR(version)).arg(AV_VERSION_MINOR(version)).arg(AV_VERSION_MICRO(version));
}

QString icuVersion()
{
    UVersionInfo info;
    u_getVersion(info);
    // U_MAX_VERSION_STRING_LENGTH is the room ICU requires for the text with its terminator; a
    // smaller buffer could be overrun.
    char text[U_MAX_VERSION_STRING_LENGTH] = {};
    u_versionToString(info, text);
    return QString::fromLatin1(text);
}

QString sdlVersion()
{
    SDL_version version;
    // Reports the SDL library linked at run time, which can differ from the headers' SDL_VERSION
    // macro.
    SDL_GetVersion(&version);
    return QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.patch);
}

} // namespace

namespace HelpText {

// Finds the heading, then the next level-two heading, and cuts between them. In "##
// Use\n\ntext\n## Build" the section starts at 0 and the next heading at 13, so 13 characters are
// taken and trimmed to "## Use\n\ntext".
QString markdownSection(const QString& markdown, const QString& title)
{
    // The title is escaped so that its punctuation is matched literally, and multiline mode lets ^
    // and $ match at each line. Trailing blanks are allowed, but "## Useful" does not match "Use".
    const QRegularExpression heading(QStringLiteral("^## %1[ \\t]*$").arg(QRegularExpression::escape(title)),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch start = heading.match(markdown);
    if (!start.hasMatch())
        return {};
    // The blank after the two hashes keeps "### " subheadings inside the section.
    static const QRegularExpression nextHeading(QStringLiteral("^## "), QRegularExpression::MultilineOption);
    // The search begins behind the found heading, or it would match that same heading and give an
    // empty section.
    const QRegularExpressionMatch end = nextHeading.match(markdown, start.capturedEnd());
    // A length of -1 makes mid() run to the end of the text, which serves the last section.
    const qsizetype length = end.hasMatch() ? end.capturedStart() - start.capturedStart() : -1;
    return markdown.mid(start.capturedStart(), length).trimmed();
}

QString helpPage()
{
    QFile readme(kReadme);
    if (readme.open(QIODevice::ReadOnly)) {
        const QString section = markdownSection(QString::fromUtf8(readme.readAll()), QStringLiteral("Use"));
        // A README without a "Use" section is treated like a missing one, so the window is not
        // left blank.
        if (!section.isEmpty())
            return section;
    }
    return QCoreApplication::translate("HelpText", kBuiltInPage);
}

std::vector<Library> libraries()
{
    // FFmpeg's libraries each carry their own version and licence text, since the licence depends
    // on how they were built.
    const auto ffmpeg = [](const char* name, unsigned version, const char* licence) {
        return Library{QString::fromLatin1(name), ffmpegVersion(version), QString::fromUtf8(licence)};
    };
    return {
        {QStringLiteral("Qt"), QString::fromLatin1(qVersion()), QStringLiteral("LGPL 3")},
        ffmpeg("FFmpeg libavformat", avformat_version(), avformat_license()),
        ffmpeg("FFmpeg libavcodec", avcodec_version(), avcodec_license()),
        ffmpeg("FFmpeg libavutil", avutil_version(), avutil_license()),
        ffmpeg("FFmpeg libswscale", swscale_version(), swscale_license()),
        ffmpeg("FFmpeg libswresample", swresample_version(), swresample_license()),
        {QStringLiteral("SDL"), sdlVersion(), QStringLiteral("zlib")},
        {QStringLiteral("ALSA library"), QString::fromLatin1(snd_asoundlib_version()), QStringLiteral("LGPL 2.1 or later")},
        {QStringLiteral("libebml"), QString::fromStdString(libebml::EbmlCodeVersion), QStringLiteral("LGPL 2.1 or later")},
        {QStringLiteral("libmatroska"), QString::fromStdString(libmatroska::KaxCodeVersion), QStringLiteral("LGPL 2.1 or later")},
        {QStringLiteral("ICU"), icuVersion(), QStringLiteral("Unicode licence")},
        {QStringLiteral("uchardet"), QStringLiteral(DASHVIEW_UCHARDET_VERSION), QStringLiteral("MPL 1.1, GPL 2 or LGPL 2.1")},
        {QStringLiteral("zlib"), QString::fromLatin1(zlibVersion()), QStringLiteral("zlib")},
    };
}

QString aboutText()
{
    QStringList rows;
    // The three values go into one arg() call, which fills all places in a single pass; chained
    // calls could replace a "%2" occurring inside a library's name. Escaping keeps any markup
    // characters as plain text.
    for (const Library& library : libraries())
        rows << QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(library.name.toHtmlEscaped(), library.version.toHtmlEscaped(), library.licence.toHtmlEscaped());
    return QCoreApplication::translate("HelpText",
                                       "<h3>dashview %1</h3>"
                                       "<p>A viewer for two-camera dash-camera recordings.</p>"
                                       "<p>It runs on these libraries, each under its own licence:</p>")
               .arg(QCoreApplication::applicationVersion().toHtmlEscaped())
           + QStringLiteral("<table cellspacing=\"4\">%1</table>").arg(rows.join(QString()));
}

} // namespace HelpText
