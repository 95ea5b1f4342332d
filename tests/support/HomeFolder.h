#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>

// Points the home folder, and with it the desktop folder, somewhere else while it lives.
class HomeFolder {
public:
    explicit HomeFolder(const std::filesystem::path& path)
        : mHome(qgetenv("HOME"))
        , mConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QByteArray::fromStdString(path.string()));
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~HomeFolder()
    {
        qputenv("HOME", mHome);
        if (!mConfig.isEmpty())
            qputenv("XDG_CONFIG_HOME", mConfig);
    }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

private:
    QByteArray mHome;
    QByteArray mConfig;
};
