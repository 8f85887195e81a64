/*
 * Builds font files in memory as byte vectors, with numbers stored high byte first. The table
 * builders each return the bare bytes of one table; Font then lays out the directory and works out
 * offsets, checksums and padding, so builders need not know where their table lands. Broken or
 * unusual fonts come from patching a finished file in place, while a changed table means taking
 * the file apart and building it again. Nothing is shared between calls, and only WriteFile
 * touches the disk.
 */
#include "TtfWriter.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace ttfw {

// Appends the high byte first: 0x1234 becomes 12 34. Put32 relies on this order for both of its
// halves.
void Put16(Bytes& b, std::uint16_t v)
{
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}

void Put32(Bytes& b, std::uint32_t v)
{
    Put16(b, static_cast<std::uint16_t>(v >> 16));
    Put16(b, static_cast<std::uint16_t>(v));
}

void Set16(Bytes& b, std::size_t at, std::uint16_t v)
{
    // Overwrites existing bytes only: at() throws std::out_of_range past the end instead of
    // growing the vector.
    b.at(at) = static_cast<std::uint8_t>(v >> 8);
    b.at(at + 1) = static_cast<std::uint8_t>(v);
}

void Set32(Bytes& b, std::size_t at, std::uint32_t v)
{
    Set16(b, at, static_cast<std::uint16_t>(v >> 16));
    Set16(b, at + 2, static_cast<std::uint16_t>(v));
}

