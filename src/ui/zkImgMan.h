#pragma once
// The image library: opens the CD's GIF and BMP pictures and draws them. It is
// backed by Qt's image readers; it is "ready" when those can read GIF and BMP.
//
// A picture of the CD is read through the file layer's checked open (a
// regular file of at most zkfile_sys::MaxPictureFileBytes, never blocking) and
// decoded only when its size stays within MaxPictureSide and MaxPicturePixels.
#include "ui/PictureRules.h"

#include <QByteArrayList>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>

class QPainter;

extern bool ImageLibraryReady;

// Input/output error: a folder that cannot be entered and the like.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads the library from Folder (MediaRoot + "QMSYS/IMG"). The folder must be
// enterable (else EInOutError); an empty folder means the current one. When
// the library cannot be used, a German warning is shown and start-up goes on.
void LoadImageLibrary(const std::string& folder);
// LoadImageLibrary in two steps, so that start-up does not wait for trying
// the library (decoding a GIF loads Qt's GIF plugin): PrepareImageLibrary
// enters the folder as LoadImageLibrary does (an EInOutError when it cannot
// be entered) and leaves the library untried; CheckImageLibrary tries it, at
// its first call after the preparation, with the warning when it cannot be
// used. The windows that draw pictures call it when they are shown; until
// then ImageLibraryReady is false. Returns ImageLibraryReady.
void PrepareImageLibrary(const std::string& folder);
bool CheckImageLibrary();
extern bool ImageLibraryUntried; // prepared and not tried yet
void UnloadImageLibrary();

struct TPicture {
    QImage image; // null on failure
    TPictureFailure failure = TPictureFailure::None;
};

// Reads and decodes the picture file at Path (resolved with MediaPath),
// whether or not the library is ready.
TPicture LoadPicture(const std::string& path);

// What LoadPicture checks before decoding (a file within the bounds, a format
// Qt reads, a size within MaxPictureSide and MaxPicturePixels), on the file's
// header alone, for a picture that will probably be replaced before it is
// shown: what the file claims is checked without reading the picture itself.
// A header that tells too little (a GIF with much ahead of its first image)
// is checked with the whole file.
TPictureFailure CheckPicture(const std::string& path);
// For tests: how many pictures were decoded so far.
std::size_t PicturesDecodedForTesting();

// Draws the picture file at Path unscaled into the painter's device with its
// top left corner at (0, YOffset); the device cuts what lies outside. Nothing is
// drawn when the file is missing, the library is not ready or the picture
// cannot be read. Returns the picture's size; empty when nothing was drawn.
QSize DrawPicture(QPainter& painter, const std::string& path, int yOffset = 0);

// Draws like DrawPicture, but keeps the last `capacity` pictures decoded (and
// their failures), so that painting the same picture again reads nothing.
class TPictureCache {
public:
    explicit TPictureCache(std::size_t capacity = 1) : capacity_(capacity > 0 ? capacity : 1) {}
    struct Drawn {
        TPictureFailure failure = TPictureFailure::None;
        bool loaded = false; // the file was read for this call
        QSize size;          // of the picture drawn; empty when nothing was drawn
    };
    Drawn Draw(QPainter& painter, const std::string& path, int yOffset = 0);
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::string path;
        TPicture picture;
    };
    std::size_t capacity_;
    std::deque<Entry> entries_; // the most recently drawn first
};

// For tests: the image formats the library believes Qt supports (empty: ask Qt).
void SetImageFormatsForTesting(const QByteArrayList& formats);
QByteArrayList ImageFormatsForTesting();
