// Installing fonts end to end: real font files from a CD tree into a temporary
// XDG_DATA_HOME, with a private fontconfig setup that knows only that folder.
#include "core/Globals.h"
#include "fonts/FontInst.h"
#include "fonts/FontInstall.h"
#include "fonts/FontInstTexts.h"
#include "platform/linux/LinuxFonts.h"
#include "platform/linux/LinuxPlatform.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "files/zkFileSys.h"
#include "ui/Controls.h"
#include "ui/zkImgMan.h"

#include <fontconfig/fontconfig.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

// Set up before main, so before Qt or anything else starts fontconfig.
struct FontconfigSandbox {
    // Root of the sandbox: fonts.conf, data/fonts and both cache folders lie below it. Some tests
    // also put scratch folders of their own here, such as /refresh and /read-only, and rely on the
    // destructor to clear them away.
    std::string base;
    // Runs while the static object below is initialised. The three variables have to be set before
    // the first fontconfig call, because fontconfig reads FONTCONFIG_FILE when it loads a
    // configuration and would otherwise take the machine's own setup.
    FontconfigSandbox()
    {
        // mkdtemp writes the chosen name over the six X's, so the template has to be a writable
        // array and not a string literal.
        char name[] = "/tmp/glyphora-fc-XXXXXX";
        base = ::mkdtemp(name);
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // FONTCONFIG_FILE names it. The configuration lists a single folder and not
        // /usr/share/fonts. A hit for "DejaVu Sans" therefore proves that the installation put it
        // there, although the machine has the same font.
        std::ofstream(base + "/fonts.conf")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig>\n"
               "  <dir>" << base << "/data/fonts</dir>\n"
               "  <cachedir>" << base << "/cache</cachedir>\n"
               // a font that fontconfig refuses to list, to see that the check notices
               "  <selectfont><rejectfont><glob>*/REJECT.ttf</glob></rejectfont></selectfont>\n"
               "</fontconfig>\n";
        setenv("FONTCONFIG_FILE", (base + "/fonts.conf").c_str(), 1);
        // Has to agree with the <dir> above and with FontsFolder(): the user's fonts go to
        // XDG_DATA_HOME plus /fonts, here base/data/fonts.
        setenv("XDG_DATA_HOME", (base + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (base + "/xdg-cache").c_str(), 1);
    }
    // Runs after main. A forked child must not get here, or it would delete the folder its parent
    // still works in; the child in the file size test therefore leaves through _exit.
    ~FontconfigSandbox() { fs::remove_all(base); }
    std::string FontsFolder() const { return base + "/data/fonts"; }
} sandbox;

// Ends in a slash, so callers append the bare file name. The expected full names and the font
// sizes mentioned in the tests come from these files.
const std::string DejaVu = "/usr/share/fonts/truetype/dejavu/";

// Whether this process's fontconfig (the configuration Qt draws with) has the file.
bool LoadedIntoThisProcess(const std::string& file)
{
    // Fontconfig keeps the fonts of its configured folders and those added by the application at
    // run time in two sets, and a loaded file may be in either. The null configuration means the
    // current one, and a set may itself be null when it has no fonts.
    for (FcSetName which : {FcSetSystem, FcSetApplication}) {
        FcFontSet* set = FcConfigGetFonts(nullptr, which);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) == FcResultMatch &&
                file == reinterpret_cast<const char*>(path))
                return true;
        }
    }
    return false;
}

// Reads in binary so that copies can be compared byte for byte. A file that cannot be opened gives
// an empty string and no error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every name in a folder, hidden ones included; empty when it does not exist.
std::set<std::string> FolderNames(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    // With the error code, a missing folder gives an iterator that is already at its end instead
    // of an exception. Tests can thus compare a folder that was never created with an empty set.
    // Hidden names matter because the copies in progress are called .glyphora-something.
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.insert(e.path().filename().string());
    return names;
}

