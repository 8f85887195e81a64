// The native windows' pictures against the real system (under Wine in CI):
// BMP and GIF decoded by the Windows Imaging Component, drawn with
// AlphaBlend, and the design's icon and flags drawn with GDI. The pictures are
// small files written here byte by byte.
#include "ui/win/WinDesign.h"
#include "ui/win/WinDialogs.h"
#include "ui/win/WinPictures.h"
#include "ProgramState.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A colour as Pixel() gives it: opaque 0xAARRGGBB.
constexpr unsigned Opaque(int r, int g, int b)
{
    // Opaque(200, 0, 0) gives 0xFFC80000. Each channel must lie in 0..255, as a larger value would
    // run into the byte above it.
    return 0xFF000000u | unsigned(r) << 16 | unsigned(g) << 8 | unsigned(b);
}
// A COLORREF is 0x00BBGGRR, so red and blue change places and alpha is dropped: 0xFFC80000 becomes
// 0x000000C8. This makes it comparable with what GetPixel returns.
COLORREF AsColorRef(unsigned argb) { return RGB(argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF); }

std::string Le(std::uint32_t value, int bytes)
{
    // Lowest byte first, as BMP and GIF store their numbers: Le(9000, 2) is 0x28 0x23. Bits above
    // the given byte count are dropped.
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += char(value >> (8 * i) & 0xFF);
    return s;
}

// A 24-bit BMP of Width x Height: its header and Rows of opaque colours, top
// row first (the file stores them bottom up).
std::string Bmp(int width, int height, const std::vector<std::vector<unsigned>>& rows = {})
{
    // Rows are padded to a multiple of four bytes: three pixels take 9 bytes, stored as 12.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t dataBytes = std::uint32_t(rowBytes) * std::uint32_t(height);
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
    // pixels. The sizes come from width and height alone, so a call without rows yields a bare
    // header that still claims the full picture.
    std::string bmp = "BM" + Le(54 + dataBytes, 4) + Le(0, 4) + Le(54, 4) + Le(40, 4) +
                      Le(std::uint32_t(width), 4) + Le(std::uint32_t(height), 4) + Le(1, 2) +
                      Le(24, 2) + Le(0, 4) + Le(dataBytes, 4) + std::string(16, '\0');
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        std::string line(std::size_t(rowBytes), '\0');
        // Pixels are stored as blue, green, red. A row must not be longer than width, or the
        // writes would leave the line; a shorter one ends in black.
        for (std::size_t x = 0; x < row->size(); ++x) {
            line[3 * x] = char((*row)[x] & 0xFF);
            line[3 * x + 1] = char((*row)[x] >> 8 & 0xFF);
            line[3 * x + 2] = char((*row)[x] >> 16 & 0xFF);
        }
        bmp += line;
    }
    return bmp;
}

// A GIF89a with a four-colour table, of which Transparent is the transparent
// one, and Indices row by row. The LZW data starts afresh every two pixels,
// so that every code is three bits wide and needs no compressor.
std::string Gif(int width, int height, const unsigned (&palette)[4], int transparent,
                const std::vector<int>& indices)
{
    // In 0x91 the top bit announces a global colour table and the low three bits hold 1, which
    // means 2^(1+1) = 4 entries. The two zero bytes need std::string with a count, as a literal
    // would end at the first of them.
    std::string gif = "GIF89a" + Le(std::uint32_t(width), 2) + Le(std::uint32_t(height), 2) +
                      "\x91" + std::string(2, '\0');
    for (unsigned colour : palette)
        gif += {char(colour >> 16 & 0xFF), char(colour >> 8 & 0xFF), char(colour & 0xFF)};
    // The length 6 is given because the literal contains zero bytes. The 1 in its fourth byte says
    // that the index that follows is transparent.
    gif += std::string("\x21\xF9\x04\x01\x00\x00", 6) + char(transparent) + '\0';
    gif += "\x2C" + Le(0, 2) + Le(0, 2) + Le(std::uint32_t(width), 2) +
           Le(std::uint32_t(height), 2) + '\0';
    // Four colours take the codes 0 to 3, so clear and end come next. The frequent clear keeps the
    // decoder's table from filling up to the point where codes grow to four bits.
    const unsigned clear = 4, end = 5;
    std::string data;
    unsigned bits = 0, count = 0;
    auto put = [&](unsigned code) {
        // Codes are packed from the lowest bit up, and whole bytes are moved out as they fill. The
        // codes 4, 0, 1 give 4 + 0 + 64 = 0x44, and the ninth bit is carried over.
        bits |= code << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data += char(bits & 0xFF);
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            put(clear);
        put(unsigned(indices[i]));
    }
    put(end);
    // The six indices of the tests make ten codes with the clears and the end, which is 30 bits:
    // three full bytes and six bits left for a fourth.
    if (count > 0)
        data += char(bits & 0xFF);
    // The data goes out as one block with its length in a single byte, so it must not exceed 255
    // bytes. The zero closes the list of blocks and ";" the file.
    gif += '\x02' + std::string(1, char(data.size())) + data + '\0' + ';';
    return gif;
}

