#include "platform/linux/LinuxPlatform.h"

#include "platform/linux/GioViewer.h"
#include "platform/linux/LinuxFonts.h"
#include "platform/Locale.h"
#include "platform/Zkprgman.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>
#include <unistd.h>

int LinuxPlatform::DisplayBitsPerPixel()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return screen->depth();
    return 24;
}

unsigned LinuxPlatform::ThreadLocale()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return LocaleIdFromName(value);
    }
    return 0;
}

bool LinuxPlatform::OpenDocument(const std::string& file, const std::string& workDir,
                                 bool /*maximized: the desktop decides on Linux*/)
{
    std::string path = file;
    if (!path.empty() && path.front() != '/' && !workDir.empty())
        path = workDir + "/" + file;
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
    // The desktop's opener, started directly (no shell ever sees the path) in
    // the working folder asked for, so that what it starts finds the files
    // beside the document.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return QProcess::startDetached(opener, {url.toString()}, QString::fromStdString(workDir));
    // Without xdg-open Qt looks for the desktop's own opener; that one starts
    // in the program's current folder.
    return QDesktopServices::openUrl(url);
}

std::string LinuxPlatform::PdfViewer() { return DefaultApplicationFor(PdfContentType); }

bool LinuxPlatform::StartPdfViewer(const std::string& viewer, const std::string& document)
{
    return LaunchApplication(viewer, document);
}

std::string LinuxPlatform::SpecialFolder(int csidl)
{
    if (csidl == CsidlFonts)
        return XdgFontsFolder();
    return {};
}

std::unique_ptr<RegistryKey> LinuxPlatform::OpenRegistryKey(RegistryRoot root,
                                                            const std::string& path)
{
    if (root == RegistryRoot::LocalMachine && (path == FontsKeyNT || path == FontsKey9x))
        return OpenFontconfigFontsKey();
    return nullptr;
}

bool LinuxPlatform::LoadFontFile(const std::string& path)
{
    if (::access(path.c_str(), R_OK) != 0)
        return false;
    pendingFonts_.insert(path);
    return true;
}

void LinuxPlatform::UnloadFontFile(const std::string& path) { pendingFonts_.erase(path); }

bool LinuxPlatform::AnnounceFontChange(const std::string& fontsFolder)
{
    // With new fonts the process takes a new configuration: loading it brings
    // the caches of the changed folders up to date for every program, and
    // this one then sees the fonts as a program started now does. The
    // folder's cache is made sure of in any case (also when the configuration
    // does not list the folder).
    bool ok = true;
    if (!pendingFonts_.empty())
        ok = ReloadFontconfig();
    pendingFonts_.clear();
    return RefreshFontconfigCache(fontsFolder) && ok;
}
