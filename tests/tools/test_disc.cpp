// The disc image: mastered with --iso on a handful of fonts, listed by
// xorriso, extracted as a drive shows it with Rock Ridge and as one shows it
// without (plain ISO 9660 names in lower case), made read-only, and the
// program's start-up, font lists and picture lookup run on both trees.
#include "app/Program.h"
#include "app/Setmain.h"
#include "core/CdLayout.h"
#include "core/Globals.h"
#include "files/MediaPath.h"
#include "files/zkTTF.h"
#include "fonts/FontInst.h"
#include "fonts/FontList.h"
#include "platform/Zkprgman.h"
#include "ui/ColorDepth.h"
#include "ui/Controls.h"
#include "ui/zkImgMan.h"
#include "FakePlatform.h"
#include "MasterRun.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStandardPaths>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <set>

namespace {

using namespace master_test;

const fs::path SystemLibraries = "/usr/lib/x86_64-linux-gnu";
const QStringList WithoutRockRidge = {"-read_fs", "ecma119", "-ecma119_map", "lowercase"};
// What a reader without Rock Ridge that knows Joliet shows (Linux does so
// for a disc mounted with "norock"): the long names, no modes.
const QStringList Joliet = {"-read_fs", "norock"};

struct Listed {
    std::string mode, owner, date;
    std::uintmax_t size = 0;
};

// The image as `xorriso -find / -exec lsdl` lists it: path -> entry.
std::map<std::string, Listed> ListImage(const fs::path& image, const QStringList& readFs = {})
{
    const ToolRun run = RunTool("xorriso", QStringList{"-no_rc"} + readFs +
                                               QStringList{"-indev", QString::fromStdString(image.string()),
                                                           "-find", "/", "-exec", "lsdl", "--"});
    EXPECT_EQ(run.code, 0) << run.err;
    // "-r--r--r--    1 0        0            7186 Jan  1  2000 '/HTML/index.htm'"
    const std::regex line(R"(^(\S+)\s+\d+\s+(\S+)\s+(\S+)\s+(\d+)\s+(\S+\s+\d+\s+\d+)\s+'(.*)'$)");
    std::map<std::string, Listed> entries;
    std::istringstream lines(run.out);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line))
            entries[m[6]] = {m[1], m[2].str() + " " + m[3].str(), m[5], std::stoull(m[4])};
    }
    return entries;
}

// Extracts the whole image into a new folder and makes it read-only; false
// when osirrox failed.
bool Extract(const fs::path& image, const fs::path& folder, const QStringList& readFs)
{
    const ToolRun run = RunTool("osirrox", QStringList{"-no_rc"} + readFs +
                                               QStringList{"-indev", QString::fromStdString(image.string()),
                                                           "-extract", "/", QString::fromStdString(folder.string())});
    EXPECT_EQ(run.code, 0) << run.err;
    SetWritable(folder, false);
    return run.code == 0;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class Disc : public ::testing::Test {
protected:
    // The tree, its image and both extractions are shared by the tests of
    // the build (see SharedMasteredTree); Work is this process's own.
    static void SetUpTestSuite()
    {
        work = fs::temp_directory_path() / ("glyphora-disc-test-" + std::to_string(::getpid()));
        fs::remove_all(work);
        fs::create_directories(work);
        const SharedTree shared = SharedMasteredTree(
            "disc",
            [](const fs::path& folder) {
                return QStringList{"--iso", QString::fromStdString((folder / "glyphora.iso").string())};
            },
            [](const SharedTree& s) {
                const fs::path iso = s.folder / "glyphora.iso";
                return Extract(iso, s.folder / "rock", {}) && Extract(iso, s.folder / "plain", WithoutRockRidge) &&
                       Extract(iso, s.folder / "joliet", Joliet);
            });
        fonts = shared.fonts;
        tree = shared.tree;
        image = shared.folder / "glyphora.iso";
        rock = shared.folder / "rock";
        plain = shared.folder / "plain";
        joliet = shared.folder / "joliet";
        first = shared.run;
    }
    static void TearDownTestSuite()
    {
        SetWritable(work, true);
        fs::remove_all(work);
    }

    void SetUp() override { ASSERT_EQ(first.code, 0) << first.out << first.err; }

    static inline fs::path work, fonts, tree, image, rock, plain, joliet;
    static inline ToolRun first;
};

TEST_F(Disc, ImageHoldsTheTreeReadOnlyWithTheProgramRunnable)
{
    const std::map<std::string, Listed> listed = ListImage(image);
    std::size_t entries = 1; // the root
    ASSERT_TRUE(listed.count("/"));
    EXPECT_EQ(listed.at("/").mode, "dr-xr-xr-x");
    for (const auto& e : fs::recursive_directory_iterator(tree)) {
        const std::string path = "/" + fs::relative(e.path(), tree).string();
        SCOPED_TRACE(path);
        ++entries;
        const auto it = listed.find(path);
        ASSERT_NE(it, listed.end());
        const Listed& l = it->second;
        EXPECT_EQ(l.owner, "0 0");
        EXPECT_EQ(l.date, "Jan  1  2000");
        if (e.is_directory()) {
            EXPECT_EQ(l.mode, "dr-xr-xr-x");
            continue;
        }
        EXPECT_EQ(l.size, e.file_size());
        const bool runs = path == "/glyphora-starter" || path == "/autorun.sh";
        EXPECT_EQ(l.mode, runs ? "-r-xr-xr-x" : "-r--r--r--");
    }
    EXPECT_EQ(listed.size(), entries);
    EXPECT_TRUE(listed.count("/QMSYS/IMG")) << "the empty image library folder is on the disc";
    EXPECT_GT(listed.at("/glyphora-starter").size, 0u);

    // Joliet, for readers without Rock Ridge that know it: the same long,
    // mixed-case names.
    const std::map<std::string, Listed> joliet = ListImage(image, {"-read_fs", "norock"});
    std::vector<std::string> names, jolietNames;
    for (const auto& [path, l] : listed)
        names.push_back(path);
    for (const auto& [path, l] : joliet)
        jolietNames.push_back(path);
    EXPECT_EQ(jolietNames, names);

    const ToolRun pvd = RunTool("xorriso", {"-no_rc", "-indev", QString::fromStdString(image.string()), "-pvd_info"});
    EXPECT_TRUE(std::regex_search(pvd.out, std::regex("Volume Id\\s*:\\s*GLYPHORA_STARTER\\s*\n"))) << pvd.out;
    EXPECT_TRUE(std::regex_search(pvd.out, std::regex("Creation Time\\s*:\\s*2000010100000000"))) << pvd.out;
}

TEST_F(Disc, ExtractedTreesAreTheMasteredTreeInTheirNames)
{
    // With Rock Ridge: the tree itself, the program runnable.
    ExpectSameTree(tree, rock);
    for (const char* name : {"glyphora-starter", "autorun.sh"}) {
        EXPECT_NE(fs::status(rock / name).permissions() & fs::perms::others_exec, fs::perms::none) << name;
    }
    // Without: 8.3 names in lower case, the same number of files; the names
    // the program reads keep their spelling apart from case.
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(plain)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(std::regex_match(name, std::regex("[a-z0-9_]{1,8}(\\.[a-z0-9_]{1,3})?"))) << e.path();
        files += e.is_regular_file();
    }
    EXPECT_EQ(files, Tree(tree).size());
    for (const char* path : {"qmsys/mcd/fonts.lst", "qmsys/bon/fonts.lst", "qmsys/bmp/ttl_hix.bmp",
                             "qmsys/bmp/19_hix.bmp", "html/index.htm", "tyvo01.pdf", "autorun.sh"}) {
        EXPECT_TRUE(fs::is_regular_file(plain / path)) << path;
    }
    // The program's libraries and qt.conf, which the loader and Qt look for
    // under their long names, are listed with their short names: each pair
    // is the same file.
    std::set<std::string> listed;
    std::istringstream lines(ReadBytes(plain / "lib/names.txt"));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string shortName = line.substr(0, tab), longName = line.substr(tab + 1);
        listed.insert(longName);
        ASSERT_TRUE(fs::is_regular_file(plain / shortName)) << line;
        EXPECT_EQ(ReadBytes(plain / shortName), ReadBytes(rock / longName)) << line;
    }
    std::set<std::string> expected = {"qt.conf"};
    for (const auto& e : fs::recursive_directory_iterator(rock / "lib"))
        if (e.is_regular_file() && e.path().filename() != "names.txt")
            expected.insert(fs::relative(e.path(), rock).string());
    EXPECT_EQ(listed, expected);
}