// A memory device context on a 32-bit bitmap filled with Background.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background)
        : dc_(::CreateCompatibleDC(nullptr))
    {
        BITMAPINFO info{};
        // The negative height puts row 0 at the top, in line with the device context's
        // coordinates.
        info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        bitmap_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The former bitmap is kept because one that is still selected cannot be deleted; the
        // destructor selects it back before it frees ours.
        previous_ = ::SelectObject(dc_, bitmap_);
        const RECT all{0, 0, width, height};
        HBRUSH brush = ::CreateSolidBrush(background);
        ::FillRect(dc_, &all, brush);
        ::DeleteObject(brush);
    }
    ~Canvas()
    {
        ::SelectObject(dc_, previous_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    // A copy would free the same handles a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

class WinPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The Windows Imaging Component is reached through COM, which must be up on the test's
        // thread. SUCCEEDED also accepts S_FALSE, for COM already started, which needs its own
        // CoUninitialize just the same.
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override { ::CoUninitialize(); }

    ProgramStateGuard state;
};

const unsigned Red = Opaque(200, 0, 0), Green = Opaque(0, 160, 0), Blue = Opaque(0, 0, 220),
               Grey = Opaque(90, 100, 110);
const COLORREF Background = RGB(10, 20, 30);

// Three by two pixels, one colour each: a swapped channel, a flipped row
// order or a shifted row shows.
const std::vector<std::vector<unsigned>> BmpRows = {{Red, Green, Blue}, {Grey, Blue, Red}};

// The same three by two in a GIF whose fourth colour is transparent.
const unsigned GifPalette[4] = {Red, Green, Blue, Opaque(255, 255, 255)};
// Index 3 stands at pixels 2 and 4, that is at the right of the top row and in the middle of the
// bottom row.
const std::vector<int> GifIndices = {0, 1, 3, 2, 3, 0};

} // namespace

