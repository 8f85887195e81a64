#include "platform/Zkprgman.h"
#include "platform/linux/LinuxFonts.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/Locale.h"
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
    // The process shares one configuration: it follows the private setup once
    // reloaded, and the usual one again at the end (after the variable is back).
    struct ReloadAtTheEnd {
        ~ReloadAtTheEnd() { ReloadFontconfig(); }
    } reloadAtTheEnd;
    ScopedEnv file("FONTCONFIG_FILE", (dir.path() + "/fonts.conf").toUtf8().constData());
    ASSERT_TRUE(ReloadFontconfig());
    const std::size_t listings = FontconfigListingsMade();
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
    // The key's third question listed the fonts; every key of the
    // configuration answers from that one listing ...
    EXPECT_EQ(FontconfigListingsMade(), listings + 1);

    // ... and a new configuration is asked anew: a font added to the folder
    // is unknown until the configuration is reloaded, then known to a new key
    // (and to the key opened before, which keeps its configuration, not).
    // Keys asked a question or two ask fontconfig by the name, exactly, and
    // list nothing.
    ASSERT_TRUE(QFile::copy("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                            fonts + "/DejaVuSans-Bold.ttf"));
    EXPECT_FALSE(IsFontInstalled("DejaVu Sans Bold", "Regular"));
    ASSERT_TRUE(ReloadFontconfig());
    EXPECT_TRUE(IsFontInstalled("DejaVu Sans Bold", "Regular"));
    EXPECT_FALSE(IsFontInstalled("dejavu sans bold", "Regular"));
    EXPECT_FALSE(IsFontInstalled("DejaVuSans Bold", "Regular"));
    EXPECT_FALSE(IsFontInstalled("Tahoma", "Regular"));
    EXPECT_FALSE(key->QueryValue("DejaVu Sans Bold (TrueType)", nullptr));
    auto fresh = linux.OpenRegistryKey(RegistryRoot::LocalMachine, FontsKeyNT);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->QueryValue("DejaVu Sans Bold (TrueType)", &data));
    EXPECT_EQ(data, (fonts + "/DejaVuSans-Bold.ttf").toStdString());
    EXPECT_EQ(FontconfigListingsMade(), listings + 1);
    // A third question of one key lists the new configuration's fonts once.
    EXPECT_TRUE(fresh->QueryValue("DejaVu Sans (TrueType)", nullptr));
    EXPECT_FALSE(fresh->QueryValue("dejavu sans (TrueType)", nullptr));
    EXPECT_TRUE(IsFontInstalled("DejaVu Sans Bold", "Regular"));
    EXPECT_EQ(FontconfigListingsMade(), listings + 2);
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

// Without xdg-open and without another opener Qt knows, nothing is started
// and the caller hears so (the main window then names the catalog's page).
TEST(LinuxDocuments, WithoutAnOpenerReportsFailure)
{
    TestApp(); // Qt's own openers come with the application's platform
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin"), html = dir.filePath("HTML");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(html));
    ScopedEnv path("PATH", bin.toStdString().c_str());
    ScopedEnv desktop("XDG_CURRENT_DESKTOP", nullptr), session("DESKTOP_SESSION", nullptr),
        kde("KDE_FULL_SESSION", nullptr), gnome("GNOME_DESKTOP_SESSION_ID", nullptr),
        browser("BROWSER", nullptr);
    LinuxPlatform linux;
    EXPECT_FALSE(linux.OpenDocument("index.htm", html.toStdString(), true));
}

} // namespace
