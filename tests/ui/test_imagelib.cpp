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
