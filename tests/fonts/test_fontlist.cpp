/*
 * Runs font list text through ParseFontList into a TFontTable and checks what comes out: the
 * entries, the counts of read and dropped lines, and the end marker flag. Entries are numbered
 * from 1 by their line, and later tests rely on that, as ListItems packs the number into each item
 * text and ItemEntryNumber with Entry leads back from the text to the entry. The two code page
 * conversions are checked apart from the tables, in both directions. The last tests read real
 * files through ReadFontList from a folder made anew for each test.
 */
#include "fonts/FontList.h"

#include "core/Globals.h"
#include "ProgramState.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One entry in the order of the file's fields: key, display, regular, bold,
// bold italic, italic.
using Fields = std::array<std::string, 6>;

// Bold italic comes before italic here. A parser that stored the fifth field in ItalicFile would
// therefore fail the comparison instead of passing with two names swapped.
Fields FileOrder(const TFontEntry& e)
{
    return {e.KeyName, e.DisplayName, e.RegularFile, e.BoldFile, e.BoldItalicFile, e.ItalicFile};
}

// Takes over every entry, empty ones too, so that comparing the result checks each entry's
// position as well as its text. The position matters because an entry's number is its index plus
// one.
std::vector<Fields> FileOrder(const TFontTable& table)
{
    std::vector<Fields> out;
    for (const TFontEntry& e : table.entries)
        out.push_back(FileOrder(e));
    return out;
}

// The size of expected also serves as the expected number of entries read, so a case must list its
// empty entries and stay within MainFontsCapacity.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<Fields> expected;
    // True where a line has '..' as its exact seventh field. The line itself still belongs in
    // expected, the lines after it do not.
    bool endMarker;
};

// What an empty line parses to: six empty strings. It stands in the expected lists because such a
// line takes up an entry number.
const Fields Empty{};

