// The sample pages window on a small CD tree, with the fake platform.
#include "core/Globals.h"
#include "core/Vendor.h"
#include "samples/Pdf.h"
#include "ui/Controls.h"
#include "ui/zkImgMan.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace {

// Drives the real sample pages window with simulated clicks and keys and checks what it paints,
// which document it hands to the viewer and which message boxes it raises. The tests write small
// bitmaps and documents into a media tree that MediaRoot points to, while the fake platform
// supplies colour depth, version and registered viewer and records the starts. The pictures are
// plain colours, so one pixel of the grabbed list tells which file was drawn. Each test gets a new
// form, built once the media root and the image library are ready.
const QColor White(255, 255, 255), Red(255, 0, 0), Lime(0, 255, 0), Blue(0, 0, 255),
    Yellow(255, 255, 0), Cyan(0, 255, 255);

class PdfWindowTest : public ::testing::Test {
protected:
    // The order matters: Qt needs its application object before any widget, and the media root and
    // image library are set before the form is built. If the library did not load, the assertion
    // ends the test before a form exists.
    void SetUp() override
    {
        TestApp();
        MediaRoot = media.Root();
        LoadImageLibrary(media.Root() + "QMSYS/IMG");
        ASSERT_TRUE(ImageLibraryReady);
        form = std::make_unique<TPdfForm>();
    }
    // Also runs when SetUp stopped early; the pointer is then null and reset does nothing.
    void TearDown() override { form.reset(); }

    // The list as the user sees it.
    QImage List()
    {
        // Lets pending events such as layout and scrolling take effect before the picture is
        // taken.
        QApplication::processEvents();
        return form->ListBox->viewport()->grab().toImage();
    }
    // The rectangle is in viewport coordinates, so it moves as the list scrolls and can lie
    // outside the visible part.
    QRect ItemRect(int row) { return form->ListBox->visualItemRect(form->ListBox->item(row)); }
    // Scrolls first, because the click goes to a position in the viewport: the centre of a row far
    // down, such as 18, would otherwise lie outside it.
    void Click(int row)
    {
        form->ListBox->scrollToItem(form->ListBox->item(row));
        QTest::mouseClick(form->ListBox->viewport(), Qt::LeftButton, {}, ItemRect(row).center());
    }

    ProgramStateGuard state;
    MediaFixture media;
    FakePlatform platform;
    ScopedPlatform use{&platform};
    BoxAnswerer boxes;
    std::unique_ptr<TPdfForm> form;
};

