// The font window of the Windows program, driven through its window messages
// against the real system (under Wine in CI; without a display Wine's windows
// go to its null graphics driver): the lists it shows, installing from them
// into the fonts folder and the system's list of fonts, the progress with its
// Cancel button, the messages afterwards in both languages, and its keys.
//
// The fonts installed are copies of a real font (DejaVu Sans) under names no
// system has; every test removes them again (file, registry value, loaded
// resource), before and after, so that the tests can run again in the same
// Wine prefix.
#include "core/Globals.h"
#include "files/zkFileSys.h"
#include "fonts/win/WinFontInst.h"
#include "platform/Platform.h"
#include "platform/Zkprgman.h"
#include "platform/win/WinPlatform.h"
#include "ui/win/WinDialogs.h"
#include "ProgramState.h"
#include "TempDir.h"
#include "TtfWriter.h"
#include "WinDrawing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using ttfw::Bytes;

// --- the fonts on the CD ---------------------------------------------------------------

struct CdFont {
    const char* file; // base name in TTFONTS and in the fonts folder
    const char* family;
    const char* style;
    const char* fullName;
};
const CdFont FontA{"GLWFA", "Glyphora Fensterprobe A", "Regular", "Glyphora Fensterprobe A"};
const CdFont FontAB{"GLWFAB", "Glyphora Fensterprobe A", "Bold", "Glyphora Fensterprobe A Fett"};
const CdFont FontB{"GLWFB", "Glyphora Fensterprobe B", "Regular", "Glyphora Fensterprobe B"};
const CdFont FontC{"GLWFC", "Glyphora Fensterprobe C", "Regular", "Glyphora Fensterprobe C"};
const CdFont FontCB{"GLWFCB", "Glyphora Fensterprobe C", "Bold", "Glyphora Fensterprobe C Fett"};
const CdFont FontCBI{"GLWFCBI", "Glyphora Fensterprobe C", "Bold Italic",
                     "Glyphora Fensterprobe C Fett Kursiv"};
const CdFont* const CdFonts[] = {&FontA, &FontAB, &FontB, &FontC, &FontCB, &FontCBI};

// The main group's list: A1 installs two files, B2 one, C3 three, M4 one
// that is not on the CD. Fields: key, display name, regular, bold, bold
// italic, italic.
constexpr const char* MainList = "!Alpha;Fensterprobe A \xC4;GLWFA;GLWFAB\r\n"
                                 "!Beta;Fensterprobe B;GLWFB\r\n"
                                 "!Cancel;Fensterprobe C;GLWFC;GLWFCB;GLWFCBI\r\n"
                                 "!Missing;Fehlt;GLWFMISS\r\n";

// DejaVu Sans, which GDI loads, under the names of Font: its "name" table
// replaced, every other table kept.
Bytes RenamedFont(const CdFont& font)
{
    return ttfw::WithNames(ReadAll(GLYPHORA_TEST_FONT),
                           {ttfw::MsName(1, font.family), ttfw::MsName(2, font.style),
                            ttfw::MsName(4, font.fullName),
                            ttfw::MsName(6, std::string("GlyphoraWin-") + font.file)});
}

// --- the system's side ------------------------------------------------------------------

