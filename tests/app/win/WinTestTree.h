#pragma once
// CD trees for the tests of the Windows program's windows.
#include "core/CdLayout.h"
#include "TempDir.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A 24-bit BMP of one colour.
inline std::vector<std::uint8_t> Bmp(int width, int height, COLORREF color)
{
    const int stride = (width * 3 + 3) & ~3;
    const std::uint32_t size = 54 + std::uint32_t(stride * height);
    std::vector<std::uint8_t> b(size, 0);
    auto put32 = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = std::uint8_t(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    b[26] = 1, b[28] = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 54 + std::size_t(y * stride + x * 3);
            b[at] = GetBValue(color), b[at + 1] = GetGValue(color), b[at + 2] = GetRValue(color);
        }
    return b;
}

// Every colour-depth variant of both title pictures (German and English), of
// one colour each, below Root (a name inside Temp, "cd" for Temp's cd/).
inline void WriteTitlePictures(const TempDir& temp, const std::string& root, COLORREF german,
                               COLORREF english)
{
    for (bool inEnglish : {false, true}) {
        const TPictureSet set = TitlePictures(inEnglish);
        for (const std::string& stem : {set.name16, set.name256, set.nameHi, set.nameHix})
            temp.Write(root + "/" + ColorPictureFile(stem),
                       Bmp(620, 426, inEnglish ? english : german));
    }
}