TEST_F(WinPictures, BmpAndGifDecodeToTheirSizeAndColours)
{
    // Asserted first, so that a missing imaging library shows up as such and not as a row of
    // failed decodes.
    ASSERT_TRUE(WinImageLibraryReady());
    const TWinPictureLoad bmp = DecodeWinPicture(Bmp(3, 2, BmpRows));
    ASSERT_EQ(bmp.failure, TPictureFailure::None);
    ASSERT_FALSE(bmp.picture.Empty());
    EXPECT_EQ(bmp.picture.Width(), 3);
    EXPECT_EQ(bmp.picture.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(bmp.picture.Pixel(x, y), BmpRows[y][x]) << x << "," << y;
    EXPECT_EQ(bmp.picture.Pixel(3, 0), 0u); // outside
    EXPECT_EQ(bmp.picture.Pixel(0, -1), 0u);

    const TWinPictureLoad gif = DecodeWinPicture(Gif(3, 2, GifPalette, 3, GifIndices));
    ASSERT_EQ(gif.failure, TPictureFailure::None);
    ASSERT_FALSE(gif.picture.Empty());
    EXPECT_EQ(gif.picture.Width(), 3);
    EXPECT_EQ(gif.picture.Height(), 2);
    for (int i = 0; i < 6; ++i) {
        // Pixel i lies in column i % 3 and row i / 3, so i = 4 is (1, 1).
        const unsigned pixel = gif.picture.Pixel(i % 3, i / 3);
        // A transparent pixel is judged by its alpha byte alone; its colour bits are left open.
        if (GifIndices[i] == 3)
            EXPECT_EQ(pixel >> 24, 0u) << "pixel " << i << " should be transparent";
        else
            EXPECT_EQ(pixel, GifPalette[GifIndices[i]]) << "pixel " << i;
    }
}

// Unscaled at the given corner; transparent pixels keep what was there.
TEST_F(WinPictures, DrawingBlendsUnscaledAtTheCorner)
{
    const TWinPictureLoad gif = DecodeWinPicture(Gif(3, 2, GifPalette, 3, GifIndices));
    ASSERT_FALSE(gif.picture.Empty());
    Canvas canvas(8, 6, Background);
    // The corner (2, 1) makes the picture cover x 2 to 4 and y 1 to 2. A scaled or shifted drawing
    // would reach one of the points checked around it.
    gif.picture.Draw(canvas.Dc(), 2, 1);
    for (int i = 0; i < 6; ++i) {
        const COLORREF expected =
            GifIndices[i] == 3 ? Background : AsColorRef(GifPalette[GifIndices[i]]);
        EXPECT_EQ(canvas.At(2 + i % 3, 1 + i / 3), expected) << "pixel " << i;
    }
    for (const POINT around : {POINT{1, 1}, POINT{5, 1}, POINT{2, 0}, POINT{2, 3}, POINT{4, 3}})
        EXPECT_EQ(canvas.At(around.x, around.y), Background) << around.x << "," << around.y;

    // A picture moved from keeps nothing to draw.
    TWinPicture moved = TWinPicture::FromPixels(1, 1, "\x00\x00\xFF\xFF", 4);
    // The four bytes are blue, green, red and alpha, so the one pixel is the opaque red that the
    // new owner draws below.
    TWinPicture taken = std::move(moved);
    EXPECT_TRUE(moved.Empty());
    Canvas other(2, 2, Background);
    moved.Draw(other.Dc(), 0, 0);
    EXPECT_EQ(other.At(0, 0), Background);
    taken.Draw(other.Dc(), 0, 0);
    EXPECT_EQ(other.At(0, 0), RGB(255, 0, 0));
}

// Only the header is there: decoding the pixels would fail as unreadable.
TEST_F(WinPictures, PicturesClaimingTooManyPixelsAreRefusedBeforeDecoding)
{
    struct Case {
        int width, height;
    };
    // 9000 x 10 is only 90,000 pixels and is refused for its side. 4097 x 4097 keeps both sides
    // below 8192 but comes to 16,785,409 pixels, so the total is limited too.
    for (const Case c : {Case{9000, 10}, Case{10, 9000}, Case{4097, 4097}}) {
        const TWinPictureLoad load = DecodeWinPicture(Bmp(c.width, c.height).substr(0, 54));
        EXPECT_EQ(load.failure, TPictureFailure::TooManyPixels) << c.width << "x" << c.height;
        EXPECT_TRUE(load.picture.Empty());
    }
    // A GIF's claim is refused on its header, before a decoder opens it.
    for (const Case c : {Case{9000, 10}, Case{65535, 65535}}) {
        std::string gif = Gif(3, 2, GifPalette, 3, GifIndices);
        // The four bytes after the six-byte signature are the GIF's overall width and height. The
        // frame further down still says 3 x 2, so the refusal rests on these four alone. 65535 is
        // the most that two bytes can hold.
        gif.replace(6, 4, Le(std::uint32_t(c.width), 2) + Le(std::uint32_t(c.height), 2));
        EXPECT_EQ(DecodeWinPicture(gif).failure, TPictureFailure::TooManyPixels)
            << "GIF " << c.width << "x" << c.height;
    }
    // The largest side that is allowed decodes.
    const TWinPictureLoad wide =
        DecodeWinPicture(Bmp(8192, 1, {std::vector<unsigned>(8192, Blue)}));
    EXPECT_EQ(wide.failure, TPictureFailure::None);
    // The last pixel of the row shows that it was decoded over its full width.
    EXPECT_EQ(wide.picture.Pixel(8191, 0), Blue);
}

TEST_F(WinPictures, BytesThatAreNoPictureAreUnreadable)
{
    const std::string bmp = Bmp(3, 2, BmpRows);
    // A right signature is not enough: the BMP cut to 30 bytes ends inside its info header, which
    // runs from byte 14 to 53. An empty string has to fail in the same way as bytes of no known
    // format.
    for (const std::string& bytes :
         {std::string(), std::string("not a picture at all"), std::string("GIF89a\x01\x00\x01\x00 broken"),
          bmp.substr(0, 30), std::string(64, '\xFF')}) {
        const TWinPictureLoad load = DecodeWinPicture(bytes);
        EXPECT_EQ(load.failure, TPictureFailure::Unreadable) << bytes.size() << " bytes";
        EXPECT_TRUE(load.picture.Empty());
    }
}

TEST_F(WinPictures, FilesAreReadThroughTheCheckedRead)
{
    TempDir dir;
    const std::string bmp = Bmp(3, 2, BmpRows);
    const std::string path =
        dir.Write("Bild.bmp", std::vector<std::uint8_t>(bmp.begin(), bmp.end()));
    // A folder named like a picture: it must be reported as a folder and not as an unreadable
    // file.
    std::filesystem::create_directory(NativePath(dir.File("Ordner.gif")));

    const TWinPictureLoad read = LoadWinPicture(path);
    ASSERT_EQ(read.failure, TPictureFailure::None);
    // The last pixel of the bottom row; with the rows upside down it would be Blue.
    EXPECT_EQ(read.picture.Pixel(2, 1), Red);

    struct Case {
        std::string path;
        TPictureFailure failure;
    };
    for (const Case& c : {Case{dir.File("Fehlt.gif"), TPictureFailure::Missing},
                          Case{dir.File("Ordner.gif"), TPictureFailure::Folder}}) {
        const TWinPictureLoad load = LoadWinPicture(c.path);
        EXPECT_EQ(load.failure, c.failure) << c.path;
        EXPECT_TRUE(load.picture.Empty());
    }
}

TEST_F(WinPictures, ReadyImageLibraryStartsWithoutAWarning)
{
    EXPECT_TRUE(WinImageLibraryReady());
    int boxes = 0;
    SetWinMessageBoxHook([&boxes](const WinMessageBoxRequest&) {
        ++boxes;
        return IDOK;
    });
    LoadWinImageLibrary();
    // The hook refers to the local counter, so it is taken out before the counter goes out of
    // scope.
    SetWinMessageBoxHook(nullptr);
    EXPECT_EQ(boxes, 0);
}

// Each flag at a few points of each colour, and nothing drawn outside its
// 24 x 16 pixels.
TEST_F(WinPictures, FlagsDrawTheirColoursInsideTheirArea)
{
    struct Point {
        int x, y;
        COLORREF colour;
    };
    struct Flag {
        const char* name;
        // The target and the flag's top left corner; the points in the table are relative to that
        // corner.
        void (*draw)(HDC, int, int);
        std::vector<Point> points;
    };
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF usRed = RGB(178, 34, 52), usBlue = RGB(60, 59, 110);
    const COLORREF ukRed = RGB(200, 16, 46), ukBlue = RGB(1, 33, 105);
    const COLORREF black = RGB(0, 0, 0), deRed = RGB(221, 0, 0), gold = RGB(255, 206, 0);
    // The German points sit on both sides of each colour change: rows 0 to 4 are black, 5 to 10
    // red and 11 to 15 gold, as 16 rows do not divide by three.
    const Flag flags[] = {
        {"Germany", DrawFlagGermany,
         {{0, 0, black}, {23, 4, black}, {0, 5, deRed}, {23, 10, deRed}, {0, 11, gold},
          {23, 15, gold}}},
        {"US", DrawFlagUS,
         {{0, 0, usBlue}, {10, 8, usBlue}, {1, 1, white}, {2, 1, usBlue}, {2, 3, white},
          {11, 0, usRed}, {23, 14, usRed}, {11, 1, white}, {23, 15, white}}},
        {"UK", DrawFlagUK,
         {{6, 0, ukBlue}, {17, 0, ukBlue}, {0, 11, ukBlue}, {23, 11, ukBlue}, {12, 8, ukRed},
          {12, 0, ukRed}, {0, 7, ukRed}, {9, 0, white}, {0, 5, white}, {3, 2, ukRed},
          {21, 2, ukRed}}},
    };
    for (const Flag& flag : flags) {
        // Drawn at (3, 2), a flag covers x 3 to 26 and y 2 to 17. That leaves a margin on all four
        // sides in which a stray pixel shows, and a corner away from zero reveals a drawing that
        // ignores its position.
        Canvas canvas(30, 22, Background);
        flag.draw(canvas.Dc(), 3, 2);
        for (const Point& p : flag.points)
            EXPECT_EQ(canvas.At(3 + p.x, 2 + p.y), p.colour)
                << flag.name << " at " << p.x << "," << p.y;
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 22; ++y)
                if (x < 3 || x >= 27 || y < 2 || y >= 18) {
                    EXPECT_EQ(canvas.At(x, y), Background)
                        << flag.name << " outside at " << x << "," << y;
                }
    }
}