Bytes Utf16BE(const std::string& s)
{
    Bytes out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        // The lead byte alone decides the length and how many of its bits count. Nothing is
        // validated, so callers must pass well-formed UTF-8.
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if (c >= 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else {
            cp = c & 0x1F;
            extra = 1;
        }
        ++i;
        // The test against the size ends a character that is cut short at the end of the text,
        // without reading beyond it.
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        if (cp >= 0x10000) {
            // Characters above U+FFFF need a surrogate pair. U+1F600 leaves 0xF600, whose upper
            // bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            Put16(out, static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
            Put16(out, static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            Put16(out, static_cast<std::uint16_t>(cp));
        }
    }
    return out;
}

Bytes Latin(const std::string& bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

std::size_t DirEntryOffset(std::size_t index)
{
    // The file header takes 12 bytes and each entry 16: tag, checksum, offset and length of four
    // bytes each. The offset field is therefore at +8 and the length at +12.
    return 12 + 16 * index;
}

Bytes Font(const std::vector<Table>& tables)
{
    const auto n = static_cast<std::uint16_t>(tables.size());
    Bytes out;
    Put32(out, 0x00010000);
    Put16(out, n);
    std::uint16_t pow2 = 1, log2 = 0;
    // Finds the largest power of two not above n, for the header's binary search fields. Six
    // tables give 4 and 2, so the fields become 64, 2 and 32.
    while (pow2 * 2 <= n) {
        pow2 *= 2;
        ++log2;
    }
    Put16(out, static_cast<std::uint16_t>(pow2 * 16));
    Put16(out, log2);
    Put16(out, static_cast<std::uint16_t>(n * 16 - pow2 * 16));
    std::uint32_t offset = 12 + 16u * n;
    for (const Table& t : tables) {
        if (t.tag.size() != 4)
            throw std::invalid_argument("tag must have 4 characters: " + t.tag);
        out.insert(out.end(), t.tag.begin(), t.tag.end());
        std::uint32_t sum = 0;
        // The checksum adds the data as big-endian 32-bit words, wrapping on overflow. Bytes
        // missing from the last word count as zero, which matches the padding written later.
        for (std::size_t i = 0; i < t.data.size(); ++i)
            sum += static_cast<std::uint32_t>(t.data[i]) << (8 * (3 - i % 4));
        Put32(out, sum);
        Put32(out, offset);
        Put32(out, static_cast<std::uint32_t>(t.data.size()));
        // The entry holds the true length, but the next table starts at the rounded one: 5 bytes
        // advance the offset by 8. The padding loop below must round the same way or the offsets
        // no longer fit.
        offset += static_cast<std::uint32_t>((t.data.size() + 3) & ~std::size_t{3});
    }
    for (const Table& t : tables) {
        out.insert(out.end(), t.data.begin(), t.data.end());
        while (out.size() % 4 != 0)
            out.push_back(0);
    }
    return out;
}

Bytes Head(std::uint16_t unitsPerEm, std::uint16_t macStyle)
{
    Bytes b;
    Put32(b, 0x00010000); // version
    Put32(b, 0x00018000); // fontRevision 1.5
    Put32(b, 0x12345678); // checkSumAdjustment
    Put32(b, 0x5F0F3CF5); // magicNumber
    Put16(b, 0x000B);     // flags
    Put16(b, unitsPerEm);
    // Two 8-byte dates filled with 1 to 16, so every byte differs from its neighbours.
    for (int i = 0; i < 16; ++i) // created, modified
        b.push_back(static_cast<std::uint8_t>(i + 1));
    Put16(b, static_cast<std::uint16_t>(-100)); // xMin
    Put16(b, static_cast<std::uint16_t>(-200)); // yMin
    Put16(b, 1000);                             // xMax
    Put16(b, 2000);                             // yMax
    Put16(b, macStyle);
    Put16(b, 9);                              // lowestRecPPEM
    Put16(b, 2);                              // fontDirectionHint
    Put16(b, 1);                              // indexToLocFormat
    Put16(b, 0);                              // glyphDataFormat
    return b;
}

std::size_t OS2LengthOfVersion(std::uint16_t version)
{
    switch (version) {
    case 0: return 78;
    case 1: return 86;
    default: return 96;
    }
}

Bytes OS2(std::uint16_t version, std::size_t length)
{
    if (length == 0)
        length = OS2LengthOfVersion(version);
    Bytes b;
    Put16(b, version);
    while (b.size() < length + 4) {
        // The position before writing is also the value, so each field names its own place: the
        // one at 4 holds 1004, the wide one at 42 holds 100042.
        const std::size_t at = b.size();
        // 32-bit fields of the version-2 layout
        const bool wide = (at >= 42 && at < 58 && (at - 42) % 4 == 0) || at == 78 || at == 82;
        if (wide)
            Put32(b, static_cast<std::uint32_t>(100000 + at));
        else
            Put16(b, static_cast<std::uint16_t>(1000 + at));
    }
    // The loop runs past the wanted length and the surplus is cut here. An odd length can split a
    // field: 79 keeps just the first byte of the one at 78.
    b.resize(length);
    return b;
}

Bytes Name(const std::vector<NameRec>& records, std::uint16_t format)
{
    Bytes b;
    Put16(b, format);
    Put16(b, static_cast<std::uint16_t>(records.size()));
    // Where the texts begin: a 6-byte header and 12 bytes per record, so 30 for two records.
    Put16(b, static_cast<std::uint16_t>(6 + 12 * records.size()));
    Bytes pool;
    for (const NameRec& r : records) {
        Put16(b, r.platform);
        Put16(b, r.encoding);
        Put16(b, r.language);
        Put16(b, r.nameId);
        Put16(b, static_cast<std::uint16_t>(r.text.size()));
        // Text offsets count from the start of the pool, so this must be taken before the text is
        // appended. Equal texts are stored again, not shared.
        Put16(b, static_cast<std::uint16_t>(pool.size()));
        pool.insert(pool.end(), r.text.begin(), r.text.end());
    }
    b.insert(b.end(), pool.begin(), pool.end());
    return b;
}

NameRec MsName(std::uint16_t nameId, const std::string& utf8)
{
    return {3, 1, 0x409, nameId, Utf16BE(utf8)};
}

NameRec MacName(std::uint16_t nameId, const std::string& bytes)
{
    return {1, 0, 0, nameId, Latin(bytes)};
}

Bytes Post(const std::vector<std::uint16_t>& indices, const std::vector<std::string>& pool,
           std::uint32_t version)
{
    Bytes b;
    Put32(b, version);
    Put32(b, 0);                              // italicAngle
    Put16(b, static_cast<std::uint16_t>(-75)); // underlinePosition
    Put16(b, 50);                             // underlineThickness
    for (int i = 0; i < 5; ++i)               // isFixedPitch, memory fields
        Put32(b, 0);
    if (version != 0x00020000)
        return b; // 32 bytes, no glyph names
    // Indices below 258 mean the standard Macintosh glyph names; 258 + k means string k of the
    // pool.
    Put16(b, static_cast<std::uint16_t>(indices.size()));
    for (std::uint16_t i : indices)
        Put16(b, i);
    for (const std::string& s : pool) {
        // Each string follows a single length byte, so names may have at most 255 bytes.
        b.push_back(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    }
    return b;
}

Bytes SimpleFont(const std::string& fullName, const std::string& family)
{
    return Font({
        {"OS/2", OS2(3)},
        {"head", Head()},
        {"name", Name({MacName(1, family), MacName(4, fullName), MsName(1, family),
                       MsName(2, "Regular"), MsName(4, fullName), MsName(6, "GlyphoraTest-Regular")})},
        {"post", Post({0, 1, 3, 36, 258}, {"uni2603"})},
    });
}

Bytes RepeatedTagFont(const std::string& fullName, std::size_t size, const std::string& tag)
{
    const std::vector<Table> real = {{"OS/2", OS2(3)},
                                     {"head", Head()},
                                     {"name", Name({MsName(4, fullName)})},
                                     {"post", Post({0, 3}, {})}};
    std::vector<Table> tables = real;
    // Adds 97 empty entries after the four real ones. Being empty, they take no room among the
    // tables.
    while (tables.size() < 101)
        tables.push_back({tag, {}});
    Bytes font = Font(tables);
    if (font.size() < size)
        font.resize(size, 0);
    // Must follow the resizing, since each added entry gets offset 0 and the final file size as
    // its length. The real entries are skipped and stay valid.
    for (std::size_t i = real.size(); i < tables.size(); ++i) {
        Set32(font, DirEntryOffset(i) + 8, 0);
        Set32(font, DirEntryOffset(i) + 12, static_cast<std::uint32_t>(font.size()));
    }
    return font;
}

Bytes ManyGlyphNamesFont(std::size_t glyphs)
{
    // Indices reach up to 32767, the largest pool index; beyond that glyphs
    // share names.
    if (glyphs == 0)
        throw std::invalid_argument("ManyGlyphNamesFont needs at least one glyph");
    // Pool indices run from 258 to 32767, which leaves 32510 names. Glyph 32510 wraps round to
    // index 258 and shares "glyph0" with glyph 0.
    const std::size_t poolSize = std::min<std::size_t>(glyphs, 32768 - 258);
    std::vector<std::string> pool;
    pool.reserve(poolSize);
    for (std::size_t i = 0; i < poolSize; ++i)
        pool.push_back("glyph" + std::to_string(i));
    std::vector<std::uint16_t> indices;
    indices.reserve(glyphs);
    for (std::size_t g = 0; g < glyphs; ++g)
        indices.push_back(static_cast<std::uint16_t>(258 + g % poolSize));
    return Font({
        {"OS/2", OS2(3)},
        {"head", Head()},
        {"name", Name({MsName(1, "Many Glyphs"), MsName(4, "Many Glyphs Regular")})},
        {"post", Post(indices, pool)},
    });
}

Bytes WithNames(const Bytes& font, const std::vector<NameRec>& names)
{
    auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(font.at(at) << 8 | font.at(at + 1));
    };
    auto u32 = [&](std::size_t at) { return std::uint32_t{u16(at)} << 16 | u16(at + 2); };
    std::vector<Table> tables;
    for (std::size_t i = 0; i < u16(4); ++i) {
        const std::size_t entry = DirEntryOffset(i);
        const auto at = [&font](std::size_t offset) {
            return font.begin() + static_cast<std::ptrdiff_t>(offset);
        };
        const std::string tag(at(entry), at(entry + 4));
        const std::size_t offset = u32(entry + 8), length = u32(entry + 12);
        // Comparing the length with what remains after the offset avoids adding the two. In a font
        // of 1000 bytes, offset 900 with length 200 exceeds the remaining 100 and throws.
        if (offset > font.size() || length > font.size() - offset)
            throw std::out_of_range("a table past the font's end");
        // Only an existing "name" table is replaced; a font without one gets none.
        if (tag == "name")
            tables.push_back({tag, Name(names)});
        else
            tables.push_back({tag, Bytes(at(offset), at(offset + length))});
    }
    // Building anew recomputes offsets and checksums, as the new table may differ in size.
    return Font(tables);
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace ttfw