// The s suffix is needed for the NUL case: without it, adding '\0' to a literal would be pointer
// arithmetic and not append a byte.
std::vector<ParseCase> ParseCases()
{
    using namespace std::string_literals;
    // Two cases worth tracing: a '!' with 44 k's is 45 bytes and is cut to '!' with 39 k's, 40 in
    // all. In "!A\r\r\n" the first CR ends "!A", and as no LF follows it, the second CR ends an
    // empty line and takes the LF with it. The literal after \x1a is split because 'c' is a hex
    // digit and would be drawn into the escape.
    return {
        {"six fields go to their fields in file order",
         "!Arial;Arial;ARIAL;ARIALBD;ARIALBI;ARIALI\r\n",
         {{"!Arial", "Arial", "ARIAL", "ARIALBD", "ARIALBI", "ARIALI"}}, false},
        {"seventh field '..' is the last line read and stays",
         "!A;A;A1;A2;A3;A4;..\r\n!B;B;B1;B2;B3;B4\r\n",
         {{"!A", "A", "A1", "A2", "A3", "A4"}}, true},
        {"line holding only '..' is an entry, reading goes on",
         "..\r\n!B;B\r\n",
         {{"..", "", "", "", "", ""}, {"!B", "B", "", "", "", ""}}, false},
        {"'..' as a field before the seventh is no marker",
         "!A;A;..\r\n!B\r\n",
         {{"!A", "A", "..", "", "", ""}, {"!B", "", "", "", "", ""}}, false},
        {"text after the sixth field that is not exactly '..' is ignored",
         "a;b;c;d;e;f;..;\r\ng;h;i;j;k;l;.. \r\nm;n;o;p;q;r;...\r\ns;t;u;v;w;x;y;..\r\nz\r\n",
         {{"a", "b", "c", "d", "e", "f"}, {"g", "h", "i", "j", "k", "l"},
          {"m", "n", "o", "p", "q", "r"}, {"s", "t", "u", "v", "w", "x"}, {"z", "", "", "", "", ""}},
         false},
        {"long fields are cut to 40 and 8 bytes",
         "!" + std::string(44, 'k') + ";" + std::string(45, 'd') + ";REGULAR12;B;BI;ITALIC123\r\n",
         {{"!" + std::string(39, 'k'), std::string(40, 'd'), "REGULAR1", "B", "BI", "ITALIC12"}}, false},
        {"exact capacities are kept whole",
         std::string(40, 'k') + ";" + std::string(40, 'd') + ";12345678\r\n",
         {{std::string(40, 'k'), std::string(40, 'd'), "12345678", "", "", ""}}, false},
        {"three fields leave bold, bold italic and italic empty",
         "!Solo;Solo Sans;SOLO\r\n",
         {{"!Solo", "Solo Sans", "SOLO", "", "", ""}}, false},
        {"empty line in the middle takes an entry number",
         "!A;A\r\n\r\n!C;C\r\n",
         {{"!A", "A", "", "", "", ""}, Empty, {"!C", "C", "", "", "", ""}}, false},
        {"last line without CR is read",
         "!A;A\r\n!B;B;B1",
         {{"!A", "A", "", "", "", ""}, {"!B", "B", "B1", "", "", ""}}, false},
        {"a final CR LF adds no entry", "!A;A\r\n", {{"!A", "A", "", "", "", ""}}, false},
        {"an empty last line after the final CR LF is an entry",
         "!A;A\r\n\r\n", {{"!A", "A", "", "", "", ""}, Empty}, false},
        {"a lone CR ends a line", "!A;A\r!B;B\r",
         {{"!A", "A", "", "", "", ""}, {"!B", "B", "", "", "", ""}}, false},
        {"a lone LF is ordinary text", "!A;A\n!B;B\r\n",
         {{"!A", "A\n!B", "B", "", "", ""}}, false},
        {"LF only after the first CR belongs to the line end", "!A\r\r\n!B\n\r\n!C",
         {{"!A", "", "", "", "", ""}, Empty, {"!B\n", "", "", "", "", ""}, {"!C", "", "", "", "", ""}},
         false},
        {"Ctrl-Z ends the file", "!A;A\r\n\x1a!B;B\r\n", {{"!A", "A", "", "", "", ""}}, false},
        {"Ctrl-Z inside a line ends it and the file", "!A;Ab\x1a" "c;X\r\n!B\r\n",
         {{"!A", "Ab", "", "", "", ""}}, false},
        {"an empty file yields one empty entry", "", {Empty}, false},
        {"blanks are kept and nothing is unquoted", " !A ;\"B\"; C \r\n",
         {{" !A ", "\"B\"", " C ", "", "", ""}}, false},
        {"bytes of the code page stay raw", "!\xC4gypt;\xC4gypt \x80;AEGYPT\r\n",
         {{"!\xC4gypt", "\xC4gypt \x80", "AEGYPT", "", "", ""}}, false},
        {"NUL bytes are ordinary text", "!A"s + '\0' + "x;D\r\n",
         {{"!A"s + '\0' + "x", "D", "", "", "", ""}}, false},
    };
}

} // namespace

