// The font window on small CD trees: listing, pictures, keys, texts.
#include "core/Globals.h"
#include "fonts/FontInst.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"
#include "ui/zkImgMan.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The backdrops of the main, serials and printworks pages. Maroon is also the main page's backdrop
// in the bonus set.
const QColor DarkBlue(0, 0, 160), Maroon(128, 0, 0), Green(0, 128, 64);
// Picture colours, none of them a backdrop colour, so a single pixel tells whether a picture was
// painted and which one.
const QColor Red(255, 0, 0), Lime(0, 255, 0), Yellow(255, 255, 0), Cyan(0, 255, 255);

// Reads the stored texts such as "A1", which carry the entry number, and not the display names.
std::vector<std::string> Items(const TFontListBox* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->RawItemText(i));
    return out;
}

// Every item names an entry of the table the list was built from.
bool ItemsResolve(const TFontListBox* list, const TFontTable& table)
{
    for (int i = 0; i < list->count(); ++i)
        if (!table.Entry(ItemEntryNumber(list->RawItemText(i))))
            return false;
    return true;
}

// Builds a small CD tree with lists and one-coloured pictures and a font window on top of it. The
// form is made last, once the platform, MediaRoot and the image library are in place, and is not
// shown, so a test can still change files or UseBonusSet before the lists are needed.
class FontWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        platform.registry[R"(SOFTWARE\Microsoft\Windows NT\CurrentVersion\Fonts)"] = {};
        MediaRoot = media.Root();
        LoadImageLibrary(media.Root() + "QMSYS/IMG");
        // A failure here ends SetUp, and googletest then skips the test body, which would
        // otherwise use a form that was never made.
        ASSERT_TRUE(ImageLibraryReady);
        // Six entries count: the sixth has '..' as its seventh field, so Omega is not read. Alpha
        // and alpha2 share a first letter in different case, for the search by character key.
        media.WriteFile("QMSYS/MCD/FONTS.LST",
                        "!Alpha;Alpha Display;ALPHA;ALPHAB;ALPHABI;ALPHAI\r\n"
                        "Beta;Beta unmarked;BETA\r\n"
                        "\r\n"
                        "!Gamma;Gamma \xC4;GAMMA\r\n"
                        "!alpha2;alpha two;ALPHA2\r\n"
                        "!Delta;Delta;DELTA;;;;..\r\n"
                        "!Omega;after the end;OMEGA\r\n");
        media.WriteFile("QMSYS/SCD/FONTS.LST", "!Sigma;Sigma;SIGMA\r\nTau;Tau;TAU\r\n");
        media.WriteFile("QMSYS/UCD/FONTS.LST", "Rho;Rho;RHO\r\n!Psi;Psi;PSI\r\n");
        // Four entries, of which the last has an empty key and can never be listed. Two have no
        // '!' mark, so they appear in the bonus set alone.
        media.WriteFile("QMSYS/BON/FONTS.LST",
                        "Bonus;Bonus one;BON1\r\n..\r\n!Marked;Marked;BON3\r\n;Empty key;BON4\r\n");
        media.WriteGif("QMSYS/MCD/ALPHA.gif", 60, 40, Red);
        media.WriteGif("QMSYS/MCD/GAMMA.gif", 60, 40, Lime);
        media.WriteGif("QMSYS/MCD/ALPHA2.gif", 60, 40, Yellow);
        media.WriteGif("QMSYS/SCD/SIGMA.gif", 60, 40, Cyan);
        // The same picture name in two folders with different colours, so that the colour shown
        // tells which folder was used.
        media.WriteGif("QMSYS/SCD/BON1.gif", 60, 40, Yellow);
        media.WriteGif("QMSYS/MCD/BON1.gif", 60, 40, Red);
        form = std::make_unique<TFontInstForm>();
    }
    // The window goes while the platform, the media tree and the box answerer it may use still
    // exist.
    void TearDown() override { form.reset(); }

    // The page's picture area with its frame, as the user sees it: shape and
    // paint box together (the paint box lies one pixel inside the shape).
    QImage Picture(TShape* shape)
    {
        // Lets pending events run first, so that the grab shows the state after the last change.
        QApplication::processEvents();
        // Shape and paint box are siblings, so the area is grabbed from their parent. Point (0, 0)
        // is then the frame's corner and (1, 1) the first pixel of the picture.
        return shape->parentWidget()->grab(shape->geometry()).toImage();
    }

    ProgramStateGuard state;
    MediaFixture media;
    FakePlatform platform;
    ScopedPlatform use{&platform};
    BoxAnswerer boxes;
    std::unique_ptr<TFontInstForm> form;
};

