// glyphora-master, run as a program on a handful of the system's free fonts.
#include "files/zkTTF.h"
#include "fonts/FontList.h"
#include "MasterRun.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using namespace master_test;

// One font list of the mastered tree with the folders that belong to it. All paths are relative to
// the root of the tree.
struct Group {
    const char* list;
    const char* fonts;
    const char* extension;
    const char* pictures;
    // Size given to the TFontTable that the list is read into.
    std::size_t capacity;
    // Handed to IsListed, which decides with it whether an entry counts as being on the CD.
    bool bonus;
};

// The main list has to stay first, since the tests single it out as Groups[0]. The bonus fonts
// keep their pictures in the same folder as the second group, so file names must not repeat
// between those two lists.
const Group Groups[] = {
    {"QMSYS/MCD/FONTS.LST", "TTFONTS", ".TTF", "QMSYS/MCD", MainFontsCapacity, false},
    {"QMSYS/SCD/FONTS.LST", "STFONTS", ".TTF", "QMSYS/SCD", SerialsFontsCapacity, false},
    {"QMSYS/UCD/FONTS.LST", "UTFONTS", ".TTF", "QMSYS/UCD", PrintworksFontsCapacity, false},
    {"QMSYS/BON/FONTS.LST", "QMSYS/BON", ".TXX", "QMSYS/SCD", MainFontsCapacity, true},
};

class Master : public ::testing::Test {
protected:
    // The tree is shared by the tests of the build (see SharedMasteredTree);
    // Work is this process's own.
    static void SetUpTestSuite()
    {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Ids come round again, so whatever an earlier process left under the same name is cleared
        // first.
        work = fs::temp_directory_path() / ("glyphora-master-test-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
        const SharedTree shared = SharedMasteredTree("master", [](const fs::path&) { return QStringList{}; });
        fonts = shared.fonts;
        tree = shared.tree;
        first = shared.run;
    }
    // Removes the private folder only. The shared tree stays, because other tests of the build use
    // it too.
    static void TearDownTestSuite() { fs::remove_all(work); }

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test looks at a tree
    // whose mastering run failed.
    void SetUp() override { ASSERT_EQ(first.code, 0) << first.out << first.err; }

    // Reads a list afresh and returns its entries by value. The read result is dropped here;
    // ListsReadBackAsTheProgramReadsThem checks the end marker and truncation.
    static std::vector<TFontEntry> Entries(const Group& g)
    {
        TFontTable table(g.capacity);
        ReadFontList((tree / g.list).string(), table);
        return table.entries;
    }

    static inline fs::path work, fonts, tree;
    static inline ToolRun first;
};

TEST_F(Master, ListsReadBackAsTheProgramReadsThem)
{
    // Gathered over all the lists and checked after the loop, so one byte above ASCII in any of
    // them is enough.
    bool nonAscii = false;
    for (const Group& g : Groups) {
        SCOPED_TRACE(g.list);
        const std::string bytes = ReadBytes(tree / g.list);
        // Windows text: every line ends in CR LF, the last one too.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') {
                // If CR were the very last byte, index i + 1 would give the string's terminating
                // null, so the check fails instead of reading past the end.
                EXPECT_EQ(bytes[i + 1], '\n') << "at " << i;
            }
            if (bytes[i] == '\n') {
                EXPECT_EQ(bytes[i - 1], '\r') << "at " << i;
            }
            // The cast matters where char is signed: a byte such as 0xE4 would be negative there
            // and never reach 0x80.
            nonAscii = nonAscii || static_cast<unsigned char>(bytes[i]) >= 0x80;
        }
        // The line with the end marker is counted as well, so equality with the table's count
        // below means that this line holds an entry too.
        const std::size_t lines = std::count(bytes.begin(), bytes.end(), '\n');