// The program started from the root of each tree, as a user starts it from
// the mounted disc: start-up, the font window's lists, the files they lead
// to and the pictures by colour depth. Nothing on the disc changes.
TEST_F(Disc, ProgramRunsOnTheDiscWithAndWithoutRockRidge)
{
    const struct View {
        const char* name;
        fs::path root;
        const char* program;
        bool lowerCase;
    } views[] = {
        {"Rock Ridge", rock, "glyphora-starter", false},
        {"plain ISO 9660", plain, "glyphora", true},
    };
    // What the lists hold, read from the mastered tree.
    const struct ListCase {
        FontGroup group;
        bool bonus;
    } lists[] = {{FontGroup::Main, false}, {FontGroup::Serials, false}, {FontGroup::Printworks, false},
                 {FontGroup::Main, true}};
    std::vector<std::vector<TFontEntry>> expectedLists;
    for (const ListCase& l : lists) {
        TFontTable table(GroupCapacity(l.group));
        ReadFontList(tree.string() + "/" + FontListFile(l.group, l.bonus), table);
        ASSERT_GE(table.Count(), 1u);
        expectedLists.push_back(table.entries);
    }

    TestApp();
    for (const View& view : views) {
        SCOPED_TRACE(view.name);
        const auto before = Tree(view.root);
        {
            ProgramStateGuard state;
            FakePlatform platform;
            platform.registry[FontsKeyNT] = {};
            ScopedPlatform use{&platform};
            BoxAnswerer boxes;
            MessageCatcher messages;

            CommandLine = {(view.root / view.program).string()};
            ASSERT_TRUE(CreateWindows());
            EXPECT_EQ(MediaRoot, view.root.string() + "/");
            EXPECT_FALSE(Form1->TitleImage->Picture().isNull());

            // The font window (built after the main window's first paint, here
            // at once) tries the image library when it is shown and reads its
            // lists when it is activated.
            BuildOtherWindows();
            FontInstForm->FormShow();
            EXPECT_TRUE(ImageLibraryReady);
            FontInstForm->FormActivate();
            auto listedCount = [](const std::vector<TFontEntry>& entries, bool bonus) {
                return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                                      [&](const TFontEntry& e) { return IsListed(e, bonus); }));
            };
            EXPECT_EQ(FontInstForm->MainListBox->count(), listedCount(expectedLists[0], false));
            EXPECT_EQ(FontInstForm->SerialsListBox->count(), listedCount(expectedLists[1], false));
            EXPECT_EQ(FontInstForm->PrintworksListbox->count(), listedCount(expectedLists[2], false));

            for (std::size_t i = 0; i < std::size(lists); ++i) {
                const ListCase& l = lists[i];
                TFontTable table(GroupCapacity(l.group));
                const TFontListReadResult r = ReadFontList(FontListPath(l.group, l.bonus), table);
                EXPECT_TRUE(r.endMarker);
                ASSERT_EQ(table.Count(), expectedLists[i].size());
                for (const TFontEntry& e : table.entries) {
                    EXPECT_EQ(e.KeyName, expectedLists[i][&e - table.entries.data()].KeyName);
                    if (!IsListed(e, l.bonus))
                        continue;
                    SCOPED_TRACE(e.KeyName);
                    EXPECT_TRUE(MediaFileExists(MediaRoot + SamplePictureFile(l.group, l.bonus, e.RegularFile)));
                    for (const std::string* file : {&e.RegularFile, &e.ItalicFile, &e.BoldFile, &e.BoldItalicFile})
                        if (!file->empty()) {
                            const std::string path = MediaPath(MediaRoot + FontFile(l.group, l.bonus, *file));
                            EXPECT_FALSE(GetFontFullName(path).empty()) << path;
                        }
                }
            }

            // Pictures by colour depth, found under the names the disc shows.
            const struct Depth {
                int bits;
                const char* title;
                const char* page;
            } depths[] = {{24, "ttl_hix", "19_HIX"}, {8, "ttl_256", "19_256"}, {4, "ttl_16", "19_16"}};
            for (const Depth& d : depths) {
                SCOPED_TRACE(d.bits);
                platform.bitsPerPixel = d.bits;
                for (const auto& [set, stem] : {std::pair{TitlePictures(false), d.title},
                                                std::pair{SamplePagePictures(19), d.page}}) {
                    const std::string relative = ColorPictureFile(stem);
                    EXPECT_EQ(PictureForColorDepth(set), MediaRoot + (view.lowerCase ? Lower(relative) : relative));
                    EXPECT_FALSE(QImage(QString::fromStdString(PictureForColorDepth(set))).isNull());
                }
            }

            EXPECT_TRUE(MediaFileExists(MediaRoot + CatalogFile()));
            for (int page = 1; page <= SamplePageCount; ++page) {
                EXPECT_TRUE(MediaFileExists(MediaRoot + SamplePageDocument(page))) << page;
            }
            EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text;
            EXPECT_TRUE(messages.messages.empty()) << messages.messages.front();
            DestroyWindows();
            UnloadImageLibrary();
        }
        EXPECT_TRUE(Tree(view.root) == before) << "the program changed the disc";
    }
}