// Covers the first showing from the files to the screen: which entries are listed, what is
// counted, and what the first page paints.
TEST_F(FontWindowTest, StandardSetListsMarkedEntriesAndPaintsTheFirstPicture)
{
    form->show();
    // entry 2 unmarked, 3 empty, 7 after the end marker
    EXPECT_EQ(Items(form->MainListBox), (std::vector<std::string>{"A1", "G4", "a5", "D6"}));
    EXPECT_EQ(Items(form->SerialsListBox), std::vector<std::string>{"S1"});
    EXPECT_EQ(Items(form->PrintworksListbox), std::vector<std::string>{"P2"});
    // The count is that of the table, not of the list box: six entries were read and four of them
    // are listed.
    EXPECT_EQ(form->MainCount(), 6u);
    EXPECT_TRUE(boxes.boxes.empty());

    const QImage shown = Picture(form->Shape1);
    EXPECT_EQ(form->MainListBox->currentRow(), 0);             // made current by painting
    EXPECT_TRUE(form->MainListBox->selectedItems().isEmpty()); // but not selected
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));     // the shape's frame
    // The 60 by 40 picture fills columns 1 to 60 and rows 1 to 40 of the grab, so column 61 and
    // row 41 are the first to show the backdrop.
    EXPECT_EQ(shown.pixelColor(1, 1), Red);                   // picture's top left corner
    EXPECT_EQ(shown.pixelColor(1 + 59, 1 + 8), Red);          // its last column
    EXPECT_EQ(shown.pixelColor(1 + 60, 1), DarkBlue);         // right of it: the backdrop
    EXPECT_EQ(shown.pixelColor(1, 1 + 40), DarkBlue);         // below it
    EXPECT_EQ(form->Shape2->BrushColor(), Maroon);
    EXPECT_EQ(form->Shape3->BrushColor(), Green);
}

// Walks through the list while files change underneath, to show when a picture is read from disc
// and when the decoded one is used again.
TEST_F(FontWindowTest, PictureFollowsTheCurrentItemAndIsCutOrMissing)
{
    media.WriteGif("QMSYS/MCD/DELTA.gif", 500, 500, Lime); // larger than the paint box
    form->show();
    form->MainListBox->setFocus();
    EXPECT_EQ(Picture(form->Shape1).pixelColor(1, 1), Red);
    // painted again from the picture decoded before: the file is not read anew
    media.WriteGif("QMSYS/MCD/ALPHA.gif", 60, 40, Cyan);
    // The file is cyan by now, so red after this repaint can only come from the picture kept in
    // memory.
    form->MainPaintBox->repaint();
    EXPECT_EQ(Picture(form->Shape1).pixelColor(1, 1), Red);

    QTest::keyClick(form->MainListBox, Qt::Key_Down);
    EXPECT_EQ(form->MainListBox->currentRow(), 1);
    EXPECT_EQ(Picture(form->Shape1).pixelColor(1, 1), Lime);

    // no picture for the entry: only the backdrop
    std::filesystem::remove(media.Path("QMSYS/MCD/GAMMA.gif"));
    // Row 1 is already current and its picture decoded. Going to row 0 and back makes it a new
    // choice, for which the missing file is noticed.
    form->MainListBox->setCurrentRow(0);
    form->MainListBox->setCurrentRow(1);
    EXPECT_EQ(Picture(form->Shape1).pixelColor(1, 1), DarkBlue);

    // cut at the paint box: the frame around it stays black
    form->MainListBox->setCurrentRow(3);
    const QImage big = Picture(form->Shape1);
    // The 500 by 500 picture is larger than the paint box and ends at column 385; column 386 and
    // row 409 belong to the frame, which must not be painted over.
    EXPECT_EQ(big.pixelColor(385, 1), Lime);
    EXPECT_EQ(big.pixelColor(386, 1), QColor(Qt::black));
    EXPECT_EQ(big.pixelColor(1, 409), QColor(Qt::black));

    // without the image library: the backdrop
    UnloadImageLibrary();
    // A change of row is needed here too, since the picture of row 3 was decoded while the library
    // was still loaded.
    form->MainListBox->setCurrentRow(0);
    EXPECT_EQ(Picture(form->Shape1).pixelColor(1, 1), DarkBlue);
}