        TFontTable table(g.capacity);
        const TFontListReadResult r = ReadFontList((tree / g.list).string(), table);
        EXPECT_TRUE(r.endMarker);
        EXPECT_FALSE(r.Truncated());
        EXPECT_EQ(table.Count(), lines); // nothing after the end marker
        EXPECT_GE(table.Count(), 1u);
        // Five bytes: the three of the marker, then CR and LF.
        EXPECT_EQ(bytes.substr(bytes.size() - 5), ";..\r\n");

        // List order is alphabetical by display name.
        std::vector<std::string> names;
        for (const TFontEntry& e : table.entries)
            names.push_back(Cp1252ToUtf8(e.DisplayName));
        // The comparison takes its strings by value and lowers the copies, so names stays as it
        // was. Names that differ only in case count as equal and may stand in either order.
        EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](std::string a, std::string b) {
            std::transform(a.begin(), a.end(), a.begin(), ::tolower);
            std::transform(b.begin(), b.end(), b.begin(), ::tolower);
            return a < b;
        }));
        // Serials, Printworks and the bonus set list every entry (the main
        // list is checked below).
        if (g.list != Groups[0].list) {
            for (const TFontEntry& e : table.entries) {
                EXPECT_TRUE(IsListed(e, g.bonus)) << e.KeyName;
            }
        }
    }
    EXPECT_TRUE(nonAscii) << "a display name of another script carries its German script name";

    // The main list also names fonts of other editions, without the marker.
    const auto main = Entries(Groups[0]);
    const auto unmarked = std::count_if(main.begin(), main.end(), [](const TFontEntry& e) {
        return !IsListed(e, false);
    });
    // Both kinds must occur in the main list: at least one entry without the marker, and not all
    // of them.
    EXPECT_GE(unmarked, 1);
    EXPECT_LT(static_cast<std::size_t>(unmarked), main.size());
}

TEST_F(Master, EveryListedFileIsThereWithItsExactNameAndIsReadable)
{
    // Spans all the groups, so a file name may be used once in the whole tree, not just once in
    // its list.
    std::set<std::string> seen;
    std::set<std::string> shipped; // font files the lists lead to
    for (const Group& g : Groups) {
        SCOPED_TRACE(g.list);
        for (const TFontEntry& e : Entries(g)) {
            SCOPED_TRACE(e.KeyName);
            const bool onCd = IsListed(e, g.bonus);
            // The picture's path is built from this name further down, so an entry without a
            // regular file ends the test.
            ASSERT_FALSE(e.RegularFile.empty());
            // An empty name means that the family lacks this style. Only the regular style is
            // compulsory.
            for (const std::string* name : {&e.RegularFile, &e.ItalicFile, &e.BoldFile, &e.BoldItalicFile}) {
                if (name->empty())
                    continue;
                // The whole name must match: one to eight capitals or digits, without the
                // extension. "ARIAL1" passes, "Arial1" and a name of nine characters do not.
                EXPECT_TRUE(std::regex_match(*name, std::regex("[A-Z0-9]{1,8}"))) << *name;
                EXPECT_TRUE(seen.insert(*name).second) << *name << " is used twice";
                const fs::path file = tree / g.fonts / (*name + g.extension);
                // For an entry that is not on the CD the file has to be absent, and the checks
                // that open it are skipped.
                if (!onCd) {
                    EXPECT_FALSE(fs::exists(file)) << "a font of another edition is not on the CD";
                    continue;
                }
                ASSERT_TRUE(fs::is_regular_file(file)) << file;
                EXPECT_FALSE(GetFontFullName(file.string()).empty()) << file;
                // Kept relative to the tree, the same form in which the folder scan below looks
                // files up.
                shipped.insert(fs::relative(file, tree).string());
            }
            // There is one picture for each family, named after its regular file, and none for a
            // family that is not on the CD.
            const fs::path picture = tree / g.pictures / (e.RegularFile + ".gif");
            EXPECT_EQ(fs::exists(picture), onCd) << picture;
        }
    }
    // Nothing on the CD that no list leads to.
    for (const Group& g : Groups)
        for (const auto& f : fs::directory_iterator(tree / g.fonts)) {
            // This is the opposite direction to the loop above: from the files back to the lists.
            // Lists, licences and pictures in these folders are passed over by their extension.
            const std::string ext = f.path().extension().string();
            if (ext == ".TTF" || ext == ".TXX") {
                EXPECT_TRUE(shipped.count(fs::relative(f.path(), tree).string())) << f.path();
            }
        }
    // The licences travel with the fonts.
    for (const char* folder : {"TTFONTS", "STFONTS", "UTFONTS", "QMSYS/BON"}) {
        const std::string index = ReadBytes(tree / folder / "LICENSES.TXT");
        for (const auto& f : fs::directory_iterator(tree / folder)) {
            const std::string name = f.path().filename().string();
            if (f.path().extension() == ".TTF" || f.path().extension() == ".TXX") {
                EXPECT_NE(index.find(name), std::string::npos) << name << " has no licence entry";
            }
        }
        // A name ends at a space, comma or line end, so "LICENSE-A.txt, LICENSE-B.txt" gives two
        // names. Each must be a file in the same folder as the index.
        const std::regex licence("LICENSE-[^ ,\r\n]+");
        for (auto it = std::sregex_iterator(index.begin(), index.end(), licence); it != std::sregex_iterator(); ++it) {
            EXPECT_TRUE(fs::is_regular_file(tree / folder / it->str())) << it->str();
        }
    }
    // Files the reader refuses are left out, each with a line that says why.
    for (const char* name : {"Rejected.ttf", "Broken.ttf"}) {
        EXPECT_NE(first.err.find(std::string("skip ") + (fonts / name).string()), std::string::npos) << first.err;
    }
}