// The file fontconfig lists under exactly this full name, asked with a fresh
// configuration as any program started now would.
std::optional<std::string> FontconfigFileOf(const std::string& fullName)
{
    // Loads the configuration from scratch and scans its folders. LoadedIntoThisProcess asks the
    // configuration already in use, so the two can give different answers about the same file.
    FcConfig* config = FcInitLoadConfigAndFonts();
    // An empty pattern matches any font; the object set limits what comes back for each to its
    // full names and its file.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FULLNAME, FC_FILE, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    std::optional<std::string> file;
    // The test of file ends the outer loop after a hit, since the break below leaves just the loop
    // over the names.
    for (int i = 0; set && i < set->nfont && !file; ++i) {
        FcChar8* name = nullptr;
        // A font can carry several full names, for instance one per language, so n counts up until
        // fontconfig has no further value. Looking at name 0 alone could miss the one asked for.
        for (int n = 0; FcPatternGetString(set->fonts[i], FC_FULLNAME, n, &name) == FcResultMatch;
             ++n)
            if (fullName == reinterpret_cast<const char*>(name)) {
                FcChar8* path = nullptr;
                FcPatternGetString(set->fonts[i], FC_FILE, 0, &path);
                // Copies the path into the result, because the characters belong to the set that
                // is destroyed below.
                file = reinterpret_cast<const char*>(path);
                break;
            }
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return file;
}

// The real Linux platform, recording loads and announcements; its fonts folder
// can be replaced.
class RecordingPlatform : public LinuxPlatform {
public:
    // Calls in the order they came, as in "load SANS.ttf" or "announce /tmp/.../data/fonts". A
    // load is noted by its bare file name, an announcement by the whole folder.
    std::vector<std::string> log;
    // Without a value the platform's own folder applies. The test of unusable fonts folders sets
    // it to a place that cannot be written.
    std::optional<std::string> fontsFolder;
    bool LoadFontFile(const std::string& path) override
    {
        // Noted before the real call, so a load that fails is in the log as well. The result is
        // passed on unchanged.
        log.push_back("load " + fs::path(path).filename().string());
        return LinuxPlatform::LoadFontFile(path);
    }
    bool AnnounceFontChange(const std::string& folder) override
    {
        log.push_back("announce " + folder);
        return LinuxPlatform::AnnounceFontChange(folder);
    }
    std::string SpecialFolder(int csidl) override
    {
        // The override ignores csidl: while it is set, a request for another special folder gets
        // the same path.
        return fontsFolder ? *fontsFolder : LinuxPlatform::SpecialFolder(csidl);
    }
};

// Whether a timer of the progress dialog is still running: the one that shows
// it once a run takes longer than its minimum duration.
bool ShowPending(const QProgressDialog* dialog)
{
    // The dialog's timer is an internal child object, so it is found by type. An active one means
    // that the dialog could still pop up after the run has ended.
    for (const QTimer* timer : dialog->findChildren<QTimer*>())
        if (timer->isActive())
            return true;
    return false;
}

// Gives each test a CD tree with five real fonts, the recording platform and a collector for
// message boxes. The usual course is to adjust the tree, call ShowAndSelect, click the install
// button, and then look at the folder, the log and the boxes.
class FontInstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        // The sandbox is shared by the tests of the whole process. Without this, fonts installed
        // by an earlier test would still be listed, and a check for a missing font or for exact
        // folder contents would go wrong.
        fs::remove_all(sandbox.FontsFolder());
        fs::remove_all(sandbox.base + "/cache");
        MediaRoot = media.Root();
        Source("TTFONTS/SANS.TTF", "DejaVuSans.ttf");
        Source("TTFONTS/SANSI.TTF", "DejaVuSans-Oblique.ttf");
        Source("TTFONTS/SANSB.TTF", "DejaVuSans-Bold.ttf");
        Source("TTFONTS/SANSBI.TTF", "DejaVuSans-BoldOblique.ttf");
        Source("TTFONTS/SERIF.TTF", "DejaVuSerif.ttf");
        // One entry per line, with its fields split by semicolons: name, description, then the
        // font files without extension. This makes row 0 an entry with four files and row 1 an
        // entry with one, so selecting both gives five files.
        media.WriteFile("QMSYS/MCD/FONTS.LST",
                        "!Sans;DejaVu Sans;SANS;SANSB;SANSBI;SANSI\r\n"
                        "!Serif;Serif in the list;SERIF\r\n");
        media.WriteFile("QMSYS/SCD/FONTS.LST", "");
        media.WriteFile("QMSYS/UCD/FONTS.LST", "");
    }
    // The window goes first, while the platform, the boxes and the CD tree it may use still exist.
    void TearDown() override { form.reset(); }
    // Puts a DejaVu font on the CD under another name. File name and full name thus differ, as
    // with SANSBI.TTF and "DejaVu Sans Bold Oblique", and a test can tell which of the two the
    // program used. A file already at that path is replaced.
    void Source(const std::string& relative, const std::string& dejaVuFile)
    {
        media.WriteFile(relative, ReadAll(DejaVu + dejaVuFile));
    }
    // Shows the font window and selects rows of the main list.
    void ShowAndSelect(std::initializer_list<int> rows)
    {
        // The new window is built before the assignment destroys the previous one. FONTS.LST has
        // to be written before this call, since the list is read while the window is created and
        // shown.
        form = std::make_unique<TFontInstForm>();
        form->show();
        for (int row : rows)
            form->MainListBox->item(row)->setSelected(true);
    }
    // Path of an installed file. The name is given with its extension, which is a lower case .ttf
    // in the fonts folder even though the CD has .TTF.
    std::string Fonts(const std::string& name) const { return sandbox.FontsFolder() + "/" + name; }

    // The order of these members matters. The platform has to exist before the object that takes
    // its address, and as members are destroyed in reverse, the window goes first and the state
    // guard last.
    ProgramStateGuard state;
    MediaFixture media;
    RecordingPlatform platform;
    ScopedPlatform use{&platform};
    BoxAnswerer boxes;
    std::unique_ptr<TFontInstForm> form;
};

TEST_F(FontInstallTest, InstallsEveryStyleInOrderAndFontconfigListsThemByFullName)
{
    ShowAndSelect({0, 1});
    // The counter runs on through the whole process, so the test compares the difference and not
    // the total.
    const std::size_t listings = FontconfigListingsMade();
    form->InstallMainButton->click();

    // One announcement (one new fontconfig configuration) and one listing of
    // it for the check, whatever the number of files.
    const std::string folder = sandbox.FontsFolder();
    // The files load as SANS, SANSI, SANSB, SANSBI, while the list names them SANS, SANSB, SANSBI,
    // SANSI: the order is that of the styles, not of the list. The announcement comes after the
    // last load, so one refresh covers all five.
    EXPECT_EQ(platform.log, (std::vector<std::string>{"load SANS.ttf", "load SANSI.ttf",
                                                      "load SANSB.ttf", "load SANSBI.ttf",
                                                      "load SERIF.ttf", "announce " + folder}));
    EXPECT_EQ(FontconfigListingsMade(), listings + 1);
    EXPECT_EQ(FolderNames(folder), (std::set<std::string>{"SANS.ttf", "SANSI.ttf", "SANSB.ttf",
                                                          "SANSBI.ttf", "SERIF.ttf"}));
    EXPECT_EQ(ReadAll(Fonts("SANSBI.ttf")), ReadAll(media.Path("TTFONTS/SANSBI.TTF")));
    const std::pair<const char*, const char*> listed[] = {
        {"DejaVu Sans", "SANS.ttf"},           {"DejaVu Sans Oblique", "SANSI.ttf"},
        {"DejaVu Sans Bold", "SANSB.ttf"},     {"DejaVu Sans Bold Oblique", "SANSBI.ttf"},
        {"DejaVu Serif", "SERIF.ttf"},
    };
    // Checks two views of each font: a program started now finds it by its full name, and this
    // process has the file loaded without a restart.
    for (const auto& [fullName, file] : listed) {
        EXPECT_EQ(FontconfigFileOf(fullName), Fonts(file)) << fullName;
        EXPECT_TRUE(LoadedIntoThisProcess(Fonts(file))) << file;
    }
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"The selected fonts have been installed"});
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_OK));

    // Progress covered the five files and stays hidden afterwards: no timer
    // is left that would show it later.
    ASSERT_NE(form->Progress, nullptr);
    EXPECT_EQ(form->Progress->maximum(), 5);
    // The dialog's timer may still be active when the click returns. The macro keeps processing
    // events while it waits, so the timer gets its chance to stop.
    QTRY_VERIFY(!ShowPending(form->Progress));
    EXPECT_FALSE(form->Progress->isVisible());
    // Null means that no wait cursor is left on the application after the run.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A second press in German: the files stay, the fonts are loaded again.
    struct stat before{};
    ::stat(Fonts("SANS.ttf").c_str(), &before);
    Language = 0;
    platform.log.clear();
    form->InstallMainButton->click();
    struct stat after{};
    ::stat(Fonts("SANS.ttf").c_str(), &after);
    // The same inode number shows that the file was left alone. A fresh copy moved into its place
    // would have the same bytes but another inode.
    EXPECT_EQ(before.st_ino, after.st_ino);
    // Five loads and one announcement, as in the first run: a file that is already there skips the
    // copying but not the rest.
    EXPECT_EQ(platform.log.size(), 6u);
    // The boxes were not cleared, so the English confirmation is still the first entry and the
    // German one is the last.
    EXPECT_EQ(boxes.Texts().back(), "Die Schrift(en) wurde(n) installiert");
}