// The fonts folder without a trailing separator.
std::string FontsFolder()
{
    std::string folder = CurrentPlatform().SpecialFolder(CsidlFonts);
    while (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

std::string InstalledPath(const CdFont& font) { return FontsFolder() + "\\" + font.file + ".ttf"; }

// A value of the system's list of fonts as it holds it: type and text.
struct RegistryValue {
    DWORD type;
    std::wstring data;
};
std::optional<RegistryValue> FontsKeyValue(const std::string& name)
{
    wchar_t buffer[1024];
    DWORD type = 0, size = sizeof buffer;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, Wide(FontsKeyNT).c_str(), Wide(name).c_str(),
                       RRF_RT_ANY | RRF_NOEXPAND, &type, buffer, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return RegistryValue{type, std::wstring(buffer, size / sizeof(wchar_t))};
}

std::string ValueName(const CdFont& font) { return std::string(font.fullName) + " (TrueType)"; }

// Takes back what an installation of the CD's fonts left.
void RemoveInstalledFonts()
{
    for (const CdFont* font : CdFonts) {
        CurrentPlatform().UnloadFontFile(InstalledPath(*font));
        zkfile_sys::RemoveFile(InstalledPath(*font));
        ::RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, Wide(FontsKeyNT).c_str(),
                             Wide(ValueName(*font)).c_str());
    }
}

// A top-level window of the test: counts the WM_FONTCHANGE it receives, and
// runs WhenPosted for each Post() once a message loop lets it in (which the
// font window's does between the files of a run).
class TestWindow {
public:
    TestWindow()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GlyphoraFontWindowTest";
        ::RegisterClassW(&wc); // once per process; a second time fails harmlessly
        window_ = ::CreateWindowExW(0, wc.lpszClassName, L"test", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                    100, nullptr, nullptr, wc.hInstance, nullptr);
        current_ = this;
    }
    ~TestWindow()
    {
        current_ = nullptr;
        ::DestroyWindow(window_);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() const { return window_; }
    int FontChanges() const { return fontChanges_; }
    void Post(int what) const { ::PostMessageW(window_, WM_APP, static_cast<WPARAM>(what), 0); }
    std::function<void(int what)> WhenPosted;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l)
    {
        if (current_ && message == WM_FONTCHANGE)
            ++current_->fontChanges_;
        if (current_ && message == WM_APP && current_->WhenPosted)
            current_->WhenPosted(static_cast<int>(w));
        return ::DefWindowProcW(hwnd, message, w, l);
    }
    static inline TestWindow* current_ = nullptr;
    HWND window_ = nullptr;
    int fontChanges_ = 0;
};

std::string TextOf(HWND window)
{
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return Narrow(text);
}

unsigned IconOf(const WinMessageBoxRequest& box) { return box.style & MB_ICONMASK; }

// --- what the window draws ----------------------------------------------------------------

// A GIF of Width x Height with up to four colours, the pixels as indices into
// them, row by row. Every code is preceded by a clear code, so that the LZW
// stream needs no table: three bits per code.
Bytes Gif(int width, int height, const std::vector<COLORREF>& colors, const Bytes& pixels)
{
    Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](int v) {
        gif.push_back(static_cast<std::uint8_t>(v & 0xFF));
        gif.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    put16(width);
    put16(height);
    gif.insert(gif.end(), {0x81, 0, 0}); // a global table of four colours
    for (std::size_t i = 0; i < 4; ++i) {
        const COLORREF c = i < colors.size() ? colors[i] : 0;
        gif.insert(gif.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    }
    gif.push_back(0x2C);
    put16(0), put16(0), put16(width), put16(height);
    gif.push_back(0);
    gif.push_back(2); // minimum code size: clear 4, end 5
    Bytes data;
    unsigned bits = 0, count = 0;
    auto code = [&](unsigned c) {
        bits |= c << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    };
    for (std::uint8_t index : pixels)
        code(4), code(index);
    code(5);
    if (count > 0)
        data.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        gif.push_back(static_cast<std::uint8_t>(n));
        gif.insert(gif.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    gif.insert(gif.end(), {0, 0x3B});
    return gif;
}

// The colour that a window shows at X, Y, painted anew first.
COLORREF ShownPixel(HWND window, int x, int y)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const HDC dc = ::GetDC(window);
    const COLORREF color = ::GetPixel(dc, x, y);
    ::ReleaseDC(window, dc);
    return color;
}

// The rightmost column of rows Top..Bottom-1 of a drawing that has a pixel
// of Color, left of Width; -1 for none.
int RightmostOf(const WindowDrawing& drawing, COLORREF color, int top, int bottom, int width)
{
    int rightmost = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x)
            if (drawing.At(x, y) == color && x > rightmost)
                rightmost = x;
    return rightmost;
}

// --- the fixture: a CD tree, the real platform, the window ------------------------------

