#include "platform/Zkprgman.h"
#include "platform/linux/LinuxFonts.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/Locale.h"
#include "FakePlatform.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <unistd.h>

namespace {

class LookupTest : public ::testing::Test {
protected:
    FakePlatform platform;
    ScopedPlatform use{&platform};
    void SetKind(int kind)
    {
        platform.version = kind == 1   ? OsVersion{VerPlatformWin32Windows, 4}
                           : kind == 2 ? OsVersion{VerPlatformWin32Nt, 3}
                                       : OsVersion{VerPlatformWin32Nt, 4};
    }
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
        key = {{"Tahoma (TrueType)", "TAHOMA.TTF"}, {"Gill-Bold (TrueType)", "G.TTF"},
               {"Futura Bold (TrueType)", "F.TTF"}};
        platform.registryLog.clear();
        EXPECT_TRUE(IsFontInRegistry("Tahoma", "Italic")); // the style is not consulted
        EXPECT_EQ(Queries(), std::vector<std::string>{"Tahoma (TrueType)"});
        EXPECT_EQ(platform.registryLog.front(), std::string("open ") + FontsKeyFor(kind));

        platform.registryLog.clear();
        EXPECT_TRUE(IsFontInRegistry("!Gill", "Bold"));
        EXPECT_EQ(Queries(), (std::vector<std::string>{"Gill (TrueType)", "Gill-Bold (TrueType)"}));
        EXPECT_FALSE(IsFontInRegistry("Futura", "Bold")); // blank form alone is not found
        EXPECT_EQ(IsFontInstalled("!Tahoma", "Regular"), IsFontInstalled("Tahoma", "Regular"));

        platform.registryLog.clear();
        EXPECT_FALSE(IsFontInRegistry("", "Regular"));
        EXPECT_FALSE(IsFontInstalled("", ""));
        EXPECT_TRUE(platform.registryLog.empty());
    }
}

TEST_F(LookupTest, UnopenableKeyAnswersTrue)
{
    SetKind(3);
    EXPECT_TRUE(IsFontInstalled("Anything", "Regular")); // key missing
    platform.registry[FontsKeyNT] = {};
    platform.lockedKeys.insert(FontsKeyNT);
    EXPECT_TRUE(IsFontInRegistry("Anything", ""));
    EXPECT_FALSE(IsFontInRegistry("", "")); // the empty family still answers false
}

TEST_F(LookupTest, WinIniProbeSequences)
{
    SetKind(2);
    platform.profile["fonts"] = {{"Arial (TrueType)", "ARIAL.FOT"}};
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
    const std::string cut = BlankForm(umlauts, "Bold");
    EXPECT_LE(cut.size(), 255u);
    EXPECT_EQ(cut.size() % 2, 0u);
    EXPECT_EQ(QString::fromUtf8(cut.c_str()).toUtf8().toStdString(), cut);

    SetKind(3);
    platform.registry[FontsKeyNT] = {};
    EXPECT_FALSE(IsFontInRegistry(family, "Regular"));
    for (const auto& q : Queries())
        EXPECT_LE(q.size(), 255u);
}

TEST_F(LookupTest, SpecialFolderGetsOneTrailingSeparator)
{
    platform.specialFolders[CsidlFonts] = "/home/u/.local/share/fonts";
    EXPECT_EQ(GetSpecialFolderPath(nullptr, CsidlFonts), "/home/u/.local/share/fonts/");
    platform.specialFolders[CsidlFonts] = "/";
    EXPECT_EQ(GetSpecialFolderPath(nullptr, CsidlFonts), "/");
    platform.specialFolders.clear();
    EXPECT_EQ(GetSpecialFolderPath(nullptr, CsidlFonts), "");
}

