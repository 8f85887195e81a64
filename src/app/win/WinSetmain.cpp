/*
 * Shows the picture menu and feeds it with mouse and key messages. Each message is turned into a
 * stop or menu key, Logic answers with an action, and CarryOut is the one place that acts on it.
 * Painting reads the state back from Logic and the global Language, so a change of focus or
 * language needs just an invalidated window. FormCreate finds the media root before anything is
 * loaded from it; FormShow then sets the language, which loads the title picture and passes the
 * language on to the other windows.
 */
#include "app/win/WinSetmain.h"

#include "app/Startup.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "platform/Locale.h"
#include "platform/Platform.h"
#include "ui/ColorDepth.h"
#include "ui/win/WinDesign.h"
#include "ui/win/WinDialogs.h"

#include <windowsx.h>

// The first instance built, until it is destroyed.
TWinForm1* WinForm1 = nullptr;
std::function<bool()> TWinForm1::CloseGuard;
std::function<void()> TWinForm1::ShowFontWindow;
std::vector<TWinTextWindow*> TWinForm1::TextWindows;

namespace {

const COLORREF Silver = RGB(192, 192, 192);
const COLORREF BarFill = RGB(0, 64, 128);
const COLORREF BarHover = RGB(0, 128, 192);
const COLORREF White = RGB(255, 255, 255);
const COLORREF Black = RGB(0, 0, 0);

constexpr TMenuStop MenuEntries[] = {TMenuStop::Entry1, TMenuStop::Entry2, TMenuStop::Entry3,
                                     TMenuStop::Entry4};
// The contact lines' tops, below the entries.
constexpr int ContactTops[] = {336, 352, 368};

// Right and bottom lie just outside, as GDI expects: the first bar becomes 296, 224, 585, 245.
RECT ToRect(const TMenuRect& r) { return {r.left, r.top, r.left + r.width, r.top + r.height}; }

void FillColor(HDC dc, const RECT& r, COLORREF color)
{
    const HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A text at X, Y (its top left corner), "&&" shown as "&".
void DrawLine(HDC dc, int x, int y, const std::string& text, HFONT font, COLORREF color)
{
    const HGDIOBJ old = SelectObject(dc, font);
    // Lets the bar or picture show between the letters instead of a box in the background colour.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    std::wstring wide = Wide(text);
    // Only the top left corner matters; the size is ample room, so that a single line is not
    // clipped.
    RECT r{x, y, x + 1000, y + 100};
    DrawTextW(dc, wide.c_str(), int(wide.size()), &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_HIDEPREFIX);
    SelectObject(dc, old);
}

// The mouse's menu key: none for keys held with Ctrl or Alt.
std::optional<TMenuKey> MenuKeyOf(WPARAM key)
{
    // The high bit is set while a key is held. Combining both states first lets one test cover
    // Ctrl and Alt, and leaves such combinations out of the menu.
    if ((GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) & 0x8000)
        return std::nullopt;
    switch (key) {
    case VK_DOWN: return TMenuKey::Next;
    case VK_UP: return TMenuKey::Previous;
    case VK_TAB: return (GetKeyState(VK_SHIFT) & 0x8000) ? TMenuKey::Previous : TMenuKey::Next;
    case VK_RETURN:
    case VK_SPACE: return TMenuKey::Activate;
    default: return std::nullopt;
    }
}

} // namespace

TWinForm1::TWinForm1()
    : TWinForm(nullptr, {.clientWidth = 620,
                         .clientHeight = 425,
                         .color = Silver,
                         .frame = TWinFrame::MainWindow,
                         .fontPixels = 11})
{
    // A further instance does not take over the pointer, and the destructor clears it only for the
    // instance it points to.
    if (!WinForm1)
        WinForm1 = this;
}

TWinForm1::~TWinForm1()
{
    if (captionFont_)
        DeleteObject(captionFont_);
    if (WinForm1 == this)
        WinForm1 = nullptr;
}

// --- start-up ---------------------------------------------------------------

void TWinForm1::FormCreate()
{
    SetCaption(ProgramTitle);
    captionFont_ = NewWinFont("Arial", 0, 13);

    if (!SetMediaRootFromCommandLine()) {
        // Only noted here; CreateWinWindows reads the flag after creation and takes the window
        // down. The early return skips loading the image library.
        startupRefused_ = true;
        WinMessageBox(nullptr, SetmainLogic::Text(TMenuText::NotFromCd),
                      SetmainLogic::Text(TMenuText::NotFromCdTitle), MB_OK);
        return;
    }
    LoadWinImageLibrary();
}

void TWinForm1::FormShow()
{
    // The texts and the title picture are set before the window first
    // paints; the welcome waits until the window is on the screen, so that it
    // appears over it.
    ChooseLanguage();
    CarryOut(Logic.Shown());
    WhenPainted([this] { Welcome(); });
}

void TWinForm1::ChooseLanguage()
{
    // Any language other than 0 becomes 1, so the rest of the window deals with two values only.
    SwitchLanguage(LanguageForLocale(CurrentPlatform().ThreadLocale()) != 0 ? 1 : 0);
}

void TWinForm1::Welcome()
{
    WinProgramMessageBox(Handle(), SetmainLogic::Text(TMenuText::Welcome),
                         MB_ICONINFORMATION | MB_OK);
}

// Without a guard the window may close.
bool TWinForm1::FormCloseQuery() { return CloseGuard ? CloseGuard() : true; }

void TWinForm1::LoadTitlePicture(int language)
{
    // The picture shown so far goes first, so that it is not held while the
    // next one is read and decoded.
    title_ = TWinPicture();
    const std::string path = PictureForColorDepth(SetmainLogic::TitlePicture(language));
    TWinPictureLoad load = LoadWinPicture(path);
    // On failure the picture stays empty and Paint leaves it out, so the menu still works. The
    // error is reported only if the image library is ready.
    if (load.failure == TPictureFailure::None)
        title_ = std::move(load.picture);
    else if (WinImageLibraryReady())
        WinErrorBox(PictureErrorText(path, load.failure));
}

// --- language ---------------------------------------------------------------

void TWinForm1::SwitchLanguage(int language)
{
    // Comes first because it sets the global Language, which the texts fetched later depend on,
    // and moves a focused flag to the one now showing.
    Logic.SwitchLanguage(language);
    LoadTitlePicture(language);
    for (TWinTextWindow* w : TextWindows) {
        if (language == 0)
            w->SetGerman();
        else
            w->SetEnglish();
    }
    InvalidateRect(Handle(), nullptr, FALSE);
}

// --- painting ---------------------------------------------------------------

void TWinForm1::Paint(HDC dc)
{
    // The picture goes down first, since bars, captions and contact lines are painted over it.
    if (!title_.Empty())
        title_.Draw(dc, 0, 0);

    const HPEN outline = CreatePen(PS_SOLID, 1, Silver);
    const HGDIOBJ oldPen = SelectObject(dc, outline);
    for (TMenuStop entry : MenuEntries) {
        const RECT bar = ToRect(SetmainLogic::BarRect(entry));
        // At most one bar is lit; none is while a flag or nothing has the focus.
        const HBRUSH fill = CreateSolidBrush(Logic.LitEntry() == entry ? BarHover : BarFill);
        const HGDIOBJ oldBrush = SelectObject(dc, fill);
        Rectangle(dc, bar.left, bar.top, bar.right, bar.bottom);
        // The old brush goes back in before the fill is deleted, because a GDI object must not be
        // deleted while selected. The pen below follows the same rule.
        SelectObject(dc, oldBrush);
        DeleteObject(fill);
        const TMenuRect caption = SetmainLogic::CaptionRect(entry);
        DrawLine(dc, caption.left, caption.top, SetmainLogic::Caption(entry, Language), captionFont_,
                 White);
    }
    SelectObject(dc, oldPen);
    DeleteObject(outline);

    // The contact lines share the bars' left edge.
    const int left = SetmainLogic::BarRect(TMenuStop::Entry1).left;
    DrawLine(dc, left, ContactTops[0], SetmainLogic::Text(TMenuText::ContactCompany), Font(), Black);
    DrawLine(dc, left, ContactTops[1], SetmainLogic::ContactPhone(Language), Font(), Black);
    DrawLine(dc, left, ContactTops[2], SetmainLogic::Text(TMenuText::ContactWeb), Font(), Black);

    PaintFlagPanel(dc);
}

// The flag panel: a raised panel with the flag that switches the language;
// with the keyboard focus it looks like a lit bar.
void TWinForm1::PaintFlagPanel(HDC dc)
{
    const TMenuStop shown =
        Logic.FlagShows(TMenuStop::GermanFlag) ? TMenuStop::GermanFlag : TMenuStop::EnglishFlag;
    // Compared with the flag that shows, so the panel lights only when the focus is on the switch.
    const bool focused = Logic.Focus() == shown;
    RECT panel = ToRect(SetmainLogic::FlagPanelRect());
    FillColor(dc, panel, focused ? BarHover : Silver);
    DrawEdge(dc, &panel, BDR_RAISEDINNER, BF_RECT);
    const int x = panel.left, y = panel.top;
    const COLORREF text = focused ? White : Black;
    // The text starts further right for English, as two flags stand before it: at x + 61 instead
    // of x + 40.
    if (shown == TMenuStop::GermanFlag) {
        DrawFlagGermany(dc, x + 8, y + 6);
        DrawLine(dc, x + 40, y + 6, SetmainLogic::Text(TMenuText::SwitchToGerman), Font(), text);
    } else {
        DrawFlagUS(dc, x + 8, y + 6);
        DrawFlagUK(dc, x + 34, y + 6);
        DrawLine(dc, x + 61, y + 6, SetmainLogic::Text(TMenuText::SwitchToEnglish), Font(), text);
    }
}

// --- mouse and keys ---------------------------------------------------------

std::optional<LRESULT> TWinForm1::Message(UINT message, WPARAM, LPARAM lParam)
{
    // Signed, as mouse coordinates can be negative. They mean something for the mouse messages
    // only; WM_SETCURSOR carries a hit code here and asks for the position itself.
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_MOUSEMOVE: {
        // The mouse takes the keyboard focus along: onto the entry it lights,
        // and away over the title picture, which lights none. The flag panel
        // keeps what it has.
        const TMenuStop stop = Logic.StopAt(x, y);
        if (stop == TMenuStop::GermanFlag || stop == TMenuStop::EnglishFlag)
            return 0;
        // Mouse moves come in a stream; acting only on a change avoids a repaint for each of them.
        if (stop != Logic.Focus())
            CarryOut(Logic.MouseOver(stop));
        return 0;
    }
    // Entries 2 and 3 act when the button goes down, 1, 4 and the flags when it comes up.
    case WM_LBUTTONDOWN: {
        const TMenuStop stop = Logic.StopAt(x, y);
        // The button-up case leaves out exactly these two, so one click does not act twice.
        if (stop == TMenuStop::Entry2 || stop == TMenuStop::Entry3)
            CarryOut(Logic.Click(stop));
        return 0;
    }
    case WM_LBUTTONUP: {
        const TMenuStop stop = Logic.StopAt(x, y);
        // Also reached beside all stops, where Click returns None and nothing happens.
        if (stop != TMenuStop::Entry2 && stop != TMenuStop::Entry3)
            CarryOut(Logic.Click(stop));
        return 0;
    }
    case WM_SETCURSOR:
        // Sets the cursor in the client area only, a hand over anything clickable. TRUE tells
        // Windows that the cursor is settled; borders and title bar are left to the default.
        if (LOWORD(lParam) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(Handle(), &p);
            const bool hand = Logic.StopAt(p.x, p.y) != TMenuStop::None;
            SetCursor(LoadCursorW(nullptr, hand ? IDC_HAND : IDC_ARROW));
            return TRUE;
        }
        return std::nullopt;
    default: return std::nullopt;
    }
}