// A stand-in for the program that runs Body, with the run bit for everyone
// but where Runnable is false.
void WriteProgram(const fs::path& path, const std::string& body, bool runnable = true)
{
    WriteBytes(path, "#!/bin/sh\n" + body);
    fs::permissions(path, runnable ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec
                                   : fs::perms::owner_read | fs::perms::owner_write);
}

// autorun.sh starts the program beside it whatever the folder is called and
// however the script is called, under its short name where the disc shows
// no long names; its parameters go to the program, its exit code comes back.
TEST_F(Disc, AutorunStartsTheProgramBesideIt)
{
    const fs::path mounts = work / "mounts";
    const fs::path disc = mounts / "Disc 1 'x' $HOME * \\n";
    const fs::path dashed = mounts / "-n";
    const fs::path shortNames = mounts / "plain";
    const fs::path report = work / "started.txt";
    // A stand-in that tells how it was started.
    const std::string tell = "printf '%s\\n' \"$0\" \"$@\" > \"$GLYPHORA_REPORT\"\nexit 3\n";
    for (const fs::path& folder : {disc, dashed, shortNames}) {
        fs::create_directories(folder);
        fs::copy_file((folder == shortNames ? plain : rock) / "autorun.sh", folder / "autorun.sh");
        WriteProgram(folder / (folder == shortNames ? "glyphora" : "glyphora-starter"), tell);
    }
    const struct Call {
        const char* how;
        QString program;
        QStringList args;
        fs::path workDir;
        fs::path started;     // the program the script must have started
        qsizetype shellArgs;  // leading arguments that are the shell's
    } calls[] = {
        {"absolute path", QString::fromStdString((disc / "autorun.sh").string()), {"/NI"}, work,
         disc / "glyphora-starter", 0},
        {"from another folder", QString::fromStdString((disc.filename() / "autorun.sh").string()), {}, mounts,
         disc / "glyphora-starter", 0},
        {"through sh in its folder", "/bin/sh", {"autorun.sh", "E:/"}, disc, disc / "glyphora-starter", 1},
        {"folder starting with a dash", "/bin/sh", {"--", "-n/autorun.sh", "x"}, mounts,
         dashed / "glyphora-starter", 2},
        {"short names only", "/bin/sh", {"plain/autorun.sh", "a b"}, mounts, shortNames / "glyphora", 1},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.how);
        fs::remove(report);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("GLYPHORA_REPORT", QString::fromStdString(report.string()));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(c.workDir.string()));
        process.start(c.program, c.args);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 3) << process.readAllStandardError().toStdString();
        std::istringstream lines(ReadBytes(report));
        std::string started;
        std::getline(lines, started);
        const fs::path startedPath = fs::path(started).is_absolute() ? fs::path(started) : c.workDir / started;
        EXPECT_TRUE(fs::exists(startedPath) && fs::equivalent(startedPath, c.started)) << started;
        QStringList passed;
        for (std::string arg; std::getline(lines, arg);)
            passed << QString::fromStdString(arg);
        EXPECT_EQ(passed, c.args.mid(c.shellArgs));
    }
}

// Every path below a folder, relative to it; links are not followed.
std::set<std::string> Paths(const fs::path& root)
{
    std::set<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(root))
        paths.insert(e.path().lexically_relative(root).string());
    return paths;
}

// A folder of links to the tools a start script may use, less those named.
fs::path ToolsWithout(const fs::path& folder, const std::set<std::string>& left)
{
    fs::create_directories(folder);
    for (const char* tool : {"sh", "rm", "mkdir", "cp", "ln", "tee", "tail", "cat", "mkfifo", "mktemp", "sleep",
                             "find", "sort", "readlink", "dirname", "sed", "grep"}) {
        const QString found = QStandardPaths::findExecutable(tool);
        if (!found.isEmpty() && !left.count(tool) && !fs::exists(folder / tool))
            fs::create_symlink(found.toStdString(), folder / tool);
    }
    return folder;
}

// A disc as a reader without Rock Ridge and Joliet shows it: autorun.sh, the
// program under its short name (a stand-in with Body), lib/names.txt with
// Names and the files it names.
void WriteShortNamedDisc(const fs::path& disc, const fs::path& plain, const std::string& body,
                         const std::string& names)
{
    fs::create_directories(disc / "lib");
    fs::copy_file(plain / "autorun.sh", disc / "autorun.sh", fs::copy_options::overwrite_existing);
    WriteProgram(disc / "glyphora", body);
    WriteBytes(disc / "lib/libqt6co.so", "a library");
    WriteBytes(disc / "qt.con", "[Paths]\n");
    WriteBytes(disc / "lib/names.txt", names);
}

