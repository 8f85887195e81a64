/*
 * Runs the window that lists the sample pages as pictures and opens a page's PDF document.
 * FormCreate builds a label and an owner-drawn list and puts ListProc in front of the list's own
 * procedure; FormShow refills the list and fits both heights to the monitor. Windows asks for the
 * drawing of items through Message, which hands them to DrawListItem, and the pictures come from
 * the cache behind PagePicture. Clicks found by ListProc and keys taken by KeyDown both become a
 * TPdfOutcome from PdfLogic, which CarryOut acts on.
 */
#include "samples/win/WinPdf.h"

#include "core/Globals.h"
#include "samples/OpenPdf.h"
#include "ui/ColorDepth.h"
#include "ui/win/WinDialogs.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr int IdList = 100;
constexpr UINT_PTR ListSubclassId = 1;

// The design's layout in the client area.
constexpr int ClientWidth = 615, ClientHeight = 449;
constexpr RECT LabelRect{8, 8, 8 + 597, 8 + 16};
constexpr RECT ListRect{8, 32, 8 + 597, 32 + 408};

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);

constexpr char16_t Return = 13;

// The high bit is the "down" state, as of the messages this thread has taken from its queue, so it
// fits the key message being handled.
bool KeyIsDown(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

// The wait cursor for the lifetime of a scope, also when it is left by an exception.
class WaitCursor {
public:
    WaitCursor() : old_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(old_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR old_;
};

// The item at a point of the list's client area; -1 where there is none.
int ItemAt(HWND list, LPARAM point)
{
    // The low word names the nearest item even for a point outside the client area; only a high
    // word of 0 makes it a hit. The point can be the lParam of a mouse message as it stands, since
    // both pack x and y alike.
    const LRESULT found = ::SendMessageW(list, LB_ITEMFROMPOINT, 0, point);
    return HIWORD(found) == 0 ? static_cast<int>(LOWORD(found)) : -1;
}

// The red frame around a selected page: two pixels wide, inside the item's
// width (its first and last column stay free) over the picture's rows.
void DrawFrame(HDC dc, const RECT& item, int pictureHeight)
{
    // FillRect leaves out the right and bottom edge of a rectangle. For an item from 0 to 597 the
    // frame runs from 1 to 596, so columns 0 and 596 stay free.
    const int left = item.left + 1, right = item.right - 1;
    const int top = item.top, bottom = item.top + pictureHeight;
    const RECT edges[] = {
        {left, top, right, top + 2},
        {left, bottom - 2, right, bottom},
        {left, top, left + 2, bottom},
        {right - 2, top, right, bottom},
    };
    const HBRUSH red = ::CreateSolidBrush(Red);
    for (const RECT& edge : edges)
        ::FillRect(dc, &edge, red);
    ::DeleteObject(red);
}

} // namespace

// --- creation -------------------------------------------------------------------

TWinPdfForm::TWinPdfForm(TWinForm* owner)
    : TWinForm(owner, {.clientWidth = ClientWidth,
                       .clientHeight = ClientHeight,
                       .color = White,
                       .frame = TWinFrame::Dialog,
                       .fontPixels = 11})
{
}

TWinPdfForm::~TWinPdfForm()
{
    // list_ is null when the list was not created or is already destroyed. Otherwise the hook must
    // go now, or ListProc would be called with a pointer to a dead form.
    if (list_)
        ::RemoveWindowSubclass(list_, &TWinPdfForm::ListProc, ListSubclassId);
}

void TWinPdfForm::FormCreate()
{
    label_ = AddControl(L"STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                        LabelRect.left, LabelRect.top, LabelRect.right - LabelRect.left,
                        LabelRect.bottom - LabelRect.top, 0);
    // Without a frame, on the window's white; the items' strings are the page
    // numbers (for the list's search by first character), the window draws
    // the pictures.
    list_ = AddControl(WC_LISTBOXW, "",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED |
                           LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                       ListRect.left, ListRect.top, ListRect.right - ListRect.left,
                       ListRect.bottom - ListRect.top, IdList);
    ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, PdfLogic::ItemHeight);
    ::SetWindowSubclass(list_, &TWinPdfForm::ListProc, ListSubclassId,
                        reinterpret_cast<DWORD_PTR>(this));
    ShowTexts(Language != 0 ? 1 : 0);
}

// --- texts ----------------------------------------------------------------------

