#include "files/zkTTF.h"

#include "core/Utf16.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr const char* kUnit = "zkTTF";
constexpr std::int32_t kReaderBuffer = 1024;
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kMaxNameUnits = 255;

TMessageHook g_messages;

void ShowMessage(const std::string& text) { g_messages.Show(text); }

// Big-endian fields of a byte block.
std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
std::int16_t S16(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(U16(p));
}
std::uint32_t U32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}
std::int32_t S32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(U32(p));
}
template <std::size_t N>
void Bytes(std::array<std::uint8_t, N>& out, const std::uint8_t* p)
{
    std::memcpy(out.data(), p, N);
}

// --- text -------------------------------------------------------------------------

// Appends one code point as UTF-8 unless that would make the text longer than
// kMaxNameBytes; returns false when it did not fit.
bool AppendWithinNameBound(std::string& out, char32_t cp)
{
    const std::size_t before = out.size();
    AppendUtf8(out, cp);
    if (out.size() <= kMaxNameBytes)
        return true;
    out.resize(before);
    return false;
}

// Mac OS Roman, bytes 0x80 to 0xFF.
constexpr char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// An 8-bit name string (its first 255 bytes) to UTF-8: Macintosh Roman for the
// Macintosh platform's Roman encoding, ISO 8859-1 for everything else. ASCII
// stays as it is; the result keeps at most 255 bytes, whole characters only.
std::string ByteStringToText(const std::uint8_t* p, std::size_t bytes, std::uint16_t platform,
                             std::uint16_t encoding)
{
    const std::size_t n = std::min(bytes, kMaxNameBytes);
    const bool macRoman = platform == 1 && encoding == 0;
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = p[i];
        const char32_t cp = b < 0x80 ? b : macRoman ? kMacRoman[b - 0x80] : b;
        if (!AppendWithinNameBound(out, cp))
            break;
    }
    return out;
}

// The tables a reader of names decodes; the full name alone needs "name" only.
bool IsNameTable(const std::array<std::uint8_t, 4>& tag, bool fullNameOnly)
{
    if (fullNameOnly)
        return std::memcmp(tag.data(), "name", 4) == 0;
    for (const char* t : {"head", "OS/2", "name"}) {
        if (std::memcmp(tag.data(), t, 4) == 0)
            return true;
    }
    return false;
}

bool IsUtf16Record(std::uint16_t platform, std::uint16_t encoding)
{
    // Microsoft encoding 10 (full Unicode repertoire) is UTF-16 like 0 and 1.
    return platform == 0 || (platform == 3 && (encoding == 0 || encoding == 1 || encoding == 10));
}

} // namespace

TTFMessageHandler SetTTFMessageHandler(TTFMessageHandler handler)
{
    return g_messages.Set(std::move(handler));
}

// --- failures ------------------------------------------------------------------

ETTFError::ETTFError(TFontDefect defect, const std::string& reason, const std::string& fileName,
                     const std::string& unit, int line)
    : EAssertionFailed(reason + " in " + fileName, unit, line), defect_(defect), reason_(reason)
{
}

TFontDefect FontDefectOf(const std::exception& failure)
{
    if (const auto* e = dynamic_cast<const ETTFError*>(&failure))
        return e->Defect();
    // The file library's fills: the file delivers less than its size, or a
    // position the font names lies beyond its end.
    if (dynamic_cast<const EReadTooLittle*>(&failure) ||
        dynamic_cast<const EReadBeyondEOF*>(&failure))
        return TFontDefect::Damaged;
    return TFontDefect::Unreadable;
}

// --- conversion helpers ----------------------------------------------------------

void SwapWord(std::uint16_t& value)
{
    if constexpr (std::endian::native == std::endian::little)
        value = static_cast<std::uint16_t>((value >> 8) | (value << 8));
}

void SwapSmallInt(std::int16_t& value)
{
    auto u = static_cast<std::uint16_t>(value);
    SwapWord(u);
    value = static_cast<std::int16_t>(u);
}

