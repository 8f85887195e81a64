/*
 * Builds small TrueType fonts in memory with the ttfw helpers, writes them to a temporary folder
 * and checks what the reader makes of them. Most checks go down two paths: TTTFObject, whose full
 * load also covers glyph names and raw tables, and GetFontFullName, which needs only name ID 4.
 * Sound fonts are compared field by field, faulty ones by exception type, defect and message, and
 * the message must name the file. For damaged files both paths are reduced to an Outcome and
 * compared with each other, after the remarks about glyph names are taken out of the full load's
 * result. The parameterised suites take their rows from case tables, and the last test runs both
 * paths over the fonts installed on the machine.
 */
#include "files/zkTTF.h"

#include "LibraryMessages.h"
#include "TempDir.h"
#include "TtfWriter.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ttfw::Bytes;
using ttfw::NameRec;

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Walks the text one character at a time: the lead byte tells how many bytes follow, and each of
// those must have the form 10xxxxxx. The check is one of structure, meant to catch names that were
// cut in the middle of a character. Empty text passes.
bool IsValidUtf8(const std::string& s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // A byte from 0x80 to 0xBF cannot start a character and gives -1, as do 0xF8 and above.
        // 0xC3 gives 1, 0xE2 gives 2 and 0xF0 gives 3.
        const int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        // The test for -1 has to come first, since the sum is done in std::size_t. For a plain
        // byte the added 1 makes the second test false; for a longer character the last byte must
        // lie inside the text: a lone 0xC3 has i = 0, extra = 1 and size 1, so 1 >= 1 rejects it.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += 1 + extra;
    }
    return true;
}

Bytes DefaultOS2() { return ttfw::OS2(3); }
// Two glyphs with the standard names 0 (".notdef") and 3 ("space") and no names of its own, so a
// full load has nothing to complain about.
Bytes DefaultPost() { return ttfw::Post({0, 3}, {}); }
Bytes DefaultName() { return ttfw::Name({ttfw::MsName(4, "Test Font")}); }

// The other three tables are sound defaults, so what a test sees can be put down to the name table
// it passed in. FontWithPost and FontWithOS2 do the same for their tables.
Bytes FontWithName(const Bytes& name)
{
    return ttfw::Font({{"head", ttfw::Head()}, {"OS/2", DefaultOS2()}, {"name", name}, {"post", DefaultPost()}});
}

Bytes FontWithPost(const Bytes& post)
{
    return ttfw::Font({{"head", ttfw::Head()}, {"OS/2", DefaultOS2()}, {"name", DefaultName()}, {"post", post}});
}

Bytes FontWithOS2(const Bytes& os2)
{
    return ttfw::Font({{"head", ttfw::Head()}, {"OS/2", os2}, {"name", DefaultName()}, {"post", DefaultPost()}});
}

// --- name records ------------------------------------------------------------------------

struct NameCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Written to the table in this order, which matters: of two records with the same ID the later
    // one wins.
    std::vector<NameRec> records;
    std::vector<std::pair<int, std::string>> expected; // name ID -> text; all other IDs empty
};

