#include "SampleRecording.h"

#include <QProcess>

#include <gtest/gtest.h>

QString buildPath(const QString& relative)
{
    return qEnvironmentVariable("DASHVIEW_BINARY_DIR") + '/' + relative;
}

bool makeRecording(const std::filesystem::path& file, const QStringList& options)
{
    std::filesystem::create_directories(file.parent_path());
    const QString tool = buildPath(QStringLiteral("tools/make-recording"));
    QProcess maker;
    maker.setProcessChannelMode(QProcess::MergedChannels);
    maker.start(tool, QStringList{"-o", QString::fromStdString(file.string())} + options);
    const bool made = maker.waitForFinished(120000) && maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0;
    if (!made)
        ADD_FAILURE() << tool.toStdString() << ": " << maker.readAll().toStdString();
    return made;
}
