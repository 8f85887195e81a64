// The sample pages window of the Windows program, driven through its window
// messages (under Wine in CI; without a display Wine's windows go to its null
// graphics driver) on a small CD tree with page pictures, with the fake
// platform's PDF viewer: the list and its pictures as drawn, the red frame,
// opening pages by click and by key, the message when no viewer is
// registered, Escape, the texts in both languages and the fitting to the
// screen.
#include "core/CdLayout.h"
#include "core/Globals.h"
#include "samples/win/WinPdf.h"
#include "ui/win/WinDialogs.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TempDir.h"
#include "WinDrawing.h"
#include "WinTestTree.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <string>
#include <vector>

namespace {

constexpr int ItemHeight = 146;
constexpr COLORREF White = RGB(255, 255, 255), Red = RGB(255, 0, 0), Lime = RGB(0, 255, 0),
                   Blue = RGB(0, 0, 255), Yellow = RGB(255, 255, 0), Cyan = RGB(0, 255, 255);

std::string TextOf(HWND window)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return Narrow(text);
}

RECT ClientRectIn(HWND control, HWND parent)
{
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class WinPdfTest : public ::testing::Test {
protected:
    WinPdfTest()
    {
        MediaRoot = temp.File("cd") + "\\";
        // As the program does: the pictures are decoded through COM.
        comReady = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        SetWinMessageBoxHook([this](const WinMessageBoxRequest& box) {
            boxes.push_back(box);
            return IDOK;
        });
        form.Create();
    }
    ~WinPdfTest() override
    {
        SetWinMessageBoxHook(nullptr);
        if (comReady)
            ::CoUninitialize();
    }

    HWND List() const { return form.ListBox(); }
    void Picture(const std::string& stem, int width, COLORREF color) const
    {
        temp.Write("cd/" + ColorPictureFile(stem), Bmp(width, ItemHeight, color));
    }
    RECT ItemRect(int item) const
    {
        RECT rect{};
        ::SendMessageW(List(), LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // A press and a release of the left button, on the items given, brought
    // into view first.
    void Click(int item, int releasedOn = -1)
    {
        ::SendMessageW(List(), LB_SETTOPINDEX, item, 0);
        const RECT down = ItemRect(item), up = ItemRect(releasedOn < 0 ? item : releasedOn);
        ::SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON,
                       MAKELPARAM(20, (down.top + down.bottom) / 2));
        ::SendMessageW(List(), WM_LBUTTONUP, 0, MAKELPARAM(20, (up.top + up.bottom) / 2));
    }
    // A key pressed in a window, through the message loop.
    static void PressKey(HWND window, WPARAM key)
    {
        ::PostMessageW(window, WM_KEYDOWN, key, 0);
        ::PostMessageW(window, WM_KEYUP, key, 0);
        WinProcessMessages();
    }
    std::vector<std::string> StartedDocuments() const
    {
        std::vector<std::string> documents;
        for (const auto& started : platform.startedViewers)
            documents.push_back(started.document);
        return documents;
    }

    ProgramStateGuard state;
    FakePlatform platform;
    ScopedPlatform use{&platform};
    TempDir temp;
    bool comReady = false;
    std::vector<WinMessageBoxRequest> boxes;
    TWinPdfForm form;
};

TEST_F(WinPdfTest, DesignAndTextsInBothLanguages)
{
    RECT client{};
    ::GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, 615);
    EXPECT_EQ(client.bottom, 449);
    const RECT label = ClientRectIn(form.Label(), form.Handle());
    EXPECT_EQ(label.left, 8);
    EXPECT_EQ(label.top, 8);
    const RECT list = ClientRectIn(List(), form.Handle());
    EXPECT_EQ(list.left, 8);
    EXPECT_EQ(list.top, 32);
    EXPECT_EQ(list.right - list.left, 597);
    EXPECT_EQ(list.bottom - list.top, 408);
    EXPECT_EQ(::GetWindowLongPtrW(List(), GWL_STYLE) & WS_BORDER, 0);
    EXPECT_EQ(::GetWindowLongPtrW(List(), GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), 0);
    EXPECT_EQ(::SendMessageW(List(), LB_GETITEMHEIGHT, 0, 0), ItemHeight);

    // Created in the program's language (English here), then whichever the
    // main window says.
    const char* const germanTitle = "Schriftmuster";
    const char* const germanPrompt =
        "Bitte klicken Sie auf die gewünschte Schriftmusterseite, um diese anzuzeigen:";
    const char* const englishTitle = "Glyphora Euro Edition: type samples";
    const char* const englishPrompt = "Click on a sample page to view it:";
    const struct {
        void (TWinPdfForm::*set)();
        const char* title;
        const char* prompt;
    } cases[] = {
        {nullptr, englishTitle, englishPrompt},
        {&TWinPdfForm::SetGerman, germanTitle, germanPrompt},
        {&TWinPdfForm::SetEnglish, englishTitle, englishPrompt},
    };
    for (const auto& c : cases) {
        if (c.set)
            (form.*c.set)();
        EXPECT_EQ(form.Caption(), c.title);
        EXPECT_EQ(TextOf(form.Label()), c.prompt);
    }
    Language = 0;
    TWinPdfForm german;
    german.Create();
    EXPECT_EQ(german.Caption(), germanTitle);
    EXPECT_EQ(TextOf(german.Label()), germanPrompt);
}

// Every showing lists the nineteen pages anew, nothing selected, and makes
// the window 96 pixels lower than the screen, the list 32 pixels above the
// window's lower edge.
TEST_F(WinPdfTest, EveryShowingListsNineteenPagesAndFitsTheScreenHeight)
{
    for (int showing = 0; showing < 2; ++showing) {
        form.Show();
        ::SendMessageW(List(), LB_SETCURSEL, 3, 0);
        form.Close();
    }
    form.Show();
    ASSERT_TRUE(form.Visible());
    ASSERT_EQ(::SendMessageW(List(), LB_GETCOUNT, 0, 0), 19);
    for (int item = 0; item < 19; ++item) {
        wchar_t text[8] = {};
        ::SendMessageW(List(), LB_GETTEXT, item, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(Narrow(text), std::to_string(item + 1));
    }
    EXPECT_EQ(::SendMessageW(List(), LB_GETCURSEL, 0, 0), LB_ERR);

    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    RECT outer{}, client{};
    ::GetWindowRect(form.Handle(), &outer);
    ::GetClientRect(form.Handle(), &client);
    EXPECT_EQ(outer.bottom - outer.top, screenHeight - 96);
    EXPECT_EQ(client.right, 615);
    const RECT list = ClientRectIn(List(), form.Handle());
    EXPECT_EQ(list.top, 32);
    EXPECT_EQ(list.bottom - list.top, screenHeight - 96 - 32 - 32);
    EXPECT_EQ(list.right - list.left, 597);
    EXPECT_EQ(ItemRect(1).top, ItemHeight);
}

// Each item shows its page's picture for the display's colour depth,
// unscaled at its top left corner, on white.
TEST_F(WinPdfTest, PagePicturesFollowTheColourDepthAndLeaveTheRestWhite)
{
    Picture("1_16", 300, Red);
    Picture("1_256", 300, Lime);
    Picture("1_HI", 300, Yellow);
    Picture("1_HIX", 300, Cyan);
    Picture("2_256", 300, Blue); // page 2 has no "_16"
    form.Show();
    const struct {
        int bitsPerPixel;
        COLORREF page1, page2;
    } cases[] = {{4, Red, Blue}, {8, Lime, Blue}, {16, Cyan, Blue}, {24, Cyan, Blue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitsPerPixel);
        platform.bitsPerPixel = c.bitsPerPixel;
        const WindowDrawing list(List());
        EXPECT_EQ(list.At(5, 3), c.page1);
        EXPECT_EQ(list.At(299, ItemHeight - 1), c.page1);
        EXPECT_EQ(list.At(5, ItemHeight + 3), c.page2);
        EXPECT_EQ(list.At(300, 3), White) << "right of the picture";
        EXPECT_EQ(list.At(5, 2 * ItemHeight + 3), White) << "page 3 has no picture";
    }
    EXPECT_TRUE(boxes.empty());
}

// A page's picture is read when it is first drawn and then kept: repainting
// and showing the window again read no file (a file changed meanwhile does
// not show); a page first drawn later is read then.
TEST_F(WinPdfTest, PagePicturesAreDecodedOnceAndKept)
{
    Picture("1_HIX", 300, Lime);
    Picture("19_HIX", 300, Cyan);
    form.Show();
    ASSERT_EQ(WindowDrawing(List()).At(5, 3), Lime);

    Picture("1_HIX", 300, Red);
    Picture("19_HIX", 300, Yellow); // before page 19 was ever drawn
    EXPECT_EQ(WindowDrawing(List()).At(5, 3), Lime);
    form.Close();
    form.Show();
    EXPECT_EQ(WindowDrawing(List()).At(5, 3), Lime);
    ::SendMessageW(List(), LB_SETTOPINDEX, 18, 0);
    EXPECT_EQ(WindowDrawing(List()).At(5, ItemRect(18).top + 3), Yellow);
}

// The selected page has a red frame two pixels wide over its picture's rows,
// inside the item's width; the others have none.
TEST_F(WinPdfTest, SelectedPageHasARedFrameOverThePictureRows)
{
    for (const char* page : {"1", "2", "3"})
        Picture(std::string(page) + "_HIX", 597, Lime);
    form.Show();
    Click(1);
    ::SendMessageW(List(), LB_SETTOPINDEX, 0, 0);
    ASSERT_EQ(::SendMessageW(List(), LB_GETCURSEL, 0, 0), 1);
    const WindowDrawing list(List());
    const int top = ItemRect(1).top, right = list.Width();
    const int y = top + 61, x = 300;
    // (the focus rectangle may lie over the item's outermost pixels)
    for (int redX : {1, 2, right - 3, right - 2})
        EXPECT_EQ(list.At(redX, y), Red) << redX;
    for (int redY : {top + 1, top + ItemHeight - 2})
        EXPECT_EQ(list.At(x, redY), Red) << redY;
    for (POINT p : {POINT{3, y}, POINT{right - 4, y}, POINT{x, top + 2}, POINT{x, top + 143}})
        EXPECT_EQ(list.At(p.x, p.y), Lime) << p.x << "," << p.y;
    for (int other : {0, 2})
        EXPECT_EQ(list.At(x, ItemRect(other).top + 1), Lime) << other;
}

// A click on a page opens its document from the media root in the
// registered viewer, under the wait cursor, and again on the page already
// selected; a press and a release on different pages is no click.
TEST_F(WinPdfTest, ClickOpensThePageDocumentWithTheWaitCursor)
{
    platform.pdfViewer = "acro.exe \"%1\"";
    const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    std::vector<bool> waitCursor;
    platform.onStartViewer = [&] { waitCursor.push_back(::GetCursor() == wait); };
    form.Show();
    Click(0);
    Click(0);
    Click(18);
    Click(4, 5);
    const std::string root = MediaRoot;
    EXPECT_EQ(StartedDocuments(),
              (std::vector<std::string>{root + "tyvo01.pdf", root + "tyvo01.pdf", root + "tyvo19.pdf"}));
    ASSERT_FALSE(platform.startedViewers.empty());
    EXPECT_EQ(platform.startedViewers[0].viewer, "acro.exe \"%1\"");
    EXPECT_EQ(waitCursor, (std::vector<bool>{true, true, true}));
    EXPECT_NE(::GetCursor(), wait);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(form.Visible());
}

// Return and Space open the selected page as a click does; with no page
// selected (as after every showing) they do nothing.
TEST_F(WinPdfTest, ReturnAndSpaceOpenTheSelectedPage)
{
    form.Show();
    for (WPARAM key : {VK_RETURN, VK_SPACE})
        PressKey(List(), key);
    EXPECT_TRUE(platform.startedViewers.empty());

    ::SendMessageW(List(), LB_SETCURSEL, 2, 0);
    PressKey(List(), VK_RETURN);
    ::SendMessageW(List(), LB_SETCURSEL, 17, 0);
    PressKey(List(), VK_SPACE);
    PressKey(List(), VK_DOWN);
    PressKey(List(), VK_RETURN);
    const std::string root = MediaRoot;
    EXPECT_EQ(StartedDocuments(),
              (std::vector<std::string>{root + "tyvo03.pdf", root + "tyvo18.pdf", root + "tyvo19.pdf"}));
    EXPECT_TRUE(form.Visible());
    EXPECT_TRUE(boxes.empty());
}

// Without a registered viewer a click or Return tells so, in the current
// language, in the program's error box over the window; nothing starts.
TEST_F(WinPdfTest, NoViewerTellsInTheCurrentLanguageAndStartsNothing)
{
    platform.pdfViewer = "";
    form.Show();
    const struct {
        int language;
        bool byKey;
        const char* start;
    } cases[] = {
        {0, false, "Der Adobe Acrobat Reader, der zur Anzeige dieses Dokuments erforderlich ist"},
        {1, false, "Adobe Acrobat Reader is required to display this document"},
        {1, true, "Adobe Acrobat Reader is required to display this document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Language = c.language;
        boxes.clear();
        if (c.byKey) {
            ::SendMessageW(List(), LB_SETCURSEL, 6, 0);
            PressKey(List(), VK_RETURN);
        } else {
            Click(2);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.rfind(c.start, 0), 0u) << boxes[0].text;
        EXPECT_EQ(boxes[0].title, "Glyphora Starter Edition");
        EXPECT_EQ(boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
        EXPECT_EQ(boxes[0].owner, form.Handle());
    }
    EXPECT_TRUE(platform.startedViewers.empty());
    EXPECT_TRUE(form.Visible());
}

TEST_F(WinPdfTest, EscapeClosesFromTheListAndFromTheWindow)
{
    for (HWND target : {List(), form.Handle()}) {
        form.Show();
        PressKey(List(), 'A');
        PressKey(List(), VK_DOWN);
        EXPECT_TRUE(form.Visible());
        PressKey(target, VK_ESCAPE);
        EXPECT_FALSE(form.Visible()) << (target == List() ? "list" : "window");
    }
    EXPECT_TRUE(platform.startedViewers.empty());
}

} // namespace