class WinFontInstTest : public ::testing::Test {
protected:
    WinFontInstTest()
    {
        MediaRoot = temp.File("cd") + "\\";
        for (const char* folder : {"QMSYS\\MCD", "QMSYS\\SCD", "QMSYS\\UCD", "QMSYS\\BON", "TTFONTS"})
            EXPECT_FALSE(zkfile_sys::CreateFolders(MediaRoot + folder));
        List("MCD", MainList);
        List("SCD", "!Sigma;Serials Probe;GLWFS\r\n");
        List("UCD", "!Rho;Printworks Probe;GLWFR\r\n");
        for (const CdFont* font : CdFonts)
            temp.Write(std::string("cd\\TTFONTS\\") + font->file + ".TTF", RenamedFont(*font));
        RemoveInstalledFonts();
        EXPECT_TRUE(platform.InitializeCom()); // as the program does: the pictures need it
        SetWinMessageBoxHook([this](const WinMessageBoxRequest& box) {
            boxes.push_back(box);
            return IDOK;
        });
        form.Create();
    }
    ~WinFontInstTest() override
    {
        SetWinMessageBoxHook(nullptr);
        SetWinModalHook(nullptr);
        platform.UninitializeCom();
        RemoveInstalledFonts();
    }

    void List(const std::string& group, const std::string& text) const
    {
        temp.Write("cd\\QMSYS\\" + group + "\\FONTS.LST", Bytes(text.begin(), text.end()));
    }
    // Selects the item of that text alone.
    void Select(FontGroup page, const std::string& itemText)
    {
        const HWND list = form.ListBox(page);
        ::SendMessageW(list, LB_SETSEL, FALSE, -1);
        const LRESULT row =
            ::SendMessageW(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(Wide(itemText).c_str()));
        ASSERT_NE(row, LB_ERR) << itemText;
        ::SendMessageW(list, LB_SETSEL, TRUE, row);
    }
    void ClickInstall(FontGroup page) { ::SendMessageW(form.InstallButton(page), BM_CLICK, 0, 0); }
    void ClickTab(FontGroup page)
    {
        RECT tab{};
        ASSERT_TRUE(TabCtrl_GetItemRect(form.TabControl(), static_cast<int>(page), &tab));
        const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
        ::SendMessageW(form.TabControl(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(form.TabControl(), WM_LBUTTONUP, 0, at);
    }
    // A key pressed in a control, through the message loop.
    static void PressKey(HWND control, WPARAM key)
    {
        ::PostMessageW(control, WM_KEYDOWN, key, 0);
        ::PostMessageW(control, WM_KEYUP, key, 0);
        WinProcessMessages();
    }
    void ExpectInstalled(const CdFont& font)
    {
        const std::string path = InstalledPath(font);
        EXPECT_EQ(ReadAll(path), ReadAll(MediaRoot + "TTFONTS\\" + font.file + ".TTF")) << path;
        const std::optional<RegistryValue> value = FontsKeyValue(ValueName(font));
        ASSERT_TRUE(value) << ValueName(font);
        EXPECT_EQ(value->type, DWORD{REG_SZ});
        EXPECT_EQ(value->data, Wide(path) + L'\0');
    }
    void ExpectNotInstalled(const CdFont& font)
    {
        EXPECT_FALSE(zkfile_sys::RegularFileExists(InstalledPath(font))) << font.file;
        EXPECT_FALSE(FontsKeyValue(ValueName(font))) << font.fullName;
    }

    ProgramStateGuard state;
    WinPlatform platform;
    ScopedPlatform use{&platform};
    TempDir temp;
    std::vector<WinMessageBoxRequest> boxes;
    TestWindow testWindow;
    TWinFontInstForm form;
};

// --- lists ------------------------------------------------------------------------------------

TEST_F(WinFontInstTest, ListsHoldTheItemsOfTheirGroupsAtTheDesignedItemHeight)
{
    form.Show();
    ASSERT_TRUE(form.Visible());
    const std::pair<FontGroup, std::vector<std::string>> pages[] = {
        {FontGroup::Main, {"A1", "B2", "C3", "M4"}},
        {FontGroup::Serials, {"S1"}},
        {FontGroup::Printworks, {"R1"}},
    };
    for (const auto& [page, items] : pages) {
        const HWND list = form.ListBox(page);
        EXPECT_EQ(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), 13);
        ASSERT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(items.size()));
        for (std::size_t row = 0; row < items.size(); ++row) {
            wchar_t text[64] = {};
            ::SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(Narrow(text), items[row]);
        }
        // Only the visible page's controls show.
        ClickTab(page);
        EXPECT_EQ(form.CurrentPage(), page);
        for (const auto& [other, otherItems] : pages)
            EXPECT_EQ(::IsWindowVisible(form.ListBox(other)) != 0, other == page);
    }
    EXPECT_TRUE(boxes.empty());
}

