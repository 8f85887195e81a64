// Colour reduction for the GIF and palette BMP pictures. Everything is done
// in integers and in a fixed order, so the same picture always gives the same
// palette and the same indexes.
#include "Master.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace master {

namespace {

// Reduces a picture to a small palette and one index byte per pixel. QuantizeMedianCut counts the
// distinct colours in a table and cuts it into boxes, which are neighbouring ranges of that one
// table; each split sorts only its own range, so the other boxes stay valid. The average of each
// box becomes a palette colour, and MapPixels then assigns the pixels. QuantizeWindows16 skips the
// cutting and maps onto a fixed palette. Colours travel as packed integer keys, which serve for
// hashing and as a tie-break in sorting.
std::uint32_t Key(const Rgb& c)
{
    return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
}

Rgb FromKey(std::uint32_t k)
{
    return {std::uint8_t(k >> 16), std::uint8_t(k >> 8), std::uint8_t(k)};
}

// Axis 0 is red, 1 green and 2 blue: for key 0x204060 the shifts 16, 8 and 0 give 32, 64 and 96.
int Channel(std::uint32_t key, int axis)
{
    return (key >> (16 - 8 * axis)) & 0xFF;
}

struct ColorCount {
    std::uint32_t key;
    std::uint32_t count;
};

// The range is half open, and pixels is the sum of the counts in it, not the number of colours.
struct Box {
    std::size_t begin, end; // range of the colour table
    std::uint64_t pixels;
    int axis;               // longest axis
    int range;              // its extent
};

Box MakeBox(const std::vector<ColorCount>& colors, std::size_t begin, std::size_t end)
{
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    std::uint64_t pixels = 0;
    for (std::size_t i = begin; i < end; ++i) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], Channel(colors[i].key, a));
            hi[a] = std::max(hi[a], Channel(colors[i].key, a));
        }
        pixels += colors[i].count;
    }
    // The range starts at -1 so that a box of a single colour still gets axis 0 and range 0. On
    // equal extents the earlier axis wins, because the comparison is strict.
    Box box{begin, end, pixels, 0, -1};
    for (int a = 0; a < 3; ++a)
        if (hi[a] - lo[a] > box.range) {
            box.range = hi[a] - lo[a];
            box.axis = a;
        }
    return box;
}

