#include "ui/zkImgMan.h"

#include "files/MediaPath.h"
#include "files/zkFileSys.h"
#include "ui/Dialogs.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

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
} // namespace

void SetImageFormatsForTesting(const QByteArrayList& formats) { g_formatsOverride = formats; }
QByteArrayList ImageFormatsForTesting() { return g_formatsOverride; }

void LoadImageLibrary(const std::string& folder)
{
    if (ImageLibraryReady)
        return;
    const std::string previous = zkfile_sys::CurrentFolder();
    if (!folder.empty()) {
        if (const std::error_code ec = zkfile_sys::ChangeFolder(MediaPath(folder)))
            throw EInOutError("E/A-Fehler: Ordner " + folder + " kann nicht geöffnet werden (" +
                              ec.message() + ")");
    }
    if (LibraryInit())
        ImageLibraryReady = true;
    else
        ShowMessageBox(nullptr, ImageLibraryWarning, "Hinweis", MB_ICONWARNING | MB_OK);
    // When the previous folder vanished meanwhile, staying in the image folder is harmless.
    if (!previous.empty())
        zkfile_sys::ChangeFolder(previous);
}

void UnloadImageLibrary() { ImageLibraryReady = false; }

QSize DrawPicture(QPainter& painter, const std::string& path, int yOffset)
{
    if (!ImageLibraryReady)
        return {};
    const std::string resolved = MediaPath(path);
    if (!zkfile_sys::FileExists(resolved))
        return {};
    QImageReader reader(QString::fromStdString(resolved));
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    painter.drawImage(QPoint(0, yOffset), image);
    return image.size();
}