void SwapLongWord(std::uint32_t& value)
{
    if constexpr (std::endian::native == std::endian::little)
        value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

void SwapLongInt(std::int32_t& value)
{
    auto u = static_cast<std::uint32_t>(value);
    SwapLongWord(u);
    value = static_cast<std::int32_t>(u);
}

std::string Utf16BEToText(const std::uint8_t* p, std::size_t bytes, std::size_t maxUnits)
{
    const std::size_t total = bytes / 2;
    const std::size_t units = std::min(total, maxUnits);
    std::string out;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = static_cast<char16_t>(U16(p + 2 * i));
        char32_t cp = u;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < units) {
                const char16_t lo = static_cast<char16_t>(U16(p + 2 * (i + 1)));
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    cp = 0x10000 + ((char32_t{u} - 0xD800) << 10) + (lo - 0xDC00);
                    ++i;
                } else {
                    cp = 0xFFFD;
                }
            } else if (units < total &&
                       U16(p + 2 * units) >= 0xDC00 && U16(p + 2 * units) <= 0xDFFF) {
                break; // the limit cuts this pair in two
            } else {
                cp = 0xFFFD;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (!AppendWithinNameBound(out, cp))
            break;
    }
    return out;
}

std::string TagToString(const std::uint8_t tag[4])
{
    return std::string(reinterpret_cast<const char*>(tag), 4);
}

void SwapWideChars(char16_t* text, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>((text[i] >> 8) | (text[i] << 8));
}

// --- Macintosh glyph order ----------------------------------------------------------

// The classic order, with the older names at 1, 2, 168, 172 and 195.
const std::array<const char*, kMacGlyphCount> MacGlyphNames = {
    ".notdef", "null", "CR", "space", "exclam", "quotedbl", "numbersign", "dollar", "percent",
    "ampersand", "quotesingle", "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen",
    "period", "slash", "zero", "one", "two", "three", "four", "five", "six", "seven", "eight",
    "nine", "colon", "semicolon", "less", "equal", "greater", "question", "at", "A", "B", "C", "D",
    "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q",
    "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde",
    "Adieresis", "Aring", "Ccedilla", "Eacute", "Ntilde", "Odieresis", "Udieresis", "aacute",
    "agrave", "acircumflex", "adieresis", "atilde", "aring", "ccedilla", "eacute", "egrave",
    "ecircumflex", "edieresis", "iacute", "igrave", "icircumflex", "idieresis", "ntilde",
    "oacute", "ograve", "ocircumflex", "odieresis", "otilde", "uacute", "ugrave", "ucircumflex",
    "udieresis", "dagger", "degree", "cent", "sterling", "section", "bullet", "paragraph",
    "germandbls", "registered", "copyright", "trademark", "acute", "dieresis", "notequal", "AE",
    "Oslash", "infinity", "plusminus", "lessequal", "greaterequal", "yen", "mu", "partialdiff",
    "summation", "product", "pi", "integral", "ordfeminine", "ordmasculine", "Omega", "ae",
    "oslash", "questiondown", "exclamdown", "logicalnot", "radical", "florin", "approxequal",
    "increment", "guillemotleft", "guillemotright", "ellipsis", "nbspace", "Agrave", "Atilde",
    "Otilde", "OE", "oe", "endash", "emdash", "quotedblleft", "quotedblright", "quoteleft",
    "quoteright", "divide", "lozenge", "ydieresis", "Ydieresis", "fraction", "currency",
    "guilsinglleft", "guilsinglright", "fi", "fl", "daggerdbl", "middot", "quotesinglbase",
    "quotedblbase", "perthousand", "Acircumflex", "Ecircumflex", "Aacute", "Edieresis", "Egrave",
    "Iacute", "Icircumflex", "Idieresis", "Igrave", "Oacute", "Ocircumflex", "apple", "Ograve",
    "Uacute", "Ucircumflex", "Ugrave", "dotlessi", "circumflex", "tilde", "macron", "breve",
    "dotaccent", "ring", "cedilla", "hungarumlaut", "ogonek", "caron", "Lslash", "lslash",
    "Scaron", "scaron", "Zcaron", "zcaron", "brokenbar", "Eth", "eth", "Yacute", "yacute", "Thorn",
    "thorn", "minus", "multiply", "onesuperior", "twosuperior", "threesuperior", "onehalf",
    "onequarter", "threequarters", "franc", "Gbreve", "gbreve", "Idotaccent", "Scedilla",
    "scedilla", "Cacute", "cacute", "Ccaron", "ccaron", "dcroat",
};

