// The installation run on the fake platform with real files (plain C++, also
// run on Windows): what is registered, loaded and announced, which names
// from a list are never made into a path, and a whole press of an install
// button (InstallFonts) with what the font window then tells the user.
#include "core/Globals.h"
#include "files/zkFileSys.h"
#include "fonts/FontInstLogic.h"
#include "fonts/FontInstall.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TempDir.h"
#include "TtfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

// A CD tree with fonts in TTFONTS and a fonts folder of its own.
struct PlainInstall {
    static constexpr const char* FontsKey = R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts)";
    PlainInstall()
    {
        MediaRoot = temp.File("cd") + PathDelim;
        EXPECT_FALSE(zkfile_sys::CreateFolders(MediaRoot + "TTFONTS"));
        platform.specialFolders[CsidlFonts] = folder + PathDelim;
        platform.registry[FontsKey] = {};
    }
    // A font file FILE.TTF in TTFONTS whose full name is FullName.
    void Font(const std::string& file, const std::string& fullName) const
    {
        temp.Write("cd/TTFONTS/" + file + ".TTF", ttfw::SimpleFont(fullName));
    }
    ProgramStateGuard state;
    TempDir temp;
    const std::string folder = temp.File("fonts");
    FakePlatform platform;
    ScopedPlatform use{&platform};
};

TEST(FontInstallRegistration, ValueNamedAfterTheFullNameIsWrittenAnewAndAKeyThatCannotBeOpenedFails)
{
    PlainInstall setup;
    FakePlatform& platform = setup.platform;
    setup.Font("SANSB", "Glyphora Sans Bold");
    const std::string dest = setup.folder + PathDelim + "SANSB.ttf";
    const std::string key = PlainInstall::FontsKey;
    platform.registry[key] = {{"Glyphora Sans Bold (TrueType)", "old"}};

    TFontInstallRun run;
    run.Install("SANSB", "TTFONTS");
    run.Install("", "TTFONTS"); // no file for the style: nothing
    run.Finish();
    EXPECT_EQ(platform.registry[key]["Glyphora Sans Bold (TrueType)"], dest);
    EXPECT_EQ(platform.registryLog,
              (std::vector<std::string>{"open " + key, "delete Glyphora Sans Bold (TrueType)",
                                        "set Glyphora Sans Bold (TrueType)=" + dest, "open " + key,
                                        "query Glyphora Sans Bold (TrueType)"}));
    EXPECT_EQ(platform.fontLog, (std::vector<std::string>{"unload " + dest, "load " + dest,
                                                          "announce " + setup.folder}));
    EXPECT_EQ(ReadAll(dest), ReadAll(MediaRoot + "TTFONTS" + PathDelim + "SANSB.TTF"));

    platform.lockedKeys.insert(key);
    TFontInstallRun locked;
    try {
        locked.Install("SANSB", "TTFONTS");
        FAIL() << "a key that cannot be opened must fail";
    } catch (const EFontInstallError& e) {
        EXPECT_EQ(e.reason(), EFontInstallError::Reason::FontsKeyUnavailable);
        EXPECT_NE(std::string(e.what()).find("SANSB"), std::string::npos);
    }
}

// A copy that another run is still making stays; what killed runs left goes
// when the fonts folder is first needed.
TEST(FontInstallCopies, StaleCopiesGoAtTheNextInstallAndHeldOnesStay)
{
    PlainInstall setup;
    setup.Font("SANS", "Glyphora Sans");
    ASSERT_FALSE(zkfile_sys::CreateFolders(setup.folder));
    setup.temp.Write("fonts/.glyphora-Stale1", Pattern(10));
    setup.temp.Write("fonts/.glyphora-toolong", Pattern(10));
    zkfile_sys::TCopyResult other = zkfile_sys::CopyToHiddenFile(
        MediaRoot + "TTFONTS" + PathDelim + "SANS.TTF", zkfile_sys::CdFileKind::Font, setup.folder,
        zkfile_sys::CopyForm::Named);
    ASSERT_EQ(other.failed, zkfile_sys::TCopyResult::Side::None);
    const std::string held = other.copy.Path().substr(setup.folder.size() + 1);

    TFontInstallRun run;
    run.Install("SANS", "TTFONTS");
    run.Finish();
    const std::vector<std::string> names = zkfile_sys::FolderEntries(setup.folder);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"SANS.ttf", ".glyphora-toolong", held}));
}