TEST_F(FontInstallTest, BonusSetInstallsTxxFilesAsTtf)
{
    media.WriteFile("QMSYS/BON/FONTS.LST", "Mono;DejaVu Sans Mono;MONO\r\n");
    // In the bonus set the font lies beside its list in QMSYS/BON and not in TTFONTS, and ends in
    // .TXX. The installed name is still MONO.ttf.
    Source("QMSYS/BON/MONO.TXX", "DejaVuSansMono.ttf");
    // Has to be set before the window is created, because the window fills its list from the
    // chosen set.
    UseBonusSet = true;
    ShowAndSelect({0});
    form->InstallMainButton->click();
    EXPECT_EQ(FolderNames(sandbox.FontsFolder()), std::set<std::string>{"MONO.ttf"});
    EXPECT_EQ(FontconfigFileOf("DejaVu Sans Mono"), Fonts("MONO.ttf"));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"The selected fonts have been installed"});
}

// Each case puts a file named SANS.ttf into the fonts folder before DejaVu Sans is installed under
// that name. What happens depends on the content found there: the same font stays, something
// unreadable is replaced, and a different font stays and is reported.
TEST_F(FontInstallTest, ExistingDestinationIsKeptWhenItIsTheFontReplacedWhenBrokenAndAnotherFontClashes)
{
    const std::string serif = ReadAll(media.Path("TTFONTS/SERIF.TTF"));
    const std::string sans = ReadAll(media.Path("TTFONTS/SANS.TTF"));
    struct Case {
        const char* name;
        std::string existing;
        std::vector<std::string> message; // empty: the confirmation
    } cases[] = {
        {"the same font", sans, {}},
        {"an empty file", "", {}},
        {"no font at all", "left over from a broken copy", {}},
        // the user's file stays; the message names both fonts
        {"another font", serif, {"SANS.ttf", "\"DejaVu Serif\"", "\"DejaVu Sans\"", "kept"}},
    };
    // A single file per run, so that the folder must hold exactly one name afterwards.
    media.WriteFile("QMSYS/MCD/FONTS.LST", "!Sans;Sans;SANS\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(sandbox.FontsFolder());
        fs::create_directories(sandbox.FontsFolder());
        std::ofstream(Fonts("SANS.ttf"), std::ios::binary) << c.existing;
        struct stat before{};
        ::stat(Fonts("SANS.ttf").c_str(), &before);
        boxes.boxes.clear();
        ShowAndSelect({0});
        form->InstallMainButton->click();
        // As hidden names count too, this also shows that no temporary copy is left beside the
        // font.
        EXPECT_EQ(FolderNames(sandbox.FontsFolder()), std::set<std::string>{"SANS.ttf"});
        ASSERT_EQ(boxes.boxes.size(), 1u);
        if (c.message.empty()) {
            EXPECT_EQ(ReadAll(Fonts("SANS.ttf")), sans);
            EXPECT_EQ(FontconfigFileOf("DejaVu Sans"), Fonts("SANS.ttf"));
            EXPECT_EQ(boxes.boxes[0].text, "The selected fonts have been installed");
        } else {
            EXPECT_EQ(ReadAll(Fonts("SANS.ttf")), c.existing);
            for (const std::string& part : c.message)
                EXPECT_NE(boxes.boxes[0].text.find(part), std::string::npos)
                    << part << " in: " << boxes.boxes[0].text;
            // SANS.ttf still holds DejaVu Serif here, so no file in the folder answers to the name
            // "DejaVu Sans".
            EXPECT_EQ(FontconfigFileOf("DejaVu Sans"), std::nullopt);
        }
        struct stat after{};
        ::stat(Fonts("SANS.ttf").c_str(), &after);
        // kept means the very file, not a copy of it
        if (c.existing == sans || c.existing == serif) {
            EXPECT_EQ(before.st_ino, after.st_ino);
        }
    }
}