// --- TTTFObject ----------------------------------------------------------------------

TTTFObject::TTTFObject() = default;

TTTFObject::~TTTFObject()
{
    tableData_.clear();
    reader_.Close();
}

void TTTFObject::Reset()
{
    reader_.Close();
    fileName_.clear();
    readerPos_ = -1;
    offsetTable_ = {};
    tableDir_.clear();
    head_ = {};
    os2_ = {};
    names_ = {};
    glyphNames_.clear();
    tableData_.clear();
    loadedBytes_ = 0;
}

void TTTFObject::Fail(TFontDefect defect, const std::string& what, int line) const
{
    throw ETTFError(defect, what, fileName_, kUnit, line);
}

void TTTFObject::LoadFromFile(const std::string& fileName)
{
    Load(fileName, false);
}

void TTTFObject::LoadNamesFromFile(const std::string& fileName)
{
    Load(fileName, true);
}

void TTTFObject::LoadFullNameFromFile(const std::string& fileName)
{
    Load(fileName, true, 4);
}

void TTTFObject::LoadFullNameFromHandle(THandle handle, const std::string& fileName)
{
    Load(fileName, true, 4, handle);
}

// namesOnly: for the readers of names (GetFontFullName, glyphora-fontinfo),
// which need the name strings and nothing else. Only head, OS/2 and name are
// copied into memory and "post" is not read; every other check that could fail
// the load still runs, so a font loads or fails as with LoadFromFile unless its
// "post" table is what fails.
void TTTFObject::Load(const std::string& fileName, bool namesOnly, int onlyNameId, THandle handle)
{
    Reset();
    namesOnly_ = namesOnly;
    onlyNameId_ = onlyNameId;
    fileName_ = fileName;
    // Read access; others may read the font too (two programs reading it, or
    // the system that holds every loaded font open), nobody may write it.
    if (handle != InvalidFileHandle)
        reader_.OpenHandle(handle, fileName, kReaderBuffer);
    else
        reader_.Open(fileName, fmOpenRead | fmShareDenyWrite, kReaderBuffer);
    // A pipe or a device has no size to check the tables against.
    if (!reader_.IsRegularFile())
        Fail(TFontDefect::Unreadable, "not a regular file", __LINE__);
    readerPos_ = -1;
    ReadTableDirectory();
    LoadTables();
    if (FullNameOnly()) {
        // Nothing in them can fail a load that got this far; that they are
        // there is checked all the same, in the same order.
        IndexOfTable("head");
        IndexOfTable("OS/2");
    } else {
        ReadHead();
        ReadOS2();
    }
    ReadNames();
    if (!namesOnly_)
        ReadGlyphNames();
}

