#include "ui/zkImgMan.h"
#include "ui/Controls.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <link.h>
#include <unistd.h>

TEST(ImageLibrary, DrawsUnscaledAtTheOffsetCutAtTheEdges)
{
    TestApp();
    ProgramStateGuard state;
    FakePlatform platform;
    ScopedPlatform use(&platform);
    MediaFixture media(MediaFixture::Options{.lowerCase = true});
    media.WriteGif("QMSYS/MCD/BIG.gif", 400, 420, QColor(200, 0, 0));
    media.WriteGif("QMSYS/MCD/SMALL.gif", 10, 10, QColor(0, 200, 0));

    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    LoadImageLibrary(media.Root() + "QMSYS/IMG");
    ASSERT_TRUE(ImageLibraryReady);
    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after); // the current folder is restored

    QImage target(385, 408, QImage::Format_RGB32);
    target.fill(Qt::blue);
    {
        QPainter p(&target);
        DrawPicture(p, media.Root() + "QMSYS/MCD/BIG.gif"); // upper case asked, lower case on disc
    }
    EXPECT_EQ(target.pixelColor(0, 0), QColor(200, 0, 0));
    EXPECT_EQ(target.pixelColor(384, 407).blue(), 0); // covered to the far corner

    target.fill(Qt::blue);
    {
        QPainter p(&target);
        DrawPicture(p, media.Root() + "QMSYS/MCD/SMALL.gif", 20);
    }
    EXPECT_EQ(target.pixelColor(0, 19), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(0, 20), QColor(0, 200, 0));
    EXPECT_EQ(target.pixelColor(10, 20), QColor(Qt::blue)); // not stretched
    EXPECT_EQ(target.pixelColor(0, 30), QColor(Qt::blue));

    // missing file, unreadable file, library not ready: nothing drawn
    media.WriteFile("QMSYS/MCD/BAD.gif", "GIF89a broken");
    target.fill(Qt::blue);
    {
        QPainter p(&target);
        DrawPicture(p, media.Root() + "QMSYS/MCD/NONE.gif");
        DrawPicture(p, media.Root() + "QMSYS/MCD/BAD.gif");
        UnloadImageLibrary();
        DrawPicture(p, media.Root() + "QMSYS/MCD/BIG.gif");
    }
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::blue));
}

TEST(ImageLibrary, FolderThatCannotBeEnteredRaises)
{
    TestApp();
    ProgramStateGuard state;
    EXPECT_THROW(LoadImageLibrary("/nonexistent/QMSYS/IMG"), EInOutError);
    EXPECT_FALSE(ImageLibraryReady);
    LoadImageLibrary(""); // empty: stay where we are
    EXPECT_TRUE(ImageLibraryReady);
}

// A picture is decoded only when its size is sane: a few bytes may claim
// millions of pixels.
TEST(ImageLibrary, PicturesClaimingTooManyPixelsAreNotDecoded)
{
    TestApp();
    ProgramStateGuard state;
    MediaFixture media;
    auto le16 = [](int v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    // A GIF of 5000 x 5000 pixels in 33 bytes: a two-colour table and an
    // image whose data is only the clear and end codes.
    const std::string header = "GIF89a" + le16(5000) + le16(5000) + std::string("\x80\x00\x00", 3) +
                               std::string("\x00\x00\x00\xff\xff\xff", 6);
    const std::string image = "\x2c" + le16(0) + le16(0) + le16(5000) + le16(5000) +
                              std::string("\x00\x02\x01\x2c\x00", 5) + "\x3b";
    media.WriteFile("QMSYS/MCD/HUGE.gif", header + image);
    media.WriteGif("QMSYS/MCD/FINE.gif", 385, 408, QColor(0, 0, 200));

    const TPicture huge = LoadPicture(media.Root() + "QMSYS/MCD/HUGE.gif");
    EXPECT_EQ(huge.failure, TPictureFailure::TooManyPixels);
    EXPECT_TRUE(huge.image.isNull());
    EXPECT_TRUE(IsPictureFailureWorthTelling(huge.failure));
    const TPicture fine = LoadPicture(media.Root() + "QMSYS/MCD/FINE.gif");
    EXPECT_EQ(fine.failure, TPictureFailure::None);
    EXPECT_EQ(fine.image.size(), QSize(385, 408));
}

// Painting the same picture again reads and decodes nothing: the cache keeps
// the current picture (a new file under its name shows only once another
// picture was drawn in between).
TEST(ImageLibrary, CacheKeepsTheCurrentPictureDecoded)
{
    TestApp();
    ProgramStateGuard state;
    MediaFixture media;
    media.WriteGif("QMSYS/MCD/A.gif", 10, 10, QColor(200, 0, 0));
    media.WriteGif("QMSYS/MCD/B.gif", 10, 10, QColor(0, 200, 0));
    LoadImageLibrary(media.Root() + "QMSYS/IMG");
    ASSERT_TRUE(ImageLibraryReady);

    TPictureCache cache;
    QImage target(20, 20, QImage::Format_RGB32);
    auto draw = [&](const char* name) {
        target.fill(Qt::white);
        QPainter p(&target);
        const TPictureCache::Drawn drawn = cache.Draw(p, media.Root() + "QMSYS/MCD/" + name);
        EXPECT_EQ(drawn.failure, TPictureFailure::None);
        return drawn.loaded;
    };
    EXPECT_TRUE(draw("A.gif"));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(200, 0, 0));
    media.WriteGif("QMSYS/MCD/A.gif", 10, 10, QColor(0, 0, 200));
    EXPECT_FALSE(draw("A.gif"));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(200, 0, 0)); // the picture decoded before
    EXPECT_TRUE(draw("B.gif"));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(0, 200, 0));
    EXPECT_TRUE(draw("A.gif"));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(0, 0, 200));
}

