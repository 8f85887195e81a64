#pragma once
// zkTTF: reader of TrueType font files.
//
// TTTFObject opens a font through a TFileReader, reads the table directory,
// loads the raw bytes of every table and decodes "head", "OS/2", "name" (the
// strings of name IDs 0 to 20) and "post" (the glyph names). It is strict: a
// font without one of these four tables, with a "name" table of another format
// than 0 or a "post" table of a version other than 1.0, 2.0 and 3.0, and a
// font whose directory or tables run past the end of the file, fail to load
// with ETTFError (an EAssertionFailed naming zkTTF and the file). Reading the
// names alone (LoadNamesFromFile, GetFontFullName) leaves "post" aside.
//
// What it loads is bounded by the file: each tag's table once (a directory
// that repeats a tag gets the first one), never more bytes in all than the
// file has.
//
// Name strings are UTF-8, at most 255 bytes, never cut inside a character.
// Glyph names are kept as the font's bytes.
#include "files/zkFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// --- messages ------------------------------------------------------------------

// Messages for the user ("invalid glyphIndex") go to a replaceable handler,
// by default standard error. Returns the previous handler; an empty one
// restores the default.
using TTFMessageHandler = LibraryMessageHandler;
TTFMessageHandler SetTTFMessageHandler(TTFMessageHandler handler);

// --- failures ------------------------------------------------------------------

// What makes a file no readable font, for the messages of its users.
enum class TFontDefect {
    Damaged,     // the file ends before its directory, a table or a string does,
                 // or its tables claim more bytes than the file has
    NotTrueType, // no table directory, or a table the reader needs is missing
    Unsupported, // a "name" table of another format than 0; for the full load
                 // also a "post" table of a version other than 1.0, 2.0, 3.0
    Unreadable,  // the file cannot be opened or read at all
};

class ETTFError : public EAssertionFailed {
public:
    // `reason` says what is wrong; the check text adds the file's name to it.
    ETTFError(TFontDefect defect, const std::string& reason, const std::string& fileName,
              const std::string& unit, int line);
    TFontDefect Defect() const { return defect_; }
    // What is wrong, without the file's name, the unit and the line.
    const std::string& Reason() const { return reason_; }

private:
    TFontDefect defect_;
    std::string reason_;
};

// The defect a failure of the reader (or of the file library under it) stands for.
TFontDefect FontDefectOf(const std::exception& failure);

// --- conversion helpers ----------------------------------------------------------

// File (big-endian) order to host order, in place: on a little-endian host the
// 16-bit ones exchange the two bytes and the 32-bit ones reverse the four.
void SwapWord(std::uint16_t& value);
void SwapSmallInt(std::int16_t& value);
void SwapLongWord(std::uint32_t& value);
void SwapLongInt(std::int32_t& value); // also 16.16 fixed point
// The four bytes of a tag as a 4-character text.
std::string TagToString(const std::uint8_t tag[4]);
// Exchanges the bytes of the first `count` 16-bit units.
void SwapWideChars(char16_t* text, std::size_t count);
// A name string of UTF-16BE bytes as UTF-8: the first maxUnits units, at most
// 255 bytes of result, whole characters only. Unpaired surrogates become
// U+FFFD; a pair that the unit limit cuts in two (its second half lies in the
// bytes beyond the limit) is dropped. An odd last byte is ignored.
std::string Utf16BEToText(const std::uint8_t* bytes, std::size_t byteCount,
                          std::size_t maxUnits = 255);

// --- records ---------------------------------------------------------------------

struct TOffsetTable {
    std::array<std::uint8_t, 4> sfntVersion{}; // as read
    std::uint16_t numTables = 0;
    std::array<std::uint8_t, 2> searchRange{}; // as read
    std::array<std::uint8_t, 2> entrySelector{};
    std::array<std::uint8_t, 2> rangeShift{};
};

struct TTableDirEntry {
    std::array<std::uint8_t, 4> tag{}; // as read
    std::uint32_t checkSum = 0;
    std::uint32_t offset = 0; // from the start of the file
    std::uint32_t length = 0; // bytes
};