void TWinPdfForm::SetEnglish()
{
    // ShowTexts writes to label_, which FormCreate sets, so the window has to be created first.
    Create();
    ShowTexts(1);
}

void TWinPdfForm::SetGerman()
{
    Create();
    ShowTexts(0);
}

void TWinPdfForm::ShowTexts(int language)
{
    SetCaption(PdfLogic::Title(language));
    ::SetWindowTextW(label_, Wide(PdfLogic::Prompt(language)).c_str());
}

// --- showing --------------------------------------------------------------------

void TWinPdfForm::FormShow()
{
    // Every showing starts with the pages' list anew: nothing selected.
    ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    // The list has no LBS_SORT, so items keep the order they are added in and an item's index
    // stays its page index; sorted as text, "10" would come before "2".
    for (int item = 0; item < PdfLogic::ItemCount; ++item)
        ::SendMessageW(list_, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(Wide(PdfLogic::ItemText(item)).c_str()));
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list_, nullptr, TRUE);
    FitToScreen();
}

void TWinPdfForm::FormActivate() { ::SetFocus(list_); }

void TWinPdfForm::FitToScreen()
{
    MONITORINFO monitor{sizeof monitor, {}, {}, 0};
    // Without monitor data the window and the list keep the sizes they have.
    if (!::GetMonitorInfoW(::MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor))
        return;
    // Measured on the whole monitor, not on its work area. The list's height is then derived from
    // this outer height, so the two must be computed in this order.
    const int outerHeight = PdfLogic::OuterHeight(monitor.rcMonitor.bottom - monitor.rcMonitor.top);
    RECT outer;
    ::GetWindowRect(Handle(), &outer);
    ::SetWindowPos(Handle(), nullptr, 0, 0, outer.right - outer.left, std::max(outerHeight, 0),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const int listHeight = PdfLogic::ListHeight(outerHeight, ListRect.top);
    ::SetWindowPos(list_, nullptr, 0, 0, ListRect.right - ListRect.left, std::max(listHeight, 0),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- the list -------------------------------------------------------------------

int TWinPdfForm::CurrentItem() const
{
    // Covers both an empty list and the negative LB_ERR. The caret index alone would not do, as it
    // doesn't tell whether there is an item.
    if (::SendMessageW(list_, LB_GETCOUNT, 0, 0) <= 0)
        return -1;
    return static_cast<int>(::SendMessageW(list_, LB_GETCARETINDEX, 0, 0));
}

bool TWinPdfForm::CurrentSelected() const
{
    const int current = CurrentItem();
    // LB_GETSEL gives a positive value for a selected item, 0 for an unselected one and a negative
    // one on error. The caret can stand on an item that isn't selected, as after FormShow has
    // refilled the list.
    return current >= 0 && ::SendMessageW(list_, LB_GETSEL, current, 0) > 0;
}

void TWinPdfForm::ListClicked() { CarryOut(PdfLogic::Click(CurrentItem())); }

LRESULT CALLBACK TWinPdfForm::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self)
{
    auto* form = reinterpret_cast<TWinPdfForm*>(self);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The list handles the press first, so its caret and selection have moved by the time
        // ListClicked asks for the current item. The second press of a double click arrives as
        // WM_LBUTTONDBLCLK and counts as a press like the first.
        const LRESULT result = ::DefSubclassProc(list, message, wParam, lParam);
        form->pressedItem_ = ItemAt(list, lParam);
        return result;
    }
    case WM_LBUTTONUP: {
        const LRESULT result = ::DefSubclassProc(list, message, wParam, lParam);
        // Taking the pressed item also clears it, so a release without a press of its own opens
        // nothing. Pressed on item 3 and released on item 4, the two differ and there is no click.
        const int pressed = std::exchange(form->pressedItem_, -1);
        if (pressed >= 0 && ItemAt(list, lParam) == pressed)
            WinRunHandler([form] { form->ListClicked(); });
        return result;
    }
    // The last message the list gets: the hook is removed and list_ cleared, so the destructor
    // doesn't touch a dead window. The message still goes on to the list's own procedure below.
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(list, &TWinPdfForm::ListProc, ListSubclassId);
        form->list_ = nullptr;
        break;
    default: break;
    }
    return ::DefSubclassProc(list, message, wParam, lParam);
}

