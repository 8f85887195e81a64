// The installed-font lookups on the fake platform: platform kinds, the probes
// of the registry and of WIN.INI, value names, shell folders.
#include "core/Globals.h"
#include "core/Utf16.h"
#include "platform/Zkprgman.h"
#include "FakePlatform.h"

#include <gtest/gtest.h>

namespace {

class LookupTest : public ::testing::Test {
protected:
    FakePlatform platform;
    // Takes the address of platform, so it stands after it: members are built in order and
    // destroyed in reverse, and the fake thus outlives the scope that points to it.
    ScopedPlatform use{&platform};
    // Picks a version that GetWindowsPlatform maps to the wanted kind. Any value other than 1 or 2
    // falls through to NT 4, which is kind 3.
    void SetKind(int kind)
    {
        platform.version = kind == 1   ? OsVersion{VerPlatformWin32Windows, 4}
                           : kind == 2 ? OsVersion{VerPlatformWin32Nt, 3}
                                       : OsVersion{VerPlatformWin32Nt, 4};
    }
    // Keeps the value names that were asked for, in order: "query " is cut off as 6 characters,
    // and the "open " entries are dropped.
    std::vector<std::string> Queries() const
    {
        std::vector<std::string> q;
        for (const auto& e : platform.registryLog)
            if (e.rfind("query ", 0) == 0)
                q.push_back(e.substr(6));
        return q;
    }
};

TEST_F(LookupTest, PlatformKindsAndTheirFontsKeys)
{
    // Kind 2 needs both the NT platform id and major version 3; the last row has major 3 with
    // another id and gives 3.
    struct {
        OsVersion v;
        int kind;
    } cases[] = {{{VerPlatformWin32Windows, 4}, 1}, {{VerPlatformWin32Nt, 3}, 2},
                 {{VerPlatformWin32Nt, 4}, 3},      {{VerPlatformWin32Nt, 5}, 3},
                 {{VerPlatformOther, 0}, 3},         {{0, 3}, 3}};
    for (const auto& c : cases) {
        platform.version = c.v;
        EXPECT_EQ(GetWindowsPlatform(), c.kind) << c.v.platformId << "." << c.v.major;
    }
    EXPECT_STREQ(FontsKeyFor(3), "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
    EXPECT_STREQ(FontsKeyFor(1), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts");
    EXPECT_STREQ(FontsKeyFor(2), "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts");
}

TEST_F(LookupTest, RegistryProbesFamilyThenHyphenForm)
{
    for (int kind : {1, 3}) {
        SetKind(kind);
        auto& key = platform.registry[FontsKeyFor(kind)];
        // Tahoma is stored under the plain family form, Gill only under the hyphen form and Futura
        // only under the blank form, which the registry probe does not try.
        key = {{"Tahoma (TrueType)", "TAHOMA.TTF"}, {"Gill-Bold (TrueType)", "G.TTF"},
               {"Futura Bold (TrueType)", "F.TTF"}};
        platform.registryLog.clear();
        EXPECT_TRUE(IsFontInRegistry("Tahoma", "Italic")); // the style is not consulted
        EXPECT_EQ(Queries(), std::vector<std::string>{"Tahoma (TrueType)"});
        EXPECT_EQ(platform.registryLog.front(), std::string("open ") + FontsKeyFor(kind));

        platform.registryLog.clear();
        // The leading "!" is dropped before the names are built. The family form misses, so the
        // hyphen form is asked for second and hits.
        EXPECT_TRUE(IsFontInRegistry("!Gill", "Bold"));
        EXPECT_EQ(Queries(), (std::vector<std::string>{"Gill (TrueType)", "Gill-Bold (TrueType)"}));
        EXPECT_FALSE(IsFontInRegistry("Futura", "Bold")); // blank form alone is not found
        EXPECT_EQ(IsFontInstalled("!Tahoma", "Regular"), IsFontInstalled("Tahoma", "Regular"));

        platform.registryLog.clear();
        // An empty family is answered before the key is touched: not even an "open" entry is
        // logged.
        EXPECT_FALSE(IsFontInRegistry("", "Regular"));
        EXPECT_FALSE(IsFontInstalled("", ""));
        EXPECT_TRUE(platform.registryLog.empty());
    }
}

TEST_F(LookupTest, UnopenableKeyAnswersTrue)
{
    SetKind(3);
    EXPECT_TRUE(IsFontInstalled("Anything", "Regular")); // key missing
    // The key exists now but is locked, a second way for the open to fail, with the same answer.
    platform.registry[FontsKeyNT] = {};
    platform.lockedKeys.insert(FontsKeyNT);
    EXPECT_TRUE(IsFontInRegistry("Anything", ""));
    EXPECT_FALSE(IsFontInRegistry("", "")); // the empty family still answers false
}

TEST_F(LookupTest, WinIniProbeSequences)
{
    SetKind(2);
    platform.profile["fonts"] = {{"Arial (TrueType)", "ARIAL.FOT"}};
    // With a style, the blank form comes first and the hyphen form second; the plain family
    // follows only for exactly "Regular", so "regular" ends after two probes. With an empty style
    // the forms shrink to the family name, which is why Times is asked for twice, while Arial hits
    // at once.
    struct {
        std::string family, style;
        std::vector<std::string> probes;
        bool found;
    } cases[] = {
        {"Arial", "Regular", {"Arial Regular (TrueType)", "Arial-Regular (TrueType)", "Arial (TrueType)"}, true},
        {"!Arial", "Bold", {"Arial Bold (TrueType)", "Arial-Bold (TrueType)"}, false},
        {"Arial", "", {"Arial (TrueType)"}, true},
        {"Times", "", {"Times (TrueType)", "Times (TrueType)"}, false},
        {"Times", "regular", {"Times regular (TrueType)", "Times-regular (TrueType)"}, false},
        {"", "Regular", {}, false},
    };
    for (const auto& c : cases) {
        platform.profileLog.clear();
        EXPECT_EQ(IsFontInstalled(c.family, c.style), c.found) << c.family << "/" << c.style;
        EXPECT_EQ(platform.profileLog, c.probes) << c.family << "/" << c.style;
    }
    platform.profile["fonts"]["Gill-Bold (TrueType)"] = "G.FOT";
    platform.profileLog.clear();
    EXPECT_TRUE(IsFontInWinIni("Gill", "Bold"));
    EXPECT_EQ(platform.profileLog.size(), 2u); // stops at the first hit
}

TEST_F(LookupTest, LongNamesAreCutNeverOverflow)
{
    const std::string family(300, 'F');
    EXPECT_EQ(FamilyForm(family).size(), 255u);
    EXPECT_EQ(HyphenForm("Family", std::string(260, 's')).size(), 255u);
    // a cut never splits a UTF-8 character
    std::string umlauts;
    for (int i = 0; i < 200; ++i)
        umlauts += "\xC3\xA4";
    // Each letter takes 2 bytes, 400 in all, and a cut at byte 255 would leave half a letter. An
    // even size and a successful conversion show that the cut fell between letters.
    const std::string cut = BlankForm(umlauts, "Bold");
    EXPECT_LE(cut.size(), 255u);
    EXPECT_EQ(cut.size() % 2, 0u);
    EXPECT_TRUE(Utf8ToUtf16(cut).has_value()) << cut;

    SetKind(3);
    platform.registry[FontsKeyNT] = {};
    EXPECT_FALSE(IsFontInRegistry(family, "Regular"));
    for (const auto& q : Queries())
        EXPECT_LE(q.size(), 255u);
}

TEST_F(LookupTest, SpecialFolderGetsOneTrailingSeparator)
{
    const std::string d(1, PathDelim);
    platform.specialFolders[CsidlFonts] = d + "home" + d + "fonts";
    EXPECT_EQ(GetSpecialFolderPath(nullptr, CsidlFonts), d + "home" + d + "fonts" + d);
    platform.specialFolders[CsidlFonts] = d; // a root keeps its one separator
    EXPECT_EQ(GetSpecialFolderPath(nullptr, CsidlFonts), d);
    // An unknown folder gives an empty string with no separator added, so it cannot be taken for
    // the root above.
    platform.specialFolders.clear();
    EXPECT_EQ(GetSpecialFolderPath(nullptr, CsidlFonts), "");
}

} // namespace
