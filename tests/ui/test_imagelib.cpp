#include "ui/zkImgMan.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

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
