#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <filesystem>

// Runs a sample-making tool of this build (beside the tests' folder); `args` are its options
// after "-o OUT". What the tool prints goes to `output` when given.
inline std::filesystem::path runSampleTool(const QString& toolName, const std::filesystem::path& folder, const std::string& name,
                                           const QStringList& args = {}, QByteArray* output = nullptr)
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/") + toolName;
    const std::filesystem::path out = folder / name;
    QProcess process;
    process.start(tool, QStringList { QStringLiteral("-o"), QString::fromStdString(out.string()) } + args);
    const bool finished = process.waitForFinished(300000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << tool.toStdString() << " " << args.join(' ').toStdString() << ": "
        << process.readAllStandardError().toStdString() << process.errorString().toStdString();
    if (output)
        *output = process.readAllStandardOutput();
    return out;
}

// A recording in the AVI camera's layout.
inline std::filesystem::path makeRecording(const std::filesystem::path& folder, const std::string& name,
                                           const QStringList& args = {}, QByteArray* output = nullptr)
{
    return runSampleTool(QStringLiteral("make-recording"), folder, name, args, output);
}

// A recording of one of the MP4 families (`--family NAME` among `args`).
inline std::filesystem::path makeMp4Recording(const std::filesystem::path& folder, const std::string& name,
                                              const QStringList& args = {}, QByteArray* output = nullptr)
{
    return runSampleTool(QStringLiteral("make-mp4-recording"), folder, name, args, output);
}