// NextField returns the text before the first semicolon and shortens its argument to what follows,
// so repeated calls walk along a line.
TEST(FontList, NextFieldCutsOneFieldOffTheFront)
{
    // In "a;;b" the second semicolon stays in the rest, so the next call yields an empty field. An
    // empty line and a lone ";" give the same result, which means a caller cannot tell a missing
    // field from an empty one.
    struct Case {
        std::string line, field, rest;
    } cases[] = {
        {"a;b;c", "a", "b;c"}, {"abc", "abc", ""}, {"", "", ""},
        {";", "", ""},         {";x", "", "x"},    {"a;;b", "a", ";b"},
    };
    for (const Case& c : cases) {
        // A copy, because NextField changes the string it is given and the case is const.
        std::string line = c.line;
        EXPECT_EQ(NextField(line), c.field) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

// Each case gets a fresh table with room for all its lines, so nothing may be dropped and the
// entries read must equal the entries expected.
TEST(FontList, ParsesTheEdgeCasesOfTheFormat)
{
    for (const ParseCase& c : ParseCases()) {
        SCOPED_TRACE(c.name);
        TFontTable table(MainFontsCapacity);
        const TFontListReadResult r = ParseFontList(c.text, table);
        EXPECT_EQ(FileOrder(table), c.expected);
        // Empty entries count as read: the empty file gives 1, not 0.
        EXPECT_EQ(r.read, c.expected.size());
        EXPECT_EQ(r.endMarker, c.endMarker);
        EXPECT_FALSE(r.Truncated());
    }
}

// The second text is shorter on purpose. Appending would leave four entries and overwriting
// without clearing three; only a real replacement leaves one.
TEST(FontList, ReadingReplacesThePreviousEntries)
{
    TFontTable table(MainFontsCapacity);
    ParseFontList("!A\r\n!B\r\n!C\r\n", table);
    ParseFontList("!X", table);
    ASSERT_EQ(table.Count(), 1u);
    EXPECT_EQ(table.entries[0].KeyName, "!X");
}

// Reading goes on past a full table so that the surplus can be counted. Keys are numbered by line,
// which shows that the entries kept are the first ones and in order.
TEST(FontList, KeepsTheFirstEntriesUpToTheCapacityAndCountsTheRest)
{
    struct Case {
        const char* name;
        std::size_t capacity;
        std::string text;
        std::size_t kept, dropped;
    } cases[] = {
        {"exactly full", 3, "!1\r\n!2\r\n!3\r\n", 3, 0},
        {"two over", 3, "!1\r\n!2\r\n!3\r\n!4\r\n!5", 3, 2},
        {"end marker past the capacity stops the count", 2, "!1\r\n!2\r\n!3;;;;;;..\r\n!4\r\n", 2, 1},
        {"end marker within the capacity", 5, "!1\r\n!2;;;;;;..\r\n!3\r\n", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFontTable table(c.capacity);
        const TFontListReadResult r = ParseFontList(c.text, table);
        EXPECT_EQ(table.Count(), c.kept);
        // The read count covers stored entries alone; the number of lines met is read plus
        // dropped.
        EXPECT_EQ(r.read, c.kept);
        EXPECT_EQ(r.dropped, c.dropped);
        EXPECT_EQ(r.Truncated(), c.dropped > 0);
        for (std::size_t i = 0; i < table.Count(); ++i)
            EXPECT_EQ(table.entries[i].KeyName, "!" + std::to_string(i + 1));
    }
}

// The capacities are written out as numbers here, so a change to GroupCapacity shows up as a
// failure.
TEST(FontList, GroupTablesHoldTheirCapacityAndNoMore)
{
    struct Case {
        FontGroup group;
        std::size_t capacity;
    } cases[] = {{FontGroup::Main, 1200}, {FontGroup::Serials, 1000}, {FontGroup::Printworks, 760}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        std::string text;
        // Runs to one line more than fits. For Printworks that is 761 lines, of which !F760 is the
        // last one kept and !F761 the one dropped.
        for (std::size_t i = 1; i <= c.capacity + 1; ++i)
            text += "!F" + std::to_string(i) + ";Font\r\n";
        TFontTable table(GroupCapacity(c.group));
        const TFontListReadResult r = ParseFontList(text, table);
        EXPECT_EQ(table.Count(), c.capacity);
        EXPECT_EQ(r.dropped, 1u);
        EXPECT_EQ(table.entries.back().KeyName, "!F" + std::to_string(c.capacity));
    }
}

// An item text is the key's first character, after one leading '!' is taken off, followed by the
// entry number. For "!!Bang" as entry 1 the second '!' remains, giving "!1".
TEST(FontList, ItemTextsListingAndEntryNumbers)
{
    struct Case {
        const char* key;
        std::size_t number;
        // The standard set lists a key that has the '!' mark and at least one more character; the
        // bonus set needs no mark. A bare "!" has nothing left after the mark and is listed in
        // neither.
        bool listedStandard, listedBonus;
        std::string text;
    } cases[] = {
        {"!Arial", 12, true, true, "A12"},
        {"Arial", 12, false, true, "A12"},
        {"!", 3, false, false, ""},
        {"", 3, false, false, ""},
        {"..", 7, false, true, ".7"},
        {"!!Bang", 1, true, true, "!1"},
        {"!\xC4gypt", 1000, true, true, "\xC4" "1000"},
        {" !Blank", 5, false, true, " 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TFontEntry e;
        e.KeyName = c.key;
        EXPECT_EQ(IsListed(e, false), c.listedStandard);
        EXPECT_EQ(IsListed(e, true), c.listedBonus);
        EXPECT_EQ(ItemText(e, c.number), c.text);
        // A key that gives no item text has no number to read back, so the round trip is checked
        // for the others alone.
        if (!c.text.empty()) {
            EXPECT_EQ(ItemEntryNumber(c.text), static_cast<long long>(c.number));
        }
    }
}

// Six entries are read: the empty line is number 3, ".." number 5 and the bare "!" number 6.
// Skipped entries keep their numbers, so the standard items are 1 and 4 and not 1 and 2.
TEST(FontList, ListItemsFollowTheMarkerWithGapsInTheNumbers)
{
    TFontTable table(MainFontsCapacity);
    ParseFontList("!Alpha;A\r\nBeta;B\r\n\r\n!Gamma;G\r\n..\r\n!\r\n", table);
    ASSERT_EQ(table.Count(), 6u);

    // Joins text and number, as in "G4=4", so that one comparison covers both members and the
    // order.
    auto texts = [](const std::vector<TFontListItem>& items) {
        std::vector<std::string> out;
        for (const auto& item : items)
            out.push_back(item.text + "=" + std::to_string(item.number));
        return out;
    };
    EXPECT_EQ(texts(ListItems(table, false)), (std::vector<std::string>{"A1=1", "G4=4"}));
    EXPECT_EQ(texts(ListItems(table, true)),
              (std::vector<std::string>{"A1=1", "B2=2", "G4=4", ".5=5"}));
    // The way back from a selected item: its text gives the number, and the number gives the very
    // entry in the table, at index number minus one.
    for (const TFontListItem& item : ListItems(table, true))
        EXPECT_EQ(table.Entry(ItemEntryNumber(item.text)), &table.entries[item.number - 1]);
}

// The first character is skipped and the rest must be digits throughout. Anything else, and a
// number too large to hold, gives 0, which no entry has. "A007" and "A3" are proper numbers, but
// Entry refuses them because the table ends at 2.
TEST(FontList, ItemTextsThatAreNoEntryNumberFindNoEntry)
{
    TFontTable table(MainFontsCapacity);
    ParseFontList("!A\r\n!B\r\n", table);
    struct Case {
        std::string text;
        long long number;
    } cases[] = {
        {"A1", 1}, {"B2", 2}, {"A007", 7}, {"A3", 3},
        {"", 0}, {"A", 0}, {"A0", 0}, {"A-1", 0}, {"A+1", 0}, {"A 1", 0}, {"A1 ", 0},
        {"A1x", 0}, {"A99999999999999999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ItemEntryNumber(c.text), c.number);
        const bool inTable = c.number >= 1 && c.number <= 2;
        EXPECT_EQ(table.Entry(ItemEntryNumber(c.text)) != nullptr, inTable);
    }
    // A negative number has to be refused before it is turned into an index.
    EXPECT_EQ(table.Entry(-1), nullptr);
}

// Each case is converted both ways. The five bytes to which the code page assigns no character
// become the control characters of the same value, which keeps them from being lost on the way
// back.
TEST(FontList, DecodesWindows1252)
{
    struct Case {
        std::string bytes, utf8;
    } cases[] = {
        {"Arial", "Arial"},
        {"\xC4gypt \xE9t\xE9 \xDF", "\u00C4gypt \u00E9t\u00E9 \u00DF"},
        {"\x80 \x84 \x8A \x99 \x9F", "\u20AC \u201E \u0160 \u2122 \u0178"},
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
        {"\xA0\xFF", "\u00A0\u00FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8) << c.bytes;
        // Starts out false, so the check below passes only if the conversion sets it.
        bool ok = false;
        EXPECT_EQ(Utf8ToCp1252(c.utf8, '?', &ok), c.bytes) << c.bytes;
        EXPECT_TRUE(ok);
    }

    // All 256 byte values in one string, NUL included: the round trip must lose none and must not
    // stop at the NUL.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    bool ok = false;
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all), '?', &ok), all);
    EXPECT_TRUE(ok);
}

TEST(FontList, EncodingReplacesWhatTheCodePageCannotHold)
{
    struct Case {
        std::string utf8, bytes;
    } cases[] = {
        {"\u03A9mega", "?mega"},          // not in the code page
        {"a\xC3", "a?"},                  // cut sequence
        {"\xC0\xAF", "??"},               // overlong
        {"\xED\xA0\x80", "???"},          // surrogate
        {"\xF0\x9F\x98\x80!", "?!"},      // outside the BMP
    };
    for (const Case& c : cases) {
        // Starts out true, so that a conversion which forgets to report the replacement fails.
        bool ok = true;
        EXPECT_EQ(Utf8ToCp1252(c.utf8, '?', &ok), c.bytes);
        EXPECT_FALSE(ok);
    }
}

// Gives each test its own folder, named after the process and the test so that runs side by side
// do not meet.
class FontListFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() /
               ("glyphora-fontlist-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process number may have left files here; removing a folder
        // that does not exist is no error.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const fs::path& relative, const std::string& bytes)
    {
        // An ofstream creates the file but not the folders above it.
        fs::create_directories((root / relative).parent_path());
        // Binary mode keeps the CR LF pairs as they are given. The stream is a temporary, so the
        // file is closed and complete when the statement ends.
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }

    ProgramStateGuard state;
    fs::path root;
};

// Folder and file names differ in case from file to file, so on a case-sensitive disc the path has
// to be matched against what is there. Printworks is asked for with the bonus flag set and still
// gets the file from UCD.
TEST_F(FontListFile, ReadsGroupFilesWhateverTheCaseOnDisc)
{
    Write("qmsys/mcd/fonts.lst", "!Main;Main\r\n");
    Write("qmsys/BON/Fonts.Lst", "Bonus;Bonus\r\n");
    Write("qmsys/Scd/FONTS.LST", "!Serial;Serial\r\n");
    Write("qmsys/UCD/fonts.LST", "!Print;Print;;;;;..\r\nx\r\n");
    MediaRoot = root.string() + "/";

    struct Case {
        FontGroup group;
        bool bonus;
        const char* key;
    } cases[] = {{FontGroup::Main, false, "!Main"}, {FontGroup::Main, true, "Bonus"},
                 {FontGroup::Serials, false, "!Serial"}, {FontGroup::Printworks, true, "!Print"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TFontTable table(GroupCapacity(c.group));
        ReadFontList(FontListPath(c.group, c.bonus), table);
        ASSERT_EQ(table.Count(), 1u);
        EXPECT_EQ(table.entries[0].KeyName, c.key);
    }
}

TEST_F(FontListFile, FailuresNameTheReasonAndThePathAndKeepTheTable)
{
    fs::create_directories(root / "folder");
    Write("locked", "!A\r\n");
#ifdef _WIN32
    const bool canLock = false; // permission bits only make a Windows file read-only
#else
    // Taking all permissions away does not hinder TearDown, since deleting a file on POSIX systems
    // depends on the rights to its folder.
    const bool canLock = ::geteuid() != 0; // root reads everything
    fs::permissions(root / "locked", fs::perms::none);
#endif

    struct Case {
        std::string path;
        EFontListError::Reason reason;
        const char* text;
    } cases[] = {
        {(root / "missing.lst").string(), EFontListError::Reason::NotFound, "file not found"},
        {(root / "nofolder" / "FONTS.LST").string(), EFontListError::Reason::NotFound, "file not found"},
        {(root / "folder").string(), EFontListError::Reason::IsFolder, "folder"},
        {(root / "locked").string(), EFontListError::Reason::AccessDenied, "access denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Where the file cannot be made unreadable, the read would succeed and the case would
        // prove nothing.
        if (c.reason == EFontListError::Reason::AccessDenied && !canLock)
            continue;
        TFontTable table(MainFontsCapacity);
        // Puts in an entry first, so that a read which clears the table before it fails is
        // noticed.
        ParseFontList("!Old\r\n", table);
        try {
            ReadFontList(c.path, table);
            // Records the failure without leaving the test, so the table check below and the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EFontListError& e) {
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.path(), c.path);
            const std::string message = e.what();
            EXPECT_NE(message.find(c.path), std::string::npos) << message;
            EXPECT_NE(message.find(c.text), std::string::npos) << message;
        }
        ASSERT_EQ(table.Count(), 1u);
        EXPECT_EQ(table.entries[0].KeyName, "!Old");
    }
}