// Items show their entries' display names ("Fensterprobe B", not the item
// text "B2"), selected ones in the system's highlight colours.
TEST_F(WinFontInstTest, ListItemsShowDisplayNamesAndSelection)
{
    form.Show();
    Select(FontGroup::Main, "A1");
    const WindowDrawing list(form.ListBox(FontGroup::Main));
    constexpr int ItemHeight = 13;
    EXPECT_EQ(list.At(1, 1), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(list.At(1, ItemHeight + 1), ::GetSysColor(COLOR_WINDOW));
    // Both names run far wider than two characters.
    EXPECT_GT(RightmostOf(list, ::GetSysColor(COLOR_HIGHLIGHTTEXT), 0, ItemHeight, 150), 50);
    EXPECT_GT(RightmostOf(list, RGB(0, 0, 0), ItemHeight, 2 * ItemHeight, 150), 50);
}

// Each page's picture stands on a backdrop of its group's colour with a black
// outline; the bonus set's main group is maroon.
TEST_F(WinFontInstTest, PagesShowTheirBackdrops)
{
    List("BON", "Bonus;Bonus;GLWFBON\r\n");
    struct Case {
        bool bonus;
        FontGroup page;
        COLORREF backdrop;
    };
    const Case cases[] = {
        {false, FontGroup::Main, RGB(0, 0, 160)},
        {false, FontGroup::Serials, RGB(128, 0, 0)},
        {false, FontGroup::Printworks, RGB(0, 128, 64)},
        {true, FontGroup::Main, RGB(128, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.page));
        UseBonusSet = c.bonus;
        form.Close();
        form.Show();
        ClickTab(c.page);
        const HWND box = form.PaintBox(c.page);
        RECT client{};
        ::GetClientRect(box, &client);
        ASSERT_EQ(client.right, 387);
        ASSERT_EQ(client.bottom, 410);
        EXPECT_EQ(ShownPixel(box, 0, 0), RGB(0, 0, 0));
        EXPECT_EQ(ShownPixel(box, 386, 409), RGB(0, 0, 0));
        EXPECT_EQ(ShownPixel(box, 200, 200), c.backdrop);
    }
    EXPECT_TRUE(boxes.empty());
}

// The current entry's picture is drawn unscaled into the backdrop's top left
// corner, inside the outline, and stays decoded between paints.
TEST_F(WinFontInstTest, CurrentEntrysPictureIsDrawnUnscaledAndKeptDecoded)
{
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), backdrop = RGB(0, 0, 160);
    Bytes pixels(6 * 4, 1);
    pixels[0] = 2;
    const std::string picture = temp.Write("cd\\QMSYS\\MCD\\GLWFA.gif", Gif(6, 4, {0, red, green}, pixels));
    form.Show(); // A1 is the current item
    const HWND box = form.PaintBox(FontGroup::Main);
    const std::pair<POINT, COLORREF> expected[] = {
        {{1, 1}, green}, {{2, 1}, red}, {{6, 4}, red}, {{7, 1}, backdrop}, {{1, 5}, backdrop},
    };
    for (const auto& [at, color] : expected)
        EXPECT_EQ(ShownPixel(box, at.x, at.y), color) << at.x << "," << at.y;

    ASSERT_TRUE(std::filesystem::remove(NativePath(picture)));
    EXPECT_EQ(ShownPixel(box, 2, 1), red);
    // B2 has no picture: the backdrop shows, and nothing is said about it.
    ::PostMessageW(form.ListBox(FontGroup::Main), WM_CHAR, 'B', 0);
    WinProcessMessages();
    EXPECT_EQ(ShownPixel(box, 2, 1), backdrop);
    EXPECT_TRUE(boxes.empty());
}