// A CD tree copied or mounted with other letter case: the file is found all
// the same; a file that is there in no spelling is told by its path as the
// list gives it.
TEST(FontInstallSources, FoundInAnyLetterCaseAndMissingOnesNamed)
{
    PlainInstall setup;
    setup.temp.Write("cd/TTFONTS/sans.ttf", ttfw::SimpleFont("Glyphora Sans"));
    TFontInstallRun run;
    run.Install("SANS", "TTFONTS");
    try {
        run.Install("NONE", "TTFONTS");
        FAIL() << "a file that is not on the CD must fail";
    } catch (const EFontInstallError& e) {
        EXPECT_EQ(e.reason(), EFontInstallError::Reason::MissingSource);
        EXPECT_EQ(e.path(), MediaRoot + "TTFONTS" + PathDelim + "NONE.TTF");
    }
    run.Finish();
    EXPECT_EQ(ReadAll(setup.folder + PathDelim + "SANS.ttf"),
              ReadAll(setup.temp.File("cd/TTFONTS/sans.ttf")));
    ASSERT_EQ(run.InstalledFonts().size(), 1u);
    EXPECT_EQ(run.InstalledFonts()[0].fullName, "Glyphora Sans");
}

// Three entries on the CD: A with four styles, B with a regular style only,
// C with two; a hook log of the run.
struct PressInstall : PlainInstall {
    PressInstall()
    {
        for (const char* file : {"A", "AI", "AB", "ABI", "B", "C", "CB"})
            Font(file, std::string("Glyphora ") + file);
        EXPECT_FALSE(zkfile_sys::CreateFolders(folder));
        hooks.beginFile = [this](const std::string& file, std::size_t done, std::size_t total) {
            log.push_back("begin " + file + " " + std::to_string(done) + "/" + std::to_string(total));
        };
        hooks.fileDone = [this](std::size_t done, std::size_t total) {
            log.push_back("done " + std::to_string(done) + "/" + std::to_string(total));
        };
    }
    std::vector<std::string> FullNames(const TFontInstallOutcome& outcome) const
    {
        std::vector<std::string> names;
        for (const TFontInstallRun::Installed& font : outcome.installed)
            names.push_back(font.fullName);
        return names;
    }
    // What the font window tells the user after the run.
    static TFontWindowMessage Told(const TFontInstallOutcome& outcome)
    {
        return TFontInstLogic::InstallMessage(outcome);
    }
    std::string Announced() const { return "announce " + folder; }

    TFontEntry a{"A", "!A", "A", "AI", "AB", "ABI"};
    TFontEntry b{"B", "!B", "B", "", "", ""};
    TFontEntry c{"C", "!C", "C", "", "CB", ""};
    TFontEntry none{"None", "!N", "", "", "", ""};
    TFontInstallHooks hooks;
    std::vector<std::string> log;
};

using Kind = TFontWindowMessage::Kind;

