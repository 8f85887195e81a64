#include "ui/win/WinDesign.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr int FlagWidth = 24, FlagHeight = 16;

void Fill(HDC dc, int x, int y, int width, int height, COLORREF color)
{
    const RECT rect{x, y, x + width, y + height};
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// A solid line Width pixels wide with square ends, as Qt draws them.
void Line(HDC dc, int x1, int y1, int x2, int y2, int width, COLORREF color)
{
    const LOGBRUSH brush{BS_SOLID, color, 0};
    HPEN pen = ::ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
                              static_cast<DWORD>(width), &brush, 0, nullptr);
    HGDIOBJ previous = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
    ::SelectObject(dc, previous);
    ::DeleteObject(pen);
}

// Keeps a flag's drawing inside its 24 x 16 pixels and the device context's
// state (pens, brushes, clipping) as it was.
class FlagArea {
public:
    FlagArea(HDC dc, int x, int y) : dc_(dc), saved_(::SaveDC(dc))
    {
        ::IntersectClipRect(dc, x, y, x + FlagWidth, y + FlagHeight);
    }
    ~FlagArea() { ::RestoreDC(dc_, saved_); }
    FlagArea(const FlagArea&) = delete;
    FlagArea& operator=(const FlagArea&) = delete;

private:
    HDC dc_;
    int saved_;
};

// A 32-bit top-down DIB section of Size x Size, all zero.
HBITMAP NewSquare(int size, std::uint32_t*& pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<std::uint32_t*>(bits);
    if (bitmap && bits)
        std::memset(bits, 0, static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    return bitmap;
}

// The rounded square of the icon in Fill with an Outline, drawn into Dc.
void RoundedSquare(HDC dc, int size, COLORREF fill, COLORREF outline)
{
    const int radius = 3 * size / 16, line = std::max(1, size / 16);
    HPEN pen = ::CreatePen(PS_INSIDEFRAME, line, outline);
    HBRUSH brush = ::CreateSolidBrush(fill);
    HGDIOBJ previousPen = ::SelectObject(dc, pen);
    HGDIOBJ previousBrush = ::SelectObject(dc, brush);
    ::RoundRect(dc, 0, 0, size, size, 2 * radius, 2 * radius);
    ::SelectObject(dc, previousBrush);
    ::SelectObject(dc, previousPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
}

// The icon: a rounded square of dark blue with an olive outline and a white
// bold serif "G" in its middle; outside the square it is transparent.
HICON MakeProgramIcon(int size)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    std::uint32_t* colour = nullptr;
    std::uint32_t* shape = nullptr;
    HBITMAP colourBitmap = NewSquare(size, colour);
    HBITMAP shapeBitmap = NewSquare(size, shape);
    HICON icon = nullptr;
    if (dc && colour && shape) {
        // The square alone, white on black: what the icon covers.
        HGDIOBJ previousBitmap = ::SelectObject(dc, shapeBitmap);
        RoundedSquare(dc, size, RGB(255, 255, 255), RGB(255, 255, 255));

        ::SelectObject(dc, colourBitmap);
        RoundedSquare(dc, size, RGB(0, 64, 128), RGB(127, 127, 0));
        HFONT font = ::CreateFontW(-13 * size / 16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN, L"Times New Roman");
        HGDIOBJ previousFont = ::SelectObject(dc, font);
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(255, 255, 255));
        RECT all{0, 0, size, size};
        ::DrawTextW(dc, L"G", 1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, previousFont);
        ::DeleteObject(font);
        ::SelectObject(dc, previousBitmap);
        ::GdiFlush();

        // GDI draws no alpha: opaque inside the square, transparent outside,
        // and the mask (a set bit: transparent) to match.
        const std::size_t side = static_cast<std::size_t>(size);
        const std::size_t maskRow = (side + 15) / 16 * 2;
        std::vector<std::uint8_t> mask(maskRow * side, 0);
        for (std::size_t y = 0; y < side; ++y)
            for (std::size_t x = 0; x < side; ++x) {
                std::uint32_t& pixel = colour[y * side + x];
                if (shape[y * side + x] & 0xFFFFFF) {
                    pixel |= 0xFF000000u;
                } else {
                    pixel = 0;
                    mask[y * maskRow + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            }
        HBITMAP maskBitmap = ::CreateBitmap(size, size, 1, 1, mask.data());
        if (maskBitmap) {
            ICONINFO info{TRUE, 0, 0, maskBitmap, colourBitmap};
            icon = ::CreateIconIndirect(&info); // copies both bitmaps
            ::DeleteObject(maskBitmap);
        }
    }
    if (colourBitmap)
        ::DeleteObject(colourBitmap);
    if (shapeBitmap)
        ::DeleteObject(shapeBitmap);
    if (dc)
        ::DeleteDC(dc);
    return icon;
}

} // namespace

HICON WinProgramIcon(int size)
{
    if (size <= 0 || size > 256)
        return nullptr;
    static std::map<int, HICON> made;
    HICON& icon = made[size];
    if (!icon)
        icon = MakeProgramIcon(size);
    return icon;
}

void DrawFlagUS(HDC dc, int x, int y)
{
    FlagArea area(dc, x, y);
    const COLORREF red = RGB(178, 34, 52), blue = RGB(60, 59, 110), white = RGB(255, 255, 255);
    Fill(dc, x, y, FlagWidth, FlagHeight, white);
    // 13 stripes do not divide 16 pixels; alternating 1-pixel stripes read as the flag here
    for (int i = 0; i < FlagHeight; i += 2)
        Fill(dc, x, y + i, FlagWidth, 1, red);
    Fill(dc, x, y, 11, 9, blue);
    for (int sy = 1; sy < 9; sy += 2)
        for (int sx = 1 + (sy / 2) % 2; sx < 11; sx += 2)
            ::SetPixelV(dc, x + sx, y + sy, white);
}

void DrawFlagUK(HDC dc, int x, int y)
{
    FlagArea area(dc, x, y);
    const COLORREF red = RGB(200, 16, 46), white = RGB(255, 255, 255);
    Fill(dc, x, y, FlagWidth, FlagHeight, RGB(1, 33, 105));
    Line(dc, x, y, x + FlagWidth, y + FlagHeight, 4, white);
    Line(dc, x + FlagWidth, y, x, y + FlagHeight, 4, white);
    Line(dc, x, y, x + FlagWidth, y + FlagHeight, 2, red);
    Line(dc, x + FlagWidth, y, x, y + FlagHeight, 2, red);
    Fill(dc, x + 9, y, 6, FlagHeight, white);
    Fill(dc, x, y + 5, FlagWidth, 6, white);
    Fill(dc, x + 10, y, 4, FlagHeight, red);
    Fill(dc, x, y + 6, FlagWidth, 4, red);
}

void DrawFlagGermany(HDC dc, int x, int y)
{
    FlagArea area(dc, x, y);
    Fill(dc, x, y, FlagWidth, 5, RGB(0, 0, 0));
    Fill(dc, x, y + 5, FlagWidth, 6, RGB(221, 0, 0));
    Fill(dc, x, y + 11, FlagWidth, 5, RGB(255, 206, 0));
}
