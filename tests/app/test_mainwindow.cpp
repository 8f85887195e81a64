#include "core/Globals.h"
#include "app/Program.h"
#include "app/Setmain.h"
#include "fonts/FontInst.h"
#include "order/Addcart.h"
#include "order/Cart.h"
#include "order/CartItems.h"
#include "order/Exitcart.h"
#include "order/Prtcart.h"
#include "samples/Pdf.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"
#include "ui/zkImgMan.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

const QColor BarFill(0, 64, 128), BarHover(0, 128, 192), Silver(192, 192, 192);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        platform.threadLocale = 0x0409;
    }
    void TearDown() override
    {
        DestroyWindows();
        UseQtTranslation(1); // the next test starts with Qt in English
    }
    // Creates the windows for a program started as "<root>start <params>".
    bool Start(const MediaFixture& media, std::vector<std::string> params = {})
    {
        CommandLine = {media.Root() + "start"};
        CommandLine.insert(CommandLine.end(), params.begin(), params.end());
        return CreateWindows();
    }
    QColor TitleColour() const
    {
        return Form1->TitleImage->Picture().toImage().pixelColor(5, 5);
    }
    // Starts on a fresh tree with the locale's language and shows the main
    // window, the welcome answered.
    void ShowMenu(unsigned locale)
    {
        ASSERT_TRUE(Start(menuMedia.emplace()));
        platform.threadLocale = locale;
        Form1->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        WaitFor([this] { return !boxes.boxes.empty(); }); // the welcome follows the paint
        ASSERT_EQ(boxes.boxes.size(), 1u);
    }
    // Lets events run until Condition holds, within QTRY_VERIFY's time limit;
    // the caller checks it. (On a timeout QTRY_VERIFY only returns from the
    // function it stands in, here the lambda, and fails no GoogleTest test.)
    static void WaitFor(const std::function<bool()>& condition)
    {
        [&] { QTRY_VERIFY(condition()); }();
    }
    // A key as the window system delivers it, to the window's focus.
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(Form1->windowHandle(), key, mods);
    }
    // What shows the keyboard focus: the lit bars ("1" to "4") and flag
    // panels ("de", "en"), comma-separated.
    static std::string Lit()
    {
        std::string lit;
        auto add = [&lit](const char* name) { lit += (lit.empty() ? "" : ",") + std::string(name); };
        const std::pair<const char*, TShape*> bars[] = {
            {"1", Form1->Box1}, {"2", Form1->Box2}, {"3", Form1->Box8}, {"4", Form1->Box10}};
        for (const auto& [name, bar] : bars)
            if (bar->BrushColor() == BarHover)
                add(name);
        const std::pair<const char*, TPanel*> flags[] = {{"de", Form1->GermanPanel},
                                                         {"en", Form1->EnglishPanel}};
        for (const auto& [name, panel] : flags)
            if (panel->palette().color(QPalette::Window) == BarHover)
                add(panel->isVisible() ? name : "hidden");
        return lit;
    }
    std::optional<MediaFixture> menuMedia; // the tree of ShowMenu
    ProgramStateGuard state;
    FakePlatform platform;
    ScopedPlatform use{&platform};
    BoxAnswerer boxes;
};

TEST_F(MainWindowTest, RefusesWithoutSystemFolderAndShowsNoWindow)
{
    MediaFixture::Options o;
    o.systemFolder = false;
    MediaFixture media(o);
    EXPECT_FALSE(Start(media));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Software von Quillmark");
    EXPECT_EQ(boxes.boxes[0].text, "Dieses Programm kann nur von einem CD-ROM aus gestartet werden");
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_OK)); // no icon
    EXPECT_EQ(boxes.boxes[0].owner, nullptr);
    EXPECT_EQ(Form1, nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(),
                             QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
}