TEST_F(Master, PicturesOpenWithTheirSizesAndDepths)
{
    // Every file the tool writes gets the same mode (the catalog's stands for
    // them), so that another user can read a tree mastered under any umask
    // that lets him read the catalog.
    const fs::perms written = fs::status(tree / "HTML/index.htm").permissions();
    // Counted so that empty picture folders cannot let the test pass without a single check.
    int gifs = 0;
    for (const char* folder : {"QMSYS/MCD", "QMSYS/SCD", "QMSYS/UCD"})
        for (const auto& f : fs::directory_iterator(tree / folder)) {
            if (f.path().extension() != ".gif")
                continue;
            ++gifs;
            SCOPED_TRACE(f.path().string());
            EXPECT_EQ(fs::status(f.path()).permissions(), written);
            // A GIF with a global colour table of at most 256 colours.
            const std::string bytes = ReadBytes(f.path());
            // The GIF signature takes 6 bytes and the screen descriptor 7. The bytes read below,
            // up to index 10, lie within these 13.
            ASSERT_GE(bytes.size(), 13u);
            EXPECT_TRUE(bytes.rfind("GIF87a", 0) == 0 || bytes.rfind("GIF89a", 0) == 0);
            // The top bit of the packed byte says that a global colour table follows.
            EXPECT_TRUE(std::uint8_t(bytes[10]) & 0x80);
            // The low three bits n stand for 2 << n colours: 3 gives 16, 7 gives 256.
            EXPECT_LE(2 << (std::uint8_t(bytes[10]) & 7), 256);
            QImageReader reader(QString::fromStdString(f.path().string()));
            EXPECT_EQ(reader.format(), "gif");
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
            // The width is stored low byte first: 0x81 and 0x01 give 129 + 256 = 385.
            EXPECT_EQ(image.width(), std::uint8_t(bytes[6]) | (std::uint8_t(bytes[7]) << 8));
            EXPECT_LE(image.width(), 385);
            EXPECT_LE(image.height(), 408);
        }
    EXPECT_GE(gifs, 5);

    // One drawing stored at four colour depths. The file name is stem, suffix and ".BMP", and
    // suffix i goes with depths[i] below.
    struct Set {
        std::string stem;
        const char* suffixes[4];
        int width, height;
    };
    std::vector<Set> sets = {{"ttl", {"_16", "_256", "_hi", "_hix"}, 620, 426},
                             {"ttle", {"_16", "_256", "_hi", "_hix"}, 620, 426}};
    // Two title sets and 19 pages of four files each make 84 bitmaps. The page suffixes are in
    // capitals, unlike those of the titles, which matters on a file system that tells case apart.
    for (int page = 1; page <= 19; ++page)
        sets.push_back({std::to_string(page), {"_16", "_256", "_HI", "_HIX"}, 597, 146});
    const int depths[4] = {4, 8, 16, 24};
    for (const Set& set : sets)
        for (int i = 0; i < 4; ++i) {
            const fs::path file = tree / "QMSYS/BMP" / (set.stem + set.suffixes[i] + ".BMP");
            SCOPED_TRACE(file.string());
            const std::string bytes = ReadBytes(file);
            // A BMP file header of 14 bytes and an info header of 40. Bytes 28 and 29 hold the
            // bits per pixel, low byte first.
            ASSERT_GE(bytes.size(), 54u);
            EXPECT_EQ(bytes.substr(0, 2), "BM");
            EXPECT_EQ(std::uint8_t(bytes[28]) | (std::uint8_t(bytes[29]) << 8), depths[i]);
            const QImage image(QString::fromStdString(file.string()));
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), QSize(set.width, set.height));
            // Only the depths up to 8 bits use a palette: at most 16 colours for 4 bits, 256 for
            // 8.
            if (depths[i] <= 8) {
                EXPECT_LE(image.colorCount(), 1 << depths[i]);
            }
        }
}