// When the program cannot start, autorun.sh says why on standard error and,
// on a desktop, through the first dialog tool it finds; the exit code stays.
// Where it finds no private folder for the pipe that catches the reason (no
// writable TMPDIR, runtime folder or /tmp, no mktemp, no mkfifo) the window
// still comes, with the exit code.
TEST_F(Disc, AutorunShowsWhyTheProgramCannotStart)
{
    const fs::path disc = work / "broken disc";
    const fs::path shortDisc = work / "broken short disc";
    const fs::path tools = work / "dialog tools";
    const fs::path called = work / "dialog.txt";
    const fs::path runtime = work / "broken runtime";
    const fs::path notAFolder = work / "not a folder";
    fs::create_directories(disc);
    fs::copy_file(rock / "autorun.sh", disc / "autorun.sh");
    WriteBytes(notAFolder, "");
    const std::string loaderError = "error while loading shared libraries: libQt6Core.so.6: cannot open "
                                    "shared object file: No such file or directory";
    const std::string failing = "echo \"$0: " + loaderError + "\" >&2\nexit 127\n";
    WriteShortNamedDisc(shortDisc, plain, failing, "lib/libqt6co.so\tlib/libQt6Core.so.6\n");
    enum Temp { Writable, RuntimeFolder, NoMktemp, NoMkfifo };
    const struct Case {
        const char* name;
        std::vector<const char*> tools; // fake dialog tools on PATH before the system's
        bool desktop;
        bool runnable;
        int code;
        const char* shown;  // the tool that must have been called; none: no window
        const char* reason; // in the message
        Temp temp = Writable;
        bool shortNames = false;
    } cases[] = {
        {"missing library, zenity first", {"xmessage", "kdialog", "zenity"}, true, true, 127, "zenity",
         "libQt6Core.so.6"},
        {"missing library, kdialog", {"xmessage", "kdialog"}, true, true, 127, "kdialog", "libQt6Core.so.6"},
        {"missing library, xmessage", {"xmessage"}, true, true, 127, "xmessage", "libQt6Core.so.6"},
        {"no run bit", {"zenity"}, true, false, 126, "zenity", "glyphora-starter"},
        {"no desktop", {"zenity"}, false, true, 127, nullptr, "libQt6Core.so.6"},
        {"short names", {"zenity"}, true, true, 127, "zenity", "libQt6Core.so.6", Writable, true},
        {"TMPDIR unwritable: the runtime folder", {"zenity"}, true, true, 127, "zenity", "libQt6Core.so.6",
         RuntimeFolder},
        {"TMPDIR unwritable, short names", {"zenity"}, true, true, 127, "zenity", "libQt6Core.so.6", RuntimeFolder,
         true},
        {"no mktemp", {"zenity"}, true, true, 127, "zenity", "exit code 127", NoMktemp},
        {"no mktemp, short names", {"zenity"}, true, true, 127, "zenity", "exit code 127", NoMktemp, true},
        {"no mkfifo", {"xmessage"}, true, true, 127, "xmessage", "exit code 127", NoMkfifo},
        {"no mkfifo, short names", {"kdialog"}, true, true, 127, "kdialog", "exit code 127", NoMkfifo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(tools);
        fs::create_directories(tools);
        fs::remove(called);
        fs::remove_all(runtime);
        fs::create_directories(runtime);
        // Each tool writes its name, its arguments and its input.
        for (const char* tool : c.tools)
            WriteProgram(tools / tool, std::string("{ echo ") + tool + "; printf '%s\\n' \"$@\"; [ -t 0 ] || cat; } > \"" +
                                           called.string() + "\"\n");
        WriteProgram(disc / "glyphora-starter", failing, c.runnable);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString path = QString::fromStdString(tools.string()) + ":/usr/bin:/bin";
        if (c.temp == NoMktemp || c.temp == NoMkfifo)
            path = QString::fromStdString(tools.string()) + ":" +
                   QString::fromStdString(
                       ToolsWithout(work / (c.temp == NoMktemp ? "no mktemp" : "no mkfifo"),
                                    {c.temp == NoMktemp ? "mktemp" : "mkfifo"})
                           .string());
        environment.insert("PATH", path);
        environment.insert("LANG", "C");
        environment.remove("LC_ALL");
        environment.remove("LC_MESSAGES");
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        if (c.temp == RuntimeFolder || c.temp == NoMktemp)
            environment.insert("TMPDIR", QString::fromStdString(notAFolder.string()));
        else
            environment.insert("TMPDIR", QString::fromStdString(runtime.string()));
        if (c.desktop)
            environment.insert("DISPLAY", ":77");
        else
            environment.remove("DISPLAY");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start("/bin/sh", {QString::fromStdString(((c.shortNames ? shortDisc : disc) / "autorun.sh").string())});
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), c.code);
        const std::string err = process.readAllStandardError().toStdString();
        EXPECT_NE(err.find(c.temp == Writable || c.temp == RuntimeFolder ? c.reason : "libQt6Core.so.6"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("Glyphora Starter cannot start."), std::string::npos) << err;
        EXPECT_TRUE(Paths(runtime).empty()) << "the private folder is left behind";
        const std::string shown = ReadBytes(called);
        if (!c.shown) {
            EXPECT_EQ(shown, "");
            continue;
        }
        EXPECT_EQ(shown.rfind(std::string(c.shown) + "\n", 0), 0u) << shown;
        EXPECT_NE(shown.find("Glyphora Starter cannot start.\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.reason), std::string::npos) << shown;
    }
}

// Lines of lib/names.txt that lead outside the disc's folder or the private
// folder (a ".." part, an absolute path, an empty name, a folder that is a
// link made by an earlier line) are skipped and noted on standard error:
// nothing appears outside the private folder, no link leads off the disc,
// and the other lines still count.
TEST_F(Disc, AutorunKeepsNamesInsideItsFolders)
{
    const fs::path box = work / "names";
    const fs::path temp = box / "a/b/tmp", elsewhere = box / "elsewhere", outside = box / "outside";
    const fs::path disc = box / "disc", report = work / "names-report.txt";
    const std::string up20 = [] {
        std::string up;
        for (int i = 0; i < 20; ++i)
            up += "../";
        return up;
    }();
    const std::string good = "lib/libqt6co.so\tlib/libQt6Core.so.6\n";
    const struct Case {
        const char* name;
        std::string lines;   // before the good line
        std::string absent;  // a name the program's folder must not show
    } cases[] = {
        {"../ out of the private folder", "lib/libqt6co.so\t../../x\n", "../../x"},
        {"a/../../../../x", "lib/libqt6co.so\ta/../../../../x\n", "a"},
        {"twenty ../ before an absolute path", "lib/libqt6co.so\t" + up20 + elsewhere.string().substr(1) + "/x\n",
         "x"},
        {"absolute path", "lib/libqt6co.so\t" + elsewhere.string() + "/y\n", elsewhere.string().substr(1)},
        {"empty long name", "lib/libqt6co.so\t\n", "libqt6co.so"},
        {"no tab", "lib/libqt6co.so\n", "libqt6co.so"},
        {"short name off the disc", "../outside\tlib/escaped\n", "lib/escaped"},
        {"absolute short name", "/etc/passwd\tlib/passwd\n", "lib/passwd"},
        {"below a link made before", "out\tup\nlib/libqt6co.so\tup/escaped\n", "up/escaped"},
    };
    // The stand-in lists its folder, links not followed.
    const std::string list = "cd \"${0%/*}\" && find . | sort > \"" + report.string() + "\"\nexit 0\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWritable(box, true);
        fs::remove_all(box);
        fs::create_directories(temp);
        fs::create_directories(elsewhere);
        fs::create_directories(outside);
        fs::remove(report);
        WriteShortNamedDisc(disc, plain, list, c.lines + good);
        fs::create_directory_symlink(outside, disc / "out");
        SetWritable(disc, false);
        const std::set<std::string> before = Paths(box);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", QString::fromStdString(temp.string()));
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start("/bin/sh", {QString::fromStdString((disc / "autorun.sh").string())});
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(10000));
        const std::string err = process.readAllStandardError().toStdString();
        EXPECT_EQ(process.exitCode(), 0) << err;
        EXPECT_EQ(Paths(box), before) << "something appeared outside the private folder";
        EXPECT_NE(err.find("autorun.sh: lib/names.txt: skipped"), std::string::npos) << err;
        const std::string shown = ReadBytes(report);
        EXPECT_NE(shown.find("\n./lib/libQt6Core.so.6\n"), std::string::npos) << "the good line counts\n" << shown;
        EXPECT_EQ(shown.find("./" + c.absent + "\n"), std::string::npos) << shown;
    }
    SetWritable(box, true);
}

