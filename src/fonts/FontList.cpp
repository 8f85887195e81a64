/*
 * Turns the bytes of a list file into a group's numbered table and leads from list item texts back
 * to its entries. ReadFontList fetches the bytes, ParseFontList cuts them into entries, ListItems
 * makes the texts a window shows, and ItemEntryNumber with TFontTable::Entry finds the entry
 * behind such a text. The number in a text is the entry's place in the table, so a text kept from
 * before a new reading may name another font. The two code page conversions at the end share one
 * table, which each searches from its own side.
 */
#include "fonts/FontList.h"

#include "core/Globals.h"
#include "core/Utf16.h"
#include "core/Utf8.h"
#include "files/MediaPath.h"
#include "files/zkFileSys.h"

#include <charconv>

namespace {

constexpr char CtrlZ = 26;

std::string ReasonText(EFontListError::Reason reason)
{
    switch (reason) {
    case EFontListError::Reason::NotFound: return "file not found";
    case EFontListError::Reason::AccessDenied: return "access denied";
    case EFontListError::Reason::IsFolder: return "is a folder, not a file";
    case EFontListError::Reason::NotAFile: return "not a regular file";
    case EFontListError::Reason::TooLarge: return "larger than a font list may be";
    case EFontListError::Reason::ReadFailed: return "read error";
    }
    return "read error";
}

EFontListError::Reason ReasonOf(zkfile_sys::CdFileFailure failure)
{
    using F = zkfile_sys::CdFileFailure;
    switch (failure) {
    case F::Missing: return EFontListError::Reason::NotFound;
    case F::AccessDenied: return EFontListError::Reason::AccessDenied;
    case F::Folder: return EFontListError::Reason::IsFolder;
    case F::NotRegular: return EFontListError::Reason::NotAFile;
    case F::TooLarge: return EFontListError::Reason::TooLarge;
    // None has no reason of its own, so a result without a classified failure still ends as a
    // general read error.
    case F::None:
    case F::ReadFailed: break;
    }
    return EFontListError::Reason::ReadFailed;
}

// The capacity counts bytes. In this code page each byte is a character, so a cut never splits
// one: with a capacity of 8, "ABCDEFGHI" becomes "ABCDEFGH".
std::string Cut(std::string field, std::size_t capacity)
{
    if (field.size() > capacity)
        field.resize(capacity);
    return field;
}

// Unicode values of the bytes 80..9F; the rest of the code page equals Latin-1.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

const TFontEntry* TFontTable::Entry(long long number) const
{
    // The lower bound is tested first, so the cast to unsigned only sees positive numbers. With
    // three entries, 3 gives index 2, while 0 and 4 give nullptr.
    if (number < 1 || static_cast<unsigned long long>(number) > entries.size())
        return nullptr;
    return &entries[static_cast<std::size_t>(number - 1)];
}

std::size_t GroupCapacity(FontGroup group)
{
    switch (group) {
    case FontGroup::Main: return MainFontsCapacity;
    case FontGroup::Serials: return SerialsFontsCapacity;
    case FontGroup::Printworks: return PrintworksFontsCapacity;
    }
    return 0;
}

std::string FontListPath(FontGroup group, bool bonusSet)
{
    return MediaRoot + FontListFile(group, bonusSet);
}

std::string NextField(std::string& line)
{
    // "A;B" gives "A" and leaves "B"; the next call gives "B" and leaves nothing. Further calls
    // give empty fields, which is how missing trailing fields come out empty.
    const std::size_t semicolon = line.find(';');
    std::string field;
    if (semicolon == std::string::npos) {
        field.swap(line);
    } else {
        field = line.substr(0, semicolon);
        line.erase(0, semicolon + 1);
    }
    return field;
}

// The detail enters the text only for ReadFailed; the other reasons already name the cause.
EFontListError::EFontListError(Reason reason, const std::string& path, const std::string& detail)
    : std::runtime_error("Cannot read the font list " + path + ": " + ReasonText(reason) +
                         (detail.empty() || reason != Reason::ReadFailed ? "" : " (" + detail + ")")),
      reason_(reason), path_(path)
{
}

TFontListReadResult ParseFontList(std::string_view text, TFontTable& table)
{
    // Everything from the first Ctrl-Z on is not part of the file.
    if (const std::size_t eof = text.find(CtrlZ); eof != std::string_view::npos)
        text = text.substr(0, eof);

    TFontListReadResult result;
    // Filled beside the table and moved in at the end, so an exception on the way leaves the old
    // entries in place.
    std::vector<TFontEntry> entries;
    std::size_t pos = 0;
    // One line is always read, even from an empty file; reading stops at the
    // end of the text after a line or at an end marker.
    do {
        // "A\r\nB" gives "A" with pos going from 0 to 3, then "B" with pos at 4, the end. "A\r\n"
        // gives one entry, because pos has then reached the end and no empty line follows.
        std::size_t end = text.find('\r', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size()) {
            ++pos; // the CR
            if (pos < text.size() && text[pos] == '\n')
                ++pos;
        }

        // Each call takes its field off the front of the line, so these calls must stay in the
        // file's order, where bold italic comes before italic.
        TFontEntry entry;
        entry.KeyName = Cut(NextField(line), FontNameCapacity);
        entry.DisplayName = Cut(NextField(line), FontNameCapacity);
        entry.RegularFile = Cut(NextField(line), FontFileCapacity);
        entry.BoldFile = Cut(NextField(line), FontFileCapacity);
        entry.BoldItalicFile = Cut(NextField(line), FontFileCapacity);
        entry.ItalicFile = Cut(NextField(line), FontFileCapacity);
        if (entries.size() < table.capacity)
            entries.push_back(std::move(entry));
        else
            ++result.dropped;

        // What is left here is the text behind the sixth semicolon, uncut. The test comes after
        // the capacity check, so the marker also ends the reading when its own entry was dropped.
        if (line == "..") {
            result.endMarker = true;
            break;
        }
    } while (pos < text.size());

    table.entries = std::move(entries);
    result.read = table.entries.size();
    return result;
}

TFontListReadResult ReadFontList(const std::string& path, TFontTable& table)
{
    std::string data;
    const zkfile_sys::TCdFileResult read =
        zkfile_sys::ReadCdFile(MediaPath(path), zkfile_sys::CdFileKind::List, data);
    // The error carries the path as the caller gave it, not the one MediaPath resolved.
    if (!read)
        throw EFontListError(ReasonOf(read.failure), path,
                             read.error ? read.error.message() : std::string());
    return ParseFontList(data, table);
}

bool IsListed(const TFontEntry& entry, bool bonusSet)
{
    const std::string& key = entry.KeyName;
    const bool marked = !key.empty() && key.front() == EditionMarker;
    if (!marked && !bonusSet)
        return false;
    // "!" alone has one byte, which is not more than the marker takes, so it stays out of the list
    // in both sets.
    return key.size() > (marked ? 1u : 0u);
}

std::string ItemText(const TFontEntry& entry, std::size_t number)
{
    const std::string& key = entry.KeyName;
    const std::size_t first = !key.empty() && key.front() == EditionMarker ? 1 : 0;
    if (key.size() <= first)
        return {};
    return key[first] + std::to_string(number);
}

long long ItemEntryNumber(std::string_view itemText)
{
    if (itemText.size() < 2)
        return 0;
    const std::string_view digits = itemText.substr(1);
    // from_chars would accept a minus sign, so "A-5" has to be turned away here.
    for (char c : digits)
        if (c < '0' || c > '9')
            return 0;
    long long value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Too many digits for a long long end here as an error and give 0 rather than a wrong entry.
    if (ec != std::errc() || end != digits.data() + digits.size())
        return 0;
    return value;
}

std::vector<TFontListItem> ListItems(const TFontTable& table, bool bonusSet)
{
    std::vector<TFontListItem> items;
    // Entries that are not listed still use up their number: when only the first and third are
    // listed, the items carry 1 and 3.
    for (std::size_t i = 0; i < table.entries.size(); ++i)
        if (IsListed(table.entries[i], bonusSet))
            items.push_back({ItemText(table.entries[i], i + 1), i + 1});
    return items;
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, bytes from 80 on are negative; without the cast they would miss
        // the table and reach AppendUtf8 as huge values.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            AppendUtf8(out, Cp1252High[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8, char replacement, bool* ok)
{
    std::string out;
    out.reserve(utf8.size());
    bool allOk = true;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::optional<TUtf8Char> decoded = DecodeUtf8Char(utf8, pos);
        if (!decoded) {
            // one byte stands for a malformed sequence; the next one is read anew
            out += replacement;
            allOk = false;
            ++pos;
            continue;
        }
        const char32_t c = decoded->value;
        pos += decoded->length;
        // Values 80 to 9F go to the table search instead. U+0081 is found at index 1 and becomes
        // byte 81, U+20AC at index 0 becomes byte 80, and U+0080 is not in the table and is
        // replaced.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i)
            if (Cp1252High[i] == c) {
                found = i;
                break;
            }
        if (found >= 0) {
            out += static_cast<char>(0x80 + found);
        } else {
            out += replacement;
            allOk = false;
        }
    }
    if (ok)
        *ok = allOk;
    return out;
}