TEST_F(Master, SamplePagesCatalogAndFolders)
{
    for (int page = 1; page <= 19; ++page) {
        char name[16];
        // Page 1 becomes "tyvo01.pdf". The names take 11 bytes with the terminating null, so they
        // fit the buffer.
        std::snprintf(name, sizeof name, "tyvo%02d.pdf", page);
        const std::string pdf = ReadBytes(tree / name);
        SCOPED_TRACE(name);
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
        // The search starts 8 bytes before the end: 5 for the mark itself and up to 3 for line
        // ends after it.
        EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
        EXPECT_NE(pdf.find("/CreationDate (D:20000101000000"), std::string::npos) << "no time of writing";
        // The [^s] keeps the page tree's "/Type /Pages" from passing as a page.
        EXPECT_TRUE(std::regex_search(pdf, std::regex("/Type\\s*/Page[^s]"))) << "a page";
        // The cross-reference table points at the objects (the fixed date
        // must not have moved them).
        const std::size_t start = pdf.rfind("startxref");
        ASSERT_NE(start, std::string::npos);
        // Skips the 9 letters of "startxref"; stoul then passes over the line break and reads the
        // offset of the table.
        const std::size_t xref = std::stoul(pdf.substr(start + 9));
        ASSERT_EQ(pdf.compare(xref, 4, "xref"), 0);
        std::istringstream table(pdf.substr(xref + 4));
        int first = 0, count = 0;
        // The table opens with the number of its first object and the count of entries, so entry i
        // describes object first + i.
        table >> first >> count;
        EXPECT_GT(count, 3);
        for (int i = 0; i < count; ++i) {
            std::size_t offset = 0;
            std::string generation, kind;
            table >> offset >> generation >> kind;
            // Entries of kind "f" are free and point at no object.
            if (kind == "n") {
                // Compares the object's number and " 0 obj", which is 6 characters: for object 12
                // that is the 8 characters of "12 0 obj".
                EXPECT_EQ(pdf.compare(offset, std::to_string(first + i).size() + 6, std::to_string(first + i) + " 0 obj"), 0)
                    << "object " << first + i;
            }
        }
    }
    EXPECT_TRUE(fs::is_directory(tree / "QMSYS/IMG"));

    const std::string html = ReadBytes(tree / "HTML/index.htm");
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // Takes the quoted value of src or href. A value with a "#" in it does not match, so jumps
    // within the page are left out.
    const std::regex link("(?:src|href)=\"([^\"#]+)\"");
    std::set<std::string> targets;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1];
        EXPECT_EQ(target.find("://"), std::string::npos) << target;
        EXPECT_TRUE(fs::is_regular_file(tree / "HTML" / target)) << target;
        // Links are relative to the HTML folder and may climb out of it with "..". Both sides are
        // brought to canonical form, so "../tyvo19.pdf" equals the path built from the tree's
        // root.
        targets.insert(fs::weakly_canonical(tree / "HTML" / target).string());
    }
    // Every family with its sample picture, and every sample page.
    for (const Group& g : Groups)
        for (const TFontEntry& e : Entries(g))
            if (IsListed(e, g.bonus)) {
                EXPECT_TRUE(targets.count(fs::weakly_canonical(tree / g.pictures / (e.RegularFile + ".gif")).string()))
                    << e.RegularFile;
            }
    EXPECT_TRUE(targets.count(fs::weakly_canonical(tree / "tyvo19.pdf").string()));
}