// Sets environment variables for a scope and puts the old values back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LinuxLookups, LocaleFromTheMessagesVariables)
{
    struct {
        const char *all, *messages, *lang;
        int german; // 1 German, 0 not
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", 1}, {nullptr, nullptr, "de_AT", 1},
        {nullptr, nullptr, "de_CH.utf8", 1},  {nullptr, nullptr, "de_LU.UTF-8", 1},
        {nullptr, nullptr, "fr_CH.UTF-8", 0}, {nullptr, nullptr, "it_CH", 0},
        {nullptr, nullptr, "C", 0},           {nullptr, nullptr, "POSIX", 0},
        {nullptr, nullptr, nullptr, 0},       {"C.UTF-8", nullptr, "de_DE.UTF-8", 0},
        {nullptr, "de_DE", "en_US.UTF-8", 1}, {"de_BE.UTF-8", "en_GB", "en_US", 1},
        {"", "", "de_DE", 1}, // empty variables do not count
    };
    LinuxPlatform linux;
    for (const auto& c : cases) {
        ScopedEnv a("LC_ALL", c.all), m("LC_MESSAGES", c.messages), l("LANG", c.lang);
        const unsigned id = linux.ThreadLocale();
        EXPECT_EQ((id & 0x3FF) == LangGerman, c.german == 1)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
    EXPECT_EQ(LocaleIdFromName("POSIX"), 0u);
    EXPECT_EQ(LocaleIdFromName("en_US.UTF-8") & 0x3FF, LangEnglish);
}

std::string FontsFolderOf(LinuxPlatform& linux)
{
    ScopedPlatform use(&linux);
    return GetSpecialFolderPath(nullptr, CsidlFonts);
}

TEST(LinuxLookups, FontsFolderFromXdg)
{
    LinuxPlatform linux;
    {
        ScopedEnv d("XDG_DATA_HOME", "/data/me"), h("HOME", "/home/me");
        EXPECT_EQ(FontsFolderOf(linux), "/data/me/fonts/");
    }
    {
        ScopedEnv d("XDG_DATA_HOME", nullptr), h("HOME", "/home/me");
        EXPECT_EQ(FontsFolderOf(linux), "/home/me/.local/share/fonts/");
    }
    {
        ScopedEnv d("XDG_DATA_HOME", "relative/path"), h("HOME", "/home/me");
        EXPECT_EQ(FontsFolderOf(linux), "/home/me/.local/share/fonts/");
    }
    {
        ScopedEnv d("XDG_DATA_HOME", nullptr), h("HOME", nullptr);
        EXPECT_EQ(FontsFolderOf(linux), "");
    }
    EXPECT_EQ(linux.GetVersion().platformId, VerPlatformOther);
}

// A private fontconfig setup holding one known font, independent of what the
// machine has installed.
TEST(LinuxLookups, FontsKeyFollowsFontconfig)
{
    const char* source = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!QFile::exists(source))
        GTEST_SKIP() << source << " is not installed";
    QTemporaryDir dir;
    const QString fonts = dir.path() + "/fonts", cache = dir.path() + "/cache";
    QDir().mkpath(fonts);
    ASSERT_TRUE(QFile::copy(source, fonts + "/DejaVuSans.ttf"));
    QFile conf(dir.path() + "/fonts.conf");
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig><dir>" +
                fonts + "</dir><cachedir>" + cache + "</cachedir></fontconfig>")
                   .toUtf8());
    conf.close();
    ScopedEnv file("FONTCONFIG_FILE", (dir.path() + "/fonts.conf").toUtf8().constData());

    LinuxPlatform linux;
    ScopedPlatform use(&linux);
    auto key = linux.OpenRegistryKey(RegistryRoot::LocalMachine, FontsKeyNT);
    ASSERT_NE(key, nullptr);
    std::string data;
    EXPECT_TRUE(key->QueryValue("DejaVu Sans (TrueType)", &data));
    EXPECT_EQ(data, (fonts + "/DejaVuSans.ttf").toStdString());
    EXPECT_FALSE(key->QueryValue("DejaVu Sans Bold (TrueType)", nullptr)); // not in the setup
    EXPECT_FALSE(key->QueryValue("dejavu sans (TrueType)", nullptr));     // names are exact
    EXPECT_FALSE(key->QueryValue("DejaVu Sans", nullptr));                // no suffix
    EXPECT_EQ(linux.OpenRegistryKey(RegistryRoot::ClassesRoot, FontsKeyNT), nullptr);

    EXPECT_TRUE(IsFontInstalled("DejaVu Sans", "Regular"));
    EXPECT_TRUE(IsFontInstalled("!DejaVu Sans", "Bold")); // family form: every style
    EXPECT_FALSE(IsFontInstalled("Tahoma", "Regular"));
    EXPECT_FALSE(IsFontInstalled("Tahoma Standard", "Regular"));
}

// The desktop's opener starts in the working folder asked for (the catalog's
// HTML folder), not in the program's, and gets the document as a file URL.
TEST(LinuxDocuments, OpenerStartsInTheWorkingFolder)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin"), html = dir.filePath("HTML"), log = dir.filePath("log");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(html));
    QFile opener(bin + "/xdg-open");
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\n"
                 "pwd -P > \"$GLYPHORA_OPENER_LOG.part\"\n"
                 "printf '%s\\n' \"$@\" >> \"$GLYPHORA_OPENER_LOG.part\"\n"
                 "mv \"$GLYPHORA_OPENER_LOG.part\" \"$GLYPHORA_OPENER_LOG\"\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string path = bin.toStdString() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    ScopedEnv usePath("PATH", path.c_str());
    ScopedEnv useLog("GLYPHORA_OPENER_LOG", log.toStdString().c_str());

    LinuxPlatform linux;
    ASSERT_TRUE(linux.OpenDocument("index.htm", html.toStdString(), true));
    for (int waited = 0; waited < 200 && !QFile::exists(log); ++waited)
        ::usleep(50 * 1000);
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the opener did not run";
    const QStringList lines = QString::fromUtf8(written.readAll()).split('\n', Qt::SkipEmptyParts);
    const QString htmlReal = QDir(html).canonicalPath();
    EXPECT_EQ(lines, (QStringList{htmlReal, QUrl::fromLocalFile(html + "/index.htm").toString()}));
}

} // namespace
