#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <filesystem>

// Runs the sample-recording tool of this build (beside the tests' folder); `args` are its
// options after "-o OUT". What the tool prints goes to `output` when given.
inline std::filesystem::path makeRecording(const std::filesystem::path& folder, const std::string& name,
                                           const QStringList& args = {}, QByteArray* output = nullptr)
{
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/make-recording");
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
