// The Windows program's main menu: the real Win32 window, driven through its
// messages (keys and the mouse go through the program's message loop), on a
// small CD tree with title pictures of one colour per language.
#include "app/win/WinSetmain.h"
#include "core/CdLayout.h"
#include "core/Globals.h"
#include "files/zkFileSys.h"
#include "ui/win/WinDialogs.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TempDir.h"
#include "WinDrawing.h"
#include "WinTestTree.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The tests run a real TWinForm1 in this process and check it by the pixels it paints, its focus
// logic, the global Language, and the calls recorded by hooks and the fake platform. Menu prepares
// the tree and the hooks, Show creates and paints the window, and Key, Mouse and Click post
// messages and pump them before returning, so a check can follow directly. The hooks and
// TWinForm1's static members belong to the whole process, which is why Menu's destructor resets
// them.
const COLORREF GermanTitle = RGB(200, 30, 30);
const COLORREF EnglishTitle = RGB(30, 30, 200);
// The fill of an entry bar when unlit and when lit. Tests compare single pixels with these, so
// they have to equal the painted colours exactly.
const COLORREF BarFill = RGB(0, 64, 128);
const COLORREF BarHover = RGB(0, 128, 192);

// The members, the form included, are built before the constructor's body runs. Locale, tree,
// command line and hooks are therefore in place for form.Create(), not for the form's
// construction.
struct Menu {
    explicit Menu(unsigned locale = 0x0407, bool withSystemFolder = true)
    {
        // As the program starts it: the pictures are decoded through COM.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        platform.threadLocale = locale;
        const std::string root = temp.File("cd") + PathDelim;
        EXPECT_FALSE(zkfile_sys::CreateFolders(root + "QMSYS/BMP"));
        // The root stays and only QMSYS goes, which leaves a tree that start-up has to refuse.
        if (!withSystemFolder)
            std::filesystem::remove_all(NativePath(root + "QMSYS"));
        else
            WriteTitlePictures(temp, "cd", GermanTitle, EnglishTitle);
        // This is how the form learns of the temporary tree; the root is not handed to it in any
        // other way here.
        CommandLine = {root + "glyphora-starter.exe"};
        // Requests are kept in order and answered with OK. The welcome comes first after Show, so
        // later boxes start at index 1.
        SetWinMessageBoxHook([this](const WinMessageBoxRequest& r) {
            boxes.push_back(r);
            return IDOK;
        });
        TWinForm1::ShowFontWindow = [this] { ++fontWindowShown; };
    }
    ~Menu()
    {
        CoUninitialize();
        SetWinMessageBoxHook(nullptr);
        // This callback holds a pointer to the Menu being destroyed, and TextWindows may point at
        // a test's local object, so neither may remain for the next test.
        TWinForm1::ShowFontWindow = nullptr;
        TWinForm1::CloseGuard = nullptr;
        TWinForm1::TextWindows.clear();
    }
    // Shows the window and lets it paint and greet.
    void Show()
    {
        form.Create();
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_FALSE(form.StartupRefused());
        form.Show();
        // UpdateWindow paints at once; the pump afterwards handles what was posted meanwhile,
        // including the greeting.
        UpdateWindow(form.Handle());
        Pump();
    }
    void Pump()
    {
        // Handling one message can post another, so the queue is emptied several times with short
        // pauses between.
        for (int i = 0; i < 5; ++i) {
            WinProcessMessages();
            Sleep(1);
        }
    }
    void Key(WPARAM key)
    {
        PostMessageW(form.Handle(), WM_KEYDOWN, key, 0);
        Pump();
    }
    void Mouse(UINT message, int x, int y)
    {
        PostMessageW(form.Handle(), message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON,
                     MAKELPARAM(x, y));
        Pump();
    }
    void Click(int x, int y)
    {
        Mouse(WM_LBUTTONDOWN, x, y);
        Mouse(WM_LBUTTONUP, x, y);
    }
    // The colour the window paints at X, Y.
    COLORREF PixelAt(int x, int y) { return WindowDrawing(form.Handle()).At(x, y); }
    static POINT Centre(TMenuRect r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

    ProgramStateGuard state;
    TempDir temp;
    FakePlatform platform;
    ScopedPlatform usePlatform{&platform};
    std::vector<WinMessageBoxRequest> boxes;
    int fontWindowShown = 0;
    // Declared last, so the form is built after usePlatform and destroyed before it.
    TWinForm1 form;
};

TEST(WinMainMenu, RefusesToStartWithoutTheSystemFolder)
{
    Menu menu(0x0407, false);
    menu.form.Create();
    EXPECT_TRUE(menu.form.StartupRefused());
    // Exactly one box: the refusal appears and no welcome follows it.
    ASSERT_EQ(menu.boxes.size(), 1u);
    EXPECT_EQ(menu.boxes[0].text, "Dieses Programm kann nur von einem CD-ROM aus gestartet werden");
    EXPECT_EQ(menu.boxes[0].title, "Software von Quillmark");
}

TEST(WinMainMenu, ShowsTheTitleOfTheSystemLanguageAndWelcomesAfterThePaint)
{
    const struct {
        unsigned locale;
        int language;
        COLORREF title;
        const char* welcomeStart;
    } cases[] = {
        {0x0407, 0, GermanTitle, "Willkommen zur Glyphora Starter Edition"},
        {0x0409, 1, EnglishTitle, "Welcome to Glyphora Starter Edition."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The language is chosen at start-up from the thread's locale, so each case needs a fresh
        // Menu.
        Menu menu(c.locale);
        menu.Show();
        EXPECT_EQ(Language, c.language);
        EXPECT_EQ(menu.form.Caption(), "Glyphora Starter Edition");
        // The two title pictures differ in colour, so one pixel inside the picture tells which
        // language's is shown.
        EXPECT_EQ(menu.PixelAt(10, 10), c.title);
        ASSERT_EQ(menu.boxes.size(), 1u);
        EXPECT_EQ(menu.boxes[0].text.rfind(c.welcomeStart, 0), 0u) << menu.boxes[0].text;
        EXPECT_EQ(menu.boxes[0].owner, menu.form.Handle());
        EXPECT_EQ(menu.boxes[0].style, unsigned(MB_ICONINFORMATION | MB_OK));
        // Entry 1 has the focus and is lit; the others are not.
        EXPECT_EQ(menu.PixelAt(Menu::Centre(SetmainLogic::BarRect(TMenuStop::Entry1)).x, 228),
                  BarHover);
        EXPECT_EQ(menu.PixelAt(Menu::Centre(SetmainLogic::BarRect(TMenuStop::Entry2)).x, 254),
                  BarFill);
    }
}

TEST(WinMainMenu, KeysMoveTheFocusAndActLikeClicks)
{
    Menu menu;
    menu.Show();
    // Down and Tab each go one stop forward: entry 1 to 2, then 2 to 3.
    menu.Key(VK_DOWN);
    menu.Key(VK_TAB);
    EXPECT_EQ(menu.form.Logic.Focus(), TMenuStop::Entry3);
    const POINT bar3 = Menu::Centre(SetmainLogic::BarRect(TMenuStop::Entry3));
    EXPECT_EQ(menu.PixelAt(bar3.x, bar3.y - 8), BarHover);
    menu.Key(VK_RETURN);
    EXPECT_EQ(menu.fontWindowShown, 1);
    EXPECT_TRUE(UseBonusSet);

    // Up from entry 1 reaches the English flags (German is on), Space switches.
    menu.Key(VK_UP);
    // Three times Up in all: entry 3 to 2, 2 to 1, and 1 to the flag.
    menu.Key(VK_UP);
    menu.Key(VK_UP);
    EXPECT_EQ(menu.form.Logic.Focus(), TMenuStop::EnglishFlag);
    menu.Key(VK_SPACE);
    EXPECT_EQ(Language, 1);
    // The stop is the flag of the language that is not active, so the focus changes its name with
    // the switch, and another Space would switch back.
    EXPECT_EQ(menu.form.Logic.Focus(), TMenuStop::GermanFlag);
    EXPECT_EQ(menu.PixelAt(10, 10), EnglishTitle);
}

TEST(WinMainMenu, TheMouseLightsEntriesClicksThemAndSwitchesTheLanguage)
{
    // Adds one letter per call, so the string shows both the number and the order of the language
    // calls. It is declared before the Menu and so outlives the pointer in TextWindows.
    struct Recorder : TWinTextWindow {
        std::string said;
        void SetEnglish() override { said += "E"; }
        void SetGerman() override { said += "G"; }
    } recorder;
    Menu menu;
    // Set before Show, because the windows in the list are already told the language while the
    // menu starts; the "G" below comes from that.
    TWinForm1::TextWindows = {&recorder};
    menu.Show();
    EXPECT_EQ(recorder.said, "G");

    const POINT bar2 = Menu::Centre(SetmainLogic::BarRect(TMenuStop::Entry2));
    menu.Mouse(WM_MOUSEMOVE, bar2.x, bar2.y);
    EXPECT_EQ(menu.form.Logic.Focus(), TMenuStop::Entry2);
    menu.Mouse(WM_MOUSEMOVE, 20, 20); // over the title picture: nothing lit
    EXPECT_EQ(menu.form.Logic.LitEntry(), TMenuStop::None);
    EXPECT_EQ(menu.PixelAt(bar2.x, bar2.y - 8), BarFill);

    // Entry 2 opens the catalog page in the browser.
    menu.Click(bar2.x, bar2.y);
    ASSERT_EQ(menu.platform.openedDocuments.size(), 1u);
    EXPECT_EQ(menu.platform.openedDocuments[0].file, "index.htm");
    EXPECT_TRUE(menu.platform.openedDocuments[0].maximized);
    // ... and tells where it is when no browser could be started.
    menu.platform.openDocumentResult = false;
    menu.Click(bar2.x, bar2.y);
    // The welcome and the new notice make two; the successful opening before added none.
    ASSERT_EQ(menu.boxes.size(), 2u);
    EXPECT_NE(menu.boxes[1].text.find("index.htm"), std::string::npos);

    const POINT flag = Menu::Centre(SetmainLogic::FlagPanelRect());
    // The same point switches both ways: Language goes 0, 1, 0 and the recorder grows from "G" to
    // "GE" to "GEG".
    menu.Click(flag.x, flag.y);
    EXPECT_EQ(Language, 1);
    EXPECT_EQ(recorder.said, "GE");
    menu.Click(flag.x, flag.y);
    EXPECT_EQ(Language, 0);
    EXPECT_EQ(recorder.said, "GEG");
}

TEST(WinMainMenu, ExitClosesUnlessTheGuardRefuses)
{
    Menu menu;
    bool allow = false;
    // The guard reads allow by reference, so changing the variable later changes its answer
    // without setting a new guard.
    TWinForm1::CloseGuard = [&allow] { return allow; };
    menu.Show();
    const POINT exit = Menu::Centre(SetmainLogic::BarRect(TMenuStop::Entry4));
    menu.Click(exit.x, exit.y);
    EXPECT_TRUE(menu.form.Visible());
    allow = true;
    menu.Click(exit.x, exit.y);
    EXPECT_FALSE(menu.form.Visible());
    EXPECT_EQ(menu.form.RunMainLoop(), 0); // the loop of a closed window ends at once
}

} // namespace