TEST(FontInstallPress, EveryStyleOfEverySelectedEntryInOrderThenOneAnnouncementAndTheConfirmation)
{
    PressInstall setup;
    const TFontInstallOutcome outcome = InstallFonts({&setup.a, &setup.b}, "TTFONTS", setup.hooks);
    EXPECT_TRUE(outcome.Complete());
    EXPECT_TRUE(outcome.selected);
    EXPECT_EQ(outcome.done, 5u);
    EXPECT_EQ(outcome.total, 5u);
    // regular, italic, bold, bold italic
    EXPECT_EQ(setup.FullNames(outcome),
              (std::vector<std::string>{"Glyphora A", "Glyphora AI", "Glyphora AB", "Glyphora ABI",
                                        "Glyphora B"}));
    EXPECT_EQ(setup.log, (std::vector<std::string>{"begin A 0/5", "done 1/5", "begin AI 1/5",
                                                   "done 2/5", "begin AB 2/5", "done 3/5",
                                                   "begin ABI 3/5", "done 4/5", "begin B 4/5",
                                                   "done 5/5"}));
    ASSERT_FALSE(setup.platform.fontLog.empty());
    EXPECT_EQ(setup.platform.fontLog.back(), setup.Announced());
    EXPECT_EQ(std::count(setup.platform.fontLog.begin(), setup.platform.fontLog.end(),
                         setup.Announced()),
              1);
    EXPECT_EQ(PressInstall::Told(outcome),
              (TFontWindowMessage{Kind::Confirmation, "The selected fonts have been installed"}));
}

// A file that fails ends the run there; what was installed before it is
// announced and named to the user.
TEST(FontInstallPress, FailureInTheMiddleReportsWhatWasInstalledBefore)
{
    PressInstall setup;
    std::filesystem::remove(NativePath(MediaRoot + "TTFONTS" + PathDelim + "AB.TTF"));
    const TFontInstallOutcome outcome =
        InstallFonts({&setup.a, &setup.b}, "TTFONTS", setup.hooks);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.failure->reason(), EFontInstallError::Reason::MissingSource);
    EXPECT_EQ(outcome.failure->file(), "AB");
    EXPECT_FALSE(outcome.finishFailure);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.done, 2u);
    EXPECT_EQ(setup.FullNames(outcome), (std::vector<std::string>{"Glyphora A", "Glyphora AI"}));
    EXPECT_FALSE(zkfile_sys::FileExists(setup.folder + PathDelim + "B.ttf"));
    EXPECT_EQ(setup.platform.fontLog.back(), setup.Announced());

    const TFontWindowMessage told = PressInstall::Told(outcome);
    EXPECT_EQ(told.kind, Kind::Error);
    EXPECT_NE(told.text.find("The font file \"AB\" cannot be installed: the file "), std::string::npos)
        << told.text;
    EXPECT_NE(told.text.find("\n\nThese fonts were installed before the failure:\nGlyphora A\n"
                             "Glyphora AI"),
              std::string::npos)
        << told.text;

    // the first file fails: nothing installed, nothing listed as installed
    std::filesystem::remove(NativePath(MediaRoot + "TTFONTS" + PathDelim + "B.TTF"));
    const TFontInstallOutcome first = InstallFonts({&setup.b}, "TTFONTS");
    ASSERT_TRUE(first.failure);
    EXPECT_EQ(first.done, 0u);
    EXPECT_EQ(PressInstall::Told(first).text.find("installed before"), std::string::npos);
}

TEST(FontInstallPress, CancellingStopsBeforeTheNextFileAndTellsHowManyArrived)
{
    for (std::size_t after : {0u, 2u, 4u}) {
        SCOPED_TRACE(after);
        PressInstall setup;
        std::size_t asked = 0;
        setup.hooks.cancelRequested = [&] { return asked++ == after; };
        const TFontInstallOutcome outcome =
            InstallFonts({&setup.a, &setup.c}, "TTFONTS", setup.hooks);
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_FALSE(outcome.failure);
        EXPECT_EQ(outcome.done, after);
        EXPECT_EQ(outcome.total, 6u);
        EXPECT_EQ(outcome.installed.size(), after);
        EXPECT_EQ(zkfile_sys::FileExists(setup.folder + PathDelim + "C.ttf"), after > 4);
        // what arrived is announced all the same
        EXPECT_EQ(setup.platform.fontLog.back(), setup.Announced());
        EXPECT_EQ(PressInstall::Told(outcome),
                  (TFontWindowMessage{Kind::Information,
                                      "The installation was cancelled. " + std::to_string(after) +
                                          " of 6 font files were installed."}));
    }
}

