#pragma once
// Writes small TrueType files for tests, fuzz seeds and benchmarks: a table
// directory and the tables the reader decodes (head, OS/2, name, post), with
// every field under the caller's control. Plain C++, no test framework.
#include <cstdint>
#include <string>
#include <vector>

namespace ttfw {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint16_t v);
void Put32(Bytes& b, std::uint32_t v);
void Set16(Bytes& b, std::size_t at, std::uint16_t v);
void Set32(Bytes& b, std::size_t at, std::uint32_t v);

// UTF-8 text as UTF-16BE bytes.
Bytes Utf16BE(const std::string& utf8);
Bytes Latin(const std::string& bytes);

struct Table {
    std::string tag; // 4 characters
    Bytes data;
};

// A font file: offset table, directory in the given order, the tables behind
// it each padded to 4 bytes.
Bytes Font(const std::vector<Table>& tables);
// Directory entry `index` of a font made by Font(): its offset and length fields.
std::size_t DirEntryOffset(std::size_t index);

// "head": 54 bytes with unitsPerEm, macStyle and the usual magic number.
Bytes Head(std::uint16_t unitsPerEm = 2048, std::uint16_t macStyle = 0);

// "OS/2" of the given version and length (the version's own length when 0).
// Every 16-bit field from byte 2 on holds its own offset + 1000, so a test can
// tell which bytes were read; 32-bit fields hold offset + 100000.
Bytes OS2(std::uint16_t version, std::size_t length = 0);
std::size_t OS2LengthOfVersion(std::uint16_t version);

struct NameRec {
    std::uint16_t platform, encoding, language, nameId;
    Bytes text;
};
// A "name" table of format 0 holding the records in the given order.
Bytes Name(const std::vector<NameRec>& records, std::uint16_t format = 0);
// Microsoft Unicode (3, 1, 0x409) record.
NameRec MsName(std::uint16_t nameId, const std::string& utf8);
// Macintosh Roman (1, 0, 0) record with the given bytes.
NameRec MacName(std::uint16_t nameId, const std::string& bytes);

// A "post" table: version 2.0 with glyph name indices and the string pool.
Bytes Post(const std::vector<std::uint16_t>& indices, const std::vector<std::string>& pool,
           std::uint32_t version = 0x00020000);

// A complete, valid font with family/subfamily/full/PostScript names and a
// few glyphs.
Bytes SimpleFont(const std::string& fullName, const std::string& family = "Glyphora Test");

// A valid font padded to `size` bytes whose directory goes on after its four
// tables with entries of `tag`, up to 101 entries, each covering the whole file.
Bytes RepeatedTagFont(const std::string& fullName, std::size_t size,
                      const std::string& tag = "name");

// A font of `glyphs` glyphs whose names all come from the string pool.
Bytes ManyGlyphNamesFont(std::size_t glyphs);

// A real font under other names: its "name" table replaced by one of Names,
// every other table kept as it is.
Bytes WithNames(const Bytes& font, const std::vector<NameRec>& names);

void WriteFile(const std::string& path, const Bytes& bytes);

} // namespace ttfw
