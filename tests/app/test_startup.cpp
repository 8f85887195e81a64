#include "app/Startup.h"
#include "core/Globals.h"
#include "core/TextUtils.h"
#include "files/MediaPath.h"
#include "ui/ColorDepth.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

TEST(TextHelpers, Table)
{
    std::string s = "abcdef";
    SetStrLength(s, 3);
    EXPECT_EQ(s, "abc");
    SetStrLength(s, 5);
    EXPECT_EQ(s, "abc  ");
    DropLastChars(s, 2);
    EXPECT_EQ(s, "abc");
    DropLastChars(s, 10);
    EXPECT_EQ(s, "");

    EXPECT_EQ(TrimText(" \t\r\n x y \x01\n"), "x y");
    EXPECT_EQ(TrimText("\x1f\x20"), "");
    EXPECT_EQ(TrimText("\xC3\xA4"), "\xC3\xA4"); // bytes above the blank stay

    EXPECT_EQ(ZeroPad("7", 3), "007");
    EXPECT_EQ(ZeroPad("1234", 3), "1234");
    EXPECT_EQ(ZeroPad("", 2), "00");
}

TEST(MediaPath, ResolvesMissingComponentsIgnoringCase)
{
    MediaFixture lower(MediaFixture::Options{.lowerCase = true});
    lower.WriteFile("QMSYS/MCD/FONTS.LST", "x");
    const std::string root = lower.Root();
    EXPECT_EQ(MediaPath(root + "QMSYS/MCD/FONTS.LST"), root + "qmsys/mcd/fonts.lst");
    EXPECT_EQ(MediaPath(root + "QmSyS/mcd/Fonts.Lst"), root + "qmsys/mcd/fonts.lst");
    // a missing component stays as given, so the caller names what it wanted
    EXPECT_EQ(MediaPath(root + "QMSYS/NOPE/FONTS.LST"), root + "qmsys/NOPE/FONTS.LST");
    EXPECT_EQ(MediaPath(root + "QMSYS/"), root + "qmsys/");

    MediaFixture exact;
    exact.WriteFile("QMSYS/MCD/a.gif", "x");
    EXPECT_EQ(MediaPath(exact.Root() + "QMSYS/MCD/A.GIF"), exact.Root() + "QMSYS/MCD/a.gif");
    EXPECT_EQ(MediaPath(exact.Root() + "QMSYS/MCD/a.gif"), exact.Root() + "QMSYS/MCD/a.gif");
}