TEST_F(WinPictures, ProgramIconIsTheRoundedSquareInEachSize)
{
    // A colour that the icon is not expected to contain, so seeing it means that the canvas shows
    // through.
    const COLORREF magenta = RGB(255, 0, 255);
    for (const int size : {16, 32}) {
        HICON icon = WinProgramIcon(size);
        ASSERT_NE(icon, nullptr) << size;
        // A second call must hand out the same handle. The icon is shared in this way, so the test
        // does not destroy it.
        EXPECT_EQ(WinProgramIcon(size), icon) << "made once";
        ICONINFO info{};
        // GetIconInfo makes new copies of the colour and mask bitmaps, which belong to the caller
        // and are deleted below.
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        EXPECT_TRUE(info.fIcon);
        BITMAP colour{};
        ASSERT_TRUE(::GetObjectW(info.hbmColor, sizeof colour, &colour));
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);

        Canvas canvas(size, size, magenta);
        ASSERT_TRUE(::DrawIconEx(canvas.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(canvas.At(0, 0), magenta) << size << ": the rounded corner is transparent";
        EXPECT_EQ(canvas.At(size - 1, size - 1), magenta) << size;
        // Half way down the left edge, (0, 8) or (0, 16), well away from the rounded corners.
        EXPECT_EQ(canvas.At(0, size / 2), RGB(127, 127, 0)) << size << ": the outline";
        EXPECT_EQ(canvas.At(size / 2, size - 1), RGB(127, 127, 0)) << size;
        // Just inside the outline: (1, 7) in the small icon and (2, 15) in the large one.
        EXPECT_EQ(canvas.At(size / 16, size / 2 - 1), RGB(0, 64, 128)) << size << ": the fill";
        int white = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                white += canvas.At(x, y) == RGB(255, 255, 255);
        // More than 8 of 256 pixels, or 32 of 1024, must be white. Pure white alone counts, so
        // softened edge pixels of the letter add nothing.
        EXPECT_GT(white, size * size / 32) << size << ": the G";
    }
}