TEST_F(PdfWindowTest, DesignAndTextsInBothLanguages)
{
    // Nothing in the fixture assigns the global PdfForm; it refers to the window as soon as that
    // is constructed.
    EXPECT_EQ(PdfForm, form.get());
    // These are the measures before the first showing, which then fits the heights to the screen.
    EXPECT_EQ(form->size(), QSize(615, 449));
    EXPECT_EQ(form->windowTitle(), "Schriftmuster");
    EXPECT_EQ(form->Label1->pos(), QPoint(8, 8));
    EXPECT_EQ(form->ListBox->geometry(), QRect(8, 32, 597, 408));
    EXPECT_EQ(form->ListBox->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(form->ListBox->ItemHeight(), 146);

    form->SetEnglish();
    EXPECT_EQ(form->windowTitle(), "Glyphora Euro Edition: type samples");
    EXPECT_EQ(form->Label1->text(), "Click on a sample page to view it:");
    form->SetGerman();
    EXPECT_EQ(form->windowTitle(), "Schriftmuster");
    EXPECT_EQ(form->Label1->text(),
              "Bitte klicken Sie auf die gewünschte Schriftmusterseite, um diese anzuzeigen:");
}

TEST_F(PdfWindowTest, EveryShowingListsNineteenPagesAndFillsTheScreenHeight)
{
    // Two showings come before the one that is checked. A list that was only added to would hold
    // 57 items by then instead of 19.
    for (int showing = 0; showing < 2; ++showing) {
        form->show();
        form->hide();
    }
    form->show();
    ASSERT_EQ(form->ListBox->count(), 19);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(form->ListBox->item(i)->text(), QString::number(i + 1));
    // Only the heights follow the screen, the widths stay as designed. On a screen 600 pixels high
    // the frame gets 504 and the list 504 - 32 - 32 = 440.
    const int screenHeight = form->screen()->geometry().height();
    EXPECT_EQ(form->frameGeometry().height(), screenHeight - 96);
    EXPECT_EQ(form->ListBox->height(), screenHeight - 96 - 32 - 32);
    EXPECT_EQ(form->ListBox->width(), 597);
    EXPECT_EQ(form->width(), 615);
    // Rows follow each other without a gap, 146 pixels each; the pixel tests below count on this
    // for their coordinates.
    EXPECT_EQ(ItemRect(1).top(), 146);
}

TEST_F(PdfWindowTest, PagePictureFollowsTheColourDepthAndLeavesTheRestBlank)
{
    media.WriteBmp("QMSYS/BMP/1_16.BMP", 300, 146, Red, 4);
    media.WriteBmp("QMSYS/BMP/1_256.BMP", 300, 146, Lime, 8);
    media.WriteBmp("QMSYS/BMP/1_HI.BMP", 300, 146, Yellow, 16);
    media.WriteBmp("QMSYS/BMP/1_HIX.BMP", 300, 146, Cyan, 24);
    media.WriteBmp("QMSYS/BMP/2_256.BMP", 300, 146, Blue, 8); // page 2 has no "_16"
    form->show();
    // Depth 4 takes "_16", 8 takes "_256", and both 16 and 24 take "_HIX"; the yellow "_HI" is not
    // expected at any of them. Page 2 has only its "_256" file, so all four depths end up there.
    struct Case {
        int bitsPerPixel;
        QColor page1, page2;
    } cases[] = {{4, Red, Blue}, {8, Lime, Blue}, {16, Cyan, Blue}, {24, Cyan, Blue}};
    for (const Case& c : cases) {
        platform.bitsPerPixel = c.bitsPerPixel;
        // The depth is a plain field of the fake and changing it sends no event, so the repaint is
        // asked for here.
        form->ListBox->viewport()->update();
        const QImage list = List();
        // The point (5, 3) lies in the first picture, and adding 146 to y moves one row down. The
        // pictures are 300 pixels wide, so x = 400 is beside them.
        EXPECT_EQ(list.pixelColor(5, 3), c.page1) << c.bitsPerPixel;
        EXPECT_EQ(list.pixelColor(5, 146 + 3), c.page2) << c.bitsPerPixel;
        EXPECT_EQ(list.pixelColor(400, 3), White) << "right of the picture";
        EXPECT_EQ(list.pixelColor(5, 2 * 146 + 3), White) << "page 3 has no picture";
    }
    // The depth goes from 24 back to 8, at which page 1 was lime before. Red is expected now, so a
    // picture decoded for an earlier depth must not be used again after the depth has changed.
    std::filesystem::remove(media.Path("QMSYS/BMP/1_256.BMP"));
    platform.bitsPerPixel = 8;
    form->ListBox->viewport()->update();
    EXPECT_EQ(List().pixelColor(5, 3), Red); // "_256" missing: "_16"

    // without the image library the items stay blank and can still be clicked
    UnloadImageLibrary();
    form->ListBox->viewport()->update();
    EXPECT_EQ(List().pixelColor(5, 3), White);
    // No viewer is set in this test; the fake's default one is enough for the click to start it.
    Click(0);
    EXPECT_EQ(platform.startedViewers.size(), 1u);
}

// Each page picture is read and decoded when it is first drawn and then kept:
// repainting, scrolling back and showing the window again read no file (a
// file changed meanwhile does not show).
TEST_F(PdfWindowTest, PagePicturesAreDecodedOnceAndRepaintsReadNoFile)
{
    // The depth stays the same for the whole test, so no change of depth calls for pictures to be
    // decoded anew.
    platform.bitsPerPixel = 24;
    media.WriteBmp("QMSYS/BMP/1_HIX.BMP", 300, 146, Lime, 24);
    media.WriteBmp("QMSYS/BMP/2_HIX.BMP", 300, 146, Blue, 24);
    media.WriteBmp("QMSYS/BMP/19_HIX.BMP", 300, 146, Cyan, 24);
    form->show();
    QImage list = List();
    ASSERT_EQ(list.pixelColor(5, 3), Lime);
    ASSERT_EQ(list.pixelColor(5, 146 + 3), Blue);

    // The files get new colours under the same names. Red or yellow in the list would mean that a
    // file was read a second time.
    media.WriteBmp("QMSYS/BMP/1_HIX.BMP", 300, 146, Red, 24);
    media.WriteBmp("QMSYS/BMP/2_HIX.BMP", 300, 146, Yellow, 24);
    form->ListBox->viewport()->update();
    list = List();
    EXPECT_EQ(list.pixelColor(5, 3), Lime);
    EXPECT_EQ(list.pixelColor(5, 146 + 3), Blue);

    form->ListBox->scrollToItem(form->ListBox->item(18)); // the last page, first drawn now
    EXPECT_EQ(List().pixelColor(5, ItemRect(18).top() + 3), Cyan);
    form->hide();
    // The old colours must outlast this refill too, so the decoded pictures cannot be tied to the
    // items that were in the list before.
    form->show(); // refills the list
    form->ListBox->scrollToItem(form->ListBox->item(0));
    list = List();
    EXPECT_EQ(list.pixelColor(5, 3), Lime);
    EXPECT_EQ(list.pixelColor(5, 146 + 3), Blue);
}

TEST_F(PdfWindowTest, SelectedItemHasARedFrameOverThePictureRows)
{
    // The pictures are as wide as the list, 597 pixels, so they reach under the frame on both
    // sides, and a missing frame line would show as lime.
    for (const char* page : {"1", "2", "3"})
        media.WriteBmp(std::string("QMSYS/BMP/") + page + "_HIX.BMP", 597, 146, Lime, 24);
    form->show();
    Click(1);
    ASSERT_EQ(form->ListBox->currentRow(), 1);
    const QImage list = List();
    // the item spans the list's visible width (beside the scroll bar)
    const int top = ItemRect(1).top(), right = list.width();
    const int y = top + 61, x = 300; // off the pictures' lighter rows
    // 2 pixels wide, through x = 2 and x = right - 2 (right exclusive), through
    // y = top + 1 and the picture's last row (the focus rectangle lies over
    // the item's edge rows)
    for (int redX : {1, 2, right - 3, right - 2})
        EXPECT_EQ(list.pixelColor(redX, y), Red) << redX;
    for (int redY : {top + 1, top + 144})
        EXPECT_EQ(list.pixelColor(x, redY), Red) << redY;
    // the picture inside the frame
    for (QPoint p : {QPoint(3, y), QPoint(right - 4, y), QPoint(x, top + 2), QPoint(x, top + 143)})
        EXPECT_EQ(list.pixelColor(p), Lime) << p.x() << "," << p.y();
    // the items that are not selected have none
    for (int otherY : {ItemRect(0).top() + 1, ItemRect(2).top() + 1})
        EXPECT_EQ(list.pixelColor(x, otherY), Lime) << otherY;
}

TEST_F(PdfWindowTest, ClickOpensThePageDocumentFromTheMediaRootWithTheWaitCursor)
{
    media.WriteFile("TYVO19.PDF", "%PDF-1.4"); // the disc's spelling is found
    std::vector<bool> waitCursor;
    // Looks at the cursor during the start, since it is gone once the click has been handled. The
    // pointer is tested before shape() is called because overrideCursor() is null when no cursor
    // is set.
    platform.onStartViewer = [&] {
        waitCursor.push_back(QApplication::overrideCursor() &&
                             QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    };
    platform.pdfViewer = "evince.desktop";
    form->show();
    Click(0);
    Click(18);
    ASSERT_EQ(platform.startedViewers.size(), 2u);
    EXPECT_EQ(platform.startedViewers[0].viewer, "evince.desktop");
    // a missing document is not looked for: the viewer tells
    EXPECT_EQ(platform.startedViewers[0].document, media.Root() + "tyvo01.pdf");
    EXPECT_EQ(platform.startedViewers[1].document, media.Root() + "TYVO19.PDF");
    EXPECT_EQ(waitCursor, (std::vector<bool>{true, true}));
    // Qt keeps override cursors on a stack for the whole application. Null here shows that each
    // one set was also restored; one left over would stay beyond this window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(form->isVisible());

    // a viewer that could not be started is not reported either
    platform.startViewerResult = false;
    Click(4);
    EXPECT_EQ(platform.startedViewers.back().document, media.Root() + "tyvo05.pdf");
    EXPECT_TRUE(boxes.boxes.empty());
}

// The advice fits the system: Acrobat Reader's download page on Windows, the
// Debian package of a PDF viewer on the others.
TEST_F(PdfWindowTest, NoViewerTellsInTheCurrentLanguageAndStartsNothing)
{
    platform.pdfViewer = "";
    form->show();
    const std::string acrobatGerman =
        std::string("Der Adobe Acrobat Reader, der zur Anzeige dieses Dokuments erforderlich "
                    "ist, ist auf Ihrem System nicht installiert. Sie können ihn unter ") +
        Vendor::PdfReaderDownloadGerman + " kostenlos herunterladen.";
    const std::string acrobatEnglish =
        std::string("Adobe Acrobat Reader is required to display this document but cannot be "
                    "found on your computer. Please download a free copy of Acrobat Reader at ") +
        Vendor::PdfReaderWeb;
    const std::string debianGerman =
        "Zur Anzeige dieses Dokuments ist ein PDF-Betrachter erforderlich, der auf Ihrem System "
        "nicht installiert ist. Installieren Sie zum Beispiel das Debian-Paket evince "
        "(sudo apt-get install evince).";
    const std::string debianEnglish =
        "A PDF viewer is required to display this document but none is installed on your "
        "computer. Install one, for example the Debian package evince "
        "(sudo apt-get install evince).";
    // The texts are held by reference, so the four strings above have to live as long as the
    // table.
    const struct {
        unsigned platformId;
        int language;
        const std::string& text;
    } cases[] = {{VerPlatformWin32Nt, 0, acrobatGerman},   {VerPlatformWin32Nt, 1, acrobatEnglish},
                 {VerPlatformWin32Windows, 1, acrobatEnglish}, {VerPlatformOther, 0, debianGerman},
                 {VerPlatformOther, 1, debianEnglish}};
    for (const auto& c : cases) {
        // One open window serves all five cases, so the version and the language must be read when
        // the click comes, not when the form is built or shown.
        platform.version = {c.platformId, 5};
        Language = c.language;
        Click(2);
        // This has to end the test on failure, because back() on an empty container is undefined.
        ASSERT_FALSE(boxes.boxes.empty());
        EXPECT_EQ(boxes.boxes.back().text, c.text) << c.platformId << " " << c.language;
        EXPECT_EQ(boxes.boxes.back().title, "Glyphora Starter Edition");
        EXPECT_EQ(boxes.boxes.back().style, unsigned(MB_ICONERROR | MB_OK));
        EXPECT_EQ(boxes.boxes.back().owner, form.get());
    }
    // The loop looks at the last box only, so this count is what would reveal a click that raised
    // two.
    EXPECT_EQ(boxes.boxes.size(), std::size(cases));
    EXPECT_TRUE(platform.startedViewers.empty());
    EXPECT_TRUE(form->isVisible());
}

// Return and Space open the selected page as a click does; with no page
// selected they do nothing.
TEST_F(PdfWindowTest, ReturnAndSpaceOpenTheSelectedPage)
{
    form->show();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space})
        QTest::keyClick(form->ListBox, key); // the list refilled: nothing selected
    // NoUpdate moves the current row without touching the selection, which gives the state where
    // row 5 is current and Return still must not open it.
    form->ListBox->setCurrentRow(5, QItemSelectionModel::NoUpdate); // current, not selected
    QTest::keyClick(form->ListBox, Qt::Key_Return);
    EXPECT_TRUE(platform.startedViewers.empty());

    // Takes the current row away so that Down begins at the top: the first press reaches page 1,
    // and two more below reach page 3.
    form->ListBox->setCurrentRow(-1);
    QTest::keyClick(form->ListBox, Qt::Key_Down); // the first page
    QTest::keyClick(form->ListBox, Qt::Key_Return);
    ASSERT_EQ(platform.startedViewers.size(), 1u);
    EXPECT_EQ(platform.startedViewers[0].document, media.Root() + "tyvo01.pdf");
    QTest::keyClick(form->ListBox, Qt::Key_Down);
    QTest::keyClick(form->ListBox, Qt::Key_Down);
    QTest::keyClick(form->ListBox, Qt::Key_Space);
    QTest::keyClick(form->ListBox, Qt::Key_End);
    // Qt reports Enter on the keypad as a key of its own, apart from Return, and it has to open
    // the page as well.
    QTest::keyClick(form->ListBox, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(platform.startedViewers.size(), 3u);
    EXPECT_EQ(platform.startedViewers[1].document, media.Root() + "tyvo03.pdf");
    EXPECT_EQ(platform.startedViewers[2].document, media.Root() + "tyvo19.pdf");
    EXPECT_TRUE(form->isVisible());

    // no viewer: the same message as for a click
    platform.pdfViewer = "";
    // Page 19 is still selected from the End key above, so Return does ask for a document; the
    // count of starts stays at 3 and one box appears.
    QTest::keyClick(form->ListBox, Qt::Key_Return);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
    EXPECT_EQ(platform.startedViewers.size(), 3u);
}

TEST_F(PdfWindowTest, EscapeClosesFromTheListAndFromTheWindow)
{
    form->show();
    // A letter and a cursor key must leave the window open, so that closing below can be put down
    // to Escape.
    QTest::keyClick(form->ListBox, Qt::Key_A);
    QTest::keyClick(form->ListBox, Qt::Key_Down);
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form->ListBox, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());

    // Showing the window again refills the list and so drops the selection that Down has made.
    form->show();
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    // The key goes to the window itself this time, so closing must not depend on the list having
    // received it.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(platform.startedViewers.empty()); // with nothing selected, keys open nothing
}

} // namespace