// A weighted square is enough for comparing, so no root is taken. The largest value, 9 * 255 * 255
// = 585225, fits an int.
int Distance(const Rgb& a, const Rgb& b)
{
    const int dr = int(a.r) - b.r, dg = int(a.g) - b.g, db = int(a.b) - b.b;
    // Green counts most for the eye, blue least.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// The palette must hold 1 to 256 colours, as the first is read unchecked and the index is returned
// in a byte. On a tie the lowest index wins; an exact match ends the search.
std::uint8_t Nearest(const std::vector<Rgb>& palette, const Rgb& c)
{
    int best = 0, bestDistance = Distance(palette[0], c);
    for (std::size_t i = 1; i < palette.size() && bestDistance; ++i) {
        const int d = Distance(palette[i], c);
        if (d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// Maps every pixel to its nearest palette colour; with diffusion, the error is
// spread Floyd-Steinberg fashion (in integers).
void MapPixels(Indexed& out, const std::vector<Rgb>& pixels, bool diffuse)
{
    const int w = out.width, h = out.height;
    out.pixels.assign(static_cast<std::size_t>(w) * h, 0);
    if (!diffuse) {
        // Without diffusion the index depends on the colour alone, so each distinct colour is
        // searched for once.
        std::unordered_map<std::uint32_t, std::uint8_t> cache;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t k = Key(pixels[i]);
            auto it = cache.find(k);
            if (it == cache.end())
                it = cache.emplace(k, Nearest(out.palette, pixels[i])).first;
            out.pixels[i] = it->second;
        }
        return;
    }
    // Errors in 1/16 units for the current and the next row.
    std::vector<int> err(static_cast<std::size_t>(w + 2) * 3 * 2, 0);
    // The lowest bit of the row number picks the half of the buffer, so two rows serve the whole
    // picture. With w = 4, row 1 and x = -1 start at int 18, just behind the six cells of row 0.
    auto at = [&](int row, int x, int c) -> int& { return err[((row & 1) * (w + 2) + x + 1) * 3 + c]; };
    for (int y = 0; y < h; ++y) {
        // The half for the next row still holds the errors of the row above, already used up. It
        // must be cleared before this row adds to it.
        for (int x = -1; x <= w; ++x)
            for (int c = 0; c < 3; ++c)
                at(y + 1, x, c) = 0;
        for (int x = 0; x < w; ++x) {
            const Rgb& p = pixels[static_cast<std::size_t>(y) * w + x];
            int v[3] = {p.r, p.g, p.b};
            Rgb want;
            // The division drops fractions towards zero, so an error of 15/16 changes nothing.
            // Clamping keeps the value in a byte, and the new error is taken from the clamped
            // value.
            for (int c = 0; c < 3; ++c)
                v[c] = std::clamp(v[c] + at(y, x, c) / 16, 0, 255);
            want = {std::uint8_t(v[0]), std::uint8_t(v[1]), std::uint8_t(v[2])};
            const std::uint8_t index = Nearest(out.palette, want);
            out.pixels[static_cast<std::size_t>(y) * w + x] = index;
            const Rgb& got = out.palette[index];
            const int e[3] = {v[0] - got.r, v[1] - got.g, v[2] - got.b};
            // The weights 7, 3, 5 and 1 add up to 16, so the whole error is handed on: an error of
            // 10 becomes 70, 30, 50 and 10 sixteenths.
            for (int c = 0; c < 3; ++c) {
                at(y, x + 1, c) += e[c] * 7;
                at(y + 1, x - 1, c) += e[c] * 3;
                at(y + 1, x, c) += e[c] * 5;
                at(y + 1, x + 1, c) += e[c] * 1;
            }
        }
    }
}

} // namespace

// Expects width * height pixels and at most 256 for maxColors, since the indexes are bytes.
Indexed QuantizeMedianCut(const std::vector<Rgb>& pixels, int width, int height, int maxColors,
                          bool diffuse)
{
    Indexed out;
    out.width = width;
    out.height = height;

    std::unordered_map<std::uint32_t, std::uint32_t> histogram;
    for (const Rgb& p : pixels)
        ++histogram[Key(p)];
    std::vector<ColorCount> colors;
    colors.reserve(histogram.size());
    for (const auto& [key, count] : histogram)
        colors.push_back({key, count});
    // The hash map yields its entries in no fixed order; sorting by the unique keys makes the
    // result repeatable.
    std::sort(colors.begin(), colors.end(), [](const ColorCount& a, const ColorCount& b) { return a.key < b.key; });

    // Each colour gets its own palette entry, so no error arises and diffusion is left out. An
    // empty picture also ends here, with an empty palette.
    if (colors.size() <= static_cast<std::size_t>(maxColors)) {
        for (const ColorCount& c : colors)
            out.palette.push_back(FromKey(c.key));
        MapPixels(out, pixels, false);
        return out;
    }

    std::vector<Box> boxes{MakeBox(colors, 0, colors.size())};
    while (boxes.size() < static_cast<std::size_t>(maxColors)) {
        // Split the box that is widest for the pixels it stands for.
        std::size_t pick = boxes.size();
        double best = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            // The root keeps large areas from taking all the splits: range 40 over 900 pixels
            // scores 1200 and beats range 100 over 100 pixels, which scores 1000.
            const double score = boxes[i].range * std::sqrt(double(boxes[i].pixels));
            if (pick == boxes.size() || score > best) {
                pick = i;
                best = score;
            }
        }
        if (pick == boxes.size())
            break;
        // A copy, because the first half overwrites this entry before the second half reads its
        // end.
        Box box = boxes[pick];
        const int axis = box.axis;
        // Comparing the key after the channel leaves no equal elements, so the order does not
        // depend on how std::sort treats ties.
        std::sort(colors.begin() + box.begin, colors.begin() + box.end,
                  [axis](const ColorCount& a, const ColorCount& b) {
                      const int ca = Channel(a.key, axis), cb = Channel(b.key, axis);
                      return ca != cb ? ca < cb : a.key < b.key;
                  });
        std::uint64_t half = box.pixels / 2, sum = 0;
        std::size_t split = box.begin;
        // Moves colours to the first half while it stays within half the pixels; the last colour
        // is left for the second. Counts 5, 3, 2 split after the 5.
        while (split < box.end - 1 && sum + colors[split].count <= half)
            sum += colors[split++].count;
        // A first colour with more than half the pixels stops the loop at once: with counts 8, 1,
        // 1 it gets a box of its own, as neither half may be empty.
        if (split == box.begin)
            split = box.begin + 1;
        boxes[pick] = MakeBox(colors, box.begin, split);
        boxes.push_back(MakeBox(colors, split, box.end));
    }

    for (const Box& box : boxes) {
        // Sums of 64 bits, since 255 times the pixel count passes 32 bits at about 17 million
        // pixels.
        std::uint64_t r = 0, g = 0, b = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            r += std::uint64_t(Channel(colors[i].key, 0)) * colors[i].count;
            g += std::uint64_t(Channel(colors[i].key, 1)) * colors[i].count;
            b += std::uint64_t(Channel(colors[i].key, 2)) * colors[i].count;
        }
        const std::uint64_t n = box.pixels;
        // Adding n / 2 rounds to the nearest value: one pixel of 10 and two of 20 give (50 + 1) /
        // 3 = 17. Every box holds a counted colour, so n is not zero.
        out.palette.push_back({std::uint8_t((r + n / 2) / n), std::uint8_t((g + n / 2) / n),
                               std::uint8_t((b + n / 2) / n)});
    }
    MapPixels(out, pixels, diffuse);
    return out;
}

Indexed QuantizeWindows16(const std::vector<Rgb>& pixels, int width, int height)
{
    Indexed out;
    out.width = width;
    out.height = height;
    out.palette = {
        {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
    };
    // Diffusion mixes tones the palette lacks: a grey of 160 is as far from 192 as from 128 and
    // takes 192, which comes first. The error of -32 lowers the next 160 to 146, which takes 128.
    MapPixels(out, pixels, true);
    return out;
}

} // namespace master
