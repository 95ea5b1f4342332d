/*
 * Runs the build's command line tools for tests that need real recordings. Failures are added to
 * the running test without ending it, so callers check the returned bool.
 */
#include "SampleRecording.h"

#include <QProcess>

#include <gtest/gtest.h>

QString buildPath(const QString& relative)
{
    return qEnvironmentVariable("DASHVIEW_BINARY_DIR") + '/' + relative;
}

bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    // Both output channels are joined, so the failure message has everything the tool printed.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    // Allows two minutes. A timeout, a crash and a non-zero exit code all count as failure.
    const bool ran = tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (!ran)
        ADD_FAILURE() << program.toStdString() << ": " << tool.readAll().toStdString();
    return ran;
}

bool makeRecording(const std::filesystem::path& file, const QStringList& options)
{
    std::filesystem::create_directories(file.parent_path());
    return runTool(buildPath(QStringLiteral("tools/make-recording")), QStringList{"-o", QString::fromStdString(file.string())} + options);
}