// The search starts behind the current row, wraps at the end and ignores case. It looks at the
// item text, so G4 is found by 'g'.
TEST_F(FontWindowTest, CharacterKeySearchesTheItemTextsFirstCharacter)
{
    form->show();
    TFontListBox* list = form->MainListBox;
    list->setFocus();
    list->setCurrentRow(0);
    // The steps build on each other, each starting from the row the one before reached. From row
    // 3, 'g' finds row 1 only by wrapping, so a step put in between may change the rows expected
    // after it.
    struct Step {
        char key;
        int row;
    } steps[] = {
        {'a', 2}, // next item beginning with a or A after A1: a5
        {'A', 0}, // wraps round to A1
        {'d', 3},
        {'z', 3}, // nothing begins with z: stays
        {'g', 1},
    };
    for (const Step& s : steps) {
        QTest::keyClicks(list, QString(QChar(s.key)));
        EXPECT_EQ(list->currentRow(), s.row) << s.key;
        // The item found is selected alone; after 'z', which finds nothing, the earlier selection
        // stays.
        EXPECT_EQ(list->selectedItems().size(), 1) << s.key;
    }
    // the picture follows the search
    QTest::keyClicks(list, "a");
    // From row 1 the next item with an a is a5 in row 2, whose entry alpha2 has the yellow
    // picture.
    EXPECT_EQ(Picture(form->Shape1).pixelColor(1, 1), Yellow);
}

// Several entries can be selected for one installation, while the picture shows the single entry
// that has the focus.
TEST_F(FontWindowTest, ShiftAndControlSelectSeveralEntries)
{
    form->show();
    TFontListBox* list = form->MainListBox;
    // Clicks go to the viewport because visualItemRect gives its result in the viewport's
    // coordinates.
    auto click = [list](int row, Qt::KeyboardModifiers mods) {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, r.center());
    };
    auto selected = [list] {
        std::vector<int> rows;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected())
                rows.push_back(i);
        return rows;
    };
    click(0, {});
    click(2, Qt::ControlModifier);
    EXPECT_EQ(selected(), (std::vector<int>{0, 2}));
    click(3, Qt::ShiftModifier);
    EXPECT_TRUE(list->item(2)->isSelected() && list->item(3)->isSelected());
    click(1, Qt::ControlModifier);
    EXPECT_TRUE(list->item(1)->isSelected());
    // Rows 1, 2 and 3 are certain. Whether row 0 is still selected after the Shift click is left
    // open, hence at least three.
    EXPECT_GE(selected().size(), 3u);
    // the picture follows the focused entry
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(Picture(form->Shape1).pixelColor(1, 1), Lime);
    EXPECT_EQ(list->sizeHintForRow(0), 13);
}

// Calls the drawing routine directly with indexes the list box itself would not ask for. With four
// items, index 4 is the first past the end.
TEST_F(FontWindowTest, DrawItemFillsBySelectionAndIgnoresIndexesPastTheEnd)
{
    form->show();
    QImage image(190, 13, QImage::Format_RGB32);
    // A colour that neither palette fill is expected to have, so it stands for "nothing was
    // drawn".
    const QColor untouched(1, 2, 3);
    const QRect rect(0, 0, 190, 13);
    const QPalette& pal = form->MainListBox->palette();
    struct Case {
        int index;
        bool selected;
        QColor fill;
    } cases[] = {
        {0, true, pal.color(QPalette::Highlight)},
        {0, false, pal.color(QPalette::Base)},
        {4, true, untouched}, // past the last item
        {-1, false, untouched},
    };
    for (const Case& c : cases) {
        image.fill(untouched);
        QPainter p(&image);
        form->MainListBoxDrawItem(p, c.index, rect, TOwnerDrawState{c.selected, false});
        // Ends the painting before the image is read.
        p.end();
        // The pixel lies at the far right, away from the text, so it shows the fill and no part of
        // a letter.
        EXPECT_EQ(image.pixelColor(189, 6), c.fill) << c.index << c.selected;
    }
}

