#include "platform/LinuxPlatform.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

int LinuxPlatform::DisplayBitsPerPixel()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->depth();
    return 24;
}

bool LinuxPlatform::OpenDocument(const std::string& file, const std::string& workDir,
                                 bool /*maximized: the desktop decides on Linux*/)
{
    std::string path = file;
    if (!path.empty() && path.front() != '/' && !workDir.empty())
        path = workDir + "/" + file;
    // QDesktopServices hands the URL to the desktop's opener directly; no shell
    // ever sees the path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