// Ended by a signal to its process group (Ctrl+C, a closed terminal, a
// logout) while the program runs from the private folder, autorun.sh removes
// the folder and ends by the same signal.
TEST_F(Disc, AutorunRemovesItsFolderWhenInterrupted)
{
    const fs::path disc = work / "interrupted", temp = work / "interrupted tmp";
    const fs::path started = work / "interrupted.txt";
    WriteShortNamedDisc(disc, plain, "echo started > \"" + started.string() + "\"\nexec sleep 60\n",
                        "lib/libqt6co.so\tlib/libQt6Core.so.6\nqt.con\tqt.conf\n");
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
        SCOPED_TRACE(signal);
        fs::remove_all(temp);
        fs::create_directories(temp);
        fs::remove(started);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", QString::fromStdString(temp.string()));
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setChildProcessModifier([] { ::setsid(); });
        process.start("/bin/sh", {QString::fromStdString((disc / "autorun.sh").string())});
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForStarted());
        for (int wait = 0; wait < 200 && !fs::exists(started); ++wait)
            process.waitForFinished(50);
        ASSERT_TRUE(fs::exists(started)) << process.readAllStandardError().toStdString();
        EXPECT_GT(Paths(temp).size(), 3u) << "the private folder holds the program and its links";
        ASSERT_EQ(::kill(-static_cast<pid_t>(process.processId()), signal), 0);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit) << "ends by the signal";
        std::string left;
        for (const std::string& p : Paths(temp))
            left += " " + p;
        EXPECT_TRUE(left.empty()) << "left behind:" << left;
    }
}

// The name and icon file managers show for the disc.
TEST_F(Disc, VolumeInfoNamesTheDiscAndItsIcon)
{
    const std::string info = ReadBytes(rock / ".xdg-volume-info");
    EXPECT_EQ(info.rfind("[Volume Info]\n", 0), 0u) << info;
    EXPECT_NE(info.find("\nName=Glyphora Starter Edition\n"), std::string::npos) << info;
    std::smatch file;
    ASSERT_TRUE(std::regex_search(info, file, std::regex("\nIconFile=([^\n]+)\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("\nIcon=[^\n]+\n"))) << info;
    const QImage icon(QString::fromStdString((rock / file[1].str()).string()));
    ASSERT_FALSE(icon.isNull()) << file[1];
    EXPECT_EQ(icon.size(), QSize(64, 64));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corners are transparent";
    EXPECT_EQ(qAlpha(icon.pixel(32, 32)), 255);
}

// readelf's report on a file.
std::string Readelf(const QString& option, const fs::path& file)
{
    const ToolRun run = RunTool("readelf", {"-W", option, QString::fromStdString(file.string())});
    EXPECT_EQ(run.code, 0) << file << run.err;
    return run.out;
}

// The program carries the Qt it was built with: the libraries below lib/,
// found through its RPATH, the plugins and Qt's texts named by qt.conf;
// everything without symbols. The base system's libraries stay out.
TEST_F(Disc, ProgramCarriesItsLibrariesStripped)
{
    EXPECT_NE(Readelf("-d", rock / "glyphora-starter").find("(RPATH)              Library rpath: [$ORIGIN/lib]"),
              std::string::npos);
    std::size_t elfFiles = 0;
    for (const auto& e : fs::recursive_directory_iterator(rock)) {
        if (!e.is_regular_file() || ReadBytes(e.path()).rfind("\x7f" "ELF", 0) != 0)
            continue;
        ++elfFiles;
        const std::string sections = Readelf("-S", e.path());
        EXPECT_EQ(sections.find(" .symtab "), std::string::npos) << e.path() << " is not stripped";
        EXPECT_EQ(sections.find(" .debug_"), std::string::npos) << e.path() << " carries debugging data";
    }
    for (const char* file :
         {"libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6", "libQt6PrintSupport.so.6", "libQt6DBus.so.6",
          "libQt6XcbQpa.so.6", "libQt6WaylandClient.so.6", "libicuuc.so.72", "libicudata.so.72",
          "plugins/platforms/libqxcb.so", "plugins/platforms/libqwayland-generic.so",
          "plugins/wayland-shell-integration/libxdg-shell.so", "plugins/imageformats/libqgif.so",
          "plugins/printsupport/libcupsprintersupport.so", "translations/qtbase_de.qm"}) {
        EXPECT_TRUE(fs::is_regular_file(rock / "lib" / file)) << file;
    }
    // What bundling.txt leaves to the system, and what those load.
    for (const char* file :
         {"libc.so.6", "libstdc++.so.6", "libX11.so.6", "libxcb.so.1", "libfontconfig.so.1", "libfreetype.so.6",
          "libGL.so.1", "libEGL.so.1", "libglib-2.0.so.0", "libharfbuzz.so.0", "libgpg-error.so.0",
          "libp11-kit.so.0", "libcom_err.so.2", "libcups.so.2", "libgnutls.so.30", "libkrb5.so.3",
          "libgssapi_krb5.so.2", "libdbus-1.so.3", "libsystemd.so.0", "libzstd.so.1", "libgcrypt.so.20",
          "libxkbcommon.so.0", "libwayland-client.so.0", "libpcre2-8.so.0", "libexpat.so.1", "libz.so.1"}) {
        EXPECT_FALSE(fs::exists(rock / "lib" / file)) << file << " is the system's";
    }
    // ICU's data: German, English and the root locale, not all of them.
    EXPECT_LT(fs::file_size(rock / "lib/libicudata.so.72"), fs::file_size(SystemLibraries / "libicudata.so.72") / 2);
    EXPECT_GT(elfFiles, 20u);
    EXPECT_EQ(ReadBytes(rock / "qt.conf"),
              "[Paths]\nPrefix = lib\nPlugins = plugins\nTranslations = translations\n");
}

// ICU's data on the disc keeps the locale data of German, English and the
// root locale and no others: on the disc's ICU a German date is German, a
// French one falls back to the default locale's (English), where the system's ICU,
// which has them all, writes French.
TEST_F(Disc, IcuDataKeepsGermanEnglishAndRoot)
{
    const struct Case {
        const char* locale;
        const char* system; // the date on the system's ICU
        const char* disc;   // on the disc's
    } cases[] = {
        {"de_DE", "1. Januar 1970", "1. Januar 1970"},
        {"de_AT", "1. Jänner 1970", "1. Jänner 1970"},
        {"en_GB", "1 January 1970", "1 January 1970"},
        {"fr_FR", "1 janvier 1970", "January 1, 1970"},
        {"sv_SE", "1 januari 1970", "January 1, 1970"},
    };
    QStringList locales;
    for (const Case& c : cases)
        locales << c.locale;
    QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    system.remove("LD_LIBRARY_PATH");
    system.remove("ICU_DATA");
    // A locale that ICU lacks falls back to the default locale's data, then
    // the root's: the default here is English (en_US_POSIX).
    system.insert("LC_ALL", "C");
    QProcessEnvironment disc = system;
    disc.insert("LD_LIBRARY_PATH", QString::fromStdString((rock / "lib").string()));
    const ToolRun onSystem = RunTool(ICU_DATES, locales, system), onDisc = RunTool(ICU_DATES, locales, disc);
    ASSERT_EQ(onSystem.code, 0) << onSystem.out << onSystem.err;
    ASSERT_EQ(onDisc.code, 0) << onDisc.out << onDisc.err;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_NE(onSystem.out.find(std::string(c.locale) + ": " + c.system + "\n"), std::string::npos) << onSystem.out;
        EXPECT_NE(onDisc.out.find(std::string(c.locale) + ": " + c.disc + "\n"), std::string::npos) << onDisc.out;
    }
    // It ran on the disc's ICU: the loader's list for the same environment.
    const ToolRun loaded = RunTool("ldd", {ICU_DATES}, disc);
    EXPECT_NE(loaded.out.find((rock / "lib/libicudata.so.72").string()), std::string::npos) << loaded.out;
}

// The process of PID's children, and their children.
std::vector<pid_t> Descendants(pid_t pid)
{
    std::vector<pid_t> found;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "PID (COMMAND) STATE PPID ...": the command may hold blanks and parentheses.
        const std::string stat = ReadBytes(e.path() / "stat");
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == pid) {
            const pid_t child = std::stoi(name);
            found.push_back(child);
            for (pid_t below : Descendants(child))
                found.push_back(below);
        }
    }
    return found;
}