// A picture that only a damaged disc has (here a folder in place of the
// file) is told about once, after the painting; selecting by a character key
// paints the new entry's picture at once.
TEST_F(WinFontInstTest, PictureFailuresAreToldOnceAfterThePaintingAndKeysRepaint)
{
    for (const char* picture : {"GLWFA.gif", "GLWFC.gif"})
        ASSERT_FALSE(zkfile_sys::CreateFolders(MediaRoot + "QMSYS\\MCD\\" + picture));
    form.Show();
    const HWND box = form.PaintBox(FontGroup::Main);
    for (int round = 0; round < 2; ++round) {
        ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        if (round == 0) {
            EXPECT_TRUE(boxes.empty()) << "told from inside the painting";
        }
        WinProcessMessages();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(IconOf(boxes[0]), unsigned{MB_ICONWARNING});
    EXPECT_NE(boxes[0].text.find("GLWFA.gif"), std::string::npos) << boxes[0].text;

    ::PostMessageW(form.ListBox(FontGroup::Main), WM_CHAR, 'C', 0);
    WinProcessMessages();
    EXPECT_EQ(::SendMessageW(form.ListBox(FontGroup::Main), LB_GETCARETINDEX, 0, 0), 2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find("GLWFC.gif"), std::string::npos) << boxes[1].text;
}

// --- installing ---------------------------------------------------------------------------------

TEST_F(WinFontInstTest, InstallCopiesRegistersAnnouncesAndConfirmsInEitherLanguage)
{
    struct Case {
        int language;
        const char* item;
        std::vector<const CdFont*> fonts;
        const char* caption;
        const char* install;
        const char* confirmation;
    };
    const Case cases[] = {
        {1, "A1", {&FontA, &FontAB}, "Install typefaces", "&Install",
         "The selected fonts have been installed"},
        {0, "B2", {&FontB}, "Schriften", "&Installieren", "Die Schrift(en) wurde(n) installiert"},
    };
    form.Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Language = c.language;
        c.language ? form.SetEnglish() : form.SetGerman();
        EXPECT_EQ(form.Caption(), c.caption);
        EXPECT_EQ(TextOf(form.InstallButton(FontGroup::Main)), c.install);
        for (const CdFont* font : c.fonts)
            ASSERT_FALSE(GdiHasFamily(Wide(font->family))) << "the system knows the test font already";

        boxes.clear();
        const int fontChanges = testWindow.FontChanges();
        Select(FontGroup::Main, c.item);
        ClickInstall(FontGroup::Main);

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.confirmation);
        EXPECT_EQ(IconOf(boxes[0]), 0u);
        EXPECT_EQ(boxes[0].owner, form.Handle());
        for (const CdFont* font : c.fonts) {
            ExpectInstalled(*font);
            EXPECT_TRUE(GdiHasFamily(Wide(font->family)));
        }
        EXPECT_EQ(testWindow.FontChanges(), fontChanges + 1);
        EXPECT_TRUE(::IsWindowEnabled(form.Handle()));
    }
}