TEST_F(MainWindowTest, StartsOnLowerCaseTreeAndGreetsInTheLocaleLanguage)
{
    MediaFixture media(MediaFixture::Options{.lowerCase = true});
    ASSERT_TRUE(Start(media));
    EXPECT_EQ(MediaRoot, media.Root());
    EXPECT_FALSE(ImageLibraryReady); // tried when a window that draws pictures is shown
    EXPECT_TRUE(CheckImageLibrary());
    EXPECT_FALSE(Form1->TitleImage->Picture().isNull());
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(Form1->size(), QSize(620, 425));

    platform.threadLocale = 0x0C07; // German (Austria)
    Form1->FormShow();
    EXPECT_EQ(Language, 0);
    EXPECT_FALSE(Form1->EnglishPanel->isHidden());
    EXPECT_TRUE(Form1->GermanPanel->isHidden());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Glyphora Starter Edition");
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONINFORMATION | MB_OK));
    EXPECT_NE(boxes.boxes[0].text.find("10.000 Schriften"), std::string::npos);

    platform.threadLocale = 0x100C; // French (Switzerland)
    Form1->FormShow();
    EXPECT_EQ(Language, 1);
    EXPECT_EQ(boxes.boxes.back().text.rfind("Welcome to Glyphora Starter Edition.", 0), 0u);
}

// Start-up decodes one title picture, the one the chosen language shows (the
// German one is only read and checked at creation), and greets once the main
// window has painted.
TEST_F(MainWindowTest, OnlyTheShownTitlePictureIsDecodedAndTheWelcomeFollowsThePaint)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    };
    for (const unsigned locale : {0x0409u, 0x0407u}) {
        SCOPED_TRACE(locale);
        MediaFixture media;
        platform.threadLocale = locale;
        const std::size_t decoded = PicturesDecodedForTesting();
        ASSERT_TRUE(Start(media));
        EXPECT_EQ(PicturesDecodedForTesting(), decoded);
        PaintCounter counter;
        Form1->TitleImage->installEventFilter(&counter);
        int paintsAtWelcome = -1;
        SetMessageBoxHook([&](const MessageBoxRequest&) {
            paintsAtWelcome = counter.paints;
            return int(IDOK);
        });
        Form1->show();
        EXPECT_EQ(paintsAtWelcome, -1); // not during the showing
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        WaitFor([&] { return paintsAtWelcome != -1; });
        EXPECT_GT(paintsAtWelcome, 0);
        EXPECT_EQ(PicturesDecodedForTesting(), decoded + 1);
        EXPECT_EQ(Language, locale == 0x0409u ? 1 : 0);
        EXPECT_FALSE(Form1->TitleImage->Picture().isNull());
        SetMessageBoxHook(nullptr);
        Form1->TitleImage->removeEventFilter(&counter);
        DestroyWindows();
    }
}

TEST_F(MainWindowTest, MissingTitlePicturesAndImageFolderAreReportedAndStartUpGoesOn)
{
    MediaFixture::Options o;
    o.titlePictures = false;
    MediaFixture noPictures(o);
    ASSERT_TRUE(Start(noPictures));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
    EXPECT_NE(boxes.boxes[0].text.find("ttl_16.BMP"), std::string::npos) << boxes.boxes[0].text;
    EXPECT_TRUE(Form1->TitleImage->Picture().isNull());
    DestroyWindows();
    UnloadImageLibrary();

    MediaFixture::Options o2;
    o2.imageFolder = false;
    MediaFixture noImg(o2);
    boxes.boxes.clear();
    ASSERT_TRUE(Start(noImg));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("IMG"), std::string::npos);
    EXPECT_FALSE(ImageLibraryReady);
    // the remaining steps were skipped: no title picture
    EXPECT_TRUE(Form1->TitleImage->Picture().isNull());
}