TEST(FontInstallPress, NothingSelectedAnnouncesAndTellsNothingAnEntryWithoutFilesIsTold)
{
    PressInstall setup;
    const TFontInstallOutcome nothing = InstallFonts({}, "TTFONTS", setup.hooks);
    EXPECT_FALSE(nothing.selected);
    EXPECT_EQ(nothing.total, 0u);
    EXPECT_TRUE(setup.log.empty());
    EXPECT_EQ(setup.platform.fontLog, std::vector<std::string>{setup.Announced()});
    EXPECT_EQ(PressInstall::Told(nothing), TFontWindowMessage{});

    const TFontInstallOutcome noFiles = InstallFonts({&setup.none}, "TTFONTS", setup.hooks);
    EXPECT_TRUE(noFiles.selected);
    EXPECT_EQ(noFiles.total, 0u);
    EXPECT_EQ(PressInstall::Told(noFiles),
              (TFontWindowMessage{Kind::Information,
                                  "The selected entries name no font files. Nothing was installed."}));
}

// The fonts are in the folder, but the system could not be told: no
// confirmation, whether the run was complete or cancelled.
TEST(FontInstallPress, AnnouncementThatFailsIsToldInsteadOfTheConfirmation)
{
    struct Case {
        const char* name;
        bool cancel;
        bool missingSecond; // the second file is not on the CD
    } cases[] = {{"complete", false, false}, {"cancelled", true, false}, {"failed", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressInstall setup;
        setup.platform.announceResult = false;
        if (c.missingSecond)
            std::filesystem::remove(NativePath(MediaRoot + "TTFONTS" + PathDelim + "AI.TTF"));
        std::size_t asked = 0;
        if (c.cancel)
            setup.hooks.cancelRequested = [&] { return asked++ == 1; };
        const TFontInstallOutcome outcome = InstallFonts({&setup.a}, "TTFONTS", setup.hooks);
        ASSERT_TRUE(outcome.finishFailure);
        EXPECT_EQ(outcome.finishFailure->reason(), EFontInstallError::Reason::NotAnnounced);
        EXPECT_EQ(outcome.finishFailure->path(), setup.folder);
        EXPECT_FALSE(outcome.Complete());

        const TFontWindowMessage told = PressInstall::Told(outcome);
        EXPECT_EQ(told.kind, Kind::Error);
        EXPECT_NE(told.text.find("The font file \"A\" cannot be installed: the running programs "
                                 "cannot be told about the new fonts (the font cache of " +
                                 setup.folder + " cannot be refreshed)."),
                  std::string::npos)
            << told.text;
        EXPECT_EQ(told.text.find("have been installed"), std::string::npos) << told.text;
        EXPECT_EQ(told.text.find("was cancelled"), std::string::npos) << told.text;
        // after a failure, both are told
        EXPECT_EQ(told.text.find("is not on the CD") != std::string::npos, c.missingSecond)
            << told.text;
    }
}

TEST(FontInstallNames, OnlyPlainFileNamesAreSafe)
{
    const std::pair<const char*, bool> cases[] = {
        {"ARIAL", true},    {"A B", true},      {"\xC4RIAL", true}, {"A.B", true},
        {"", false},        {"..", false},      {"../X", false},    {"A..B", false},
        {"A/B", false},     {"A\\B", false},    {"C:X", false},     {"A*", false},
        {"A?", false},      {"A|B", false},     {"<A>", false},     {"\"A", false},
        {".HIDDEN", false}, {"A\x01", false},   {"A\x7F", false},   {"A\x81", false},
        // Windows' devices: "CON.ttf" in the fonts folder is the console
        {"CON", false},     {"nul", false},     {"Com1", false},    {"LPT9", false},
        {"COM\xB9", false}, {"CONSOLE", true},  {"COM10", true},    {"NULLA", true},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(IsSafeFontFileName(name), safe) << name;
}

} // namespace