std::string Repeat(const std::string& s, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// Takes raw code units, so a test can write half a surrogate pair, which text in a string literal
// could not express.
Bytes U16(std::initializer_list<std::uint16_t> units)
{
    Bytes b;
    for (auto u : units)
        ttfw::Put16(b, u);
    return b;
}

// Rows for NameRecords. They cover which record wins, which IDs are kept (20 is, while 21, 25 and
// 256 leave no trace), how platform and encoding choose between UTF-16 and 8-bit text, and where
// long names are cut.
std::vector<NameCase> NameCases()
{
    using ttfw::MacName;
    using ttfw::MsName;
    // Two limits work together: 255 units read and 255 bytes of UTF-8 kept. 300 times "A" gives
    // 255 bytes. "ä" takes two bytes, so 127 of them (254 bytes) fit and a 128th would make 256;
    // the same holds for 200 Mac bytes 0x8A, which grow to two bytes each. After 254 times "A" the
    // emoji's first half is unit 255 and its second half unit 256, so the whole pair goes. A
    // surrogate without a partner turns into U+FFFD, the bytes EF BF BD.
    return {
        {"mac_then_microsoft_last_wins", {MacName(4, "Mac Name"), MsName(4, "Windows Name")}, {{4, "Windows Name"}}},
        {"unsorted_last_record_wins", {MsName(4, "Windows Name"), MacName(4, "Mac Name")}, {{4, "Mac Name"}}},
        {"id_25_is_dropped", {MsName(4, "Full"), MsName(25, "Variations"), MsName(20, "Twenty")}, {{4, "Full"}, {20, "Twenty"}}},
        {"only_high_ids", {MsName(21, "x"), MsName(256, "y")}, {}},
        {"utf16_600_bytes_keeps_255", {MsName(4, Repeat("A", 300))}, {{4, Repeat("A", 255)}}},
        {"utf16_never_cut_inside_a_character", {MsName(4, Repeat("ä", 300))}, {{4, Repeat("ä", 127)}}},
        {"utf16_cut_between_pair_halves_drops_pair", {MsName(4, Repeat("A", 254) + "😀")}, {{4, Repeat("A", 254)}}},
        {"utf16_pair_inside_limit", {MsName(4, "Emoji 😀 Sans")}, {{4, "Emoji 😀 Sans"}}},
        {"utf16_lone_surrogate", {{3, 1, 0x409, 4, U16({'A', 0xD800, 'B', 0xDC00})}}, {{4, "A\xEF\xBF\xBD" "B\xEF\xBF\xBD"}}},
        {"utf16_odd_length_ignores_last_byte", {{3, 1, 0x409, 4, Bytes{0, 'O', 0, 'K', 0}}}, {{4, "OK"}}},
        {"utf16_one_byte_is_empty", {{3, 1, 0x409, 4, Bytes{0x41}}}, {}},
        {"unicode_platform_is_utf16", {{0, 3, 0, 4, ttfw::Utf16BE("Unicode Name")}}, {{4, "Unicode Name"}}},
        {"microsoft_symbol_is_utf16", {{3, 0, 0x409, 4, ttfw::Utf16BE("Symbol Name")}}, {{4, "Symbol Name"}}},
        {"microsoft_encoding_10_is_utf16", {{3, 10, 0x409, 4, ttfw::Utf16BE("Full Repertoire 😀")}}, {{4, "Full Repertoire 😀"}}},
        {"microsoft_encoding_2_is_8bit", {{3, 2, 0x411, 4, ttfw::Latin("Shift")}}, {{4, "Shift"}}},
        {"mac_roman_to_utf8", {MacName(4, "Caf\x8E \xA5")}, {{4, "Café •"}}},
        {"iso_latin1_to_utf8", {{2, 1, 0, 4, ttfw::Latin("Fa\xE7" "ade")}}, {{4, "Façade"}}},
        {"8bit_300_bytes_keeps_255", {MacName(4, Repeat("b", 300))}, {{4, Repeat("b", 255)}}},
        {"8bit_growth_stays_within_255_bytes", {MacName(4, Repeat("\x8A", 200))}, {{4, Repeat("ä", 127)}}},
        {"empty_string", {MsName(4, "")}, {}},
        {"all_21_ids", {MsName(0, "c"), MsName(1, "Fam"), MsName(2, "Bold"), MsName(6, "Fam-Bold"), MsName(13, "License")},
         {{0, "c"}, {1, "Fam"}, {2, "Bold"}, {6, "Fam-Bold"}, {13, "License"}}},
    };
}

// The decoder of UTF-16 name strings at its unit limit (255 for the names;
// smaller here): a pair whose second half lies beyond the limit is dropped,
// never left as half a pair or a replacement character.
TEST(Utf16NameText, PairsAtTheUnitLimit)
{
    const std::string replacement = "\xEF\xBF\xBD";
    // The first and the last row share their first two units and the limit of 2, yet differ in
    // result. The decoder therefore has to look at the unit behind the limit: a second half there
    // means a sound pair that was cut, and nothing is added; a 'B' there means a broken pair, and
    // the replacement character is.
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t maxUnits;
        std::string text;
    } cases[] = {
        {"pair cut by the limit", U16({'A', 0xD83D, 0xDE00}), 2, "A"},
        {"pair within the limit", U16({'A', 0xD83D, 0xDE00}), 3, "A😀"},
        {"first half at the end of the string", U16({'A', 0xD83D}), 2, "A" + replacement},
        {"first half before the limit, no second half", U16({'A', 0xD83D, 'B'}), 2, "A" + replacement},
    };
    // The length goes in as bytes, the limit as 16-bit units: the first row passes 6 bytes and a
    // limit of 2 units.
    for (const Case& c : cases)
        EXPECT_EQ(Utf16BEToText(c.bytes.data(), c.bytes.size(), c.maxUnits), c.text) << c.name;
}

class NameRecords : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRecords, Decode)
{
    const NameCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("font.ttf", FontWithName(ttfw::Name(c.records)));
    // Starts with every slot empty, so IDs the case does not list are checked to be empty as well.
    TNameRecord expected{};
    for (const auto& [id, text] : c.expected)
        expected[static_cast<std::size_t>(id)] = text;
    {
        TTTFObject font;
        font.LoadFromFile(path);
        // Goes over all slots and not just the expected ones, so text that lands under a wrong ID
        // is noticed.
        for (int id = 0; id < kNameIdCount; ++id) {
            const std::string& got = font.Names()[static_cast<std::size_t>(id)];
            EXPECT_EQ(got, expected[static_cast<std::size_t>(id)]) << "ID " << id;
            // The limit counts bytes of the finished UTF-8 text, not characters.
            EXPECT_LE(got.size(), 255u);
            EXPECT_TRUE(IsValidUtf8(got)) << "ID " << id;
        }
    }
    // The short path must agree with slot 4 of the full load, also when the font has no usable
    // record for ID 4 and the name is empty.
    EXPECT_EQ(GetFontFullName(path), expected[4]);
}

