#include "ui/zkImgMan.h"

#include "files/MediaPath.h"
#include "files/zkFileSys.h"
#include "ui/Dialogs.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cerrno>

bool ImageLibraryReady = false;

namespace {
QByteArrayList g_formatsOverride;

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
    return CanDecode(TinyGif.data(), TinyGif.size(), "gif") &&
           CanDecode(TinyBmp.data(), TinyBmp.size(), "bmp");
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

bool ImageLibraryUntried = false;

namespace {

void EnterImageFolder(const std::string& folder)
{
    const std::string previous = zkfile_sys::CurrentFolder();
    if (!folder.empty()) {
        if (const std::error_code ec = zkfile_sys::ChangeFolder(MediaPath(folder)))
            throw EInOutError("E/A-Fehler: Ordner " + folder + " kann nicht geöffnet werden (" +
                              ec.message() + ")");
    }
    // When the previous folder vanished meanwhile, staying in the image folder is harmless.
    if (!previous.empty())
        zkfile_sys::ChangeFolder(previous);
}

void TryImageLibrary()
{
    ImageLibraryUntried = false;
    if (LibraryInit())
        ImageLibraryReady = true;
    else
        ShowMessageBox(nullptr, ImageLibraryWarning, "Hinweis", MB_ICONWARNING | MB_OK);
}
} // namespace

void LoadImageLibrary(const std::string& folder)
{
    if (ImageLibraryReady)
        return;
    EnterImageFolder(folder);
    TryImageLibrary();
}

void PrepareImageLibrary(const std::string& folder)
{
    if (ImageLibraryReady)
        return;
    EnterImageFolder(folder);
    ImageLibraryUntried = true;
}

bool CheckImageLibrary()
{
    if (ImageLibraryUntried && !ImageLibraryReady)
        TryImageLibrary();
    return ImageLibraryReady;
}

void UnloadImageLibrary()
{
    ImageLibraryReady = false;
    ImageLibraryUntried = false;
}

namespace {
std::size_t g_picturesDecoded = 0;
}

namespace {
// The checks that need no decoding, on a reader whose format is named: a
// format Qt reads and the size the file claims, before anything is decoded
// (a few bytes can claim a picture of gigabytes). A size that the reader
// cannot tell without decoding passes, unless SizeMustBeKnown.
TPictureFailure CheckClaims(QImageReader& reader, bool sizeMustBeKnown)
{
    if (!reader.canRead())
        return TPictureFailure::Unreadable;
    const QSize size = reader.size();
    if (sizeMustBeKnown && !size.isValid())
        return TPictureFailure::Unreadable;
    if (!PictureSizeAllowed(size.width(), size.height()))
        return TPictureFailure::TooManyPixels;
    return TPictureFailure::None;
}

// The same checks on what was read of a file.
TPictureFailure CheckPictureBytes(const std::string& bytes, bool sizeMustBeKnown)
{
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    NameFormat(reader, data);
    return CheckClaims(reader, sizeMustBeKnown);
}

// Enough for a BMP's headers and a GIF's screen descriptor with its colour table.
constexpr std::int64_t PictureHeaderBytes = 4096;
} // namespace

TPictureFailure CheckPicture(const std::string& path)
{
    std::string bytes;
    std::int64_t size = 0;
    TPictureFailure failure = ReadPictureStart(path, PictureHeaderBytes, bytes, size);
    if (failure != TPictureFailure::None)
        return failure;
    // A size the start does not tell may lie further on.
    const bool whole = std::int64_t(bytes.size()) >= size;
    failure = CheckPictureBytes(bytes, !whole);
    if (failure == TPictureFailure::None || whole)
        return failure;
    // The start alone told too little (or was cut in the middle of what it
    // tells): the whole file decides, as it does when it is read.
    failure = ReadPictureBytes(path, bytes);
    return failure != TPictureFailure::None ? failure : CheckPictureBytes(bytes, false);
}

namespace {
// A picture file of the CD as a device for Qt's image readers, read where the
// reader asks (the BMP reader skips to the pixels by seeking), never beyond
// the size the file had when it was opened. Owns the handle.
class TPictureDevice : public QIODevice {
public:
    TPictureDevice(THandle handle, std::int64_t size) : handle_(handle), size_(size) {}
    ~TPictureDevice() override { zkfile_sys::Close(handle_); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const std::int64_t wanted = std::min<std::int64_t>(maxSize, size_ - pos());
        if (wanted <= 0)
            return 0;
        errno = 0;
        const std::int64_t got = zkfile_sys::ReadAt(handle_, pos(), data, wanted);
        if (got < wanted && errno != 0) {
            failed_ = true;
            return -1;
        }
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    THandle handle_;
    std::int64_t size_;
    bool failed_ = false;
};
} // namespace

// Decoded straight from the file: no copy of the file in memory beside the
// picture.
TPicture LoadPicture(const std::string& path)
{
    TPicture picture;
    THandle handle = InvalidFileHandle;
    std::int64_t size = 0;
    picture.failure = OpenPictureFile(path, handle, size);
    if (picture.failure != TPictureFailure::None)
        return picture;
    TPictureDevice device(handle, size);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    NameFormat(reader, device.peek(8));
    picture.failure = CheckClaims(reader, false);
    if (picture.failure != TPictureFailure::None)
        return picture;
    ++g_picturesDecoded;
    picture.image = reader.read();
    if (picture.image.isNull() || device.failed()) {
        picture.image = QImage();
        picture.failure = TPictureFailure::Unreadable;
    }
    return picture;
}

std::size_t PicturesDecodedForTesting() { return g_picturesDecoded; }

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