// The "head" table (54 bytes) followed by a 17-byte tail that is always zero.
struct THeadRecord {
    std::int32_t version = 0;      // 16.16
    std::int32_t fontRevision = 0; // 16.16
    std::uint32_t checkSumAdjustment = 0;
    std::uint32_t magicNumber = 0;
    std::uint16_t flags = 0;
    std::uint16_t unitsPerEm = 0;
    std::array<std::uint8_t, 8> created{};  // as read
    std::array<std::uint8_t, 8> modified{}; // as read
    std::int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::uint16_t macStyle = 0;
    std::uint16_t lowestRecPPEM = 0;
    std::int16_t fontDirectionHint = 0;
    std::int16_t indexToLocFormat = 0;
    std::int16_t glyphDataFormat = 0;
    std::array<std::uint8_t, 17> tail{};
};

// The "OS/2" table in its version-2 layout (96 bytes); fields a shorter table
// does not supply are zero.
struct TOS2Record {
    std::uint16_t version = 0;
    std::int16_t xAvgCharWidth = 0;
    std::uint16_t usWeightClass = 0;
    std::uint16_t usWidthClass = 0;
    std::int16_t fsType = 0;
    std::int16_t ySubscriptXSize = 0, ySubscriptYSize = 0, ySubscriptXOffset = 0,
                 ySubscriptYOffset = 0;
    std::int16_t ySuperscriptXSize = 0, ySuperscriptYSize = 0, ySuperscriptXOffset = 0,
                 ySuperscriptYOffset = 0;
    std::int16_t yStrikeoutSize = 0, yStrikeoutPosition = 0;
    std::int16_t sFamilyClass = 0;
    std::array<std::uint8_t, 10> panose{}; // as read
    std::uint32_t ulUnicodeRange1 = 0, ulUnicodeRange2 = 0, ulUnicodeRange3 = 0,
                  ulUnicodeRange4 = 0;
    std::array<std::uint8_t, 4> achVendID{}; // as read
    std::uint16_t fsSelection = 0;
    std::uint16_t usFirstCharIndex = 0;
    std::uint16_t usLastCharIndex = 0;
    std::int16_t sTypoAscender = 0, sTypoDescender = 0, sTypoLineGap = 0;
    std::uint16_t usWinAscent = 0, usWinDescent = 0;
    std::uint32_t ulCodePageRange1 = 0, ulCodePageRange2 = 0;
    std::int16_t sxHeight = 0;
    std::int16_t sCapHeight = 0;
    std::uint16_t usDefaultChar = 0;
    std::uint16_t usBreakChar = 0;
    std::uint16_t usMaxContext = 0;
};

// Strings of name IDs 0 to 20 (1 family, 2 subfamily, 4 full name,
// 6 PostScript name); empty where the font has none.
constexpr int kNameIdCount = 21;
using TNameRecord = std::array<std::string, kNameIdCount>;

// The standard Macintosh glyph order of the "post" table (258 names).
constexpr int kMacGlyphCount = 258;
extern const std::array<const char*, kMacGlyphCount> MacGlyphNames;

// Limits of one font object.
constexpr int kMaxTableDirEntries = 256;
constexpr int kMaxTableBlocks = 101;

// --- the font object -----------------------------------------------------------------

class TTTFObject {
public:
    TTTFObject();
    ~TTTFObject();
    TTTFObject(const TTTFObject&) = delete;
    TTTFObject& operator=(const TTTFObject&) = delete;