// Returns whether the key was used. Activate with no focus counts as used too, though nothing
// happens.
bool TWinForm1::KeyDown(WPARAM key, HWND)
{
    const std::optional<TMenuKey> menuKey = MenuKeyOf(key);
    if (!menuKey)
        return false;
    CarryOut(Logic.Key(*menuKey));
    return true;
}

// --- what the menu leads to -------------------------------------------------

void TWinForm1::OpenCatalog()
{
    const SetmainLogic::TCatalogPage page = SetmainLogic::CatalogPage();
    // If no browser opens the page, the message names the full path, so that the user can open it
    // by hand.
    if (!CurrentPlatform().OpenDocument(page.file, page.folder, true))
        WinProgramMessageBox(Handle(), SetmainLogic::CatalogFailure(page.path),
                             MB_ICONWARNING | MB_OK);
}

void TWinForm1::CarryOut(TMenuAction action)
{
    switch (action) {
    case TMenuAction::None: break;
    case TMenuAction::ShowFocus: InvalidateRect(Handle(), nullptr, FALSE); break;
    // The flag has to be set before the font window opens, hence the fall through. ShowFonts
    // leaves it untouched, so after the bonus entry, entry 1 does not reset it here.
    case TMenuAction::ShowBonusFonts:
        UseBonusSet = true;
        [[fallthrough]];
    case TMenuAction::ShowFonts:
        // The hook is empty until the font window exists and again once the windows are being
        // destroyed.
        if (ShowFontWindow)
            ShowFontWindow();
        break;
    case TMenuAction::OpenCatalog: OpenCatalog(); break;
    case TMenuAction::Exit: Close(); break;
    case TMenuAction::SwitchToGerman: SwitchLanguage(0); break;
    case TMenuAction::SwitchToEnglish: SwitchLanguage(1); break;
    }
}
