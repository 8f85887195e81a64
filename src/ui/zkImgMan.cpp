#include "ui/zkImgMan.h"

#include "app/MediaPath.h"
#include "platform/Platform.h"
#include "ui/Dialogs.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

bool ImageLibraryReady = false;

const char* const ImageLibraryWarning =
    "Die Grafikbibliothek kann nicht initialisiert werden, da sie bereits in Benutzung ist.\r\n"
    "\r\n"
    "Sie können die Installation bedenkenlos fortsetzen, da dieses Programm die "
    "Grafikbibliothek \r\n"
    "lediglich zum Anzeigen von Schriftmustern benötigt. \r\n"
    "\r\n"
    "Wenn Sie die Schriftmuster sehen möchten, sollten Sie Ihr System neu starten, keine "
    "Programme im Hintergrund laufen lassen und das Setup-Programm erneut starten.";

namespace {
QByteArrayList g_formatsOverride;

bool LibraryInit()
{
    const QByteArrayList formats =
        g_formatsOverride.isEmpty() ? QImageReader::supportedImageFormats() : g_formatsOverride;
    return formats.contains("gif") && formats.contains("bmp");
}

std::string CurrentDirectory()
{
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE)
            return {};
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}
} // namespace

void SetImageFormatsForTesting(const QByteArrayList& formats) { g_formatsOverride = formats; }

void LoadImageLibrary(const std::string& folder)
{
    if (ImageLibraryReady)
        return;
    const std::string previous = CurrentDirectory();
    if (!folder.empty()) {
        const std::string resolved = MediaPath(folder);
        if (::chdir(resolved.c_str()) != 0) {
            const int err = errno;
            throw EInOutError("E/A-Fehler: Ordner " + folder + " kann nicht geöffnet werden (" +
                              std::strerror(err) + ")");
        }
    }
    if (LibraryInit())
        ImageLibraryReady = true;
    else
        ShowMessageBox(nullptr, ImageLibraryWarning, "Hinweis", MB_ICONWARNING | MB_OK);
    if (!previous.empty() && ::chdir(previous.c_str()) != 0) {
        // the previous folder vanished meanwhile; staying in the image folder is harmless
    }
}

void UnloadImageLibrary() { ImageLibraryReady = false; }

void DrawPicture(QPainter& painter, const std::string& path, int yOffset)
{
    if (!ImageLibraryReady)
        return;
    const std::string resolved = MediaPath(path);
    if (!CurrentPlatform().FileExists(resolved))
        return;
    QImageReader reader(QString::fromStdString(resolved));
    const QImage image = reader.read();
    if (image.isNull())
        return;
    painter.drawImage(QPoint(0, yOffset), image);
}