TEST_F(FontInstallTest, SelectionWithoutFontFilesInstallsNothingAndSaysSo)
{
    // The entry has a name and a description but no file field after them, so the selection is not
    // empty and yet yields nothing to install.
    media.WriteFile("QMSYS/MCD/FONTS.LST", "!Empty;No files at all\r\n");
    ShowAndSelect({0});
    form->InstallMainButton->click();
    EXPECT_EQ(FolderNames(sandbox.FontsFolder()), std::set<std::string>{});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "The selected entries name no font files. Nothing was installed.");
    // An information box and not an error, since no step of an installation failed.
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONINFORMATION | MB_OK));
}

// A failure ends the run; what was installed before it stays installed, is
// announced and is named in the message.
TEST_F(FontInstallTest, FailuresEndTheRunNamingFileAndReasonAndWhatWasInstalledBefore)
{
    media.WriteFile("TTFONTS/NOTFONT.TTF", "hello, I am not a font");
    // A sound font that copies and loads without trouble. The sandbox's fonts.conf rejects files
    // called REJECT.ttf, so the failure shows up in the check after the announcement.
    Source("TTFONTS/REJECT.TTF", "DejaVuSans-Bold.ttf");
    // Keeps the first 100000 bytes. The file still begins like a TrueType font, so it is reported
    // as damaged and not, like NOTFONT, as no font.
    media.WriteFile("TTFONTS/HALF.TTF", ReadAll(DejaVu + "DejaVuSans-Bold.ttf").substr(0, 100000));
    media.MakeDir("TTFONTS/FOLDER.TTF");
    // The message names installed fonts by their full name, "DejaVu Sans", and not by the file
    // name SANS.
    const std::string installedBefore = "These fonts were installed before the failure:\nDejaVu Sans";
    struct Case {
        const char* name;
        int language;
        std::string list; // one entry; its regular file SANS installs first
        std::vector<std::string> inMessage;
        std::set<std::string> leftInFolder;
        // False just for REJECT: there both files were installed and the failure belongs to the
        // final check, so the message is not required to list fonts installed before it.
        // REJECT.ttf also stays in the folder.
        bool afterSans = true; // the failure comes after SANS was installed
    } cases[] = {
        {"missing source", 1, "!S;S;SANS;NOPE\r\n", {"NOPE", "not on the CD", "TTFONTS/NOPE.TTF"},
         {"SANS.ttf"}},
        {"missing source, German", 0, "!S;S;SANS;NOPE\r\n",
         {"NOPE", "Schriftdatei", "nicht auf der CD",
          "Vor dem Fehler wurden diese Schriften installiert:\nDejaVu Sans"},
         {"SANS.ttf"}},
        {"not a font", 1, "!S;S;SANS;NOTFONT\r\n",
         {"NOTFONT", "TTFONTS/NOTFONT.TTF is not a readable TrueType font: it is no TrueType font"},
         {"SANS.ttf"}},
        {"truncated font, English", 1, "!S;S;SANS;HALF\r\n",
         {"TTFONTS/HALF.TTF is not a readable TrueType font: the file is damaged or incomplete"},
         {"SANS.ttf"}},
        {"truncated font, German", 0, "!S;S;SANS;HALF\r\n",
         {"TTFONTS/HALF.TTF ist keine lesbare TrueType-Schrift: Die Datei ist besch\u00e4digt"},
         {"SANS.ttf"}},
        {"source is a folder", 1, "!S;S;SANS;FOLDER\r\n",
         {"TTFONTS/FOLDER.TTF is a folder, not a file"}, {"SANS.ttf"}},
        {"path in the list", 1, "!S;S;SANS;../EVIL\r\n", {"../EVIL", "not a plain file name"},
         {"SANS.ttf"}},
        {"forbidden character", 1, "!S;S;SANS;A:B\r\n", {"A:B", "not a plain file name"},
         {"SANS.ttf"}},
        {"not listed after the refresh", 1, "!S;S;SANS;REJECT\r\n",
         {"REJECT.ttf", "DejaVu Sans Bold", "does not list"}, {"SANS.ttf", "REJECT.ttf"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(sandbox.FontsFolder());
        media.WriteFile("QMSYS/MCD/FONTS.LST", c.list);
        Language = c.language;
        boxes.boxes.clear();
        platform.log.clear();
        ShowAndSelect({0});
        form->InstallMainButton->click();
        ASSERT_EQ(boxes.boxes.size(), 1u); // the error, no confirmation
        const std::string& text = boxes.boxes[0].text;
        EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
        for (const std::string& part : c.inMessage)
            EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
        // The expected sentence is English. The German case of the missing source has the German
        // sentence among its own parts instead.
        if (c.language == 1 && c.afterSans) {
            EXPECT_NE(text.find(installedBefore), std::string::npos) << text;
        }
        // Words from inside the program that a user should not see: the prefix of temporary
        // copies, and the unit and line that the font reader puts into its error details.
        for (const char* internal : {"Zeile", ".glyphora-", "zkTTF"})
            EXPECT_EQ(text.find(internal), std::string::npos) << internal << " in: " << text;
        EXPECT_EQ(FolderNames(sandbox.FontsFolder()), c.leftInFolder);
        // Joined to the fonts folder base/data/fonts, the list entry "../EVIL" would end up as
        // base/data/EVIL.ttf, one level above. The file must not appear there.
        EXPECT_FALSE(fs::exists(sandbox.base + "/data/EVIL.ttf"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // SANS, installed before the failure, is announced and listed
        ASSERT_FALSE(platform.log.empty());
        // The announcement is the last call even though the run failed, so SANS becomes known to
        // other programs.
        EXPECT_EQ(platform.log.back(), "announce " + sandbox.FontsFolder());
        EXPECT_EQ(FontconfigFileOf("DejaVu Sans"), Fonts("SANS.ttf"));
    }

    // Nothing broken stays behind: once the source is there, the same entry installs.
    Language = 1;
    Source("TTFONTS/NOPE.TTF", "DejaVuSans-Bold.ttf");
    media.WriteFile("QMSYS/MCD/FONTS.LST", "!S;S;SANS;NOPE\r\n");
    fs::remove_all(sandbox.FontsFolder());
    ShowAndSelect({0});
    form->InstallMainButton->click(); // missing source first ...
    boxes.boxes.clear();
    form->InstallMainButton->click();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"The selected fonts have been installed"});
    EXPECT_EQ(FontconfigFileOf("DejaVu Sans Bold"), Fonts("NOPE.ttf"));
}

TEST_F(FontInstallTest, FontsFolderThatCannotBeUsedIsReportedAndNothingIsWritten)
{
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    // Not null, because the sandbox set this variable before main. HOME may be missing, hence the
    // check above.
    const std::string savedData = std::getenv("XDG_DATA_HOME");
    // A failing ASSERT leaves the test at once and would skip the resets at the end of the loop.
    // The destructor still puts both variables back, which the later tests in this process depend
    // on.
    struct Restore {
        std::string home, data;
        ~Restore()
        {
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_DATA_HOME", data.c_str(), 1);
        }
    } restore{savedHome, savedData};

    // A folder that exists but cannot be written, even by root: sysfs refuses
    // new files; for others a folder without write permission does.
    const std::string readOnly = sandbox.base + "/read-only";
    fs::create_directories(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    // Root passes this check in spite of mode 0555, so the folder would be writable after all. In
    // that case the test uses /sys instead.
    const bool rootWrites = ::access(readOnly.c_str(), W_OK) == 0;
    // An ordinary file that takes the place of the data folder. No folder can be created below a
    // file, not even by root.
    std::ofstream(sandbox.base + "/a-file") << "x";

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string inMessage;
    } cases[] = {
        {"cannot be determined",
         [] {
             // A relative XDG_DATA_HOME does not count under the XDG rules, and without HOME there
             // is no default to fall back on.
             setenv("XDG_DATA_HOME", "relative", 1);
             unsetenv("HOME");
         },
         "cannot be determined"},
        {"cannot be created", [this] { setenv("XDG_DATA_HOME", (sandbox.base + "/a-file").c_str(), 1); },
         "cannot be created"},
        {"not writable", [&] { platform.fontsFolder = rootWrites ? "/sys" : readOnly; },
         "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        boxes.boxes.clear();
        ShowAndSelect({1});
        form->InstallMainButton->click();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find(c.inMessage), std::string::npos) << boxes.boxes[0].text;
        EXPECT_EQ(FolderNames(readOnly), std::set<std::string>{});
        EXPECT_FALSE(fs::exists(sandbox.FontsFolder()));
        // Undoes the case before the next one starts. The third case changes only the platform's
        // folder and expects the normal environment.
        setenv("HOME", savedHome.c_str(), 1);
        setenv("XDG_DATA_HOME", savedData.c_str(), 1);
        platform.fontsFolder.reset();
    }
    ::chmod(readOnly.c_str(), 0755);
}

// What a damaged disc, or a hostile disc maker, puts where the program
// expects a file.
enum class Hostile { Pipe, DeviceLink, Folder, Oversize, Truncated };

// Replaces path with the given kind of obstacle. bound is the size limit the program applies to
// this sort of file, and good is its proper content, from which the oversize and truncated forms
// are made. It returns void because ASSERT_EQ needs that.
void PutHostile(const std::string& path, Hostile kind, std::int64_t bound, const std::string& good)
{
    fs::remove_all(path);
    switch (kind) {
    // Nobody writes to this pipe, so a program that simply opened it for reading would hang.
    case Hostile::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
    // The link leads to a device that delivers zeros without end, so reading up to the end of the
    // file would never finish.
    case Hostile::DeviceLink: fs::create_symlink("/dev/zero", path); break;
    case Hostile::Folder: fs::create_directories(path); break;
    case Hostile::Oversize:
        // Begins with valid content and is then extended to one byte above the limit, so the size
        // alone is the reason to refuse it.
        std::ofstream(path, std::ios::binary) << good;
        fs::resize_file(path, static_cast<std::uintmax_t>(bound + 1)); // sparse: costs nothing
        break;
    case Hostile::Truncated:
        // Half of a font is damaged, but half of the list is still readable: its 24 bytes are cut
        // to the 12 of "!Sans;DejaVu", which is an entry without files.
        std::ofstream(path, std::ios::binary) << good.substr(0, good.size() / 2);
        break;
    }
}

// Each hostile file in place of the list file, a sample picture and a font
// file: the program never waits for it, tells the user about it naming it,
// and leaves nothing in the fonts folder.
TEST_F(FontInstallTest, HostileFilesOnTheCdAreToldAboutNeverWaitedForAndLeaveNothing)
{
    LoadImageLibrary(media.Root() + "QMSYS/IMG");
    ASSERT_TRUE(ImageLibraryReady);
    const std::string listPath = media.Path("QMSYS/MCD/FONTS.LST");
    const std::string picturePath = media.Path("QMSYS/MCD/SANS.gif");
    const std::string fontPath = media.Path("TTFONTS/SANS.TTF");
    const std::string list = "!Sans;DejaVu Sans;SANS\r\n";
    media.WriteGif("QMSYS/MCD/SANS.gif", 60, 40, QColor(255, 0, 0));
    const std::string picture = ReadAll(picturePath);
    const std::string font = ReadAll(fontPath);
    auto restore = [&] {
        for (const auto& [path, bytes] : {std::pair{listPath, list}, std::pair{picturePath, picture},
                                          std::pair{fontPath, font}}) {
            // Removing comes first because of what the previous case left. Opening a pipe for
            // writing would block, a link would send the bytes to the device, and a folder cannot
            // be opened as a file.
            fs::remove_all(path);
            std::ofstream(path, std::ios::binary) << bytes;
        }
    };
    // Kept in a variable for the whole test, because the cases below store pointers into it.
    const std::string notAFile = "not an ordinary file (but a pipe, a device or the like)";
    struct Case {
        const char* name;
        Hostile kind;
        const char* list;    // in the message about the list; null: no message
        const char* picture; // the same for the sample picture
        const char* font;    // the same for the installation
    } cases[] = {
        {"named pipe", Hostile::Pipe, notAFile.c_str(), notAFile.c_str(), notAFile.c_str()},
        {"link to a device", Hostile::DeviceLink, notAFile.c_str(), notAFile.c_str(), notAFile.c_str()},
        {"folder", Hostile::Folder, "it is a folder, not a file", "it is a folder, not a file",
         "is a folder, not a file"},
        {"oversize", Hostile::Oversize, "larger than 4 MB", "the file is larger than 32 MB",
         "larger than 64 MB"},
        // a shorter list is still a list; a picture that cannot be decoded
        // leaves the backdrop
        {"truncated", Hostile::Truncated, nullptr, nullptr, "damaged or incomplete"},
    };
    // Expects one box that holds both the reason and the path, or no box when part is null. An
    // ASSERT inside leaves just this lambda and the loop goes on, which is why the picture step
    // checks again that there is a box.
    auto expectOneBox = [this](const char* part, const std::string& path) {
        if (!part) {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
            return;
        }
        ASSERT_EQ(boxes.boxes.size(), 1u) << part;
        const std::string& text = boxes.boxes[0].text;
        EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
        EXPECT_NE(text.find(path), std::string::npos) << path << " in: " << text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore();
        // Each case has three rounds, and restore() before each makes sure that a single file is
        // bad at a time. Otherwise a box about the list could be taken for one about the font.
        PutHostile(listPath, c.kind, zkfile_sys::MaxListFileBytes, list);
        boxes.boxes.clear();
        // Nothing is selected or clicked: the message about the list has to come from opening the
        // window alone.
        form = std::make_unique<TFontInstForm>();
        form->show();
        expectOneBox(c.list, listPath);

        restore();
        PutHostile(picturePath, c.kind, zkfile_sys::MaxPictureFileBytes, picture);
        boxes.boxes.clear();
        form = std::make_unique<TFontInstForm>();
        form->show();
        for (int paint = 0; paint < 2; ++paint) { // told once, not on every paint
            // Grabbing the widget renders it and so forces a paint, whether or not the window
            // system has asked for one.
            form->MainPaintBox->grab();
            QApplication::processEvents();
        }
        expectOneBox(c.picture, picturePath);
        if (c.picture && !boxes.boxes.empty()) {
            EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONWARNING | MB_OK));
        }

        restore();
        PutHostile(fontPath, c.kind, zkfile_sys::MaxFontFileBytes, font);
        // Empties the folder that the previous case may have used, so the check at the end speaks
        // for this file alone.
        fs::remove_all(sandbox.FontsFolder());
        boxes.boxes.clear();
        ShowAndSelect({0});
        form->InstallMainButton->click();
        expectOneBox(c.font, fontPath);
        EXPECT_EQ(FolderNames(sandbox.FontsFolder()), std::set<std::string>{});
    }
}