namespace {
bool ImagePluginLoaded(const char* name)
{
    struct Search {
        const char* name;
        bool found = false;
    } search{name};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->name))
                s->found = true;
            return 0;
        },
        &search);
    return search.found;
}
} // namespace

// A 24-bit BMP of one colour, written by hand: Qt's image writer loads every
// image plugin.
std::string OneColourBmp(int width, int height, const QColor& color)
{
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += char((v >> (8 * i)) & 0xFF);
        return s;
    };
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t dataBytes = std::uint32_t(rowBytes) * std::uint32_t(height);
    std::string row(std::size_t(rowBytes), '\0');
    for (int x = 0; x < width; ++x) {
        row[std::size_t(3 * x)] = char(color.blue());
        row[std::size_t(3 * x + 1)] = char(color.green());
        row[std::size_t(3 * x + 2)] = char(color.red());
    }
    std::string bmp = "BM" + le(54 + dataBytes, 4) + le(0, 4) + le(54, 4) + le(40, 4) +
                      le(std::uint32_t(width), 4) + le(std::uint32_t(height), 4) + le(1, 2) +
                      le(24, 2) + le(0, 4) + le(dataBytes, 4) + std::string(16, '\0');
    for (int y = 0; y < height; ++y)
        bmp += row;
    return bmp;
}

// The CD's pictures are BMP and GIF: starting the library and reading them
// loads no other image plugin (each costs start-up time and memory).
TEST(ImageLibrary, ReadingTheCdsPicturesLoadsNoOtherImagePlugin)
{
    TestApp();
    ProgramStateGuard state;
    const QString jpegPlugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                               "/imageformats/libqjpeg.so";
    if (!QFileInfo::exists(jpegPlugin))
        GTEST_SKIP() << "no JPEG plugin installed to watch";
    MediaFixture media(MediaFixture::Options{.titlePictures = false});
    media.WriteFile("QMSYS/BMP/TTL.BMP", OneColourBmp(30, 20, QColor(0, 0, 200)));
    media.WriteGif("QMSYS/MCD/A.gif", 10, 10, QColor(200, 0, 0));
    ASSERT_FALSE(ImagePluginLoaded("libqjpeg.so")) << "loaded before the test";
    LoadImageLibrary(media.Root() + "QMSYS/IMG");
    ASSERT_TRUE(ImageLibraryReady);
    const TPicture bmp = LoadPicture(media.Root() + "QMSYS/BMP/TTL.BMP");
    EXPECT_EQ(bmp.image.size(), QSize(30, 20));
    EXPECT_EQ(bmp.image.pixelColor(29, 19), QColor(0, 0, 200));
    const TPicture gif = LoadPicture(media.Root() + "QMSYS/MCD/A.gif");
    EXPECT_EQ(gif.image.pixelColor(0, 0), QColor(200, 0, 0));
    EXPECT_FALSE(ImagePluginLoaded("libqjpeg.so"));
    EXPECT_FALSE(ImagePluginLoaded("libqico.so"));

    // Contents of no known format are still left to Qt to recognise, which
    // asks every plugin: the watch above does see a plugin being loaded.
    media.WriteFile("QMSYS/MCD/ODD.gif", "neither a BMP nor a GIF");
    EXPECT_EQ(LoadPicture(media.Root() + "QMSYS/MCD/ODD.gif").failure,
              TPictureFailure::Unreadable);
    EXPECT_TRUE(ImagePluginLoaded("libqjpeg.so"));
}