void TWinPdfForm::CarryOut(const TPdfOutcome& outcome)
{
    if (outcome.action != TPdfAction::OpenPage)
        return;
    // The wait cursor lasts only while start runs, so the old cursor is back before the message
    // box below can appear.
    const auto waiting = [](const std::function<void()>& start) {
        const WaitCursor starting;
        start();
    };
    if (OpenPdfInViewer(outcome.document, waiting))
        return;
    WinProgramMessageBox(Handle(), PdfLogic::NoViewerText(), MB_ICONERROR | MB_OK);
}

// --- keys and messages ----------------------------------------------------------

bool TWinPdfForm::KeyDown(WPARAM key, HWND control)
{
    // Escape closes the window whichever control has the focus; the keys below count only in the
    // list.
    if (key == VK_ESCAPE) {
        Close();
        return true;
    }
    // Return and Space open the selected page, as a click does; without a
    // selected page they do nothing. Return with Shift, Ctrl or Alt is no Return.
    if (control != list_ || KeyIsDown(VK_CONTROL) || KeyIsDown(VK_MENU))
        return false;
    // Return with Shift falls through to false, while Space further down is taken with or without
    // Shift. Both report the key as handled even when PdfLogic decides that nothing is to be
    // opened.
    if (key == VK_RETURN && !KeyIsDown(VK_SHIFT)) {
        CarryOut(PdfLogic::KeyPress(Return, CurrentItem(), CurrentSelected()));
        return true;
    }
    if (key == VK_SPACE) {
        CarryOut(PdfLogic::KeyPress(u' ', CurrentItem(), CurrentSelected()));
        return true;
    }
    return false;
}

std::optional<LRESULT> TWinPdfForm::Message(UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Windows sends this message while the list is still being created, before AddControl has
        // returned and list_ is set. The item is therefore recognised by the control's id, not by
        // its window as in WM_DRAWITEM.
        if (item->CtlType != ODT_LISTBOX || item->CtlID != IdList)
            break;
        item->itemHeight = PdfLogic::ItemHeight;
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_LISTBOX || item->hwndItem != list_)
            break;
        DrawListItem(*item);
        return TRUE;
    }
    case WM_CTLCOLORLISTBOX:
        // The list stands on the window's white, whatever the system's colours.
        return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
    default: break;
    }
    return std::nullopt;
}

// --- drawing --------------------------------------------------------------------

const TWinPicture& TWinPdfForm::PagePicture(const std::string& path)
{
    // The wanted picture is brought to the front, whether found or newly loaded, and the front is
    // returned. A later call may move or drop entries, so the reference is for use before the next
    // call.
    auto it = std::find_if(pictures_.begin(), pictures_.end(),
                           [&path](const CachedPicture& cached) { return cached.path == path; });
    if (it == pictures_.end()) {
        // A missing or unreadable file leaves the item blank; the page can
        // still be opened.
        pictures_.push_front({path, LoadWinPicture(path).picture});
        // The entry used longest ago is at the back and makes room for the new one.
        if (pictures_.size() > static_cast<std::size_t>(PdfLogic::ItemCount))
            pictures_.pop_back();
    } else if (it != pictures_.begin()) {
        // Moved out before the erase, which destroys the element it points to.
        CachedPicture cached = std::move(*it);
        pictures_.erase(it);
        pictures_.push_front(std::move(cached));
    }
    return pictures_.front().picture;
}

void TWinPdfForm::DrawListItem(const DRAWITEMSTRUCT& item)
{
    const HDC dc = item.hDC;
    const RECT rect = item.rcItem;
    // DrawFocusRect inverts pixels, so a second call on the same rectangle removes it. A mere
    // change of focus needs just this toggle, with no repainting of the picture.
    if (item.itemAction == ODA_FOCUS) {
        ::DrawFocusRect(dc, &rect);
        return;
    }
    // An empty list reports the item id -1, which arrives here as a negative index and draws
    // nothing.
    const int index = static_cast<int>(item.itemID);
    if (index < 0 || index >= PdfLogic::ItemCount)
        return;
    // The item's white, the page's picture unscaled at its top left corner,
    // and over the selected one the red frame; nothing leaves the item.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const TWinPicture& picture = PagePicture(PictureForColorDepth(PdfLogic::ItemPicture(index)));
    if (!picture.Empty()) {
        picture.Draw(dc, rect.left, rect.top);
        if (item.itemState & ODS_SELECTED)
            DrawFrame(dc, rect, picture.Height());
    }
    ::RestoreDC(dc, saved);
    // The white fill has wiped out any earlier focus rectangle, so it is drawn again here;
    // otherwise the next toggle would show it where it should vanish.
    if (item.itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &rect);
}
