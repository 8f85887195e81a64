// GIF (through giflib) and BMP files.
#include "Master.h"

#include <gif_lib.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace master {

// Both encoders below build the complete file in memory and finish here, so an encoding failure
// throws before an existing file is truncated. A failed open, write or close all end in the one
// check at the bottom.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the stream is tested only afterwards: a full disk may not
    // show until then.
    out.close();
    if (!out)
        throw Failure("cannot write " + path.string() + ": " + std::strerror(errno));
}

namespace {

// giflib's output function: collects the bytes in the std::string of UserData.
int CollectGifBytes(GifFileType* gif, const GifByteType* bytes, int count)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes),
                                                     static_cast<std::size_t>(count));
    // giflib takes any other count than the one it passed as a write error.
    return count;
}

} // namespace

// Encoded in memory and written by WriteFile, so that the file is made like
// every other file of the tree (giflib's own file creation makes it readable
// for its owner alone).
void WriteGif(const fs::path& path, const Indexed& picture)
{
    // A GIF colour table holds a power of two entries, at least 2, and GifMakeMapObject refuses
    // other sizes. A palette of 5 colours gives 8, the last three staying black.
    int size = 2;
    while (size < static_cast<int>(picture.palette.size()))
        size *= 2;
    std::vector<GifColorType> colors(size, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < picture.palette.size(); ++i)
        colors[i] = {picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};

    int error = 0;
    std::string bytes;
    // The string has to outlive the handle, since giflib still appends to it while closing.
    GifFileType* gif = EGifOpen(&bytes, CollectGifBytes, &error);
    if (!gif)
        throw Failure("cannot write " + path.string() + ": " + GifErrorString(error));
    ColorMapObject* map = GifMakeMapObject(size, colors.data());
    // giflib needs the screen descriptor, then the image descriptor, then the rows. The first
    // failure clears ok and skips whatever follows.
    bool ok = map && EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(picture.width);
    for (int y = 0; ok && y < picture.height; ++y) {
        // EGifPutLine takes a non-const pointer, so it gets a copy of each row instead of the
        // const picture.
        std::memcpy(row.data(), picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                    picture.width);
        ok = EGifPutLine(gif, row.data(), picture.width) == GIF_OK;
    }
    // Read before EGifCloseFile, which frees the handle.
    const int lastError = gif->Error;
    GifFreeMapObject(map);
    int closeError = 0;
    // The close runs even after a failure, to release the handle. Its own error is reported only
    // if everything before it succeeded; otherwise the earlier one stands.
    if (EGifCloseFile(gif, &closeError) != GIF_OK && ok) {
        ok = false;
        error = closeError;
    } else if (!ok) {
        error = lastError;
    }
    if (!ok)
        throw Failure("cannot write " + path.string() + ": " + GifErrorString(error));
    WriteFile(path, bytes);
}

namespace {

// Low byte first, as BMP requires: 0x1234 becomes 34 12.
void Put16(std::string& s, std::uint32_t v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

} // namespace

void WriteBmp(const fs::path& path, const std::vector<Rgb>& pixels, int width, int height, int depth)
{
    // Stays empty for depths 16 and 24, which are written straight from pixels.
    Indexed indexed;
    if (depth == 4)
        indexed = QuantizeWindows16(pixels, width, height);
    else if (depth == 8)
        indexed = QuantizeMedianCut(pixels, width, height, 256, true);
    else if (depth != 16 && depth != 24)
        throw Failure("no BMP of depth " + std::to_string(depth));

    const int paletteSize = depth == 4 ? 16 : depth == 8 ? 256 : 0;
    // Rows are padded to a multiple of 4 bytes. Width 5 at 24 bits is 120 bits, (120 + 31) / 32 =
    // 4 units, so 16 bytes.
    const std::uint32_t stride = ((static_cast<std::uint32_t>(width) * depth + 31) / 32) * 4;
    // File header, info header and 4 bytes per palette entry: 1078 at depth 8, 54 without a
    // palette.
    const std::uint32_t offset = 14 + 40 + 4 * paletteSize;
    const std::uint32_t imageSize = stride * static_cast<std::uint32_t>(height);

    std::string s;
    s.reserve(offset + imageSize);
    s += "BM";
    Put32(s, offset + imageSize);
    Put32(s, 0);
    Put32(s, offset);
    // BITMAPINFOHEADER, bottom-up rows, no compression (16 bits: 5-5-5).
    Put32(s, 40);
    Put32(s, static_cast<std::uint32_t>(width));
    Put32(s, static_cast<std::uint32_t>(height));
    Put16(s, 1);
    Put16(s, static_cast<std::uint32_t>(depth));
    Put32(s, 0);
    Put32(s, imageSize);
    Put32(s, 2835); // 72 dots per inch
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    for (int i = 0; i < paletteSize; ++i) {
        // The header's colour count of 0 means a full table, so a shorter palette is filled up
        // with black.
        const Rgb c = i < static_cast<int>(indexed.palette.size()) ? indexed.palette[i] : Rgb{0, 0, 0};
        s += char(c.b);
        s += char(c.g);
        s += char(c.r);
        s += char(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        const std::size_t base = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            switch (depth) {
            case 4:
                // The left pixel goes into the high half: indexes 3 and 10 give 0x3A. An odd width
                // leaves the last low half zero.
                if (x % 2 == 0)
                    row += char(indexed.pixels[base + x] << 4);
                else
                    row.back() = char(row.back() | indexed.pixels[base + x]);
                break;
            case 8: row += char(indexed.pixels[base + x]); break;
            case 16: {
                const Rgb& c = pixels[base + x];
                // Each channel keeps its upper five bits: (255, 128, 8) becomes 31, 16, 1, stored
                // as 0x7E01.
                Put16(row, ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
                break;
            }
            case 24: {
                const Rgb& c = pixels[base + x];
                row += char(c.b);
                row += char(c.g);
                row += char(c.r);
                break;
            }
            }
        }
        row.resize(stride, '\0');
        s += row;
    }
    WriteFile(path, s);
}

} // namespace master