// How the disc started through autorun.sh went: the program's processes
// (by their file's name) with their mappings and command line, sampled once
// it had its platform plugin and a moment later, what the script wrote to
// standard error and into its log meanwhile, and what it left in TMPDIR.
struct DiscStart {
    bool ended = false;
    int code = 0;
    std::size_t programs = 0;
    std::string err, maps, commandLine, log, left;
};

// Runs ROOT/autorun.sh as the desktop would, off screen, in a mount namespace
// of its own after Prepare (shell lines run as root there, with $1 an empty
// file and $2 an empty folder); TMPDIR and the runtime folder are Work's.
DiscStart StartFromDisc(const fs::path& work, const fs::path& root, const std::string& prepare)
{
    const fs::path empty = work / "empty", emptyFolder = work / "empty folder";
    WriteBytes(empty, "");
    fs::create_directories(emptyFolder);
    const fs::path temp = work / "start-tmp", runtime = work / "start-runtime";
    fs::remove_all(temp);
    fs::create_directories(temp);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("TMPDIR", QString::fromStdString(temp.string()));
    // Qt's own runtime folder goes elsewhere: TMPDIR is the script's alone.
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    for (const char* name : {"QT_PLUGIN_PATH", "LD_LIBRARY_PATH", "QT_DEBUG_PLUGINS", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start("unshare", {"-m", "sh", "-c", QString::fromStdString(prepare + "\nexec \"$3/autorun.sh\"\n"), "sh",
                              QString::fromStdString(empty.string()), QString::fromStdString(emptyFolder.string()),
                              QString::fromStdString(root.string())});
    DiscStart start;
    if (!process.waitForStarted()) {
        start.ended = true;
        start.err = "unshare did not start";
        return start;
    }
    // Waits until the program has its platform plugin (a slow machine may
    // take a while), then a moment more, in which it must not end.
    std::vector<pid_t> programs;
    for (int wait = 0; wait < 120 && start.maps.find("/platforms/libqoffscreen.so") == std::string::npos; ++wait) {
        if ((start.ended = process.waitForFinished(250)))
            break;
        programs.clear();
        start.maps.clear();
        for (pid_t pid : Descendants(static_cast<pid_t>(process.processId()))) {
            std::error_code ec;
            if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec).filename() == "glyphora-starter") {
                programs.push_back(pid);
                start.maps += ReadBytes("/proc/" + std::to_string(pid) + "/maps");
                start.commandLine = ReadBytes("/proc/" + std::to_string(pid) + "/cmdline");
            }
        }
        for (const auto& e : fs::directory_iterator(temp))
            start.log = ReadBytes(e.path() / "log");
    }
    start.ended = start.ended || process.waitForFinished(1500);
    for (pid_t pid : programs)
        ::kill(pid, SIGKILL);
    if (!start.ended && !process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    start.code = process.exitCode();
    start.programs = programs.size();
    start.err = process.readAllStandardError().toStdString();
    for (const auto& e : fs::recursive_directory_iterator(temp))
        start.left += " " + e.path().string();
    return start;
}

// The short name of each file below the root that the image's list names.
std::map<std::string, std::string> ShortNames(const fs::path& plain)
{
    std::map<std::string, std::string> names;
    std::istringstream lines(ReadBytes(plain / "lib/names.txt"));
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos)
            names[line.substr(tab + 1)] = line.substr(0, tab);
    return names;
}

// The disc started through autorun.sh on a system whose Qt is gone: every Qt
// library file hidden under an empty file and Qt's plugin folder under an
// empty folder. The program comes up with Qt and the platform plugin from the
// disc, and keeps running, with no word from the loader or Qt's plugin
// loader: with Rock Ridge, as a reader with Joliet only shows it (no modes),
// and as one with neither shows it (8.3 names, which autorun.sh links the
// long names to from a private folder that is gone once the program has
// ended).
TEST_F(Disc, StartsWhereTheSystemHasNoQt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "hiding the system's Qt needs root (mount namespaces); CI runs the tests as root";
    if (QStandardPaths::findExecutable("unshare").isEmpty())
        GTEST_SKIP() << "unshare (util-linux) is missing";
    ASSERT_TRUE(fs::exists(SystemLibraries / "libQt6Core.so.6"));
    const std::string hide = "for f in " + SystemLibraries.string() + "/libQt6*.so.6; do\n"
                             "  mount --bind \"$1\" \"$f\" || exit 90\n"
                             "done\n"
                             "mount --bind \"$2\" " + SystemLibraries.string() + "/qt6/plugins || exit 90\n";
    const std::map<std::string, std::string> shortNames = ShortNames(plain);
    ASSERT_TRUE(shortNames.count("lib/libQt6Core.so.6")) << "lib/names.txt lists the libraries";
    for (const fs::path& root : {rock, joliet, plain}) {
        SCOPED_TRACE(root.filename().string());
        const bool cut = root == plain;
        auto onDisc = [&](const std::string& file) { return root / (cut ? shortNames.at(file) : file); };
        const DiscStart start = StartFromDisc(work, root, hide);
        ASSERT_FALSE(start.ended) << "ended with " << start.code << ":\n" << start.err;
        EXPECT_EQ(start.err.find("error while loading shared libraries"), std::string::npos) << start.err;
        EXPECT_EQ(start.err.find("platform plugin"), std::string::npos) << start.err;
        ASSERT_EQ(start.programs, 1u) << "the program runs once";
        for (const char* file : {"lib/libQt6Core.so.6", "lib/libQt6Widgets.so.6", "lib/libicuuc.so.72",
                                 "lib/libicudata.so.72", "lib/plugins/platforms/libqoffscreen.so"}) {
            EXPECT_NE(start.maps.find(onDisc(file).string()), std::string::npos) << file << " not loaded from the disc";
        }
        if (cut) { // the copy is told where the disc is
            EXPECT_NE(start.commandLine.find(std::string(1, '\0') + root.string() + "/"), std::string::npos)
                << start.commandLine;
        }
        EXPECT_NE(start.log.find("the disc's Qt starts"), std::string::npos) << start.log;
        // The script cleans up behind the program, however it ended.
        EXPECT_TRUE(start.left.empty()) << "left behind:" << start.left;
    }
}