// In the bonus set the main page lists the BON file but takes its pictures from SCD, and the other
// two pages stay empty although their lists are read.
TEST_F(FontWindowTest, BonusSetIsMaroonFromScdAndRereadOnEveryActivation)
{
    // Set before the first showing, since that is when the lists are filled.
    UseBonusSet = true;
    form->show();
    EXPECT_EQ(form->Shape1->BrushColor(), Maroon);
    // every entry with a key, marked or not; ".." is an ordinary key here
    EXPECT_EQ(Items(form->MainListBox), (std::vector<std::string>{"B1", ".2", "M3"}));
    EXPECT_EQ(form->SerialsListBox->count(), 0);
    EXPECT_EQ(form->PrintworksListbox->count(), 0);
    EXPECT_EQ(form->SerialsCount(), 2u); // read all the same
    EXPECT_EQ(Picture(form->Shape1).pixelColor(1, 1), Yellow); // SCD/BON1.gif, not MCD's
    form->TabbedNotebook1->setCurrentIndex(1);
    EXPECT_EQ(Picture(form->Shape2).pixelColor(1, 1), Maroon); // no picture on page 2

    // Hiding and showing again counts as an activation. The new file has a single unmarked key, so
    // Z1 proves both the fresh read and that the old items are gone.
    form->hide();
    media.WriteFile("QMSYS/BON/FONTS.LST", "Zeta;Zeta;ZETA\r\n");
    form->show();
    EXPECT_EQ(Items(form->MainListBox), std::vector<std::string>{"Z1"});
    EXPECT_TRUE(boxes.boxes.empty());
}

// A list box item is only a number into a table, so a read that fails halfway must not leave items
// that point to entries no longer there. The cases let the read fail at the first file, on a
// re-read, and after the main list has already been replaced.
TEST_F(FontWindowTest, FailingReadsLeaveNoItemBehindAndAreReportedOnce)
{
    struct Case {
        const char* name;
        bool bonus;
        const char* missing;
    } cases[] = {
        {"standard main list", false, "QMSYS/MCD/FONTS.LST"},
        {"bonus main list on re-read", true, "QMSYS/BON/FONTS.LST"},
        {"bonus re-read fails after the main list", true, "QMSYS/UCD/FONTS.LST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own tree, because files are removed from it. It is declared before
        // the window and so outlives it.
        MediaFixture tree;
        for (const char* list : {"QMSYS/MCD/FONTS.LST", "QMSYS/SCD/FONTS.LST",
                                 "QMSYS/UCD/FONTS.LST", "QMSYS/BON/FONTS.LST"})
            tree.WriteFile(list, "!Kappa;Kappa;KAPPA\r\n!Lambda;Lambda;LAMBDA\r\n");
        MediaRoot = tree.Root();
        UseBonusSet = c.bonus;
        boxes.boxes.clear();
        TFontInstForm window;
        if (c.bonus) {
            window.show();
            window.hide();
            // Makes sure that the first read worked and left two items, which the failing re-read
            // then has to clear.
            ASSERT_EQ(window.MainListBox->count(), 2);
            // the next list is shorter: old items would point past it
            tree.WriteFile("QMSYS/BON/FONTS.LST", "!Kappa;Kappa;KAPPA\r\n");
        }
        std::filesystem::remove(tree.Path(c.missing));
        window.show();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find("FONTS.LST"), std::string::npos);
        EXPECT_NE(boxes.boxes[0].text.find("not found"), std::string::npos);
        // Lists and tables are checked in pairs after the failure, as some tables may hold new
        // entries by then and others old ones.
        for (auto [list, table] : {std::pair{window.MainListBox, &window.MainFonts},
                                   std::pair{window.SerialsListBox, &window.SerialsFonts},
                                   std::pair{window.PrintworksListbox, &window.PrintworksFonts}})
            EXPECT_TRUE(ItemsResolve(list, *table));
        // Holds for the third case as well: the main file was there with one good entry, yet the
        // failure at the UCD file leaves the main list empty.
        EXPECT_EQ(window.MainListBox->count(), 0);
        window.hide();
        // Checked for the standard set alone, as the bonus set is read again on each showing.
        if (!c.bonus) {
            // not retried: no second message, still empty
            window.show();
            EXPECT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(window.MainListBox->count(), 0);
            window.hide();
        }
    }
}

