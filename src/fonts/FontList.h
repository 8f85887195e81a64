#pragma once
// Font list files (FONTS.LST) and the group tables the font window fills from them.
//
// A list file is Windows ANSI (CP1252) text. Each line is one font:
//
//     KeyName;DisplayName;Regular;Bold;BoldItalic;Italic[;..]
//
// Lines end at CR (an LF right after the CR belongs to the line end; a lone LF
// is ordinary text). Ctrl-Z or the physical end ends the file. Fields are taken
// as they stand (no trimming, no quoting) and cut to their capacity in bytes.
// Missing trailing fields are empty; an empty line is an entry with all fields
// empty. When the text after the sixth ";" is exactly "..", that line is the
// last one read (its entry is kept). A key starting with "!" marks a font of
// this edition.
//
// Typical use by the font window:
//
//     TFontTable main(MainFontsCapacity);
//     TFontListReadResult r = ReadFontList(FontListPath(FontGroup::Main, UseBonusSet), main);
//     if (r.Truncated()) tell the user once: r.dropped entries were left out
//     for (const TFontListItem& item : ListItems(main, UseBonusSet)) add item.text
//     ... later: const TFontEntry* e = main.Entry(ItemEntryNumber(itemText));
//
// All strings in a TFontEntry hold the raw bytes of the file; decode them with
// Cp1252ToUtf8 for display.
#include "core/CdLayout.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t FontNameCapacity = 40; // DisplayName, KeyName (bytes)
constexpr std::size_t FontFileCapacity = 8;  // the four file base names (bytes)

constexpr char EditionMarker = '!';

struct TFontEntry {
    std::string DisplayName;    // text drawn in the list
    std::string KeyName;        // key, "!" + key when the font is in this edition
    std::string RegularFile;    // base name of the regular style and of the sample picture
    std::string ItalicFile;
    std::string BoldFile;
    std::string BoldItalicFile;

    bool operator==(const TFontEntry&) const = default;
};

// Capacities of the three group tables.
constexpr std::size_t MainFontsCapacity = 1200;       // standard and bonus set
constexpr std::size_t SerialsFontsCapacity = 1000;
constexpr std::size_t PrintworksFontsCapacity = 760;

// One group's entries in file order. Entries are numbered from 1; the number is
// how list items and the installation refer to an entry. The table never holds
// more than `capacity` entries.
struct TFontTable {
    std::vector<TFontEntry> entries;
    std::size_t capacity;

    explicit TFontTable(std::size_t capacity) : capacity(capacity) {}

    std::size_t Count() const { return entries.size(); }
    void Clear() { entries.clear(); }
    // The entry with the given number (1..Count()), or nullptr for any other number.
    const TFontEntry* Entry(long long number) const;
};

// Capacity of a group's table.
std::size_t GroupCapacity(FontGroup group);
// Path of a group's list file: MediaRoot + FontListFile (core/CdLayout.h).
std::string FontListPath(FontGroup group, bool bonusSet);

// Cuts the next field off the front of Line: the text before the first ";"
// (Line keeps what follows it), or all of Line (Line becomes empty).
std::string NextField(std::string& line);

// Why a list file could not be read.
class EFontListError : public std::runtime_error {
public:
    enum class Reason {
        NotFound,
        AccessDenied,
        IsFolder,   // a folder stands where the list should be
        NotAFile,   // a pipe, a device or the like (also behind a link)
        TooLarge,   // larger than zkfile_sys::MaxListFileBytes
        ReadFailed, // what() names the system's cause
    };

    EFontListError(Reason reason, const std::string& path, const std::string& detail = {});

    Reason reason() const { return reason_; }
    const std::string& path() const { return path_; }

private:
    Reason reason_;
    std::string path_;
};

struct TFontListReadResult {
    std::size_t read = 0;    // entries now in the table
    std::size_t dropped = 0; // entry lines past the table's capacity that were left out
    bool endMarker = false;  // reading stopped at a ".." end marker

    bool Truncated() const { return dropped > 0; }
};

// Reads the list file at Path (resolved with MediaPath, so the case of the
// names on the disc does not matter) into Table, replacing its entries. Entries
// past the table's capacity are counted in `dropped` and not stored. Only a
// regular file of at most zkfile_sys::MaxListFileBytes is read, and opening it
// never blocks. Throws EFontListError when the file cannot be opened or read,
// or is not such a file; Table is then left as it was.
TFontListReadResult ReadFontList(const std::string& path, TFontTable& table);
// The same on text already in memory (bytes of the file).
TFontListReadResult ParseFontList(std::string_view text, TFontTable& table);

// Whether an entry appears in its group's list: in the standard set only keys
// with the edition marker; in the bonus set every entry; in both, never an
// entry whose key is empty once the marker is removed.
bool IsListed(const TFontEntry& entry, bool bonusSet);

// Item text of entry Number: the first byte of the key after the marker, then
// the number in decimal without leading zeros ("A12" for entry 12 "!Arial").
// Empty when the key is empty once the marker is removed.
std::string ItemText(const TFontEntry& entry, std::size_t number);

// Entry number of an item text: the decimal value of the text from its second
// character on. 0 when that is not a plain decimal number that fits; 0 is no
// entry number, so Entry() then returns nullptr.
long long ItemEntryNumber(std::string_view itemText);

struct TFontListItem {
    std::string text;     // item text as ItemText makes it
    std::size_t number;   // entry number in the table
};

// The items of a group's list in table order (see IsListed).
std::vector<TFontListItem> ListItems(const TFontTable& table, bool bonusSet);

// Windows-1252 bytes to UTF-8. The five bytes that the code page leaves
// undefined (81, 8D, 8F, 90, 9D) map to the C1 controls of the same value, as
// Windows does.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252. Characters the code page cannot hold, and malformed
// UTF-8, become `replacement`; `ok` (when given) reports whether that happened.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?', bool* ok = nullptr);