// The library is tried at the font window's first showing, not at start-up:
// without GIF support the German warning comes then, once.
TEST_F(MainWindowTest, ImageLibraryWithoutGifSupportWarnsInGerman)
{
    SetImageFormatsForTesting({"bmp", "png"});
    MediaFixture media;
    ASSERT_TRUE(Start(media));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(Form1->TitleImage->Picture().isNull()); // start-up went on
    ModalScript modal;
    for (int i = 0; i < 2; ++i)
        modal.steps.push_back([](QDialog* window) { window->close(); });
    Form1->Menu1LabelClick();
    ASSERT_EQ(modal.shown, std::vector<QDialog*>{FontInstForm});
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes[0].title, "Hinweis");
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONWARNING | MB_OK));
    EXPECT_EQ(boxes.boxes[0].text, ImageLibraryWarning);
    EXPECT_FALSE(ImageLibraryReady);
    const std::size_t warnings = boxes.boxes.size();
    Form1->Menu1LabelClick();
    EXPECT_EQ(modal.shown.size(), 2u);
    EXPECT_FALSE(ImageLibraryReady);
    for (std::size_t i = warnings; i < boxes.boxes.size(); ++i)
        EXPECT_NE(boxes.boxes[i].text, ImageLibraryWarning); // once
}

TEST_F(MainWindowTest, HoverLightsOneBarAndTheTitleResetsAll)
{
    MediaFixture media;
    ASSERT_TRUE(Start(media));
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    TShape* bars[] = {Form1->Box1, Form1->Box2, Form1->Box8, Form1->Box10};

    QTest::mouseMove(Form1->Menu8Label, QPoint(5, 5));
    for (TShape* b : bars) {
        EXPECT_EQ(b->BrushColor(), b == Form1->Box8 ? BarHover : BarFill);
        EXPECT_EQ(b->PenColor(), Silver);
    }
    QTest::mouseMove(Form1->Box1, QPoint(250, 10)); // right of the caption, on the bar
    for (TShape* b : bars)
        EXPECT_EQ(b->BrushColor(), b == Form1->Box1 ? BarHover : BarFill);
    QTest::mouseMove(Form1->Label1, QPoint(2, 2)); // contact lines change nothing
    EXPECT_EQ(Form1->Box1->BrushColor(), BarHover);
    QTest::mouseMove(Form1->TitleImage, QPoint(20, 20));
    for (TShape* b : bars)
        EXPECT_EQ(b->BrushColor(), BarFill);
}