// The keys have no '!' mark, so the bonus set is needed to list them. Of 1203 lines the main table
// keeps 1200.
TEST_F(FontWindowTest, ListLongerThanItsTableIsCutAndToldOnce)
{
    std::string list;
    for (int i = 1; i <= 1203; ++i)
        list += "Font" + std::to_string(i) + ";Font " + std::to_string(i) + ";F\r\n";
    media.WriteFile("QMSYS/BON/FONTS.LST", list);
    UseBonusSet = true;
    // The file is read again on the second showing and is too long again, but the message must not
    // come twice.
    for (int showing = 0; showing < 2; ++showing) {
        form->show();
        EXPECT_EQ(form->MainListBox->count(), 1200);
        EXPECT_TRUE(ItemsResolve(form->MainListBox, form->MainFonts));
        form->hide();
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The message has to name both the length of the list and the number kept, so that the user
    // can see that 3 fonts are missing.
    EXPECT_NE(boxes.boxes[0].text.find("1203"), std::string::npos);
    EXPECT_NE(boxes.boxes[0].text.find("1200"), std::string::npos);
}

// On page 2, counted from 0, Escape has no effect and the window stays open, so that page is left
// by its close button.
TEST_F(FontWindowTest, EscapeClosesOnPagesOneAndTwoOnly)
{
    for (int page : {0, 1, 2}) {
        // Needed in each round, since Escape closed the window in the one before.
        form->show();
        form->TabbedNotebook1->setCurrentIndex(page);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        EXPECT_EQ(form->isVisible(), page == 2) << page;
    }
    form->PrintworksCloseButton->click();
    EXPECT_FALSE(form->isVisible());

    // shown modally, the close buttons end the modal showing
    SetModalHook([](QDialog* d) {
        // The hook acts as the user while the dialog is modal. The cast holds because the form
        // passed to ShowModal below is the dialog it receives.
        static_cast<TFontInstForm*>(d)->Button1->click();
    });
    ShowModal(form.get());
    // Takes the hook out again, so that it does not press buttons in dialogs of later tests.
    SetModalHook(nullptr);
    EXPECT_FALSE(form->isVisible());
}

// Enter in a list counts as a press of the install button. A focused button takes the key for
// itself, so Enter on a close button closes the window and installs nothing.
TEST_F(FontWindowTest, EnterPressesTheVisiblePagesInstallButtonUnlessAButtonHasFocus)
{
    // Stands in as the fonts folder, so the announcement names a known path and the real folder is
    // left alone.
    QTemporaryDir fonts;
    platform.specialFolders[CsidlFonts] = fonts.path().toStdString();
    form->show();
    form->TabbedNotebook1->setCurrentIndex(1);
    form->SerialsListBox->setFocus();
    QTest::keyClick(form->SerialsListBox, Qt::Key_Return);
    // an install press with nothing selected: the announcement, no message
    EXPECT_EQ(platform.fontLog, std::vector<std::string>{"announce " + fonts.path().toStdString()});
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(form->isVisible());

    form->Button1->setFocus();
    QTest::keyClick(form->Button1, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    // Still the one announcement from before: this Enter did not reach the install button.
    EXPECT_EQ(platform.fontLog.size(), 1u);
}

// Both languages are set on the same form, one after the other, so each call must overwrite all
// ten texts or leave a word of the other language behind.
TEST_F(FontWindowTest, TenTextsInBothLanguages)
{
    // Reads the texts anew at each call, in the order of the expected lists: title, the three
    // tabs, the three install buttons, the three close buttons.
    auto texts = [this] {
        return std::vector<QString>{
            form->windowTitle(),
            form->TabbedNotebook1->tabText(0), form->TabbedNotebook1->tabText(1),
            form->TabbedNotebook1->tabText(2),
            form->InstallMainButton->text(), form->InstallSerialsButton->text(),
            form->PrintworksInstallButton->text(),
            form->Button3->text(), form->Button1->text(), form->PrintworksCloseButton->text()};
    };
    form->SetEnglish();
    EXPECT_EQ(texts(), (std::vector<QString>{"Install typefaces", "Main", "Serials", "Printworks",
                                             "&Install", "&Install", "&Install", "&Close",
                                             "&Close", "&Close"}));
    form->SetGerman();
    EXPECT_EQ(texts(), (std::vector<QString>{"Schriften", "Hauptgruppe", "Serials", "Printworks",
                                             "&Installieren", "&Installieren", "&Installieren",
                                             QString::fromUtf8("S&chließen"),
                                             QString::fromUtf8("S&chließen"),
                                             QString::fromUtf8("S&chließen")}));
}

} // namespace
