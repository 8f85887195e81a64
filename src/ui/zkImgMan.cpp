#include "ui/zkImgMan.h"

#include "core/Texts.h"
#include "files/MediaPath.h"
#include "files/zkFileSys.h"
#include "ui/Dialogs.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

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

// The smallest pictures of the two formats, one pixel each.
const char TinyGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
const char TinyBmp[] = "BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"
                       "\x28\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x18\x00"
                       "\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                       "\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\x00";

// Whether Qt decodes Bytes in Format. Only that format's reader is asked:
// asking Qt for all formats it supports loads every image plugin installed.
bool CanDecode(const char* bytes, std::size_t size, const char* format)
{
    QByteArray data = QByteArray::fromRawData(bytes, qsizetype(size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return !reader.read().isNull();
}

bool LibraryInit()
{
    if (!g_formatsOverride.isEmpty())
        return g_formatsOverride.contains("gif") && g_formatsOverride.contains("bmp");
    return CanDecode(TinyGif, sizeof TinyGif - 1, "gif") &&
           CanDecode(TinyBmp, sizeof TinyBmp - 1, "bmp");
}

// Names the format that the first bytes show, for the formats of the CD, so
// that Qt asks only that reader. Other contents are left to Qt's detection,
// which loads every image plugin installed to ask it.
void NameFormat(QImageReader& reader, const QByteArray& data)
{
    QByteArray format;
    if (data.startsWith("BM"))
        format = "bmp";
    else if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        format = "gif";
    if (format.isEmpty())
        return;
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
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

namespace {
std::size_t g_picturesDecoded = 0;
}

TPictureFile ReadPicture(const std::string& path)
{
    using F = zkfile_sys::CdFileFailure;
    TPictureFile file;
    std::string bytes;
    const zkfile_sys::TCdFileResult read =
        zkfile_sys::ReadCdFile(MediaPath(path), zkfile_sys::CdFileKind::Picture, bytes);
    switch (read.failure) {
    case F::None: break;
    case F::Missing: file.failure = TPictureFailure::Missing; return file;
    case F::Folder: file.failure = TPictureFailure::Folder; return file;
    case F::NotRegular: file.failure = TPictureFailure::NotAFile; return file;
    case F::TooLarge: file.failure = TPictureFailure::FileTooLarge; return file;
    case F::AccessDenied:
    case F::ReadFailed: file.failure = TPictureFailure::Unreadable; return file;
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    NameFormat(reader, data);
    if (!reader.canRead()) {
        file.failure = TPictureFailure::Unreadable;
        return file;
    }
    // The size the file claims, before anything is decoded: a few bytes can
    // claim a picture of gigabytes.
    const QSize size = reader.size();
    if (size.width() > MaxPictureSide || size.height() > MaxPictureSide ||
        std::int64_t{size.width()} * size.height() > MaxPicturePixels) {
        file.failure = TPictureFailure::TooManyPixels;
        return file;
    }
    buffer.close();
    file.bytes = std::move(bytes);
    return file;
}

TPicture DecodePicture(const TPictureFile& file)
{
    TPicture picture;
    picture.failure = file.failure;
    if (file.failure != TPictureFailure::None)
        return picture;
    QByteArray data = QByteArray::fromRawData(file.bytes.data(), qsizetype(file.bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    NameFormat(reader, data);
    ++g_picturesDecoded;
    picture.image = reader.read();
    if (picture.image.isNull())
        picture.failure = TPictureFailure::Unreadable;
    return picture;
}

TPicture LoadPicture(const std::string& path) { return DecodePicture(ReadPicture(path)); }

std::size_t PicturesDecodedForTesting() { return g_picturesDecoded; }

bool IsPictureFailureWorthTelling(TPictureFailure failure)
{
    switch (failure) {
    case TPictureFailure::Folder:
    case TPictureFailure::NotAFile:
    case TPictureFailure::FileTooLarge:
    case TPictureFailure::TooManyPixels: return true;
    default: return false;
    }
}

std::string PictureErrorText(const std::string& path, TPictureFailure failure)
{
    const char* pattern = "";
    switch (failure) {
    case TPictureFailure::None:
    case TPictureFailure::NotReady:
    case TPictureFailure::Unreadable:
        pattern = GermanOrEnglish("Das Bild %1 kann nicht gelesen werden.",
                                  "The picture %1 cannot be read.");
        break;
    case TPictureFailure::Missing:
        pattern = GermanOrEnglish("Das Bild %1 fehlt.", "The picture %1 is missing.");
        break;
    case TPictureFailure::Folder:
        pattern = GermanOrEnglish("Das Bild %1 kann nicht gelesen werden: Es ist ein Ordner, keine "
                                  "Datei.",
                                  "The picture %1 cannot be read: it is a folder, not a file.");
        break;
    case TPictureFailure::NotAFile:
        pattern = GermanOrEnglish("Das Bild %1 kann nicht gelesen werden: Es ist keine gewöhnliche "
                                  "Datei (sondern etwa eine Pipe oder ein Gerät).",
                                  "The picture %1 cannot be read: it is not an ordinary file (but "
                                  "a pipe, a device or the like).");
        break;
    case TPictureFailure::FileTooLarge:
        pattern = GermanOrEnglish("Das Bild %1 wird nicht gezeigt: Die Datei ist größer als %2 MB.",
                                  "The picture %1 is not shown: the file is larger than %2 MB.");
        break;
    case TPictureFailure::TooManyPixels:
        pattern = GermanOrEnglish("Das Bild %1 wird nicht gezeigt: Es ist größer als %3 Millionen "
                                  "Bildpunkte.",
                                  "The picture %1 is not shown: it is larger than %3 million "
                                  "pixels.");
        break;
    }
    return FormatText(pattern, {path, std::to_string(zkfile_sys::MaxPictureFileBytes >> 20),
                                std::to_string(MaxPicturePixels / 1000000)});
}

QSize DrawPicture(QPainter& painter, const std::string& path, int yOffset)
{
    if (!ImageLibraryReady)
        return {};
    const TPicture picture = LoadPicture(path);
    if (picture.failure != TPictureFailure::None)
        return {};
    painter.drawImage(QPoint(0, yOffset), picture.image);
    return picture.image.size();
}

TPictureCache::Drawn TPictureCache::Draw(QPainter& painter, const std::string& path, int yOffset)
{
    Drawn drawn;
    if (!ImageLibraryReady) {
        drawn.failure = TPictureFailure::NotReady;
        return drawn;
    }
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&path](const Entry& e) { return e.path == path; });
    if (it == entries_.end()) {
        entries_.push_front({path, LoadPicture(path)});
        if (entries_.size() > capacity_)
            entries_.pop_back();
        drawn.loaded = true;
    } else if (it != entries_.begin()) {
        Entry entry = std::move(*it);
        entries_.erase(it);
        entries_.push_front(std::move(entry));
    }
    const TPicture& picture = entries_.front().picture;
    if (picture.failure == TPictureFailure::None) {
        painter.drawImage(QPoint(0, yOffset), picture.image);
        drawn.size = picture.image.size();
    }
    drawn.failure = picture.failure;
    return drawn;
}