// A picture that will probably be replaced before it is shown has only its
// header checked, with the same verdict as reading the whole file; the
// picture control reads such a file only when its picture is asked for.
TEST(ImageLibrary, HeaderCheckAgreesWithReadingTheWholeFile)
{
    TestApp();
    ProgramStateGuard state;
    MediaFixture media;
    const std::string bmp = OneColourBmp(300, 200, QColor(0, 0, 200)); // 180 KB
    // A JPEG whose size stands behind 6 KB of comment: more than the header
    // check reads, so the whole file decides.
    QByteArray jpeg;
    {
        QBuffer out(&jpeg);
        out.open(QIODevice::WriteOnly);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(&out, "JPEG")) << "no JPEG plugin";
    }
    const int commentBytes = 6000;
    jpeg.insert(2, QByteArray("\xff\xfe", 2) + char((commentBytes + 2) >> 8) +
                       char((commentBytes + 2) & 0xFF) + QByteArray(commentBytes, 'c'));
    media.WriteFile("QMSYS/BMP/FINE.BMP", bmp);
    media.WriteFile("QMSYS/BMP/WIDE.BMP", OneColourBmp(9000, 1, QColor(0, 0, 200)));
    media.WriteFile("QMSYS/BMP/ODD.BMP", "neither a BMP nor a GIF");
    media.WriteFile("QMSYS/BMP/LATE.BMP", jpeg.toStdString());
    media.MakeDir("QMSYS/BMP/DIR.BMP");
    struct Case {
        const char* file;
        TPictureFailure failure;
    } const cases[] = {
        {"FINE.BMP", TPictureFailure::None},     {"WIDE.BMP", TPictureFailure::TooManyPixels},
        {"ODD.BMP", TPictureFailure::Unreadable}, {"LATE.BMP", TPictureFailure::None},
        {"NONE.BMP", TPictureFailure::Missing},  {"DIR.BMP", TPictureFailure::Folder},
    };
    for (const Case& c : cases) {
        const std::string path = media.Root() + "QMSYS/BMP/" + c.file;
        EXPECT_EQ(CheckPicture(path), c.failure) << c.file;
        EXPECT_EQ(LoadPicture(path).failure, c.failure) << c.file;
    }

    // The picture control: a failing header is reported at once; a header that
    // passes is read and decoded when the picture is asked for (here after the
    // file was replaced), and a file that cannot be read then leaves the
    // control empty.
    TImage image;
    EXPECT_THROW(image.LoadFromFile(media.Root() + "QMSYS/BMP/NONE.BMP", TPictureDecode::ReadWhenShown),
                 std::runtime_error);
    const std::size_t decoded = PicturesDecodedForTesting();
    image.LoadFromFile(media.Root() + "QMSYS/BMP/FINE.BMP", TPictureDecode::ReadWhenShown);
    media.WriteFile("QMSYS/BMP/FINE.BMP", OneColourBmp(30, 20, QColor(200, 0, 0)));
    EXPECT_EQ(PicturesDecodedForTesting(), decoded);
    EXPECT_EQ(image.Picture().size(), QSize(30, 20));
    EXPECT_EQ(PicturesDecodedForTesting(), decoded + 1);
    image.LoadFromFile(media.Root() + "QMSYS/BMP/FINE.BMP", TPictureDecode::ReadWhenShown);
    ASSERT_EQ(::unlink(media.Path("QMSYS/BMP/FINE.BMP").c_str()), 0);
    EXPECT_TRUE(image.Picture().isNull());
    // Replaced before it was asked for: never decoded.
    media.WriteFile("QMSYS/BMP/FINE.BMP", bmp);
    image.LoadFromFile(media.Root() + "QMSYS/BMP/FINE.BMP", TPictureDecode::ReadWhenShown);
    image.SetPicture(QPixmap());
    EXPECT_TRUE(image.Picture().isNull());
    EXPECT_EQ(PicturesDecodedForTesting(), decoded + 1);
}