int TTTFObject::FindTable(const std::string& tag) const
{
    if (tag.size() != 4)
        return -1;
    for (std::size_t i = 0; i < tableDir_.size(); ++i) {
        if (std::memcmp(tableDir_[i].tag.data(), tag.data(), 4) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int TTTFObject::IndexOfTable(const std::string& tag) const
{
    const int index = FindTable(tag);
    if (index < 0)
        Fail(TFontDefect::NotTrueType, "table \"" + tag + "\" missing", __LINE__);
    return index;
}

// Reads `count` bytes at file offset `pos` through the reader, seeking only
// when the reader is not already there. Returns the bytes delivered (fewer at
// the end of the file); a position beyond the end throws EReadBeyondEOF.
std::int64_t TTTFObject::ReadFromFile(std::int64_t pos, void* dest, std::int64_t count)
{
    if (count <= 0)
        return 0;
    const std::int64_t at = readerPos_;
    readerPos_ = -1; // unknown until the reads below have succeeded
    if (at != pos)
        reader_.Seek(pos, soFromBeginning);
    auto* out = static_cast<std::uint8_t*>(dest);
    std::int64_t done = 0;
    while (done < count) {
        const auto chunk = static_cast<std::int32_t>(std::min<std::int64_t>(count - done, 1 << 30));
        const std::int32_t got = reader_.Read(out + done, chunk);
        done += got;
        if (got < chunk)
            break;
    }
    readerPos_ = pos + done;
    return done;
}

// Reads `count` bytes at file offset `pos`. The decoders read the file at
// positions the font names; almost always the bytes are part of a table that
// LoadTables already holds, so they come from there (table `hint` is tried
// first). Anything else goes to the file, with the reader's end-of-file rules.
std::int64_t TTTFObject::ReadAt(std::int64_t pos, void* dest, std::int64_t count, int hint)
{
    if (count <= 0)
        return 0;
    auto inside = [&](int i) {
        const std::int64_t start = tableDir_[static_cast<std::size_t>(i)].offset;
        const auto& block = tableData_[static_cast<std::size_t>(i)];
        if (pos < start || pos - start > static_cast<std::int64_t>(block.size()) ||
            count > static_cast<std::int64_t>(block.size()) - (pos - start))
            return false;
        std::memcpy(dest, block.data() + (pos - start), static_cast<std::size_t>(count));
        return true;
    };
    if (hint >= 0 && hint < TableDataCount() && inside(hint))
        return count;
    for (int i = 0; i < TableDataCount(); ++i) {
        if (i != hint && inside(i))
            return count;
    }
    return ReadFromFile(pos, dest, count);
}

void TTTFObject::ReadTableDirectory()
{
    std::uint8_t raw[12] = {};
    ReadFromFile(0, raw, sizeof raw);
    Bytes(offsetTable_.sfntVersion, raw);
    offsetTable_.numTables = U16(raw + 4);
    Bytes(offsetTable_.searchRange, raw + 6);
    Bytes(offsetTable_.entrySelector, raw + 8);
    Bytes(offsetTable_.rangeShift, raw + 10);

    const int numTables = offsetTable_.numTables;
    if (numTables > kMaxTableDirEntries)
        Fail(TFontDefect::NotTrueType, "table directory has " + std::to_string(numTables) +
                 " entries; at most " + std::to_string(kMaxTableDirEntries),
             __LINE__);

    std::vector<std::uint8_t> dir(static_cast<std::size_t>(numTables) * 16);
    const std::int64_t got = ReadFromFile(12, dir.data(), static_cast<std::int64_t>(dir.size()));
    if (got < static_cast<std::int64_t>(dir.size()))
        Fail(TFontDefect::Damaged, "the file ends inside its table directory", __LINE__);
    tableDir_.resize(static_cast<std::size_t>(numTables));
    for (int i = 0; i < numTables; ++i) {
        const std::uint8_t* e = dir.data() + 16 * i;
        TTableDirEntry& entry = tableDir_[static_cast<std::size_t>(i)];
        Bytes(entry.tag, e);
        entry.checkSum = U32(e + 4);
        entry.offset = U32(e + 8);
        entry.length = U32(e + 12);
    }
}

// The one place where the reader allocates for a file's contents.
std::vector<std::uint8_t> TTTFObject::AllocateBlock(std::int64_t bytes)
{
    loadedBytes_ += bytes;
    return std::vector<std::uint8_t>(static_cast<std::size_t>(bytes));
}

void TTTFObject::LoadTables()
{
    if (LastTable() + 1 > kMaxTableBlocks)
        Fail(TFontDefect::NotTrueType, "font has " + std::to_string(LastTable() + 1) +
                 " tables; at most " + std::to_string(kMaxTableBlocks) + " can be loaded",
             __LINE__);
    tableData_.clear();
    tableData_.reserve(tableDir_.size());
    // As the file was when it was opened (Load checked then that it is a
    // regular file): one question to the system fewer for every font.
    const std::int64_t size = reader_.SizeAtOpen();

    // Checked on the directory alone, before anything is allocated, so that
    // GetFontFullName, which loads fewer tables, fails exactly when a full
    // load does: every table lies inside the file, and the tables (each tag
    // counted once) claim no more bytes than the file has.
    std::vector<bool> first(tableDir_.size(), false);
    std::int64_t claimed = 0;
    for (std::size_t i = 0; i < tableDir_.size(); ++i) {
        const TTableDirEntry& entry = tableDir_[i];
        const std::int64_t off = entry.offset;
        const std::int64_t len = entry.length;
        if (len > 0 && (off > size || len > size - off))
            Fail(TFontDefect::Damaged, "table \"" + TagToString(entry.tag.data()) +
                     "\" runs past the end of the file: " + std::to_string(off) + " + " +
                     std::to_string(len) + " > " + std::to_string(size),
                 __LINE__);
        first[i] = FindTable(TagToString(entry.tag.data())) == static_cast<int>(i);
        if (first[i])
            claimed += len;
    }
    if (claimed > size)
        Fail(TFontDefect::Damaged, "the tables claim " + std::to_string(claimed) +
                 " bytes, more than the file's " + std::to_string(size),
             __LINE__);

    for (std::size_t i = 0; i < tableDir_.size(); ++i) {
        const TTableDirEntry& entry = tableDir_[i];
        if (!first[i] || (namesOnly_ && !IsNameTable(entry.tag, FullNameOnly()))) {
            tableData_.emplace_back();
            continue;
        }
        std::vector<std::uint8_t> block = AllocateBlock(entry.length);
        const auto len = static_cast<std::int64_t>(block.size());
        // A reader of names wants a few tables far apart: each is read in one
        // piece, past the buffer. Where the file delivers less, the reader's
        // own rules decide (another try, the failure it names).
        if (namesOnly_ && reader_.ReadDirect(entry.offset, block.data(), len) == len) {
            tableData_.push_back(std::move(block));
            continue;
        }
        if (ReadFromFile(entry.offset, block.data(), len) < len)
            Fail(TFontDefect::Damaged, "the file ends inside table \"" +
                     TagToString(entry.tag.data()) + "\"",
                 __LINE__);
        tableData_.push_back(std::move(block));
    }
}

void TTTFObject::ReadHead()
{
    const int t = IndexOfTable("head");
    std::uint8_t raw[71] = {};
    ReadAt(tableDir_[t].offset, raw, std::min<std::int64_t>(tableDir_[t].length, 71), t);
    THeadRecord& h = head_;
    h.version = S32(raw + 0);
    h.fontRevision = S32(raw + 4);
    h.checkSumAdjustment = U32(raw + 8);
    h.magicNumber = U32(raw + 12);
    h.flags = U16(raw + 16);
    h.unitsPerEm = U16(raw + 18);
    Bytes(h.created, raw + 20);
    Bytes(h.modified, raw + 28);
    h.xMin = S16(raw + 36);
    h.yMin = S16(raw + 38);
    h.xMax = S16(raw + 40);
    h.yMax = S16(raw + 42);
    h.macStyle = U16(raw + 44);
    h.lowestRecPPEM = U16(raw + 46);
    h.fontDirectionHint = S16(raw + 48);
    h.indexToLocFormat = S16(raw + 50);
    h.glyphDataFormat = S16(raw + 52);
    h.tail = {};
}

void TTTFObject::ReadOS2()
{
    const int t = IndexOfTable("OS/2");
    std::uint8_t raw[96] = {};
    ReadAt(tableDir_[t].offset, raw, std::min<std::int64_t>(tableDir_[t].length, 96), t);
    TOS2Record& o = os2_;
    o.version = U16(raw + 0);
    o.xAvgCharWidth = S16(raw + 2);
    o.usWeightClass = U16(raw + 4);
    o.usWidthClass = U16(raw + 6);
    o.fsType = S16(raw + 8);
    o.ySubscriptXSize = S16(raw + 10);
    o.ySubscriptYSize = S16(raw + 12);
    o.ySubscriptXOffset = S16(raw + 14);
    o.ySubscriptYOffset = S16(raw + 16);
    o.ySuperscriptXSize = S16(raw + 18);
    o.ySuperscriptYSize = S16(raw + 20);
    o.ySuperscriptXOffset = S16(raw + 22);
    o.ySuperscriptYOffset = S16(raw + 24);
    o.yStrikeoutSize = S16(raw + 26);
    o.yStrikeoutPosition = S16(raw + 28);
    o.sFamilyClass = S16(raw + 30);
    Bytes(o.panose, raw + 32);
    o.ulUnicodeRange1 = U32(raw + 42);
    o.ulUnicodeRange2 = U32(raw + 46);
    o.ulUnicodeRange3 = U32(raw + 50);
    o.ulUnicodeRange4 = U32(raw + 54);
    Bytes(o.achVendID, raw + 58);
    o.fsSelection = U16(raw + 62);
    o.usFirstCharIndex = U16(raw + 64);
    o.usLastCharIndex = U16(raw + 66);
    o.sTypoAscender = S16(raw + 68);
    o.sTypoDescender = S16(raw + 70);
    o.sTypoLineGap = S16(raw + 72);
    o.usWinAscent = U16(raw + 74);
    o.usWinDescent = U16(raw + 76);
    o.ulCodePageRange1 = U32(raw + 78);
    o.ulCodePageRange2 = U32(raw + 82);
    o.sxHeight = S16(raw + 86);
    o.sCapHeight = S16(raw + 88);
    o.usDefaultChar = U16(raw + 90);
    o.usBreakChar = U16(raw + 92);
    o.usMaxContext = U16(raw + 94);
    if (o.version <= 1) {
        // Versions 0 and 1 end before these fields; use the usual defaults.
        o.sxHeight = 0;
        o.usDefaultChar = 0;
        o.usBreakChar = 32;
        o.usMaxContext = 3;
    }
}

void TTTFObject::ReadNames()
{
    const int t = IndexOfTable("name");
    const std::int64_t nameStart = tableDir_[t].offset;
    std::uint8_t header[6] = {};
    std::int64_t pos = nameStart + ReadAt(nameStart, header, sizeof header, t);
    const std::uint16_t format = U16(header);
    const std::uint16_t count = U16(header + 2);
    const std::uint16_t stringOffset = U16(header + 4);
    if (format != 0)
        Fail(TFontDefect::Unsupported,
             "name table of format " + std::to_string(format) + "; only format 0 is read",
             __LINE__);

    // Only this much of a string is ever kept: 255 UTF-16 units or 255 bytes.
    // One unit more is read, so that a pair the unit limit cuts is seen whole
    // and dropped instead of leaving its first half.
    std::uint8_t text[2 * (kMaxNameUnits + 1)];
    for (int r = 0; r < count; ++r) {
        std::uint8_t rec[12];
        const std::int64_t got = ReadAt(pos, rec, sizeof rec, t);
        pos += got;
        if (got < static_cast<std::int64_t>(sizeof rec))
            break; // the records end with the file
        const std::uint16_t platform = U16(rec + 0);
        const std::uint16_t encoding = U16(rec + 2);
        const std::uint16_t nameId = U16(rec + 6);
        const std::uint16_t length = U16(rec + 8);
        const std::uint16_t offset = U16(rec + 10);
        const std::int64_t at = nameStart + stringOffset + offset;

        // Records of other IDs are read like the rest (a string beyond the end
        // of the file fails the load all the same) and then dropped.
        const bool kept = nameId < kNameIdCount && (onlyNameId_ < 0 || nameId == onlyNameId_);
        std::string value;
        if (IsUtf16Record(platform, encoding)) {
            const std::int64_t n = ReadAt(at, text, std::min<std::int64_t>(length, sizeof text), t);
            if (kept)
                value = Utf16BEToText(text, static_cast<std::size_t>(n));
        } else {
            const std::int64_t n =
                ReadAt(at, text, std::min<std::int64_t>(length, kMaxNameBytes), t);
            if (kept)
                value = ByteStringToText(text, static_cast<std::size_t>(n), platform, encoding);
        }
        if (kept)
            names_[nameId] = std::move(value);
    }
}

void TTTFObject::ReadGlyphNames()
{
    const int t = IndexOfTable("post");
    const std::int64_t postStart = tableDir_[t].offset;
    std::uint8_t header[34] = {};
    const std::int64_t indexStart = postStart + ReadAt(postStart, header, sizeof header, t);
    const std::uint32_t version = U32(header);
    glyphNames_.clear();
    switch (version) {
    case 0x00010000u: // the font's glyphs are the standard Macintosh set, in its order
        glyphNames_.assign(MacGlyphNames.begin(), MacGlyphNames.end());
        return;
    case 0x00030000u: // no glyph names
        return;
    case 0x00020000u:
        break;
    default: {
        char v[16];
        std::snprintf(v, sizeof v, "0x%08X", static_cast<unsigned>(version));
        Fail(TFontDefect::Unsupported,
             std::string("post table of version ") + v + "; versions 1.0, 2.0 and 3.0 are read",
             __LINE__);
    }
    }
    const std::uint16_t numGlyphs = U16(header + 32);

    // Index entries the file does not hold count as 0 (.notdef).
    std::vector<std::uint8_t> indexBytes(2 * std::size_t{numGlyphs}, 0);
    ReadAt(indexStart, indexBytes.data(), static_cast<std::int64_t>(indexBytes.size()), t);
    const std::int64_t poolStart = indexStart + 2 * std::int64_t{numGlyphs};

    int poolNeeded = 0; // how many pool strings the indices reach
    for (int g = 0; g < numGlyphs; ++g) {
        const int index = U16(indexBytes.data() + 2 * g);
        if (index >= kMacGlyphCount && index < 32768)
            poolNeeded = std::max(poolNeeded, index - kMacGlyphCount + 1);
    }

    // The pool of length-prefixed strings, read once in order up to the last
    // string an index uses. A string cut off by the end of the file keeps what
    // the file has; strings past the end are empty.
    std::vector<std::string> pool(static_cast<std::size_t>(poolNeeded));
    std::int64_t pos = poolStart;
    for (int k = 0; k < poolNeeded; ++k) {
        std::uint8_t length = 0;
        if (ReadAt(pos, &length, 1, t) == 0)
            break;
        pos += 1;
        char bytes[255];
        const std::int64_t got = ReadAt(pos, bytes, length, t);
        pos += got;
        pool[static_cast<std::size_t>(k)].assign(bytes, static_cast<std::size_t>(got));
        if (got < length)
            break;
    }

    glyphNames_.reserve(numGlyphs);
    bool invalidShown = false;
    for (int g = 0; g < numGlyphs; ++g) {
        const int index = U16(indexBytes.data() + 2 * g);
        if (index < kMacGlyphCount) {
            glyphNames_.emplace_back(MacGlyphNames[static_cast<std::size_t>(index)]);
        } else if (index < 32768) {
            glyphNames_.push_back(pool[static_cast<std::size_t>(index - kMacGlyphCount)]);
        } else {
            glyphNames_.emplace_back();
            if (!invalidShown) {
                // Once per font: a large font would otherwise stack a message per glyph.
                invalidShown = true;
                ShowMessage("invalid glyphIndex");
            }
        }
    }
}

std::string GetFontFullName(const std::string& fileName)
{
    // The name needs no table but the four decoded ones; the rest stay unread.
    TTTFObject font;
    font.LoadFullNameFromFile(fileName);
    return font.Names()[4];
}

std::string GetFontFullName(THandle handle, const std::string& fileName)
{
    TTTFObject font;
    font.LoadFullNameFromHandle(handle, fileName);
    return font.Names()[4];
}