// Calls WhenShown when a window of the thread is about to show (WM_SHOWWINDOW).
class ShowWatch {
public:
    explicit ShowWatch(std::function<void(HWND)> whenShown) : whenShown_(std::move(whenShown))
    {
        current_ = this;
        hook_ = ::SetWindowsHookExW(WH_CALLWNDPROC, Procedure, nullptr, ::GetCurrentThreadId());
    }
    ~ShowWatch()
    {
        ::UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    ShowWatch(const ShowWatch&) = delete;
    ShowWatch& operator=(const ShowWatch&) = delete;

private:
    static LRESULT CALLBACK Procedure(int code, WPARAM w, LPARAM l)
    {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(l);
        if (code == HC_ACTION && current_ && sent->message == WM_SHOWWINDOW && sent->wParam)
            current_->whenShown_(sent->hwnd);
        return ::CallNextHookEx(nullptr, code, w, l);
    }
    static inline ShowWatch* current_ = nullptr;
    std::function<void(HWND)> whenShown_;
    HHOOK hook_ = nullptr;
};

// The progress window appears once the run has taken ProgressDelayMs; its
// Cancel button ends the run before the next file.
TEST_F(WinFontInstTest, CancelInTheProgressWindowStopsTheRunAndTellsWhatArrived)
{
    form.Show();
    Select(FontGroup::Main, "C3"); // GLWFC, GLWFCB, GLWFCBI
    enum { AfterFirstFile = 1, ProgressShown = 2 };
    struct Seen {
        std::vector<int> posts;
        bool progressAfterFirstFile = true, enabledDuringRun = true, progressLater = false;
        std::string text, cancel;
        LRESULT position = -1;
    } seen;
    // Told when the progress window shows; the message comes in with the
    // loop after the file that is then being installed.
    const ShowWatch watch([&](HWND shown) {
        if (form.Progress() && shown == form.Progress()->Handle())
            testWindow.Post(ProgressShown);
    });
    testWindow.WhenPosted = [&](int what) {
        seen.posts.push_back(what);
        TWinFontInstProgress* progress = form.Progress();
        if (what == AfterFirstFile) {
            seen.progressAfterFirstFile = progress->Visible();
            seen.enabledDuringRun = ::IsWindowEnabled(form.Handle()) != 0;
            // the run takes longer than the delay from here on
            ::Sleep(TWinFontInstForm::ProgressDelayMs + 100);
            return;
        }
        seen.progressLater = progress->Visible();
        seen.text = TextOf(progress->TextLabel());
        seen.cancel = TextOf(progress->CancelButton());
        seen.position = ::SendMessageW(progress->Bar(), PBM_GETPOS, 0, 0);
        ::SendMessageW(progress->CancelButton(), BM_CLICK, 0, 0);
    };
    testWindow.Post(AfterFirstFile);
    ClickInstall(FontGroup::Main);

    EXPECT_EQ(seen.posts, (std::vector<int>{AfterFirstFile, ProgressShown}));
    EXPECT_FALSE(seen.progressAfterFirstFile);
    EXPECT_FALSE(seen.enabledDuringRun);
    EXPECT_TRUE(seen.progressLater);
    EXPECT_EQ(seen.text, "Installing GLWFCB ...");
    EXPECT_EQ(seen.cancel, "Cancel");
    EXPECT_EQ(seen.position, 2);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The installation was cancelled. 2 of 3 font files were installed.");
    EXPECT_EQ(IconOf(boxes[0]), unsigned{MB_ICONINFORMATION});
    ExpectInstalled(FontC);
    ExpectInstalled(FontCB);
    ExpectNotInstalled(FontCBI);
    EXPECT_FALSE(form.Progress()->Visible());
    EXPECT_TRUE(::IsWindowEnabled(form.Handle()));
}

TEST_F(WinFontInstTest, MissingFontFileIsAnErrorAndLeavesNothingInTheFontsFolder)
{
    form.Show();
    const std::vector<std::string> before = zkfile_sys::FolderEntries(FontsFolder());
    Select(FontGroup::Main, "M4");
    ClickInstall(FontGroup::Main);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(IconOf(boxes[0]), unsigned{MB_ICONERROR});
    const std::string& text = boxes[0].text;
    EXPECT_EQ(text.rfind("The font file \"GLWFMISS\" cannot be installed: the file ", 0), 0u) << text;
    EXPECT_NE(text.find("GLWFMISS.TTF is not on the CD."), std::string::npos) << text;
    EXPECT_EQ(zkfile_sys::FolderEntries(FontsFolder()), before);
}

// --- keys ---------------------------------------------------------------------------------------

TEST_F(WinFontInstTest, EscapeClosesPagesOneAndTwoAndReturnInstallsFromTheVisiblePage)
{
    const std::pair<FontGroup, bool> escapes[] = {
        {FontGroup::Main, true},
        {FontGroup::Serials, true},
        {FontGroup::Printworks, false}, // no close button answers Escape there
    };
    for (const auto& [page, closes] : escapes) {
        form.Show();
        ClickTab(page);
        EXPECT_EQ(form.DefaultButton(), form.InstallButton(page));
        PressKey(form.ListBox(page), VK_ESCAPE);
        EXPECT_EQ(form.Visible(), !closes) << static_cast<int>(page);
    }
    form.Close();

    // Shown modally, as the main window shows it.
    SetWinModalHook([&](HWND) {
        ClickTab(FontGroup::Main);
        Select(FontGroup::Main, "B2");
        ::SetFocus(form.ListBox(FontGroup::Main));
        PressKey(form.ListBox(FontGroup::Main), VK_RETURN);
        form.Close();
    });
    form.ShowModal();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The selected fonts have been installed");
    ExpectInstalled(FontB);
}

} // namespace