// Where the system's Qt serves (Qt 6 as new as the program's, every library
// and the platform plugin loading), autorun.sh starts the program on it with
// the system's plugins and nothing of the disc's Qt; where it is present but
// broken, on the disc's Qt and nothing of the system's, with the reason in
// its log: never both, and the program starts once.
TEST_F(Disc, TakesTheSystemsQtOnlyWhereItServes)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "binding files over the system's Qt needs root (mount namespaces); CI runs the tests as root";
    if (QStandardPaths::findExecutable("unshare").isEmpty())
        GTEST_SKIP() << "unshare (util-linux) is missing";
    const fs::path core = fs::canonical(SystemLibraries / "libQt6Core.so.6");
    const fs::path half = work / "half of libQt6Core";
    const std::string coreBytes = ReadBytes(core);
    WriteBytes(half, coreBytes.substr(0, coreBytes.size() / 2));
    const fs::path plugins = SystemLibraries / "qt6/plugins";
    const std::string bind = "mount --bind ";
    // The system's Qt libraries as an older Qt 6.3.0 in a folder of their own,
    // named first by LD_LIBRARY_PATH.
    const fs::path older = work / "older qt";
    std::string olderQt;
    fs::create_directories(older);
    for (const char* name : {"Core", "Gui", "Widgets", "PrintSupport", "DBus", "XcbQpa", "OpenGL"}) {
        const fs::path real = SystemLibraries / ("libQt6" + std::string(name) + ".so.6");
        if (!fs::exists(real))
            continue;
        const std::string file = "libQt6" + std::string(name) + ".so.6.3.0";
        WriteBytes(older / file, "");
        std::error_code ec;
        fs::create_symlink(file, older / ("libQt6" + std::string(name) + ".so.6"), ec);
        olderQt += bind + fs::canonical(real).string() + " '" + (older / file).string() + "'\n";
    }
    olderQt += "export LD_LIBRARY_PATH='" + older.string() + "'";
    const struct Case {
        const char* name;
        std::string prepare;
        bool system;        // the system's Qt is taken
        const char* logged; // in the script's log
        bool shortNames = false;
    } cases[] = {
        {"the system's Qt as it is", "", true, "serves"},
        {"the system's Qt as it is, short names", "", true, "serves", true},
        {"an empty libQt6Core, short names", bind + "\"$1\" " + core.string(), false, "does not load", true},
        {"half a libQt6Core", bind + "'" + half.string() + "' " + core.string(), false, "does not load"},
        {"an older Qt first on LD_LIBRARY_PATH", olderQt, false, "older than"},
        {"no platform plugins", bind + "\"$2\" " + (plugins / "platforms").string(), false, "has no"},
        {"an empty platform plugin", bind + "\"$1\" " + (plugins / "platforms/libqoffscreen.so").string(), false,
         "does not load"},
    };
    const std::map<std::string, std::string> shortNames = ShortNames(plain);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = c.shortNames ? plain : rock;
        const DiscStart start = StartFromDisc(work, root, c.prepare);
        ASSERT_FALSE(start.ended) << "ended with " << start.code << ":\n" << start.err;
        ASSERT_EQ(start.programs, 1u) << "the program runs once";
        EXPECT_NE(start.log.find(c.logged), std::string::npos) << start.log;
        const std::string discCore = (root / (c.shortNames ? shortNames.at("lib/libQt6Core.so.6")
                                                            : std::string("lib/libQt6Core.so.6")))
                                         .string();
        if (c.system) {
            EXPECT_NE(start.maps.find(core.string()), std::string::npos) << "the system's Qt Core";
            EXPECT_NE(start.maps.find((plugins / "platforms/libqoffscreen.so").string()), std::string::npos)
                << "the system's platform plugin";
            EXPECT_EQ(start.maps.find(root.string() + "/lib"), std::string::npos) << "nothing of the disc's Qt";
            EXPECT_NE(start.commandLine.find(std::string(1, '\0') + root.string() + "/"), std::string::npos)
                << "the copy is told where the disc is: " << start.commandLine;
        } else {
            EXPECT_NE(start.maps.find(discCore), std::string::npos) << "the disc's Qt Core";
            EXPECT_EQ(start.maps.find("/libQt6Core.so.6."), std::string::npos) << "nothing of the system's Qt";
            EXPECT_EQ(start.maps.find(plugins.string()), std::string::npos) << "nothing of the system's plugins";
        }
        EXPECT_TRUE(start.left.empty()) << "left behind:" << start.left;
    }
}

// The COFF symbol table of a Windows program: its place and its count.
std::pair<std::uint32_t, std::uint32_t> CoffSymbols(const std::string& exe)
{
    auto le32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(exe.at(at))) | std::uint32_t(std::uint8_t(exe.at(at + 1))) << 8 |
               std::uint32_t(std::uint8_t(exe.at(at + 2))) << 16 | std::uint32_t(std::uint8_t(exe.at(at + 3))) << 24;
    };
    const std::size_t pe = le32(0x3c);
    EXPECT_EQ(exe.substr(pe, 4), std::string("PE\0\0", 4));
    return {le32(pe + 4 + 8), le32(pe + 4 + 12)};
}