// A run that shows its progress names the file being installed, also when
// the dialog comes up between two files.
TEST_F(FontInstallTest, TheProgressThatShowsNamesTheCurrentFile)
{
    ShowAndSelect({0});
    // The timers write to these by reference. That works because the click returns after the run
    // has ended, while both variables still exist.
    QString shown, later;
    // fires while the run keeps the window painted after its first file
    QTimer::singleShot(0, form.get(), [&] {
        // The run is too short for the dialog to appear by itself, so the test shows it. The label
        // then has to name SANS already, without waiting for the next file.
        form->Progress->show();
        shown = form->Progress->labelText();
        // Queued from inside the first timer, so it fires the next time the run processes events,
        // which is after the second file. In style order that is SANSI.
        QTimer::singleShot(0, form.get(), [&] { later = form->Progress->labelText(); });
    });
    form->InstallMainButton->click();
    // Compared with the program's own text function, so a change of wording does not break the
    // test; what counts is the file name in it.
    EXPECT_EQ(shown.toStdString(), TFontInstLogic::ProgressText("SANS"));
    EXPECT_EQ(later.toStdString(), TFontInstLogic::ProgressText("SANSI"));
    EXPECT_EQ(FolderNames(sandbox.FontsFolder()),
              (std::set<std::string>{"SANS.ttf", "SANSI.ttf", "SANSB.ttf", "SANSBI.ttf"}));
}