TEST_F(MainWindowTest, EntriesActOnPressReleaseOrClickWithAnyBarButton)
{
    MediaFixture media(MediaFixture::Options{.lowerCase = true});
    ASSERT_TRUE(Start(media));
    int fontWindowShown = 0;
    bool bonusWhenShown = false;
    TForm1::ShowFontWindow = [&] {
        ++fontWindowShown;
        bonusWhenShown = UseBonusSet;
    };
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    const QPoint onBar(250, 10);

    // entry 1: on the bar the release acts, with any button
    QTest::mousePress(Form1->Box1, Qt::LeftButton, {}, onBar);
    EXPECT_EQ(fontWindowShown, 0);
    QTest::mouseRelease(Form1->Box1, Qt::LeftButton, {}, onBar);
    EXPECT_EQ(fontWindowShown, 1);
    QTest::mousePress(Form1->Box1, Qt::RightButton, {}, onBar);
    QTest::mouseRelease(Form1->Box1, Qt::RightButton, {}, onBar);
    EXPECT_EQ(fontWindowShown, 2);
    // on the caption a complete left click acts; a right click does not
    QTest::mouseClick(Form1->Menu1Label, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(fontWindowShown, 3);
    QTest::mouseClick(Form1->Menu1Label, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(fontWindowShown, 3);
    EXPECT_FALSE(bonusWhenShown);

    // entry 2: the press acts at once, and opens the catalog
    QTest::mousePress(Form1->Box2, Qt::RightButton, {}, onBar);
    ASSERT_EQ(platform.openedDocuments.size(), 1u);
    EXPECT_EQ(platform.openedDocuments[0].file, "index.htm");
    EXPECT_EQ(platform.openedDocuments[0].workDir, media.Root() + "html");
    EXPECT_TRUE(platform.openedDocuments[0].maximized);
    QTest::mouseRelease(Form1->Box2, Qt::RightButton, {}, onBar);
    EXPECT_EQ(platform.openedDocuments.size(), 1u);
    QTest::mouseClick(Form1->Menu2Label, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(platform.openedDocuments.size(), 2u);
    EXPECT_TRUE(boxes.boxes.size() <= 1u); // at most the welcome

    // entry 3: the press sets the bonus set before the font window shows
    QTest::mousePress(Form1->Box8, Qt::LeftButton, {}, onBar);
    EXPECT_EQ(fontWindowShown, 4);
    EXPECT_TRUE(bonusWhenShown);
    QTest::mouseRelease(Form1->Box8, Qt::LeftButton, {}, onBar);
    EXPECT_EQ(fontWindowShown, 4);
    // entry 1 afterwards keeps the bonus set
    QTest::mouseClick(Form1->Menu1Label, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(bonusWhenShown);
}

TEST_F(MainWindowTest, ExitAsksTheCloseGuard)
{
    MediaFixture media;
    ASSERT_TRUE(Start(media));
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    ASSERT_TRUE(CheckImageLibrary()); // as the font window's first showing does

    bool allow = false;
    int asked = 0;
    TForm1::CloseGuard = [&] {
        ++asked;
        return allow;
    };
    QTest::mouseClick(Form1->Menu10Label, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(ImageLibraryReady);

    allow = true;
    QTest::mousePress(Form1->Box10, Qt::RightButton, {}, QPoint(250, 10));
    EXPECT_TRUE(Form1->isVisible()); // the release acts, not the press
    QTest::mouseRelease(Form1->Box10, Qt::RightButton, {}, QPoint(250, 10));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(ImageLibraryReady);
}

class RecordingWindow : public TTextWindow {
public:
    RecordingWindow(std::string name, std::vector<std::string>& log) : name_(name), log_(log) {}
    void SetEnglish() override { log_.push_back(name_ + " en"); }
    void SetGerman() override { log_.push_back(name_ + " de"); }
private:
    std::string name_;
    std::vector<std::string>& log_;
};

// The other windows are not built before the main window's first paint; then
// the ordering windows follow the sample pages window (the order form last),
// speak the language the main window chose, and hear every language switch
// after the font window (the order form before the leave-with-cart dialog);
// the cart guards the close.
TEST_F(MainWindowTest, OrderingWindowsJoinStartUpAndGuardTheClose)
{
    MediaFixture media;
    ASSERT_TRUE(Start(media));
    EXPECT_TRUE(!FontInstForm && !PdfForm && !AddCartForm && !CartForm && !ExitCartForm &&
                !PrtCartForm);
    EXPECT_TRUE(TForm1::TextWindows.empty());
    platform.threadLocale = 0x0407;
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    WaitFor([this] { return !boxes.boxes.empty(); }); // built once the welcome is answered
    ASSERT_TRUE(AddCartForm && CartForm && ExitCartForm && PrtCartForm);
    const std::vector<QObject*> windows = {FontInstForm, PdfForm, AddCartForm, CartForm,
                                           ExitCartForm, PrtCartForm};
    std::vector<QObject*> created;
    for (QObject* child : Form1->children())
        if (std::find(windows.begin(), windows.end(), child) != windows.end())
            created.push_back(child);
    EXPECT_EQ(created, windows);
    EXPECT_EQ(TForm1::TextWindows, (std::vector<TTextWindow*>{PdfForm, FontInstForm, AddCartForm,
                                                              CartForm, PrtCartForm, ExitCartForm}));
    EXPECT_EQ(PdfForm->windowTitle(), "Schriftmuster");

    CartItems[2].Count = 1;
    ModalScript modal;
    modal.steps.push_back([](QDialog*) { ExitCartForm->Button1->click(); });
    Form1->close();
    EXPECT_TRUE(Form1->isVisible());
    modal.steps.push_back([](QDialog*) { ExitCartForm->Button3->click(); });
    Form1->close();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(modal.shown, (std::vector<QDialog*>{ExitCartForm, ExitCartForm}));
}

// Used before the first paint, the close guard builds the windows it needs;
// the windows built before the main window chose a language are told
// nothing until it does.
TEST_F(MainWindowTest, CloseGuardBeforeTheFirstPaintBuildsTheWindows)
{
    MediaFixture media;
    ASSERT_TRUE(Start(media));
    ASSERT_EQ(ExitCartForm, nullptr);
    CartItems[2].Count = 1;
    ModalScript modal;
    modal.steps.push_back([](QDialog*) { ExitCartForm->Button1->click(); });
    EXPECT_FALSE(TForm1::CloseGuard());
    ASSERT_NE(ExitCartForm, nullptr);
    EXPECT_EQ(modal.shown, std::vector<QDialog*>{ExitCartForm});
    EXPECT_EQ(TForm1::TextWindows.size(), 6u);
    std::vector<std::string> log;
    RecordingWindow pdf("pdf", log);
    TForm1::TextWindows.insert(TForm1::TextWindows.begin(), &pdf);
    Form1->SwitchToEnglish();
    EXPECT_EQ(PdfForm->windowTitle(), "Glyphora Euro Edition: type samples");
    EXPECT_EQ(log, std::vector<std::string>{"pdf en"});
    CartItems[2].Count = 0;
}


TEST_F(MainWindowTest, FlagsSwitchCaptionsTitleAndOtherWindows)
{
    MediaFixture media;
    ASSERT_TRUE(Start(media));
    std::vector<std::string> log;
    RecordingWindow a("pdf", log), b("fonts", log);
    TForm1::TextWindows = {&a, &b};
    platform.threadLocale = 0x0407;
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    WaitFor([this] { return !boxes.boxes.empty(); }); // the welcome follows the show
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Language, 0);
    const QColor german = TitleColour();
    const QString label3 = Form1->Label3->text();
    EXPECT_EQ(Form1->Menu1Label->text(), "50 kostenlose Schriften installieren");

    // the panel background, either flag and the text all switch
    QTest::mouseClick(Form1->EnglishPanel, Qt::LeftButton, {}, QPoint(185, 22));
    EXPECT_EQ(Language, 1);
    EXPECT_EQ(Form1->Menu1Label->Caption(), "View && install 50 free typefaces");
    EXPECT_EQ(Form1->Menu1Label->text(), "View & install 50 free typefaces");
    EXPECT_EQ(Form1->Menu10Label->text(), "Exit");
    EXPECT_EQ(Form1->Label2->text().left(7), "phone +");
    EXPECT_EQ(Form1->Label3->text(), label3);
    EXPECT_EQ(Form1->Label4->text(), "Switch to German");
    EXPECT_NE(TitleColour(), german);
    EXPECT_TRUE(Form1->EnglishPanel->isHidden());
    EXPECT_TRUE(Form1->GermanPanel->isVisible());

    QTest::mouseClick(Form1->Image1, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(Language, 0);
    EXPECT_EQ(Form1->Menu1Label->text(), "50 kostenlose Schriften installieren");
    EXPECT_EQ(Form1->Label2->text().left(8), "Telefon ");
    EXPECT_EQ(TitleColour(), german);

    for (QWidget* target : {static_cast<QWidget*>(Form1->Image3), static_cast<QWidget*>(Form1->Image4),
                            static_cast<QWidget*>(Form1->Label5)}) {
        Form1->SwitchToGerman();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(Language, 1);
    }
    QTest::mouseClick(Form1->Label4, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(Language, 0);

    // the other windows follow in order on every switch
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "pdf de");
    EXPECT_EQ(log[1], "fonts de");
    EXPECT_EQ(log[2], "pdf en");
    EXPECT_EQ(log[3], "fonts en");
}

// Qt's own dialogs follow the switch: the print dialog, its page setup and
// the standard buttons take their texts from Qt's translation when they are
// made.
TEST_F(MainWindowTest, QtDialogsSpeakTheInterfaceLanguage)
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm"))
        GTEST_SKIP() << "Qt's German translation is not installed (qt6-translations-l10n)";
    MediaFixture media;
    ASSERT_TRUE(Start(media));
    auto texts = [] {
        return QStringList{QCoreApplication::translate("QPrintDialog", "Print"),
                           QCoreApplication::translate("QPlatformTheme", "Cancel"),
                           QCoreApplication::translate("QPageSetupWidget", "Paper")};
    };
    const QStringList english{"Print", "Cancel", "Paper"};
    const QStringList german{"Drucken", "Abbrechen", "Papier"};
    EXPECT_EQ(texts(), english); // nothing before the first German switch
    for (int round = 0; round < 2; ++round) {
        Form1->SwitchToGerman();
        EXPECT_EQ(texts(), german) << round;
        Form1->SwitchToEnglish();
        EXPECT_EQ(texts(), english) << round;
    }
    // Through the system's locale as at the first show, too.
    platform.threadLocale = 0x0407;
    Form1->ChooseLanguage();
    EXPECT_EQ(texts(), german);
    Form1->SwitchToGerman(); // a second German switch changes nothing
    Form1->SwitchToEnglish();
    EXPECT_EQ(texts(), english);
}

TEST_F(MainWindowTest, SwitchWithoutEnglishTitleStillTellsTheOtherWindows)
{
    MediaFixture media;
    for (const char* s : {"16", "256", "hi", "hix"})
        std::remove((media.Root() + "QMSYS/BMP/ttle_" + s + ".BMP").c_str());
    ASSERT_TRUE(Start(media));
    std::vector<std::string> log;
    RecordingWindow a("pdf", log);
    TForm1::TextWindows = {&a};
    Form1->SwitchToEnglish();
    EXPECT_EQ(log, std::vector<std::string>{"pdf en"});
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
    EXPECT_TRUE(Form1->TitleImage->Picture().isNull());
    EXPECT_EQ(Form1->Menu10Label->text(), "Exit");
}

TEST_F(MainWindowTest, SamplePagesWindowIsCreatedAfterTheFontWindowAndToldFirst)
{
    ASSERT_NO_FATAL_FAILURE(ShowMenu(0x0409));
    ASSERT_NE(PdfForm, nullptr);
    EXPECT_EQ(PdfForm->windowTitle(), "Glyphora Euro Edition: type samples");
    const QObjectList windows = Form1->children();
    EXPECT_LT(windows.indexOf(FontInstForm), windows.indexOf(PdfForm));
    ASSERT_GE(TForm1::TextWindows.size(), 2u); // the ordering windows follow
    EXPECT_EQ(TForm1::TextWindows[0], PdfForm);
    EXPECT_EQ(TForm1::TextWindows[1], FontInstForm);
    Form1->SwitchToEnglish();
    EXPECT_EQ(PdfForm->windowTitle(), "Glyphora Euro Edition: type samples");
    Form1->SwitchToGerman();
    EXPECT_EQ(PdfForm->windowTitle(), "Schriftmuster");
    DestroyWindows();
    EXPECT_EQ(PdfForm, nullptr);
}

// The keys go down and up through the four entries and the flag that shows,
// round and round; the focus shows as the mouse's hover look.
TEST_F(MainWindowTest, KeysMoveTheFocusRoundTheEntriesAndTheShownFlag)
{
    ASSERT_NO_FATAL_FAILURE(ShowMenu(0x0407)); // German: the English flags show
    EXPECT_EQ(Lit(), "1");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* lit;
    } steps[] = {
        {Qt::Key_Down, {}, "2"},
        {Qt::Key_Tab, {}, "3"},
        {Qt::Key_Down, {}, "4"},
        {Qt::Key_Tab, {}, "en"},
        {Qt::Key_Down, {}, "1"}, // round
        {Qt::Key_Up, {}, "en"},  // and back round
        {Qt::Key_Backtab, Qt::ShiftModifier, "4"},
        {Qt::Key_Tab, Qt::ShiftModifier, "3"},
        {Qt::Key_Up, {}, "2"},
        // other keys, and these keys with Ctrl or Alt, leave the focus
        {Qt::Key_Right, {}, "2"},
        {Qt::Key_Down, Qt::AltModifier, "2"},
        {Qt::Key_Tab, Qt::ControlModifier, "2"},
    };
    for (const auto& step : steps) {
        Key(step.key, step.mods);
        EXPECT_EQ(Lit(), step.lit) << step.key << " " << step.mods;
    }
    // in English the German flag is the stop
    Form1->SwitchToEnglish();
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Lit(), "de");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Lit(), "1");
}

// The mouse takes the focus along: onto the entry it lights, and away over
// the title picture, where nothing is lit and Return does nothing until a
// key brings the focus back.
TEST_F(MainWindowTest, TheMouseTakesTheKeyboardFocusAlong)
{
    ASSERT_NO_FATAL_FAILURE(ShowMenu(0x0409));
    int fontWindowShown = 0;
    TForm1::ShowFontWindow = [&] { ++fontWindowShown; };
    QTest::mouseMove(Form1->Menu8Label, QPoint(5, 5));
    EXPECT_EQ(Lit(), "3");
    Key(Qt::Key_Down);
    EXPECT_EQ(Lit(), "4");
    Key(Qt::Key_Down);
    EXPECT_EQ(Lit(), "de");
    QTest::mouseMove(Form1->Box2, QPoint(250, 10));
    EXPECT_EQ(Lit(), "2");
    Key(Qt::Key_Up);
    EXPECT_EQ(Lit(), "1");

    QTest::mouseMove(Form1->TitleImage, QPoint(20, 20));
    EXPECT_EQ(Lit(), "");
    Key(Qt::Key_Return);
    Key(Qt::Key_Space);
    EXPECT_EQ(fontWindowShown, 0);
    EXPECT_EQ(Language, 1);
    Key(Qt::Key_Up); // from nothing: the last stop
    EXPECT_EQ(Lit(), "de");
    QTest::mouseMove(Form1->TitleImage, QPoint(30, 20));
    Key(Qt::Key_Tab); // from nothing: the first
    EXPECT_EQ(Lit(), "1");
    Key(Qt::Key_Return);
    EXPECT_EQ(fontWindowShown, 1);
}

TEST_F(MainWindowTest, ReturnAndSpaceActLikeAClickOnTheFocusedEntry)
{
    ASSERT_NO_FATAL_FAILURE(ShowMenu(0x0409));
    int fontWindowShown = 0;
    bool bonusWhenShown = true;
    TForm1::ShowFontWindow = [&] {
        ++fontWindowShown;
        bonusWhenShown = UseBonusSet;
    };
    bool allow = false;
    int asked = 0;
    TForm1::CloseGuard = [&] {
        ++asked;
        return allow;
    };
    const std::size_t boxesBefore = boxes.boxes.size();

    Key(Qt::Key_Return); // entry 1 has the focus from the showing
    EXPECT_EQ(fontWindowShown, 1);
    EXPECT_FALSE(bonusWhenShown);
    Key(Qt::Key_Space);
    EXPECT_EQ(fontWindowShown, 2);
    EXPECT_TRUE(platform.openedDocuments.empty());

    Key(Qt::Key_Down);
    Key(Qt::Key_Enter, Qt::KeypadModifier); // the catalog
    ASSERT_EQ(platform.openedDocuments.size(), 1u);
    EXPECT_EQ(platform.openedDocuments[0].file, "index.htm");
    EXPECT_EQ(fontWindowShown, 2);

    Key(Qt::Key_Down);
    Key(Qt::Key_Space); // the bonus set
    EXPECT_EQ(fontWindowShown, 3);
    EXPECT_TRUE(bonusWhenShown);
    EXPECT_EQ(platform.openedDocuments.size(), 1u);

    Key(Qt::Key_Down); // exit, through the close guard
    Key(Qt::Key_Return);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(Lit(), "4");
    allow = true;
    Key(Qt::Key_Return);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(ImageLibraryReady);
    EXPECT_EQ(fontWindowShown, 3);
    EXPECT_EQ(boxes.boxes.size(), boxesBefore);
}

// Return on the flag switches the language; the focus stays on the switch,
// which now shows the other flag.
TEST_F(MainWindowTest, ReturnOnTheFlagSwitchesTheLanguageAndTheFocusStaysOnTheSwitch)
{
    ASSERT_NO_FATAL_FAILURE(ShowMenu(0x0407));
    std::vector<std::string> log;
    RecordingWindow pdf("pdf", log);
    TForm1::TextWindows = {&pdf};
    Key(Qt::Key_Up);
    ASSERT_EQ(Lit(), "en");
    Key(Qt::Key_Return);
    EXPECT_EQ(Language, 1);
    EXPECT_EQ(Form1->Menu10Label->text(), "Exit");
    EXPECT_EQ(Lit(), "de");
    Key(Qt::Key_Space);
    EXPECT_EQ(Language, 0);
    EXPECT_EQ(Form1->Menu10Label->text(), "Beenden");
    EXPECT_EQ(Lit(), "en");
    EXPECT_EQ(log, (std::vector<std::string>{"pdf en", "pdf de"}));
    // a flag clicked with the mouse while it has the focus: likewise
    QTest::mouseClick(Form1->Image4, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(Language, 1);
    EXPECT_EQ(Lit(), "de");
    Key(Qt::Key_Down);
    EXPECT_EQ(Lit(), "1");
}

// Without a program to open the catalog the user is told where it lies.
TEST_F(MainWindowTest, CatalogThatCannotBeOpenedIsNamedInTheCurrentLanguage)
{
    ASSERT_NO_FATAL_FAILURE(ShowMenu(0x0409));
    const std::size_t welcome = boxes.boxes.size();
    const std::string page = menuMedia->Root() + "HTML/index.htm";
    platform.openDocumentResult = false;
    const struct {
        int language;
        std::string text;
    } cases[] = {
        {0, "Der Katalog konnte nicht geöffnet werden, weil sich kein Webbrowser starten ließ. "
            "Sie können ihn selbst in Ihrem Browser öffnen:\n" + page},
        {1, "The catalog could not be opened because no web browser could be started. You can "
            "open it in your browser yourself:\n" + page},
    };
    for (const auto& c : cases) {
        if (c.language == 0)
            Form1->SwitchToGerman();
        else
            Form1->SwitchToEnglish();
        QTest::mouseClick(Form1->Menu2Label, Qt::LeftButton, {}, QPoint(3, 3));
        ASSERT_EQ(boxes.boxes.size(), welcome + 1) << c.language;
        EXPECT_EQ(boxes.boxes.back().text, c.text);
        EXPECT_EQ(boxes.boxes.back().style, unsigned(MB_ICONWARNING | MB_OK));
        EXPECT_EQ(boxes.boxes.back().owner, Form1);
        boxes.boxes.pop_back();
    }
    EXPECT_EQ(platform.openedDocuments.size(), 2u);
    EXPECT_TRUE(Form1->isVisible());

    platform.openDocumentResult = true; // opened: nothing to say
    QTest::mousePress(Form1->Box2, Qt::LeftButton, {}, QPoint(250, 10));
    EXPECT_EQ(platform.openedDocuments.size(), 3u);
    EXPECT_EQ(boxes.boxes.size(), welcome);
}

TEST(CaptionRule, AmpersandsOnLabelsAndButtons)
{
    struct {
        const char* caption;
        const char* shown;
    } cases[] = {{"View && install", "View & install"}, {"&Install", "Install"},
                 {"a&&&b", "a&b"}, {"trailing &", "trailing "}, {"plain", "plain"}};
    for (const auto& c : cases)
        EXPECT_EQ(CaptionDisplayText(c.caption), QString(c.shown)) << c.caption;
}

TEST(ErrorReport, ExceptionFromAnEventHandlerIsShownAndTheProgramGoesOn)
{
    TestApp();
    BoxAnswerer boxes;
    TLabel label(nullptr, "x");
    QObject::connect(label.Mouse(), &TMouseEvents::Click,
                     [] { throw std::runtime_error("Datei X kann nicht geöffnet werden"); });
    label.show();
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Datei X kann nicht geöffnet werden");
    EXPECT_EQ(boxes.boxes[0].title, "Glyphora Starter Edition");
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
    // and the next event is handled as usual
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(boxes.boxes.size(), 2u);
}

} // namespace
