/*
 * Decodes pictures with the Windows Imaging Component into 32-bit GDI bitmaps and draws them with
 * their transparency. LoadWinPicture reads a file's bytes and hands them to DecodeWinPicture,
 * which checks the claimed size before decoding, converts the first frame to premultiplied BGRA
 * and lets FromPixels copy it into a bitmap that the TWinPicture owns. A failure comes back as a
 * reason in the result. COM must be initialised on the calling thread, or no factory can be made.
 */
#include "ui/win/WinPictures.h"

#include "ui/win/WinDialogs.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <wincodec.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// Null when COM is not initialised on this thread or the component is missing; DecodeWinPicture
// reports that as NotReady.
ComPtr<IWICImagingFactory> NewFactory()
{
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&factory))))
        return nullptr;
    return factory;
}

TWinPictureLoad Failed(TPictureFailure failure)
{
    TWinPictureLoad load;
    load.failure = failure;
    return load;
}

// Whether WIC makes a factory and decodes both formats.
bool AskWic()
{
    // Sends two tiny pictures down the same path as real ones, so the factory, both decoders, the
    // conversion and the bitmap are all tried.
    return !DecodeWinPicture(std::string(TinyGif)).picture.Empty() &&
           !DecodeWinPicture(std::string(TinyBmp)).picture.Empty();
}

} // namespace

bool WinImageLibraryReady()
{
    // Asked once and kept for the whole run: a first call made before COM is initialised would fix
    // the answer at false.
    static const bool ready = AskWic();
    return ready;
}

void LoadWinImageLibrary()
{
    if (!WinImageLibraryReady())
        WinMessageBox(nullptr, ImageLibraryWarning, "Hinweis", MB_ICONWARNING | MB_OK);
}

// --- TWinPicture -------------------------------------------------------------------

TWinPicture::~TWinPicture()
{
    // The pixel memory behind bits_ belongs to the bitmap and goes with it.
    if (bitmap_)
        ::DeleteObject(bitmap_);
}

// Leaves the other picture empty, so that just one destructor deletes the bitmap.
TWinPicture::TWinPicture(TWinPicture&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)), bits_(std::exchange(other.bits_, nullptr)),
      width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0))
{
}