TEST_F(FontInstallTest, CancellingStopsAfterTheCurrentFileWithoutConfirmation)
{
    ShowAndSelect({0, 1});
    // fires while the run keeps the window painted after its first file
    QTimer::singleShot(0, form.get(), [this] { form->Progress->cancel(); });
    // The cancel arrives after the first of the five selected files, so SANS is complete and the
    // other four are never begun.
    form->InstallMainButton->click();
    EXPECT_EQ(FolderNames(sandbox.FontsFolder()), std::set<std::string>{"SANS.ttf"});
    // Also a cancelled run announces the folder, so the font that did get installed can be used.
    EXPECT_EQ(platform.log.back(), "announce " + sandbox.FontsFolder());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "The installation was cancelled. 1 of 5 font files were installed."});
}

// One font file in TTFONTS of a CD tree and a fonts folder of its own, on the
// fake platform.
struct FakeInstall {
    static constexpr const char* FontsKey = R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts)";
    // Sets up one font and the fake folder, but writes no FONTS.LST. A test that opens the window
    // has to add the lists itself, while one that uses TFontInstallRun directly needs none.
    FakeInstall(const std::string& file, const std::string& dejaVuFile)
    {
        TestApp();
        media.WriteFile("TTFONTS/" + file + ".TTF", ReadAll(DejaVu + dejaVuFile));
        MediaRoot = media.Root();
        // Sends the request for the fonts folder to the temporary directory, so nothing reaches
        // the sandbox folder of the other tests.
        platform.specialFolders[CsidlFonts] = folder;
        platform.registry[FontsKey] = {};
    }
    ProgramStateGuard state;
    MediaFixture media;
    QTemporaryDir fonts;
    // Derived from the directory above, so it has to be declared after it. The platform likewise
    // comes before the object that takes its address.
    const std::string folder = fonts.path().toStdString();
    FakePlatform platform;
    ScopedPlatform use{&platform};
};