    // Opens the file (read access, no sharing, 1024-byte buffer), reads the
    // directory, loads the tables and decodes head, OS/2, name and post. Any
    // failure propagates and ends the load. The file stays open until the
    // object is destroyed.
    void LoadFromFile(const std::string& fileName);
    // The same load for a reader of names: Names() and the head, OS/2 and
    // name records as LoadFromFile gives them, and only those three tables in
    // TableData(). The "post" table is neither needed nor read (GlyphNames()
    // stays empty): a font fails here exactly when LoadFromFile fails for a
    // reason other than its "post" table.
    void LoadNamesFromFile(const std::string& fileName);
    // The same for the full name alone (GetFontFullName): Names() holds name
    // ID 4; the strings of the other records are read and dropped undecoded,
    // so that the font loads or fails as with LoadNamesFromFile. Only the
    // "name" table is read and kept in TableData(); the head and OS/2 tables
    // must be there, but their records stay empty.
    void LoadFullNameFromFile(const std::string& fileName);
    // The same, reading through Handle, a file the caller holds open for
    // reading (FileName names it in messages); the handle stays the caller's.
    void LoadFullNameFromHandle(THandle handle, const std::string& fileName);

    // Index of the first directory entry whose tag is exactly `tag` (case
    // counts). Throws EAssertionFailed when there is none.
    int IndexOfTable(const std::string& tag) const;
    // The same without the failure: -1 when there is none.
    int FindTable(const std::string& tag) const;

    const std::string& FileName() const { return fileName_; }
    const TOffsetTable& OffsetTable() const { return offsetTable_; }
    const std::vector<TTableDirEntry>& TableDir() const { return tableDir_; }
    int LastTable() const { return static_cast<int>(tableDir_.size()) - 1; }
    const THeadRecord& Head() const { return head_; }
    const TOS2Record& OS2() const { return os2_; }
    const TNameRecord& Names() const { return names_; }
    // One name per glyph from "post": version 2.0 names each glyph, version
    // 1.0 stands for the 258 glyphs of the standard Macintosh order
    // (MacGlyphNames), version 3.0 names none (empty).
    const std::vector<std::string>& GlyphNames() const { return glyphNames_; }
    // Raw bytes of each table in directory order. A later entry of a tag that
    // the directory repeats holds no bytes (lookups find the first one).
    int TableDataCount() const { return static_cast<int>(tableData_.size()); }
    const std::vector<std::uint8_t>& TableData(int index) const { return tableData_.at(index); }
    // Bytes allocated for the tables by the last load; never more than the
    // file's size.
    std::int64_t LoadedBytes() const { return loadedBytes_; }

private:
    void Load(const std::string& fileName, bool namesOnly, int onlyNameId = -1,
              THandle handle = InvalidFileHandle);
    void Reset();
    void ReadTableDirectory();
    void LoadTables();
    void ReadHead();
    void ReadOS2();
    void ReadNames();
    void ReadGlyphNames();

    [[noreturn]] void Fail(TFontDefect defect, const std::string& what, int line) const;
    std::vector<std::uint8_t> AllocateBlock(std::int64_t bytes);
    std::int64_t ReadAt(std::int64_t pos, void* dest, std::int64_t count, int hint);
    std::int64_t ReadFromFile(std::int64_t pos, void* dest, std::int64_t count);
    bool FullNameOnly() const { return namesOnly_ && onlyNameId_ >= 0; }

    TFileReader reader_;
    std::string fileName_;
    std::int64_t readerPos_ = -1; // the reader's logical position, -1 unknown
    TOffsetTable offsetTable_;
    std::vector<TTableDirEntry> tableDir_;
    THeadRecord head_;
    TOS2Record os2_;
    TNameRecord names_;
    std::vector<std::string> glyphNames_;
    std::vector<std::vector<std::uint8_t>> tableData_;
    std::int64_t loadedBytes_ = 0;
    bool namesOnly_ = false;
    int onlyNameId_ = -1; // the one name ID decoded, -1 for all
};

// The font's full name (name ID 4) as UTF-8; empty when the font has none.
// Throws (std::runtime_error) when the file cannot be opened or is no readable
// TrueType font; the message names the file. The file is closed before the
// function returns or throws.
std::string GetFontFullName(const std::string& fileName);
// The same for a file the caller holds open for reading through Handle (which
// stays open); FileName names it in messages.
std::string GetFontFullName(THandle handle, const std::string& fileName);