// With --windows-program the Windows program lies in the root under a name
// that ISO 9660 level 1 and Joliet keep, stripped, with AUTORUN.INF and its
// icon; the shared disc, mastered without it, has none of them.
TEST_F(Disc, WindowsProgramWithAutorunInfAndIcon)
{
    for (const char* name : {"GLYPHORA.EXE", "AUTORUN.INF", "GLYPHORA.ICO"}) {
        EXPECT_FALSE(fs::exists(tree / name)) << name;
    }
    const QString gcc = QStandardPaths::findExecutable("x86_64-w64-mingw32-gcc");
    if (gcc.isEmpty())
        GTEST_SKIP() << "no MinGW compiler (gcc-mingw-w64-x86-64) for a Windows program";
    // A small Windows program with its symbols.
    WriteBytes(work / "tiny.c", "int main(void) { return 0; }\n");
    const ToolRun compile = RunTool(gcc, {"-g", "-o", QString::fromStdString((work / "tiny.exe").string()),
                                          QString::fromStdString((work / "tiny.c").string())});
    ASSERT_EQ(compile.code, 0) << compile.err;
    ASSERT_NE(CoffSymbols(ReadBytes(work / "tiny.exe")).second, 0u) << "the program to strip has symbols";

    const fs::path out = work / "windows", iso = work / "windows.iso";
    const ToolRun run = RunMaster({"--out", QString::fromStdString(out.string()), "--fonts",
                                   QString::fromStdString(fonts.string()), "--windows-program",
                                   QString::fromStdString((work / "tiny.exe").string()), "--iso",
                                   QString::fromStdString(iso.string())});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string exe = ReadBytes(out / "GLYPHORA.EXE");
    ASSERT_EQ(exe.rfind("MZ", 0), 0u);
    EXPECT_EQ(CoffSymbols(exe), (std::pair<std::uint32_t, std::uint32_t>{0, 0})) << "not stripped";
    EXPECT_EQ(ReadBytes(out / "AUTORUN.INF"), "[autorun]\r\nopen=GLYPHORA.EXE\r\nicon=GLYPHORA.ICO\r\n"
                                              "label=Glyphora Starter Edition\r\n");
    // An icon file of 32-bit pictures in the sizes Windows shows.
    const std::string ico = ReadBytes(out / "GLYPHORA.ICO");
    ASSERT_GE(ico.size(), 6u + 3 * 16);
    EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\3\0", 6));
    std::set<int> sizes;
    for (int i = 0; i < 3; ++i) {
        const std::string entry = ico.substr(6 + 16 * i, 16);
        sizes.insert(std::uint8_t(entry[0]));
        EXPECT_EQ(std::uint8_t(entry[6]), 32) << "bits per pixel";
        const std::uint32_t offset = std::uint8_t(entry[12]) | std::uint8_t(entry[13]) << 8 |
                                     std::uint8_t(entry[14]) << 16 | std::uint32_t(std::uint8_t(entry[15])) << 24;
        ASSERT_LT(offset, ico.size());
        EXPECT_EQ(std::uint8_t(ico[offset]), 40) << "a bitmap header";
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 32, 48}));

    // The names as Windows reads them (Joliet) and as a reader of plain ISO
    // 9660 does.
    for (const QStringList& readFs : {Joliet, QStringList{"-read_fs", "ecma119"}}) {
        SCOPED_TRACE(readFs.join(' ').toStdString());
        const std::map<std::string, Listed> listed = ListImage(iso, readFs);
        for (const char* name : {"/GLYPHORA.EXE", "/AUTORUN.INF", "/GLYPHORA.ICO"}) {
            ASSERT_TRUE(listed.count(name)) << name;
            EXPECT_EQ(listed.at(name).size, fs::file_size(out / (name + 1)));
        }
    }
}

// Two fresh runs: the second in another folder, on one thread, over the
// first one's image.
TEST_F(Disc, TwoRunsGiveTheSameImageBytes)
{
    const fs::path fresh = work / "fresh.iso";
    const ToolRun once = RunMaster({"--out", QString::fromStdString((work / "once").string()), "--fonts",
                                    QString::fromStdString(fonts.string()), "--iso",
                                    QString::fromStdString(fresh.string())});
    ASSERT_EQ(once.code, 0) << once.err;
    const std::string before = ReadBytes(fresh);
    const ToolRun again = RunMaster({"--out", QString::fromStdString((work / "again").string()), "--fonts",
                                     QString::fromStdString(fonts.string()), "--jobs", "1", "--iso",
                                     QString::fromStdString(fresh.string())});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_TRUE(ReadBytes(fresh) == before) << "the image differs between two runs";
    EXPECT_FALSE(LeftoversBeside(fresh));
    EXPECT_FALSE(LeftoversBeside(work / "again"));
}

// Without strip, as or a working xorriso, neither tree nor image appears, and an
// earlier tree and image stay as they were.
TEST(DiscImage, FailuresLeaveNothingBehind)
{
    const fs::path work = PrepareFonts("disc-fail");
    const fs::path bin = work / "bin";
    fs::create_directories(bin);
    // A xorriso that writes part of an image and fails.
    WriteBytes(bin / "xorriso", "#!/bin/sh\n"
                                "while [ $# -gt 0 ]; do\n"
                                "  if [ \"$1\" = -outdev ]; then printf 'half an image' > \"${2#stdio:}\"; fi\n"
                                "  shift\n"
                                "done\n"
                                "echo 'xorriso : FAILURE : no room on the medium' >&2\n"
                                "exit 32\n");
    fs::permissions(bin / "xorriso", fs::perms::owner_all);
    // The tools that put the program's libraries on the disc, without xorriso;
    // and all but as (which writes ICU's data anew), with the failing xorriso.
    const fs::path tools = work / "tools", noAs = work / "no as";
    fs::create_directories(tools);
    fs::create_directories(noAs);
    fs::create_symlink(bin / "xorriso", noAs / "xorriso");
    for (const char* tool : {"strip", "ldd", "as", "ld"}) {
        const fs::path found = QStandardPaths::findExecutable(tool).toStdString();
        ASSERT_FALSE(found.empty()) << tool;
        fs::create_symlink(found, tools / tool);
        fs::create_symlink(found, bin / tool);
        if (std::string(tool) != "as")
            fs::create_symlink(found, noAs / tool);
    }
    fs::create_directories(work / "old/QMSYS");
    WriteBytes(work / "old/QMSYS/EARLIER.TXT", "earlier tree");

    const struct Case {
        const char* name;
        QString path;
        const char* message;
    } cases[] = {
        {"no strip", QString::fromStdString((work / "nowhere").string()), "install the Debian package binutils"},
        {"no xorriso", QString::fromStdString(tools.string()), "install the Debian package xorriso"},
        {"xorriso fails", QString::fromStdString(bin.string()), "no room on the medium"},
        {"no as", QString::fromStdString(noAs.string()), "as is needed for the program's libraries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", c.path);
        for (const char* out : {"new", "old"}) {
            WriteBytes(work / "old.iso", "");
            const ToolRun run = RunMaster({"--out", QString::fromStdString((work / out).string()), "--fonts",
                                           QString::fromStdString((work / "fonts").string()), "--iso",
                                           QString::fromStdString((work / (std::string(out) + ".iso")).string())},
                                          environment);
            EXPECT_EQ(run.code, 1);
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            EXPECT_FALSE(LeftoversBeside(work / out));
            EXPECT_FALSE(LeftoversBeside(work / (std::string(out) + ".iso")));
        }
        EXPECT_FALSE(fs::exists(work / "new"));
        EXPECT_FALSE(fs::exists(work / "new.iso"));
        EXPECT_EQ(ReadBytes(work / "old/QMSYS/EARLIER.TXT"), "earlier tree");
        EXPECT_EQ(fs::file_size(work / "old.iso"), 0u);
    }
    fs::remove_all(work);
}

} // namespace