// The fonts arrive but the running programs cannot be told: the window says
// so instead of confirming the installation.
TEST(FontInstallAnnouncement, FailureIsToldInsteadOfTheConfirmation)
{
    FakeInstall setup("SANS", "DejaVuSans.ttf");
    setup.media.WriteFile("QMSYS/MCD/FONTS.LST", "!Sans;DejaVu Sans;SANS\r\n");
    setup.media.WriteFile("QMSYS/SCD/FONTS.LST", "");
    setup.media.WriteFile("QMSYS/UCD/FONTS.LST", "");
    setup.platform.announceResult = false;
    BoxAnswerer boxes;
    TFontInstForm form;
    form.show();
    form.MainListBox->item(0)->setSelected(true);
    form.InstallMainButton->click();

    // The copy itself worked and stays; the failure concerns the announcement that follows it.
    EXPECT_TRUE(fs::exists(setup.folder + "/SANS.ttf"));
    ASSERT_FALSE(setup.platform.fontLog.empty());
    EXPECT_EQ(setup.platform.fontLog.back(), "announce " + setup.folder);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The font file \"SANS\" cannot be installed: the running programs cannot be told "
              "about the new fonts (the font cache of " + setup.folder + " cannot be refreshed).");
    // The mask keeps the icon bits of the style, so the test does not depend on which buttons the
    // box has.
    EXPECT_EQ(boxes.boxes[0].style & 0xF0u, unsigned(MB_ICONERROR));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Under a file size limit the copy fails instead of the program being killed