INSTANTIATE_TEST_SUITE_P(Ttf, NameRecords, ::testing::ValuesIn(NameCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- glyph names -----------------------------------------------------------------------------

TEST(GlyphNames, StandardAndPoolNames)
{
    TempDir dir;
    // Indexes below 258 choose from MacGlyphNames; from 258 on, index minus 258 chooses from the
    // font's own names. So 260 gives entry 2, "third", 259 gives entry 1, "second", and 258, used
    // twice, gives "first" both times.
    const std::string path = dir.Write(
        "font.ttf", FontWithPost(ttfw::Post({0, 1, 2, 3, 258, 260, 259, 168, 172, 195, 257, 258},
                                            {"first", "second", "third"})));
    TTTFObject font;
    font.LoadFromFile(path);
    const std::vector<std::string> expected = {".notdef", "null",      "CR",      "space",  "first", "third",
                                               "second",  "increment", "nbspace", "middot", "dcroat", "first"};
    EXPECT_EQ(font.GlyphNames(), expected);
}

TEST(GlyphNames, MacintoshOrderTable)
{
    // Has to hold before the spot checks, which go up to index 257, the last entry.
    ASSERT_EQ(MacGlyphNames.size(), 258u);
    // Null entries must stop the test here, because the comparison below reads each entry as a C
    // string.
    for (const char* n : MacGlyphNames)
        ASSERT_NE(n, nullptr);
    const std::pair<int, std::string> spots[] = {
        {0, ".notdef"}, {1, "null"},    {2, "CR"},      {3, "space"},    {36, "A"},       {68, "a"},
        {97, "asciitilde"}, {98, "Adieresis"}, {167, "approxequal"}, {168, "increment"}, {171, "ellipsis"},
        {172, "nbspace"}, {194, "daggerdbl"}, {195, "middot"}, {210, "apple"}, {257, "dcroat"}};
    // Compares text and not pointers, since one side is a std::string.
    for (const auto& [i, n] : spots)
        EXPECT_EQ(MacGlyphNames[static_cast<std::size_t>(i)], n) << i;
}

TEST(GlyphNames, InvalidIndexShowsOneMessageAndLoadingGoesOn)
{
    TempDir dir;
    const std::string path =
        dir.Write("font.ttf", FontWithPost(ttfw::Post({3, 32768, 0xFFFF, 258, 40000}, {"after"})));
    // Set up before the load, so that the message the load shows lands in it.
    MessageCatcher catcher;
    TTTFObject font;
    font.LoadFromFile(path);
    // Invalid indexes leave an empty name in place, so later glyphs keep their positions: "after"
    // is still the fourth. Three bad indexes lead to a single message.
    EXPECT_EQ(font.GlyphNames(), (std::vector<std::string>{"space", "", "", "after", ""}));
    EXPECT_EQ(catcher.messages, std::vector<std::string>{"invalid glyphIndex"});
    EXPECT_EQ(font.Names()[4], "Test Font");
    // The names alone never read the glyph names, nor complain about them.
    catcher.messages.clear();
    EXPECT_EQ(GetFontFullName(path), "Test Font");
    EXPECT_TRUE(catcher.messages.empty());
}

TEST(GlyphNames, ManyCustomNamesAreIndexedOnce)
{
    TempDir dir;
    // 65535 glyphs share 32510 names of the font's own, as many as the indexes 258 to 32767 can
    // address. Glyph 32509 uses the last of them and glyph 32510 starts again at the first.
    const std::string path = dir.Write("many.ttf", ttfw::ManyGlyphNamesFont(65535));
    TTTFObject font;
    font.LoadFromFile(path);
    ASSERT_EQ(font.GlyphNames().size(), 65535u);
    EXPECT_EQ(font.GlyphNames()[0], "glyph0");
    EXPECT_EQ(font.GlyphNames()[32509], "glyph32509");
    EXPECT_EQ(font.GlyphNames()[32510], "glyph0");
    // 65534 % 32510 is 514, so the last glyph is called "glyph514".
    EXPECT_EQ(font.GlyphNames()[65534], "glyph" + std::to_string(65534 % 32510));
}

// The pool is read from the file behind the index array; a post table whose
// declared length is too short still yields the names that follow it.
TEST(GlyphNames, PoolRunningPastTheDeclaredTable)
{
    TempDir dir;
    Bytes post = ttfw::Post({258, 259}, {"alpha", "beta"});
    Bytes font = ttfw::Font({{"head", ttfw::Head()}, {"OS/2", DefaultOS2()}, {"name", DefaultName()}, {"post", post}});
    // Entry 3 is "post", and the length stands 12 bytes into a directory entry. 34 bytes of header
    // and two indexes of 2 bytes make 38, while the names themselves stay in the file right behind
    // them.
    ttfw::Set32(font, ttfw::DirEntryOffset(3) + 12, 34 + 4); // length: header and index only
    const std::string path = dir.Write("font.ttf", font);
    TTTFObject font2;
    font2.LoadFromFile(path);
    EXPECT_EQ(font2.GlyphNames(), (std::vector<std::string>{"alpha", "beta"}));
}

// --- strictness ---------------------------------------------------------------------------

struct RejectCase {
    const char* name;
    Bytes font;
    // A part of the message that must appear somewhere in it; the rest, such as path and unit, is
    // checked the same way for all rows.
    std::string messagePart;
    // Most rows are files that are not TrueType fonts at all; a row gives its own value only where
    // the font is recognised but not supported.
    TFontDefect defect = TFontDefect::NotTrueType;
};

// Rows for Rejects: each font lacks one required table, spells a tag wrongly, has a name table of
// another format or is no font.
std::vector<RejectCase> RejectCases()
{
    const Bytes head = ttfw::Head(), os2 = DefaultOS2(), name = DefaultName(), post = DefaultPost();
    // The text file fails on its table count: bytes 4 and 5 are a blank and "i", which read as
    // 0x2069, or 8297 tables. An empty file is expected to fail at the missing "head" and not at
    // reading the directory.
    return {
        {"no_head", ttfw::Font({{"OS/2", os2}, {"name", name}, {"post", post}}), "\"head\" missing"},
        {"no_os2", ttfw::Font({{"head", head}, {"name", name}, {"post", post}}), "\"OS/2\" missing"},
        {"os2_tag_in_lower_case", ttfw::Font({{"head", head}, {"os/2", os2}, {"name", name}, {"post", post}}),
         "\"OS/2\" missing"},
        {"no_name", ttfw::Font({{"head", head}, {"OS/2", os2}, {"post", post}}), "\"name\" missing"},
        {"name_format_1", FontWithName(ttfw::Name({ttfw::MsName(4, "x")}, 1)), "name table of format 1",
         TFontDefect::Unsupported},
        {"empty_file", Bytes{}, "\"head\" missing"},
        {"not_a_font", ttfw::Latin("This is a text file, not a font.\n"), "table directory has"},
    };
}

class Rejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(Rejects, FailWithAnAssertionNamingUnitAndFile)
{
    const RejectCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("font.ttf", c.font);
    // FAIL leaves the test at once, so the check of the released file below runs only after a
    // rejection. An exception of another type is not caught here and fails the test too.
    try {
        GetFontFullName(path);
        FAIL() << "loaded";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(e.Unit(), "zkTTF");
        // Asks for the defect through the base type caught here, the way a caller does who does
        // not know the more special exception.
        EXPECT_EQ(FontDefectOf(e), c.defect);
        EXPECT_TRUE(Contains(e.what(), c.messagePart)) << e.what();
        EXPECT_TRUE(Contains(e.what(), path)) << e.what();
        EXPECT_TRUE(Contains(e.what(), "(zkTTF, Zeile ")) << e.what();
    }
    // The file was released: a writer without sharing gets it.
    const THandle h = OpenFileHandle(path, fmOpenReadWrite | fmShareExclusive, false);
    EXPECT_GE(h, 0);
    CloseFileHandle(h);
}

INSTANTIATE_TEST_SUITE_P(Ttf, Rejects, ::testing::ValuesIn(RejectCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The load for the full name decodes name ID 4 alone; the names load all.
TEST(FullNameLoad, DecodesTheFullNameAlone)
{
    TempDir dir;
    const std::string path = dir.Write("font.ttf", FontWithName(ttfw::Name(
        {ttfw::MsName(1, "Family"), ttfw::MsName(4, "Test Font"), ttfw::MsName(6, "TestFont-PS")})));
    TTTFObject names;
    names.LoadNamesFromFile(path);
    EXPECT_EQ(names.Names()[1], "Family");
    EXPECT_EQ(names.Names()[6], "TestFont-PS");
    TTTFObject full;
    full.LoadFullNameFromFile(path);
    EXPECT_EQ(full.Names()[4], "Test Font");
    // The font does have records for IDs 1 and 6; empty slots show that they were passed over.
    // Their strings must still lie inside the file, as Damaged.StringOffsetBeyondTheEndFails
    // shows.
    EXPECT_EQ(full.Names()[1], "");
    EXPECT_EQ(full.Names()[6], "");
    EXPECT_EQ(GetFontFullName(path), "Test Font");
}

// Through a handle the caller holds: the file that handle holds is read, even
// when its name leads to another file by now, and the handle stays the
// caller's (open, usable again).
TEST(FullNameLoad, ThroughAHeldHandleReadsTheHeldFile)
{
    TempDir dir;
    const std::string path =
        dir.Write("font.ttf", FontWithName(ttfw::Name({ttfw::MsName(4, "Held Font")})));
    const THandle handle = OpenFileHandle(path, fmOpenRead, false);
    ASSERT_NE(handle, InvalidFileHandle);
    // The path goes along with the handle so that a failure can name the file; the bytes come from
    // the handle.
    EXPECT_EQ(GetFontFullName(handle, path), "Held Font");
#ifndef _WIN32
    // (Windows renames nothing over a file that is open.)
    const std::string other =
        dir.Write("other.ttf", FontWithName(ttfw::Name({ttfw::MsName(4, "Other Font")})));
    // On POSIX systems a rename replaces the directory entry only. The open handle keeps the old
    // file, so from here on name and handle lead to different fonts.
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    EXPECT_EQ(GetFontFullName(path), "Other Font");
#endif
    // Second read through the same handle, so the position the first one left behind must not
    // matter.
    EXPECT_EQ(GetFontFullName(handle, path), "Held Font");
    CloseFileHandle(handle);

    // A broken font fails as through its name, naming the file.
    const std::string broken = dir.Write("broken.ttf", Bytes(40, 0x41));
    const THandle brokenHandle = OpenFileHandle(broken, fmOpenRead, false);
    ASSERT_NE(brokenHandle, InvalidFileHandle);
    try {
        GetFontFullName(brokenHandle, broken);
        // ADD_FAILURE goes on with the test, unlike FAIL, so the handle is closed in either case.
        ADD_FAILURE() << "a broken font must fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("broken.ttf"), std::string::npos) << e.what();
    }
    CloseFileHandle(brokenHandle);
}

// The "post" table through both paths: the names never depend on it; the
// full load takes the versions with standard names (1.0), own names (2.0) and
// no names (3.0), and fails on any other version or a missing table.
TEST(PostVersions, NamePathIgnoresPostFullLoadTakesTheKnownVersions)
{
    const std::vector<std::string> standard(MacGlyphNames.begin(), MacGlyphNames.end());
    const std::vector<std::string> own = {".notdef", "space", "own"};
    // An empty failure text means that the full load must succeed. The defect is compared only
    // where it fails, and just the row without a "post" table needs another value than
    // Unsupported.
    struct Case {
        const char* name;
        Bytes font;
        std::vector<std::string> glyphs; // of the full load
        std::string failure;             // part of the full load's failure, or empty
        TFontDefect defect = TFontDefect::Unsupported;
    } cases[] = {
        {"1.0", FontWithPost(ttfw::Post({}, {}, 0x00010000)), standard, ""},
        {"2.0", FontWithPost(ttfw::Post({0, 3, 258}, {"own"})), own, ""},
        {"3.0", FontWithPost(ttfw::Post({}, {}, 0x00030000)), {}, ""},
        {"2.5", FontWithPost(ttfw::Post({}, {}, 0x00025000)), {}, "post table of version 0x00025000"},
        {"4.0", FontWithPost(ttfw::Post({}, {}, 0x00040000)), {}, "post table of version 0x00040000"},
        {"0.0", FontWithPost(ttfw::Post({}, {}, 0)), {}, "post table of version 0x00000000"},
        {"none", ttfw::Font({{"head", ttfw::Head()}, {"OS/2", DefaultOS2()}, {"name", DefaultName()}}), {},
         "\"post\" missing", TFontDefect::NotTrueType},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("font.ttf", c.font);
        MessageCatcher catcher;
        // Must succeed for each row, also for those whose full load fails below.
        EXPECT_EQ(GetFontFullName(path), "Test Font");
        {
            TTTFObject names;
            names.LoadNamesFromFile(path);
            EXPECT_EQ(names.Names()[4], "Test Font");
            // Empty even for the versions that have glyph names, since this load leaves the "post"
            // table alone.
            EXPECT_TRUE(names.GlyphNames().empty());
        }
        try {
            TTTFObject font;
            font.LoadFromFile(path);
            // Reached only if the load did not throw, so a row that names a failure has to fail
            // here; the handler checks the opposite case.
            EXPECT_TRUE(c.failure.empty()) << "loaded";
            EXPECT_EQ(font.Names()[4], "Test Font");
            EXPECT_EQ(font.GlyphNames(), c.glyphs);
        } catch (const ETTFError& e) {
            EXPECT_TRUE(!c.failure.empty() && Contains(e.what(), c.failure)) << e.what();
            EXPECT_EQ(e.Defect(), c.defect);
            EXPECT_EQ(e.Unit(), "zkTTF");
            EXPECT_TRUE(Contains(e.what(), path)) << e.what();
        }
        // An unknown version is reported through the exception alone, never as a message as well.
        EXPECT_TRUE(catcher.messages.empty());
    }
}

TEST(Tables, TagsCompareExactly)
{
    TempDir dir;
    const std::string path = dir.Write("font.ttf", ttfw::SimpleFont("Simple"));
    TTTFObject font;
    font.LoadFromFile(path);
    EXPECT_EQ(font.IndexOfTable("OS/2"), 0);
    EXPECT_EQ(font.IndexOfTable("post"), 3);
    EXPECT_EQ(font.FindTable("os/2"), -1);
    // A tag that is only the beginning of a table's tag must not match.
    EXPECT_EQ(font.FindTable("OS/"), -1);
    // FindTable answers -1 for a missing table, IndexOfTable throws; use the latter where the
    // table is required.
    EXPECT_THROW(font.IndexOfTable("os/2"), EAssertionFailed);
    EXPECT_THROW(font.IndexOfTable("HEAD"), EAssertionFailed);
}

// --- head and OS/2 ---------------------------------------------------------------------------

TEST(Tables, DirectoryAndRawBlocks)
{
    TempDir dir;
    const Bytes bytes = ttfw::SimpleFont("Simple");
    const std::string path = dir.Write("font.ttf", bytes);
    TTTFObject font;
    font.LoadFromFile(path);
    EXPECT_EQ(font.OffsetTable().numTables, 4);
    EXPECT_EQ(font.LastTable(), 3);
    ASSERT_EQ(font.TableDataCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const TTableDirEntry& e = font.TableDir()[static_cast<std::size_t>(i)];
        // Stops the test if the sizes differ, because std::equal takes its length from the first
        // range and would compare the wrong number of bytes.
        ASSERT_EQ(font.TableData(i).size(), e.length);
        EXPECT_TRUE(std::equal(font.TableData(i).begin(), font.TableData(i).end(), bytes.begin() + e.offset));
    }
    EXPECT_EQ(TagToString(font.TableDir()[2].tag.data()), "name");
}

TEST(Tables, HeadFields)
{
    TempDir dir;
    const std::string path = dir.Write("font.ttf", ttfw::Font({{"head", ttfw::Head(1000, 3)}, {"OS/2", DefaultOS2()},
                                                               {"name", DefaultName()}, {"post", DefaultPost()}}));
    TTTFObject font;
    font.LoadFromFile(path);
    const THeadRecord& h = font.Head();
    EXPECT_EQ(h.version, 0x00010000);
    // A 16.16 fixed-point number: 0x00018000 is 1.5.
    EXPECT_EQ(h.fontRevision, 0x00018000);
    EXPECT_EQ(h.magicNumber, 0x5F0F3CF5u);
    EXPECT_EQ(h.unitsPerEm, 1000);
    EXPECT_EQ(h.macStyle, 3);
    // A negative value shows that the field is read with its sign; the same two bytes, 0xFF9C,
    // would give 65436 without it.
    EXPECT_EQ(h.xMin, -100);
    EXPECT_EQ(h.yMax, 2000);
    EXPECT_EQ(h.created[0], 1);
    EXPECT_EQ(h.modified[7], 16);
    EXPECT_EQ(h.indexToLocFormat, 1);
    for (auto b : h.tail)
        EXPECT_EQ(b, 0);
}

// One OS/2 table by version and length, with the values expected for the fields that older or
// shorter tables do not have.
struct OS2Case {
    std::uint16_t version;
    std::size_t length;
    std::int16_t sxHeight, sCapHeight;
    std::uint16_t usDefaultChar, usBreakChar, usMaxContext;
    std::uint32_t ulCodePageRange1;
};

class OS2Versions : public ::testing::TestWithParam<OS2Case> {};

// The filled-in values tell where they were read: 1000 plus the field's offset for 16-bit fields,
// 100000 plus the offset for 32-bit ones. usWeightClass at offset 4 gives 1004, ulUnicodeRange1 at
// 42 gives 100042. A field read from the wrong place therefore shows its real offset in the
// failure.
TEST_P(OS2Versions, ShortTablesGetDefaults)
{
    const OS2Case c = GetParam();
    TempDir dir;
    const std::string path = dir.Write("font.ttf", FontWithOS2(ttfw::OS2(c.version, c.length)));
    TTTFObject font;
    font.LoadFromFile(path);
    const TOS2Record& o = font.OS2();
    EXPECT_EQ(o.version, c.version);
    EXPECT_EQ(o.usWeightClass, 1004);
    EXPECT_EQ(o.ulUnicodeRange1, 100042u);
    EXPECT_EQ(o.usWinDescent, 1076);
    EXPECT_EQ(o.ulCodePageRange1, c.ulCodePageRange1);
    EXPECT_EQ(o.sxHeight, c.sxHeight);
    EXPECT_EQ(o.sCapHeight, c.sCapHeight);
    EXPECT_EQ(o.usDefaultChar, c.usDefaultChar);
    EXPECT_EQ(o.usBreakChar, c.usBreakChar);
    EXPECT_EQ(o.usMaxContext, c.usMaxContext);
}

// The defaults 32 for usBreakChar and 3 for usMaxContext depend on the version, not on the length:
// versions 0 and 1 get them even at 96 bytes, while version 3 cut to 90 bytes gets 0. Length
// decides what else is there: 78 bytes end just before ulCodePageRange1, and 90 bytes end just
// behind sCapHeight at offset 88. In the long version 1 table sCapHeight is taken from the file,
// but sxHeight is 0.
INSTANTIATE_TEST_SUITE_P(
    Ttf, OS2Versions,
    ::testing::Values(OS2Case{0, 78, 0, 0, 0, 32, 3, 0},
                      OS2Case{1, 86, 0, 0, 0, 32, 3, 100078},
                      OS2Case{1, 96, 0, 1088, 0, 32, 3, 100078}, // a version 1 table that is long anyway
                      OS2Case{2, 96, 1086, 1088, 1090, 1092, 1094, 100078},
                      OS2Case{4, 100, 1086, 1088, 1090, 1092, 1094, 100078},
                      OS2Case{3, 90, 1086, 1088, 0, 0, 0, 100078}), // too short: the rest stays 0
    [](const auto& info) {
        // Version and length together make the name unique; version 1 occurs twice, with 86 and 96
        // bytes.
        return "v" + std::to_string(info.param.version) + "_" + std::to_string(info.param.length) + "_bytes";
    });

TEST(FullName, FontWithoutId4IsEmpty)
{
    TempDir dir;
    const std::string path = dir.Write("font.ttf", FontWithName(ttfw::Name({ttfw::MsName(1, "Family")})));
    // A missing full name is no failure: the font is sound, and the caller gets empty text.
    EXPECT_EQ(GetFontFullName(path), "");
}

TEST(FullName, MissingFileNamesTheFile)
{
    TempDir dir;
    try {
        GetFontFullName(dir.File("missing.ttf"));
        FAIL();
    } catch (const EFOpenError& e) {
        // A file that cannot be opened raises EFOpenError and not one of the font errors. The
        // message is compared whole, so changing its wording breaks this test.
        EXPECT_EQ(std::string(e.what()), "Datei " + dir.File("missing.ttf") + " kann nicht geöffnet werden");
    }
}

// A pipe or a device is no font, and is never waited for.
TEST(FullName, PipesAndDevicesAreNoFonts)
{
    TempDir dir;
#ifdef _WIN32
    // Windows gives its devices these names in every folder; none is opened.
    for (const char* name : {"CON.ttf", "nul", "COM1.TTF", "lpt2", "CONIN$"}) {
        const std::string path = dir.File(name);
        EXPECT_THROW(GetFontFullName(path), EFOpenError) << path;
    }
#else
    // Opening a pipe for reading waits until someone writes to it, and /dev/zero never ends. A
    // reader that does not check the kind of file first would hang here and not just fail.
    const std::string pipe = dir.File("pipe.ttf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        try {
            GetFontFullName(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const ETTFError& e) {
            EXPECT_EQ(e.Defect(), TFontDefect::Unreadable);
            EXPECT_TRUE(Contains(e.what(), path)) << e.what();
        }
    }
#endif
}

TEST(FullName, ReadersShareAFontAWriterDoesNot)
{
    TempDir dir;
    const std::string path = dir.Write("font.ttf", ttfw::SimpleFont("Held"));
    {
        TTTFObject holder;
        // The object stays alive, with its font loaded, while the same file is read a second time
        // by name.
        holder.LoadFromFile(path);
        EXPECT_EQ(GetFontFullName(path), "Held");
        EXPECT_EQ(holder.Names()[4], "Held");
    }
    // Begins only after the holder is gone. While this stream has the file to itself, the reader
    // already fails at opening, hence EFOpenError.
    TFileStream64 writer(path, fmOpenReadWrite | fmShareExclusive, 0);
    EXPECT_THROW(GetFontFullName(path), EFOpenError);
}

// --- damaged files ------------------------------------------------------------------------

// GetFontFullName skips what the name does not need (other tables, the
// "post" table); where "post" is sound it must load or fail exactly as
// LoadFromFile does, without the remarks about glyph names.
struct Outcome {
    bool loaded;
    std::string text; // the full name, or the failure's message
    std::vector<std::string> messages;
    // Compares the text as well, so two failures are equal only with the same message. Messages
    // name the file, so both sides must read the same path; those of failed assertions also carry
    // a source line, so both loads must stop at the same check.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest prints an Outcome through this operator when a comparison fails; it finds the
// operator because it stands in the same namespace as the type.
std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << (o.loaded ? "loaded: " : "failed: ") << o.text << " (" << o.messages.size() << " messages)";
}

// Runs the full load and turns either ending into a value. Exceptions not derived from
// std::runtime_error pass through and fail the test.
Outcome ViaObject(const std::string& path)
{
    MessageCatcher catcher;
    try {
        TTTFObject font;
        font.LoadFromFile(path);
        return {true, font.Names()[4], catcher.messages};
    } catch (const std::runtime_error& e) {
        return {false, e.what(), catcher.messages};
    }
}

// What the name path should give where the full load gave `full`.
Outcome WithoutGlyphRemarks(Outcome full)
{
    // Removes only this one text from the copy, so another message that just one path shows still
    // makes the outcomes differ.
    std::erase(full.messages, std::string("invalid glyphIndex"));
    return full;
}

// Counterpart of ViaObject for the short path, with the same handling of exceptions and messages,
// so the two results can be compared directly.
Outcome ViaFullName(const std::string& path)
{
    MessageCatcher catcher;
    try {
        const std::string name = GetFontFullName(path);
        return {true, name, catcher.messages};
    } catch (const std::runtime_error& e) {
        return {false, e.what(), catcher.messages};
    }
}


// A directory or tables that run past the end of the file, or tables that
// claim more bytes than the file has: the font is damaged, not readable.
TEST(Damaged, TablesBeyondTheFileAreRejected)
{
    TempDir dir;
    const Bytes good = ttfw::SimpleFont("Beyond");
    // Each change is made to a fresh copy, so no case inherits the damage of another.
    auto with = [&good](const std::function<void(Bytes&)>& change) {
        Bytes font = good;
        change(font);
        return font;
    };
    // The length 0xFFFFFFFF would make offset plus length wrap round in 32 bits, to one less than
    // the offset. The short directory ends after 12 + 32 + 5 = 49 bytes, five bytes into its third
    // entry.
    const std::pair<const char*, Bytes> cases[] = {
        {"offset past the end", with([](Bytes& f) {
             ttfw::Set32(f, ttfw::DirEntryOffset(1) + 8, static_cast<std::uint32_t>(f.size() + 100));
         })},
        {"huge lengths", with([](Bytes& f) {
             for (std::size_t i = 0; i < 4; ++i)
                 ttfw::Set32(f, ttfw::DirEntryOffset(i) + 12, 0xFFFFFFFFu);
         })},
        {"last table cut short", Bytes(good.begin(), good.end() - 8)},
        {"directory cut short", Bytes(good.begin(), good.begin() + 12 + 16 * 2 + 5)},
        {"tables of other tags over the whole file", [&] {
             std::vector<ttfw::Table> tables = {{"OS/2", ttfw::OS2(3)}, {"head", ttfw::Head()},
                                                {"name", DefaultName()}, {"post", DefaultPost()}};
             for (const char* tag : {"aaaa", "bbbb", "cccc"})
                 tables.push_back({tag, {}});
             Bytes f = ttfw::Font(tables);
             // Entries 4 to 6 are the three added tags. Each covers the file from offset 0 to its
             // end, which is within bounds taken alone; only the sum, more than three times the
             // file, gives the font away.
             for (std::size_t i = 4; i < 7; ++i) {
                 ttfw::Set32(f, ttfw::DirEntryOffset(i) + 8, 0);
                 ttfw::Set32(f, ttfw::DirEntryOffset(i) + 12, static_cast<std::uint32_t>(f.size()));
             }
             return f;
         }()},
    };
    for (const auto& [name, font] : cases) {
        SCOPED_TRACE(name);
        const std::string path = dir.Write("font.ttf", font);
        try {
            TTTFObject obj;
            obj.LoadFromFile(path);
            ADD_FAILURE() << "loaded";
        } catch (const ETTFError& e) {
            EXPECT_EQ(e.Defect(), TFontDefect::Damaged) << e.what();
            EXPECT_EQ(FontDefectOf(e), TFontDefect::Damaged);
            EXPECT_TRUE(Contains(e.what(), path)) << e.what();
        }
        // Beyond the defect, both paths must give the same message for the same damage.
        EXPECT_EQ(ViaFullName(path), WithoutGlyphRemarks(ViaObject(path)));
    }
}

// A table the reader does not decode, starting inside the file and running
// past its end (while all tables together claim less than the file has): both
// the full load and the name reader refuse the font as damaged, naming the
// table. The same font with the table's true length loads.
TEST(Damaged, UndecodedTableRunningPastTheEndIsRejectedByBothLoads)
{
    TempDir dir;
    // 16 is a multiple of four, so no padding follows this last table and a single extra byte
    // already runs past the end of the file.
    const Bytes glyphs(16, 0x55);
    const Bytes good = ttfw::Font({{"head", ttfw::Head()}, {"OS/2", ttfw::OS2(3)},
                                   {"name", DefaultName()}, {"post", DefaultPost()},
                                   {"glyf", glyphs}});
    // Makes sure that the changed length alone causes the failures below.
    ASSERT_EQ(ViaFullName(dir.Write("good.ttf", good)).loaded, true);
    for (const std::uint32_t over : {1u, 64u}) {
        SCOPED_TRACE(over);
        Bytes font = good;
        // Only the length in the directory entry changes, to 17 or 80; the 16 bytes of data stay
        // as they are.
        ttfw::Set32(font, ttfw::DirEntryOffset(4) + 12, static_cast<std::uint32_t>(glyphs.size() + over));
        const std::string path = dir.Write("font.ttf", font);
        for (const bool namesOnly : {false, true}) {
            try {
                if (namesOnly)
                    GetFontFullName(path);
                else
                    TTTFObject().LoadFromFile(path);
                ADD_FAILURE() << (namesOnly ? "GetFontFullName" : "LoadFromFile") << " accepted it";
            } catch (const ETTFError& e) {
                EXPECT_EQ(e.Defect(), TFontDefect::Damaged) << e.what();
                EXPECT_TRUE(Contains(e.what(), "\"glyf\" runs past the end")) << e.what();
            }
        }
    }
}

// A directory that repeats one tag over the whole file: the tag's table is
// loaded once, and the reader never allocates more than the file has.
TEST(Damaged, RepeatedTagIsLoadedOnceWithinTheFileSize)
{
    TempDir dir;
    const Bytes font = ttfw::RepeatedTagFont("Repeated", 1 << 20);
    const std::string path = dir.Write("font.ttf", font);
    TTTFObject obj;
    obj.LoadFromFile(path);
    EXPECT_EQ(obj.Names()[4], "Repeated");
    // 101 entries are accepted, while TooManyTables has 102 refused.
    ASSERT_EQ(obj.TableDataCount(), 101);
    // Loading each of the 97 repeated entries separately would take many times the size of the
    // file.
    EXPECT_LE(obj.LoadedBytes(), static_cast<std::int64_t>(font.size()));
    EXPECT_GT(obj.LoadedBytes(), 0);
    for (int i = 4; i < 101; ++i)
        EXPECT_TRUE(obj.TableData(i).empty()) << i;
    EXPECT_EQ(GetFontFullName(path), "Repeated");
}

// Also for a record the full name does not need: it is read all the same.
TEST(Damaged, StringOffsetBeyondTheEndFails)
{
    TempDir dir;
    for (const std::uint16_t id : {4, 1}) {
        SCOPED_TRACE(id);
        Bytes name = ttfw::Name({ttfw::MsName(id, "Far")});
        // The table has a header of 6 bytes, and the offset follows five 16-bit fields of the
        // record. 0xFFF0 points 65520 bytes on, far behind the end of this small file.
        ttfw::Set16(name, 6 + 10, 0xFFF0); // string offset of the record
        const std::string path = dir.Write("font.ttf", FontWithName(name));
        try {
            GetFontFullName(path);
            ADD_FAILURE() << "loaded";
        } catch (const EReadBeyondEOF& e) {
            // The read error is a different exception from the ETTFError of the other damaged
            // fonts, but FontDefectOf has to report the same defect for it.
            EXPECT_EQ(FontDefectOf(e), TFontDefect::Damaged);
        }
    }
}

TEST(Damaged, TooManyTables)
{
    TempDir dir;
    // 102 is one more than the reader takes, 0xFFFF the largest count the field can hold. 257 is
    // 0x0101 and would look like a single table if only its low byte were used.
    for (std::uint16_t n : {std::uint16_t{102}, std::uint16_t{257}, std::uint16_t{0xFFFF}}) {
        Bytes font = ttfw::SimpleFont("Many");
        ttfw::Set16(font, 4, n);
        // Gives the file room for the whole directory, 1644 bytes for 102 entries, so that the
        // count itself is refused and not a lack of bytes.
        font.resize(std::max<std::size_t>(font.size(), 12 + 16 * std::size_t{n}), 0);
        const std::string path = dir.Write("font.ttf", font);
        try {
            GetFontFullName(path);
            ADD_FAILURE() << n << " tables loaded";
        } catch (const EAssertionFailed& e) {
            EXPECT_TRUE(Contains(e.what(), path)) << e.what();
            EXPECT_TRUE(Contains(e.what(), "at most")) << e.what();
        }
    }
}

// Every prefix of a good font either loads or fails with an exception that
// names the file; none crashes or reads out of bounds (the sanitizer build
// checks the latter).
TEST(Damaged, EveryTruncationFailsCleanly)
{
    TempDir dir;
    // Index 40000 is invalid, so a full load that gets this far shows a message the short path
    // does not; WithoutGlyphRemarks evens that out.
    Bytes post = ttfw::Post({0, 258, 40000, 259}, {"one", "two"});
    const Bytes font = ttfw::Font({{"head", ttfw::Head()}, {"OS/2", DefaultOS2()},
                                   {"cmap", Bytes(100, 7)}, {"name", DefaultName()}, {"post", post}});
    const std::string path = dir.File("font.ttf");
    int loaded = 0;
    // The upper bound is included: the last round writes the complete font, which the two checks
    // after the loop rely on.
    for (std::size_t len = 0; len <= font.size(); ++len) {
        ttfw::WriteFile(path, Bytes(font.begin(), font.begin() + static_cast<std::ptrdiff_t>(len)));
        const Outcome full = ViaFullName(path);
        EXPECT_EQ(full, WithoutGlyphRemarks(ViaObject(path))) << len;
        if (full.loaded) {
            EXPECT_TRUE(IsValidUtf8(full.text));
            ++loaded;
        } else {
            EXPECT_TRUE(Contains(full.text, path)) << len << ": " << full.text;
        }
    }
    EXPECT_GE(loaded, 1); // at least the whole font
    EXPECT_EQ(GetFontFullName(path), "Test Font");
}

// --- the fonts of this machine ---------------------------------------------------------------

TEST(SystemFonts, EveryTrueTypeFileLoadsOrFailsClearly)
{
    const std::filesystem::path root = "/usr/share/fonts";
    if (!std::filesystem::exists(root))
        GTEST_SKIP() << "no /usr/share/fonts";
    // Collects the messages that installed fonts may cause.
    MessageCatcher quiet;
    int loaded = 0, failed = 0;
    std::error_code ec;
    // The forms with an error code are used so that a folder that cannot be read does not end the
    // test with an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Taking unsigned char matters, as std::tolower is undefined for negative values, which a
        // plain char above 0x7F may have.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
        if (ext != ".ttf" || !it->is_regular_file())
            continue;
        const std::string path = it->path().string();
        try {
            TTTFObject font;
            font.LoadFromFile(path);
            ++loaded;
            for (const std::string& n : font.Names()) {
                EXPECT_LE(n.size(), 255u) << path;
                EXPECT_TRUE(IsValidUtf8(n)) << path;
            }
            // Only a "post" table of version 3.0 names no glyphs.
            const auto& post = font.TableData(font.IndexOfTable("post"));
            // Version 3.0 is stored as the bytes 00 03 00 00. The size is tested first, so a very
            // short table is not read past its end.
            const bool noNames = post.size() >= 4 && post[0] == 0 && post[1] == 3 && post[2] == 0 && post[3] == 0;
            EXPECT_EQ(font.GlyphNames().empty(), noNames) << path;
        } catch (const std::runtime_error& e) {
            ++failed;
            EXPECT_TRUE(Contains(e.what(), path)) << e.what();
        }
        const Outcome full = WithoutGlyphRemarks(ViaObject(path));
        // A "post" version the reader does not know stops the full load only, so the short path
        // must then succeed. In the other cases both have to agree in result, text and messages.
        if (full.loaded || !Contains(full.text, "post table of version"))
            EXPECT_EQ(ViaFullName(path), full);
        else
            EXPECT_TRUE(ViaFullName(path).loaded) << path;
    }
    std::cout << "[ fonts    ] " << loaded << " loaded, " << failed << " rejected\n";
    // A folder without TrueType files says nothing about the reader, so the test is skipped and
    // not failed.
    if (loaded + failed == 0)
        GTEST_SKIP() << "no TrueType files installed";
    // Without this, a reader that refused every installed font with a proper message would pass.
    EXPECT_GT(loaded, 0);

    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(dejavu)) {
        EXPECT_EQ(GetFontFullName(dejavu), "DejaVu Sans");
    }
}

} // namespace
