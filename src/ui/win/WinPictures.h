#pragma once
// The CD's pictures (BMP and GIF) for the native Windows windows, decoded by
// the Windows Imaging Component (part of Windows since XP SP3). A picture is
// read through the file layer's checked open and decoded only when its size
// stays within the limits of PictureRules.h.
#include "ui/PictureRules.h"

#include <windows.h>

#include <memory>
#include <string>

// Whether WIC is there and decodes GIF and BMP. Needs COM on the calling thread.
bool WinImageLibraryReady();
// At start-up: asks WIC once; when it cannot be used the image library
// warning is shown (in German: the language is not known yet) and the
// windows go on without pictures.
void LoadWinImageLibrary();

// A decoded picture: a 32-bit top-down DIB section with premultiplied alpha.
class TWinPicture {
public:
    TWinPicture() = default;
    ~TWinPicture();
    TWinPicture(TWinPicture&& other) noexcept;
    TWinPicture& operator=(TWinPicture&& other) noexcept;
    TWinPicture(const TWinPicture&) = delete;
    TWinPicture& operator=(const TWinPicture&) = delete;

    bool Empty() const { return !bitmap_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    HBITMAP Bitmap() const { return bitmap_; }
    // The pixel at X, Y as 0xAARRGGBB (premultiplied); 0 outside.
    unsigned Pixel(int x, int y) const;
    // Draws the picture unscaled with its top left corner at X, Y.
    void Draw(HDC dc, int x, int y) const;

    // A picture of Width x Height from premultiplied 32-bit BGRA rows, top
    // down (Stride bytes apart); empty when no bitmap can be made.
    static TWinPicture FromPixels(int width, int height, const void* pixels, int stride);

private:
    HBITMAP bitmap_ = nullptr;
    void* bits_ = nullptr;
    int width_ = 0, height_ = 0;
};

struct TWinPictureLoad {
    TWinPicture picture; // empty on failure
    TPictureFailure failure = TPictureFailure::None;
};
// Reads and decodes the picture file at Path (resolved with MediaPath).
TWinPictureLoad LoadWinPicture(const std::string& path);
// Decodes a picture file's bytes (Unreadable when WIC cannot, TooManyPixels
// beyond the limits).
TWinPictureLoad DecodeWinPicture(const std::string& bytes);