TWinPicture& TWinPicture::operator=(TWinPicture&& other) noexcept
{
    if (this != &other) {
        // Takes over the present bitmap and deletes it at the end of the block. Without the test
        // above, assigning a picture to itself would lose it.
        TWinPicture old(std::move(*this));
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        bits_ = std::exchange(other.bits_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

// Outside the picture, or without one, the result is 0, the same as a fully transparent pixel.
// Rows have no padding: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
unsigned TWinPicture::Pixel(int x, int y) const
{
    if (!bitmap_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    ::GdiFlush(); // GDI may still be drawing into the bitmap
    std::uint32_t pixel;
    std::memcpy(&pixel,
                static_cast<const unsigned char*>(bits_) +
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)) * 4,
                sizeof pixel);
    return pixel; // B, G, R, A in memory: 0xAARRGGBB
}

void TWinPicture::Draw(HDC dc, int x, int y) const
{
    if (!bitmap_ || !dc)
        return;
    HDC source = ::CreateCompatibleDC(dc);
    if (!source)
        return;
    HGDIOBJ previous = ::SelectObject(source, bitmap_);
    // The 255 adds no fading, so each pixel's own alpha decides. AC_SRC_ALPHA expects colours
    // already multiplied by alpha: half-transparent white is stored as 128 in all four bytes.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc, x, y, width_, height_, source, 0, 0, width_, height_, blend);
    ::SelectObject(source, previous);
    ::DeleteDC(source);
}

// Copies the pixels, so the caller's buffer may go afterwards. A picture that is invalid, too
// large or refused by GDI comes back empty. The limit lets 23170 x 23170 pass, at 2,147,395,600
// bytes, but not 23171 x 23171.
TWinPicture TWinPicture::FromPixels(int width, int height, const void* pixels, int stride)
{
    TWinPicture picture;
    // A row's bytes and the whole bitmap's must fit the sizes GDI takes.
    if (width <= 0 || height <= 0 || !pixels || std::int64_t{width} * 4 * height > INT32_MAX)
        return picture;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return picture;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Copied row by row because the source's rows may be further apart than width * 4 bytes; the
    // bitmap's rows follow each other directly, as Pixel relies on.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<unsigned char*>(bits) + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const unsigned char*>(pixels) +
                        static_cast<std::ptrdiff_t>(y) * stride,
                    rowBytes);
    picture.bitmap_ = bitmap;
    picture.bits_ = bits;
    picture.width_ = width;
    picture.height_ = height;
    return picture;
}

// --- reading and decoding ------------------------------------------------------------

TWinPictureLoad LoadWinPicture(const std::string& path)
{
    std::string bytes;
    const TPictureFailure failure = ReadPictureBytes(path, bytes);
    if (failure != TPictureFailure::None)
        return Failed(failure);
    return DecodeWinPicture(bytes);
}

TWinPictureLoad DecodeWinPicture(const std::string& bytes)
{
    const ComPtr<IWICImagingFactory> factory = NewFactory();
    if (!factory)
        return Failed(TPictureFailure::NotReady);
    // The stream takes its length as a 32-bit number, so a longer input would be cut off.
    if (bytes.empty() || bytes.size() > UINT32_MAX)
        return Failed(TPictureFailure::Unreadable);

    // Some GIF decoders (Wine's among them) decode the whole picture as soon
    // as it is opened: the size a GIF claims is checked on its first bytes.
    if (bytes.size() >= 10 && bytes.compare(0, 4, "GIF8") == 0) {
        // A GIF holds its width in bytes 6 and 7 and its height in bytes 8 and 9, low byte first:
        // 0x80 0x02 is 128 + 512 = 640. The cast matters, as a negative char would spoil the
        // higher bits.
        const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        if (!PictureSizeAllowed(byte(6) | byte(7) << 8, byte(8) | byte(9) << 8))
            return Failed(TPictureFailure::TooManyPixels);
    }

    // The stream does not copy the bytes, so they must outlive it, the decoder and the frame; all
    // three are released before this function returns. Only frame 0 is read, so an animated GIF
    // gives its first picture.
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT width = 0, height = 0;
    if (FAILED(factory->CreateStream(&stream)) ||
        // The stream only reads the memory it is handed, whatever its pointer type says.
        FAILED(stream->InitializeFromMemory(
            reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
            static_cast<DWORD>(bytes.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)) ||
        width == 0 || height == 0)
        return Failed(TPictureFailure::Unreadable);
    // The size the file claims, before a pixel is decoded: a few bytes can
    // claim a picture of gigabytes.
    if (!PictureSizeAllowed(width, height))
        return Failed(TPictureFailure::TooManyPixels);

    ComPtr<IWICFormatConverter> converter;
    const UINT stride = width * 4;
    // Allocated after the size check, because the claimed size decides how much is taken: 640 x
    // 480 needs 640 * 4 * 480 = 1,228,800 bytes. The converter then fills it in the premultiplied
    // form that Draw needs.
    std::vector<BYTE> pixels(static_cast<std::size_t>(stride) * height);
    if (FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()),
                                     pixels.data())))
        return Failed(TPictureFailure::Unreadable);

    TWinPictureLoad load;
    load.picture = TWinPicture::FromPixels(static_cast<int>(width), static_cast<int>(height),
                                           pixels.data(), static_cast<int>(stride));
    // The decoding worked but FromPixels could not make a bitmap; the caller gets the same reason
    // as for a damaged file.
    if (load.picture.Empty())
        load.failure = TPictureFailure::Unreadable;
    return load;
}
