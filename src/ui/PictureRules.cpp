/*
 * Decides whether a picture is small enough to decode, fetches picture files through the file
 * layer and words the sentence shown when one fails. The three reading functions take the same
 * path: MediaPath resolves the name, the file layer does the checking, and PictureFailureOf turns
 * its reason into a TPictureFailure. A caller can pass that value on to
 * IsPictureFailureWorthTelling and PictureErrorText. The functions here keep no state between
 * calls.
 */
#include "ui/PictureRules.h"

#include "core/Texts.h"
#include "files/MediaPath.h"
#include "files/zkFileSys.h"

const char* const ImageLibraryWarning =
    "Die Grafikbibliothek kann nicht initialisiert werden, da sie bereits in Benutzung ist.\r\n"
    "\r\n"
    "Sie können die Installation bedenkenlos fortsetzen, da dieses Programm die "
    "Grafikbibliothek \r\n"
    "lediglich zum Anzeigen von Schriftmustern benötigt. \r\n"
    "\r\n"
    "Wenn Sie die Schriftmuster sehen möchten, sollten Sie Ihr System neu starten, keine "
    "Programme im Hintergrund laufen lassen und das Setup-Programm erneut starten.";

using namespace std::string_view_literals;
// The sv suffix takes the length from the literal itself, here and in TinyBmp. Built from a plain
// char pointer, the view would end at the first zero byte, here after 7 characters.
const std::string_view TinyGif = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
                                 ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;"sv;
const std::string_view TinyBmp = "BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"
                                 "\x28\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x01\x00\x18\x00"
                                 "\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                                 "\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\x00"sv;

// The sides are tested first, so for sizes that are not negative the product is at most 8192 *
// 8192 and cannot overflow. Both tests are needed: 8192 x 2048 gives exactly the 16,777,216 pixels
// allowed, while 5000 x 4000 has short enough sides but 20,000,000 pixels and is refused.
bool PictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width <= MaxPictureSide && height <= MaxPictureSide &&
           width * height <= MaxPicturePixels;
}

namespace {
// NotReady and TooManyPixels have no counterpart in the file layer, so they cannot come from here.
TPictureFailure PictureFailureOf(zkfile_sys::CdFileFailure failure)
{
    using F = zkfile_sys::CdFileFailure;
    // There is no default, so that a compiler can warn about a reason added to the file layer;
    // until it gets a case it counts as Unreadable, like AccessDenied and ReadFailed.
    switch (failure) {
    case F::None: return TPictureFailure::None;
    case F::Missing: return TPictureFailure::Missing;
    case F::Folder: return TPictureFailure::Folder;
    case F::NotRegular: return TPictureFailure::NotAFile;
    case F::TooLarge: return TPictureFailure::FileTooLarge;
    case F::AccessDenied:
    case F::ReadFailed: break;
    }
    return TPictureFailure::Unreadable;
}
} // namespace

TPictureFailure ReadPictureBytes(const std::string& path, std::string& bytes)
{
    return PictureFailureOf(
        zkfile_sys::ReadCdFile(MediaPath(path), zkfile_sys::CdFileKind::Picture, bytes).failure);
}

TPictureFailure OpenPictureFile(const std::string& path, THandle& handle, std::int64_t& size)
{
    zkfile_sys::TCdFileResult result;
    // The reason arrives through `result`, not through the handle, so it is translated only after
    // this call. `handle` is overwritten on failure too; go by the returned value before using it.
    const THandle file =
        zkfile_sys::OpenCdFileHandle(MediaPath(path), zkfile_sys::CdFileKind::Picture, size, result);
    handle = file;
    return PictureFailureOf(result.failure);
}

// When `size` exceeds the length of `bytes`, the caller holds only the beginning of the file.
TPictureFailure ReadPictureStart(const std::string& path, std::int64_t maxBytes, std::string& bytes,
                                 std::int64_t& size)
{
    return PictureFailureOf(zkfile_sys::ReadCdFileStart(MediaPath(path), zkfile_sys::CdFileKind::Picture,
                                                        maxBytes, bytes, size)
                                .failure);
}

bool IsPictureFailureWorthTelling(TPictureFailure failure)
{
    switch (failure) {
    case TPictureFailure::Folder:
    case TPictureFailure::NotAFile:
    case TPictureFailure::FileTooLarge:
    case TPictureFailure::TooManyPixels: return true;
    // None, NotReady, Missing and Unreadable end here. A new failure stays silent until it is
    // listed above.
    default: return false;
    }
}

std::string PictureErrorText(const std::string& path, TPictureFailure failure)
{
    const char* pattern = "";
    switch (failure) {
    // None and NotReady have no sentence of their own and get the general one, so the caller
    // should ask only after a real failure.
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
    // All three values are passed whichever pattern was chosen; a pattern uses the numbers it
    // needs, so %2 must stay the file limit and %3 the pixel limit. Both are rounded down to whole
    // units: 16,777,216 pixels become 16.
    return FormatText(pattern, {path, std::to_string(zkfile_sys::MaxPictureFileBytes >> 20),
                                std::to_string(MaxPicturePixels / 1000000)});
}

