#pragma once
// The image library: opens the CD's GIF and BMP pictures and draws them. It is
// backed by Qt's image readers; it is "ready" when those can read GIF and BMP.
#include <QByteArrayList>
#include <QSize>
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
void UnloadImageLibrary();

// Draws the picture file at Path unscaled into the painter's device with its
// top left corner at (0, YOffset); the device cuts what lies outside. Nothing is
// drawn when the file is missing, the library is not ready or the picture
// cannot be read. Returns the picture's size; empty when nothing was drawn.
QSize DrawPicture(QPainter& painter, const std::string& path, int yOffset = 0);

extern const char* const ImageLibraryWarning;

// For tests: the image formats the library believes Qt supports (empty: ask Qt).
void SetImageFormatsForTesting(const QByteArrayList& formats);
QByteArrayList ImageFormatsForTesting();