// Two fresh runs, the second over an earlier tree.
TEST_F(Master, SameFontsGiveTheSameBytesAndReplaceAnEarlierTree)
{
    const fs::path once = work / "once";
    const ToolRun one = RunMaster({"--out", QString::fromStdString(once.string()), "--fonts",
                                   QString::fromStdString(fonts.string())});
    ASSERT_EQ(one.code, 0) << one.err;

    const fs::path again = work / "again";
    // An output folder that holds QMSYS is replaced, whereas
    // BadInputIsRefusedAndLeavesNothingBehind expects a folder with only a foreign file to be
    // refused.
    fs::create_directories(again / "QMSYS");
    WriteBytes(again / "QMSYS/STALE.TXT", "from an earlier tree");

    const ToolRun second = RunMaster({"--out", QString::fromStdString(again.string()), "--fonts",
                                  QString::fromStdString(fonts.string())});
    ASSERT_EQ(second.code, 0) << second.err;
    // The old tree must be replaced as a whole, not written over file by file, or the stale file
    // would survive.
    EXPECT_FALSE(fs::exists(again / "QMSYS/STALE.TXT"));
    EXPECT_FALSE(LeftoversBeside(again));
    ExpectSameTree(once, again);
}

// Pictures and pages are drawn on several threads; the files must not depend
// on how many there are or on which of them finishes first. Fresh runs on
// one, two and five threads give the same tree, and that is the shared tree
// (drawn on every core).
TEST_F(Master, AnyNumberOfThreadsGivesTheSameBytes)
{
    // Both spellings of the option are used: the number as an argument of its own, and joined with
    // "=".
    const struct {
        const char* folder;
        QStringList jobs;
    } runs[] = {
        {"one", {"--jobs", "1"}},
        {"two", {"--jobs", "2"}},
        {"five", {"--jobs=5"}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.folder);
        const fs::path out = work / run.folder;
        const ToolRun r = RunMaster(QStringList{"--out", QString::fromStdString(out.string()), "--fonts",
                                                QString::fromStdString(fonts.string())} +
                                    run.jobs);
        ASSERT_EQ(r.code, 0) << r.err;
        // Compares addresses to pass over the first run, which is the one the others are measured
        // against. This works because run is a reference into the array.
        if (&run != runs)
            ExpectSameTree(work / runs[0].folder, out);
    }
    ExpectSameTree(work / runs[0].folder, tree);
}