// by the signal, and leaves nothing behind. Stale copies of runs that were
// killed go at the next install, and nothing else does.
TEST(FontInstallCopy, FileSizeLimitFailsTheCopyAndStaleCopiesGoAtTheNextInstall)
{
    FakeInstall setup("SANS", "DejaVuSans.ttf");
    const std::string& folder = setup.folder;
    const QTemporaryDir& fonts = setup.fonts;

    // The limit is set in a child process because a lowered hard limit cannot normally be raised
    // again, and it would hamper the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which runs no destructors. An ordinary return would go on
    // with the remaining tests a second time and delete temporary folders that the parent still
    // needs.
    if (child == 0) {
        const rlimit limit{64 * 1024, 64 * 1024}; // the font has some 750 KB
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code tells the parent what happened: 0 for the expected reason, 1 when the
        // installation went through, 2 for another installation error and 3 for any other
        // exception.
        int code = 1;
        try {
            TFontInstallRun run;
            run.Install("SANS", "TTFONTS");
        } catch (const EFontInstallError& e) {
            code = e.reason() == EFontInstallError::Reason::FileTooLarge ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Crossing the limit sends SIGXFSZ, which by default ends the process. A normal exit shows
    // that the program got an error from the write instead.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FolderNames(folder), std::set<std::string>{});

    // What killed copies leave, beside what only looks like it.
    auto write = [&folder](const std::string& name) {
        std::ofstream(folder + "/" + name) << "partial";
    };
    // Only this file should go. A leftover has the prefix .glyphora- and six more characters, as
    // in "Stale1"; "short" has five, and "glyphora-Plain1" lacks the dot.
    write(".glyphora-Stale1");
    write(".glyphora-Held42");
    write(".glyphora-short");
    write("glyphora-Plain1");
    // Has the right name but is a folder, as the entry below is a link. Both have to survive,
    // since a leftover copy is an ordinary file.
    fs::create_directory(folder + "/.glyphora-Fold3r");
    // Lies beside the temporary directory and not in it, so following the link would destroy a
    // file outside the fonts folder. The test removes it itself at the end.
    std::ofstream(fonts.filePath("../glyphora-link-target").toStdString()) << "not ours";
    fs::create_symlink(fonts.filePath("../glyphora-link-target").toStdString(), folder + "/.glyphora-L1nk00");
    // held like a copy that another running program is making
    const int held = ::open((folder + "/.glyphora-Held42").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock belongs to the opened file and not to the process, so the run below meets this lock
    // even though it is in the same process. It stays held until after Finish().
    ASSERT_EQ(::flock(held, LOCK_SH), 0);

    TFontInstallRun run;
    run.Install("SANS", "TTFONTS");
    run.Finish();
    ::close(held);
    EXPECT_EQ(FolderNames(folder),
              (std::set<std::string>{"SANS.ttf", ".glyphora-Held42", ".glyphora-short", "glyphora-Plain1",
                                     ".glyphora-Fold3r", ".glyphora-L1nk00"}));
    EXPECT_TRUE(fs::exists(fonts.filePath("../glyphora-link-target").toStdString()));
    fs::remove(fonts.filePath("../glyphora-link-target").toStdString());
}

// The announcement: running programs read fontconfig's cache of the folder.
TEST(FontconfigRefresh, WritesAValidCacheThatListsTheFolder)
{
    const std::string folder = sandbox.base + "/refresh";
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(DejaVu + "DejaVuSans.ttf", folder + "/A.ttf");
    // Returns the number of fonts in the stored cache, or -1 without a valid one. Loading a cache
    // does not scan the folder, so the check cannot create what it looks for. A new configuration
    // is used each time, as in another program.
    auto cachedFonts = [&]() -> int {
        FcConfig* config = FcInitLoadConfig();
        FcCache* cache = FcDirCacheLoad(reinterpret_cast<const FcChar8*>(folder.c_str()), config,
                                        nullptr);
        const int n = cache ? FcCacheNumFont(cache) : -1;
        if (cache)
            FcDirCacheUnload(cache);
        FcConfigDestroy(config);
        return n;
    };
    EXPECT_EQ(cachedFonts(), -1); // no valid cache yet
    ASSERT_TRUE(RefreshFontconfigCache(folder));
    EXPECT_EQ(cachedFonts(), 1);
    fs::copy_file(DejaVu + "DejaVuSerif.ttf", folder + "/B.ttf");
    ASSERT_TRUE(RefreshFontconfigCache(folder));
    // The count goes from 1 to 2: the second refresh has to replace a cache that was valid before
    // B.ttf arrived.
    EXPECT_EQ(cachedFonts(), 2);
    EXPECT_FALSE(RefreshFontconfigCache(folder + "/missing"));
}

// The sentences for failures the end-to-end tests above do not reach: each
// names the file (decoded from Windows ANSI), the path and the cause.
TEST(FontInstallErrors, EveryReasonReadsInBothLanguages)
{
    ProgramStateGuard state;
    using R = EFontInstallError::Reason;
    // One byte in Windows ANSI, while the expected texts have the letter in UTF-8, so a name
    // passed on undecoded would not match. The escape ends before the R, which is no hexadecimal
    // digit.
    const std::string file = "\xC4RIAL"; // "ÄRIAL"
    struct Case {
        // Built from a reason, the file, a path, a detail and a list of fonts, where later parts
        // may be left out, or from a TFontDefect. What is missing changes the sentence: with no
        // file name FolderNotWritable says that no font was installed, and FontsKeyUnavailable
        // speaks of a copied file only when it has a path.
        EFontInstallError error;
        // A part the message has to contain, not always the whole of it; the same goes for the
        // German text.
        const char* english;
        const char* german;
    } cases[] = {
        {{R::FolderNotWritable, {}, "/f", "denied"},
         "No font was installed: the fonts folder /f cannot be created (denied).",
         "Es wurde keine Schrift installiert: Der Schriftenordner /f kann nicht angelegt werden (denied)."},
        {{R::FolderNotWritable, file, "/f", "denied"},
         "The font file \"\u00c4RIAL\" cannot be installed: the fonts folder /f cannot be written (denied).",
         "Die Schriftdatei \"\u00c4RIAL\" kann nicht installiert werden: In den Schriftenordner /f kann "
         "nicht geschrieben werden (denied)."},
        {{R::FolderFull, file, "/f"}, "the fonts folder /f is full.", "Der Schriftenordner /f ist voll."},
        {{R::SourceUnreadable, file, "/cd/A.TTF", "I/O error"}, "the file /cd/A.TTF cannot be read (I/O error).",
         "Die Datei /cd/A.TTF kann nicht gelesen werden (I/O error)."},
        {{R::NoFullName, file, "/cd/A.TTF"}, "/cd/A.TTF has no full name.", "/cd/A.TTF hat keinen vollständigen Namen."},
        {{file, "/cd/A.TTF", TFontDefect::Unsupported, "post table of version 3 (zkTTF, Zeile 1)"},
         "/cd/A.TTF is not a readable TrueType font: its name or glyph name table has a format",
         "/cd/A.TTF ist keine lesbare TrueType-Schrift: Ihre Namens- oder Glyphennamen-Tabelle"},
        {{R::SourceNotAFile, file, "/cd/A.TTF"}, "on the CD, /cd/A.TTF is not an ordinary file",
         "/cd/A.TTF ist auf der CD keine gewöhnliche Datei"},
        {{R::SourceTooLarge, file, "/cd/A.TTF"}, "the file /cd/A.TTF is larger than 64 MB",
         "Die Datei /cd/A.TTF ist größer als 64 MB"},
        {{R::DestinationIsFolder, file, "/f/A.ttf"}, "the folder /f/A.ttf is in the place of the font file",
         "steht der Ordner /f/A.ttf an der Stelle der Schriftdatei"},
        {{R::FileTooLarge, file, "/f"}, "the copy in the fonts folder /f exceeds the file size this program may write (file too large).",
         "Die Kopie im Schriftenordner /f überschreitet die Dateigröße"},
        {{R::FontsKeyUnavailable, file, "/f/A.ttf"}, "/f/A.ttf was copied but not registered.",
         "/f/A.ttf wurde kopiert, aber nicht angemeldet."},
        {{R::FontsKeyUnavailable, file}, "the system's list of installed fonts cannot be opened.",
         "Die Liste der installierten Schriften kann nicht geöffnet werden."},
        {{R::NotLoaded, file, "/f/A.ttf"}, "the system cannot load the font /f/A.ttf.",
         "Das System kann die Schrift /f/A.ttf nicht laden."},
        {{R::NotAnnounced, file, "/f"}, "(the font cache of /f cannot be refreshed).",
         "(der Schriftencache von /f kann nicht erneuert werden)."},
        {{R::NotVisible, file, {}, {}, {{"/f/A.ttf", "A"}, {"/f/B.ttf", "B Bold"}}},
         "after the font cache was refreshed:\n/f/A.ttf (\"A\")\n/f/B.ttf (\"B Bold\")",
         "nicht unter ihrem vollständigen Namen:\n/f/A.ttf (\"A\")\n/f/B.ttf (\"B Bold\")"},
    };
    for (const Case& c : cases) {
        for (int language : {1, 0}) {
            // The same error object gives both texts, because the language is looked up when the
            // text is made and not when the error is created.
            Language = language;
            const std::string text = InstallErrorText(c.error);
            const std::string wanted = language == 1 ? c.english : c.german;
            EXPECT_NE(text.find(wanted), std::string::npos) << text;
            // The TFontDefect case carries the detail "zkTTF, Zeile 1". It is meant for the
            // developer, and the message must leave it out in both languages.
            EXPECT_EQ(text.find("Zeile"), std::string::npos) << text;
        }
    }
}

} // namespace