// Entries whose names differ only in letter case: the exact name first, then
// the other spellings in byte order; the first spelling under which the rest
// of the path exists wins, and when none does the first one is kept.
TEST(MediaPath, CaseTwinsTable)
{
    MediaFixture media;
    for (const char* file : {"twins/Fonts.lst", "twins/FONTS.LST", "qmsys/MCD/FONTS.LST",
                             "QMSYS/BMP/x.BMP", "Pics/A.BMP", "PICS/A.BMP", "pics/B.BMP"})
        media.WriteFile(file, "x");
    const std::string root = media.Root();
    struct Case {
        const char* asked;
        const char* found;
    } cases[] = {
        {"twins/fonts.lst", "twins/FONTS.LST"},         // byte order: "FONTS" < "Fonts"
        {"twins/Fonts.lst", "twins/Fonts.lst"},         // the exact name
        {"QMSYS/MCD/FONTS.LST", "qmsys/MCD/FONTS.LST"}, // only the other folder holds it
        {"QMSYS/BMP/X.BMP", "QMSYS/BMP/x.BMP"},
        {"pics/a.bmp", "PICS/A.BMP"},                   // both hold it: byte order
        {"Pics/b.bmp", "pics/B.BMP"},                   // only the last holds it
        {"qmsys/NOPE/X", "qmsys/NOPE/X"},               // none holds it: the first stays
        {"Qmsys/nope/", "QMSYS/nope/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaPath(root + c.asked), root + c.found) << c.asked;
}

TEST(MediaRoot, Table)
{
    FakePlatform platform;
    ScopedPlatform use(&platform);
    MediaFixture withSystem;          // has QMSYS
    MediaFixture::Options none;
    none.systemFolder = false;
    MediaFixture without(none);       // no QMSYS
    // a program two levels below a CD root
    withSystem.MakeDir("bin/linux");
    const std::string deep = withSystem.Root() + "bin/linux/";
    // QMSYS that is a file does not count
    MediaFixture fileTree(none);
    fileTree.WriteFile("QMSYS", "not a folder");

    struct Case {
        std::string program;
        std::vector<std::string> params;
        std::string root;
    } cases[] = {
        {withSystem.Root() + "start", {}, withSystem.Root()},
        {withSystem.Root() + "start", {"/NI"}, withSystem.Root()},
        {deep + "start", {"/NI"}, deep + "../../"},
        {deep + "start", {"/NI", "x"}, deep},            // two parameters: no climbing
        {deep + "start", {"/ni"}, deep},                 // the switch is case-sensitive
        {without.Root() + "start", {withSystem.Root()}, withSystem.Root()},
        {without.Root() + "start", {"/media/cd"}, "/media/cd"}, // used unchanged
        {"start", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeMediaRoot(c.program, c.params), c.root) << c.program;

    EXPECT_TRUE(HasSystemFolder(withSystem.Root()));
    EXPECT_TRUE(HasSystemFolder(deep + "../../"));
    EXPECT_FALSE(HasSystemFolder(without.Root()));
    EXPECT_FALSE(HasSystemFolder(fileTree.Root()));
    // a root without its trailing separator looks for ".../cdQMSYS"
    std::string noSlash = withSystem.Root();
    noSlash.pop_back();
    EXPECT_FALSE(HasSystemFolder(noSlash));

    MediaFixture lower(MediaFixture::Options{.lowerCase = true});
    EXPECT_TRUE(HasSystemFolder(lower.Root()));

    // the media root holds at most 255 characters
    EXPECT_EQ(ComputeMediaRoot("/x", {std::string(300, 'a')}).size(), 255u);
}

TEST(ColourDepth, CountsAndCandidates)
{
    struct {
        int planes, bpp;
        std::int32_t count;
    } counts[] = {{1, 4, 16}, {1, 8, 256}, {1, 15, 32768}, {1, 16, 65536},
                  {1, 24, 16777216}, {1, 32, 2147483647}, {4, 1, 16}, {1, 1, 2}};
    for (const auto& c : counts)
        EXPECT_EQ(ColorCountFor(c.planes, c.bpp), c.count) << c.bpp;

    using V = std::vector<std::string>;
    EXPECT_EQ(PictureCandidates(2147483647, "a", "b", "c", "d"), (V{"d", "c", "b", "a"}));
    EXPECT_EQ(PictureCandidates(32768, "a", "b", "c", "d"), (V{"d", "c", "b", "a"}));
    EXPECT_EQ(PictureCandidates(32767, "a", "b", "c", "d"), (V{"c", "b", "a"}));
    EXPECT_EQ(PictureCandidates(1001, "a", "b", "c", "d"), (V{"c", "b", "a"}));
    EXPECT_EQ(PictureCandidates(1000, "a", "b", "c", "d"), (V{"b", "a"}));
    EXPECT_EQ(PictureCandidates(256, "a", "b", "c", "d"), (V{"b", "a"}));
    EXPECT_EQ(PictureCandidates(16, "a", "b", "c", "d"), (V{"a", "b"}));
    EXPECT_EQ(PictureCandidates(2, "a", "b", "c", "d"), (V{"b", "a"}));
}

TEST(ColourDepth, PictureChoiceFallsBackAndNamesLastCandidate)
{
    ProgramStateGuard state;
    FakePlatform platform;
    ScopedPlatform use(&platform);
    MediaFixture::Options o;
    o.titlePictures = false;
    MediaFixture media(o);
    SetMediaRoot(media.Root());
    const std::string bmp = media.Root() + "QMSYS/BMP/";
    auto pick = [] { return PictureForColorDepth("p_16", "p_256", "p_hi", "p_hix"); };

    media.WriteFile("QMSYS/BMP/p_16.BMP", "x");
    platform.bitsPerPixel = 8;
    EXPECT_EQ(pick(), bmp + "p_16.BMP"); // 256 colours: "_256" missing, falls back
    media.WriteFile("QMSYS/BMP/p_256.BMP", "x");
    EXPECT_EQ(pick(), bmp + "p_256.BMP");
    platform.bitsPerPixel = 4;
    EXPECT_EQ(pick(), bmp + "p_16.BMP");
    platform.bitsPerPixel = 16;
    EXPECT_EQ(pick(), bmp + "p_256.BMP");
    media.WriteFile("QMSYS/BMP/p_hix.BMP", "x");
    EXPECT_EQ(pick(), bmp + "p_hix.BMP"); // a 16-bit display tries "_hix" first

    MediaFixture empty(o);
    SetMediaRoot(empty.Root());
    platform.bitsPerPixel = 24;
    EXPECT_EQ(pick(), empty.Root() + "QMSYS/BMP/p_16.BMP");
    platform.bitsPerPixel = 4;
    EXPECT_EQ(pick(), empty.Root() + "QMSYS/BMP/p_256.BMP");

    MediaFixture lower(MediaFixture::Options{.lowerCase = true, .titlePictures = false});
    lower.WriteFile("QMSYS/BMP/P_256.BMP", "x");
    SetMediaRoot(lower.Root());
    platform.bitsPerPixel = 8;
    EXPECT_EQ(pick(), lower.Root() + "qmsys/bmp/p_256.bmp");
}

// A file size limit never ends the program: from its start, a write beyond
// the limit fails (and is reported) instead of killing the process with
// SIGXFSZ, which would lose the customer's cart and entries.
TEST(ProgramStart, IgnoresTheFileSizeSignalFromTheStart)
{
    MediaFixture media;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(GLYPHORA_STARTER, {QString::fromStdString(media.Root())});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString status = QString("/proc/%1/status").arg(program.processId());
    auto ignored = [&] {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("SigIgn:"))
                return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGXFSZ - 1)) & 1) != 0;
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    bool seen = false;
    while (!(seen = ignored()) && clock.elapsed() < 15000 && program.state() == QProcess::Running)
        QThread::msleep(20);
    program.kill();
    program.waitForFinished(10000);
    EXPECT_TRUE(seen) << "SIGXFSZ is not ignored while the program runs";
}