// Needs no mastered tree, so it does not use the fixture. It prepares its own fonts and a set of
// bad inputs, then runs the program once for each case.
TEST(MasterInput, BadInputIsRefusedAndLeavesNothingBehind)
{
    const fs::path work = PrepareFonts("master-input");
    const fs::path fonts = work / "fonts";
    const fs::path empty = work / "empty";
    const fs::path junk = work / "junk";
    const fs::path precious = work / "precious";
    fs::create_directories(empty);
    fs::create_directories(junk);
    WriteBytes(junk / "Broken.ttf", "no font");
    fs::create_directories(precious);
    WriteBytes(precious / "notes.txt", "keep me");
    // A regular file where a parent folder is needed, so "blocker/cd" cannot be created.
    WriteBytes(work / "blocker", "a file, not a folder");

    const QString f = QString::fromStdString(fonts.string());
    auto out = [&](const char* name) { return QString::fromStdString((work / name).string()); };
    // Exit code 2 stands for a faulty command line, 1 for arguments that parse but name something
    // unusable. The message needs to be only a part of the error output.
    struct Case {
        const char* name;
        QStringList args;
        int code;
        const char* message;
        fs::path target; // must not appear
    } cases[] = {
        {"missing font folder", {"--out", out("o1"), "--fonts", out("nowhere")}, 1, "does not exist", work / "o1"},
        {"no font files", {"--out", out("o2"), "--fonts", out("empty")}, 1, "no TrueType files", work / "o2"},
        {"no usable font", {"--out", out("o3"), "--fonts", out("junk")}, 1, "usable family", work / "o3"},
        {"output below a file", {"--out", out("blocker") + "/cd", "--fonts", f}, 1, "cannot", work / "blocker/cd"},
        {"output folder of other files", {"--out", out("precious"), "--fonts", f}, 1, "not replaced", {}},
        {"no output folder", {"--fonts", f}, 2, "--out is missing", {}},
        {"unknown option", {"--out", out("o4"), "--colour"}, 2, "unknown argument", work / "o4"},
        {"no thread count", {"--out", out("o5"), "--fonts", f, "--jobs"}, 2, "--jobs needs a number", work / "o5"},
        {"thread count no number", {"--out", out("o5"), "--fonts", f, "--jobs", "two"}, 2, "whole number", work / "o5"},
        {"no threads", {"--out", out("o5"), "--fonts", f, "--jobs=0"}, 2, "whole number", work / "o5"},
        {"thread count with junk", {"--out", out("o5"), "--fonts", f, "--jobs", "2x"}, 2, "whole number", work / "o5"},
        {"missing program", {"--out", out("o6"), "--fonts", f, "--program", out("nowhere")}, 1, "is not there",
         work / "o6"},
        {"image inside the tree", {"--out", out("o7"), "--fonts", f, "--iso", out("o7") + "/disc.iso"}, 1,
         "cannot lie inside", work / "o7"},
        {"image over a file of other data", {"--out", out("o8"), "--fonts", f, "--iso", out("precious") + "/notes.txt"},
         1, "is no ISO 9660 image", work / "o8"},
        {"missing Windows program", {"--out", out("o10"), "--fonts", f, "--windows-program", out("nowhere.exe")}, 1,
         "is not there", work / "o10"},
        {"Windows program no Windows program",
         {"--out", out("o10"), "--fonts", f, "--windows-program", out("precious") + "/notes.txt"}, 1,
         "is no Windows program", work / "o10"},
        {"image over a folder", {"--out", out("o9"), "--fonts", f, "--iso", out("empty")}, 1, "is no file",
         work / "o9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunMaster(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // The target is left empty where no output folder was named, or where the folder exists
        // beforehand and must stay.
        if (!c.target.empty()) {
            EXPECT_FALSE(fs::exists(c.target));
        }
    }
    // This file is also named as image and as Windows program in two cases, so its content shows
    // that neither run wrote to it. The count of one shows that nothing was added beside it.
    EXPECT_EQ(ReadBytes(precious / "notes.txt"), "keep me");
    EXPECT_EQ(std::distance(fs::directory_iterator(precious), fs::directory_iterator()), 1);
    for (const char* name : {"o1", "o2", "o3", "precious"}) {
        EXPECT_FALSE(LeftoversBeside(work / name)) << name;
    }
    // The checks after the preparation are all EXPECT, so a failing case neither hides the later
    // ones nor keeps the folder from being removed.
    fs::remove_all(work);
}

} // namespace
