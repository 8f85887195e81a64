// The installation run on the fake platform with real files (plain C++, also
// run on Windows): what is registered, loaded and announced, and which names
// from a list are never made into a path.
#include "core/Globals.h"
#include "files/zkFileSys.h"
#include "fonts/FontInstall.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TempDir.h"
#include "TtfWriter.h"

#include <gtest/gtest.h>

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
        MediaRoot + "TTFONTS" + PathDelim + "SANS.TTF", zkfile_sys::CdFileKind::Font, setup.folder);
    ASSERT_EQ(other.failed, zkfile_sys::TCopyResult::Side::None);
    const std::string held = other.copy.Path().substr(setup.folder.size() + 1);

    TFontInstallRun run;
    run.Install("SANS", "TTFONTS");
    run.Finish();
    const std::vector<std::string> names = zkfile_sys::FolderEntries(setup.folder);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"SANS.ttf", ".glyphora-toolong", held}));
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
