/*
 * Puts the font window on the screen and carries the user's actions to TFontInstLogic, which
 * decides what they mean. Command and Message receive the input, Clicked asks the logic for the
 * action and then repaints the sample, runs an installation or closes the window. Activation fills
 * the lists; from then on a list row is turned into an entry through the page's rawItems, which
 * must stay in step with the list box. An installation runs on the window's own thread and handles
 * messages between files, so installing_ keeps a second run and closing away until it has ended.
 */
#include "fonts/win/WinFontInst.h"

#include "core/Globals.h"
#include "core/Texts.h"
#include "fonts/FontInstTexts.h"
#include "fonts/FontInstall.h"
#include "fonts/FontList.h"
#include "ui/PictureRules.h"
#include "ui/win/WinDialogs.h"

#include <commctrl.h>

#include <utility>

namespace {

// Control ids; the per-page ones add the page's index.
enum : int {
    // The page index is added to the list, install and close ids. The steps of ten leave room for
    // indexes 0 to 9; with index 10 a list would get the id of the first install button.
    IdTab = 100,
    IdList = 110,
    IdInstall = 120,
    IdClose = 130,
    IdProgressCancel = 140,
};

constexpr int ItemHeight = 13;

// The design's layout: the tab control in the window, the controls in a page.
constexpr RECT TabRect{4, 8, 4 + 624, 8 + 461};
constexpr RECT BackdropRect{218, 8, 218 + 387, 8 + 410};
constexpr int ListLeft = 16, ListTop = 9, ListHeight = 376;
constexpr int ButtonTop = 393, ButtonWidth = 89, ButtonHeight = 25;

COLORREF ToColorRef(TRgb rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// Sent to the window itself to tell about a picture outside the painting.
UINT PictureFailureMessage()
{
    // The system hands out the number for this name, outside the ranges for WM_USER and WM_APP
    // messages, so it cannot clash with a message of the base window or a control.
    static const UINT message = ::RegisterWindowMessageW(L"GlyphoraFontWindowPictureFailure");
    return message;
}

// Calls f when the scope is left, also by an exception. f must not throw, since that would end the
// program from within a destructor, and a copy of the object would call f a second time.
template <class F>
struct AtScopeEnd {
    F f;
    ~AtScopeEnd() { f(); }
};
template <class F>
AtScopeEnd(F) -> AtScopeEnd<F>;

void SetControlText(HWND control, const std::string& text)
{
    ::SetWindowTextW(control, Wide(text).c_str());
}

} // namespace

// --- the progress window ----------------------------------------------------------

TWinFontInstProgress::TWinFontInstProgress(TWinForm* owner)
    : TWinForm(owner, {.clientWidth = 360, .clientHeight = 103, .frame = TWinFrame::Dialog})
{
}

void TWinFontInstProgress::FormCreate()
{
    text_ = AddControl(L"STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS,
                       12, 12, 336, 16, 0);
    bar_ = AddControl(PROGRESS_CLASSW, "", WS_CHILD | WS_VISIBLE, 12, 36, 336, 18, 0);
    cancel_ = AddControl(L"BUTTON", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 259, 66,
                         ButtonWidth, ButtonHeight, IdProgressCancel);
    // The same button serves Return and Escape, so both keys cancel the run.
    SetDefaultButton(cancel_);
    SetCancelButton(cancel_);
}

// The window object is kept from one run to the next, so the flags, the texts and the bar are set
// back here. Without that, an earlier cancel would end the next run before its first file. Showing
// the window is left to RunInstallation.
void TWinFontInstProgress::Start(std::size_t total)
{
    Create();
    running_ = true;
    cancelRequested_ = false;
    SetCaption(ProgramTitle);
    SetControlText(cancel_, TFontInstLogic::CancelText());
    SetControlText(text_, "");
    ::SendMessageW(bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    ::SendMessageW(bar_, PBM_SETPOS, 0, 0);
}

void TWinFontInstProgress::SetText(const std::string& text) { SetControlText(text_, text); }

// The bar counts in files: Start sets its range to 0 up to the total, so it is full when done
// equals the total.
void TWinFontInstProgress::SetDone(std::size_t done)
{
    ::SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(done), 0);
}

void TWinFontInstProgress::Finish()
{
    // Cleared before Close, because FormCloseQuery refuses to close while it is set and would note
    // a cancel instead.
    running_ = false;
    if (Visible())
        Close();
}

bool TWinFontInstProgress::FormCloseQuery()
{
    // Closing it while the run goes on is cancelling; the run closes it.
    if (running_) {
        cancelRequested_ = true;
        return false;
    }
    return true;
}

bool TWinFontInstProgress::Command(int id, int code, HWND)
{
    if (id != IdProgressCancel || code != BN_CLICKED)
        return false;
    // Just leaves a note. The run looks at it before the next file, so a file being copied is
    // still completed, and the window stays until Finish.
    cancelRequested_ = true;
    return true;
}

// --- the font window: creation ------------------------------------------------------

TWinFontInstForm::TWinFontInstForm(TWinForm* owner)
    : TWinForm(owner, {.clientWidth = 630, .clientHeight = 475, .frame = TWinFrame::Dialog})
{
    // The designed colours hold until FormShow asks the logic for the main page's backdrop.
    for (int page = 0; page < TFontInstLogic::PageCount; ++page)
        pages_[page].backdrop = TFontInstLogic::DesignedBackdrop(TFontInstLogic::PageGroup(page));
}

TWinFontInstForm::~TWinFontInstForm()
{
    progress_.reset();
    // The tab control uses the font without owning it, so it is taken away from the control before
    // being deleted.
    if (tab_)
        ::SendMessageW(tab_, WM_SETFONT, 0, FALSE);
    if (tabFont_)
        ::DeleteObject(tabFont_);
}

void TWinFontInstForm::FormCreate()
{
    // Registers the window classes of the tab control and the progress bar; creating either
    // control before this could fail.
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&classes);
    Logic.Create();

    // The pages' controls lie over the tab control, which stays at the bottom
    // and leaves them out of its painting.
    tab_ = AddControl(WC_TABCONTROLW, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS,
                      TabRect.left, TabRect.top, TabRect.right - TabRect.left,
                      TabRect.bottom - TabRect.top, IdTab);
    tabFont_ = NewWinFont("MS Sans Serif", 8, 0);
    ::SendMessageW(tab_, WM_SETFONT, reinterpret_cast<WPARAM>(tabFont_), FALSE);
    // The font and the tabs must be in place before CreatePage, which asks the control for its
    // display area; the height of the tab row is part of that. The captions follow in
    // ShowCaptions.
    for (int page = 0; page < TFontInstLogic::PageCount; ++page) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        wchar_t empty[] = L"";
        item.pszText = empty;
        TabCtrl_InsertItem(tab_, page, &item);
    }

    // The numbers are the list's width and the left edge of the close button, chosen so that both
    // end at the same column: 16 + 190 = 206 = 117 + 89 here, and 16 + 193 = 209 = 120 + 89 on the
    // other pages.
    CreatePage(FontGroup::Main, 190, 117);
    CreatePage(FontGroup::Serials, 193, 120);
    CreatePage(FontGroup::Printworks, 193, 120);
    ::SetWindowPos(tab_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // Selecting a tab from code sends no TCN_SELCHANGE, so the page's controls have to be shown by
    // an explicit call.
    TabCtrl_SetCurSel(tab_, 0);
    ShowPageControls(0);
    ShowCaptions(TFontInstLogic::Captions(Language != 0));
}

void TWinFontInstForm::CreatePage(FontGroup group, int listWidth, int closeLeft)
{
    // The page's origin: the tab control's display area.
    RECT display{0, 0, TabRect.right - TabRect.left, TabRect.bottom - TabRect.top};
    TabCtrl_AdjustRect(tab_, FALSE, &display);
    // The display area is relative to the tab control, while the controls are placed in the
    // window. If it began at (4, 24), x would be 4 + 4 = 8 and y 8 + 24 = 32, and the list would
    // start at (24, 41).
    const int x = TabRect.left + display.left, y = TabRect.top + display.top;
    // The group's value serves as the page index and goes into the control ids. Command turns the
    // index back with PageGroup, so the two must stay inverse to each other, or a button would act
    // on another page.
    const int index = static_cast<int>(group);
    PageControls& page = Page(group);

    page.paintBox = AddPaintBox(
        x + BackdropRect.left, y + BackdropRect.top, BackdropRect.right - BackdropRect.left,
        BackdropRect.bottom - BackdropRect.top,
        [this, group](HDC dc, int width, int height) { PaintSample(group, dc, width, height); });
    // The items' strings are their texts (for the list's search by first
    // character); the window draws the display names.
    page.list = AddControl(WC_LISTBOXW, "",
                           WS_CHILD | WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                               LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                           x + ListLeft, y + ListTop, listWidth, ListHeight, IdList + index, nullptr,
                           WS_EX_CLIENTEDGE);
    ::SendMessageW(page.list, LB_SETITEMHEIGHT, 0, ItemHeight);
    // Like the list, the buttons are created without WS_VISIBLE; ShowPageControls brings up those
    // of the current page.
    page.install = AddControl(L"BUTTON", "", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, x + ListLeft,
                              y + ButtonTop, ButtonWidth, ButtonHeight, IdInstall + index);
    page.close = AddControl(L"BUTTON", "", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, x + closeLeft,
                            y + ButtonTop, ButtonWidth, ButtonHeight, IdClose + index);
}

// --- texts ----------------------------------------------------------------------------

void TWinFontInstForm::SetEnglish() { ShowCaptions(TFontInstLogic::Captions(true)); }

void TWinFontInstForm::SetGerman() { ShowCaptions(TFontInstLogic::Captions(false)); }

void TWinFontInstForm::ShowCaptions(const TFontWindowCaptions& captions)
{
    if (!tab_)
        return; // FormCreate shows the captions of the language then
    SetCaption(captions.caption);
    for (int page = 0; page < TFontInstLogic::PageCount; ++page) {
        // The item structure wants a writable buffer, so the text is held in a local string that
        // outlives the call.
        std::wstring text = Wide(captions.tabs[page]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        TabCtrl_SetItem(tab_, page, &item);
        SetControlText(pages_[page].install, captions.install);
        SetControlText(pages_[page].close, captions.close);
    }
}

// --- pages ------------------------------------------------------------------------------

FontGroup TWinFontInstForm::CurrentPage() const
{
    // Before FormCreate there is no tab control, and without a selection it answers -1; both count
    // as the first page.
    const int index = tab_ ? TabCtrl_GetCurSel(tab_) : 0;
    return TFontInstLogic::PageGroup(index > 0 && index < TFontInstLogic::PageCount ? index : 0);
}

void TWinFontInstForm::ShowPageControls(int index)
{
    if (index < 0 || index >= TFontInstLogic::PageCount)
        return;
    const PageControls& shown = pages_[index];
    // The new page is shown before the old ones are hidden, so that its list can take the focus
    // below.
    for (HWND control : {shown.paintBox, shown.list, shown.install, shown.close})
        ::ShowWindow(control, SW_SHOW);
    const HWND focus = ::GetFocus();
    for (int page = 0; page < TFontInstLogic::PageCount; ++page) {
        if (page == index)
            continue;
        const PageControls& hidden = pages_[page];
        for (HWND control : {hidden.paintBox, hidden.list, hidden.install, hidden.close}) {
            // Hiding a control does not take the focus from it, and keystrokes would go on to an
            // invisible list or button. When the focus is on the tab control it stays there, so
            // the arrow keys can move on through the tabs.
            if (control == focus)
                ::SetFocus(shown.list);
            ::ShowWindow(control, SW_HIDE);
        }
    }
    // Return installs from the visible page; Escape closes pages 1 and 2.
    SetDefaultButton(shown.install);
    SetCancelButton(index < 2 ? shown.close : nullptr);
}

// --- showing and activation -----------------------------------------------------------------

void TWinFontInstForm::FormShow()
{
    PageControls& main = Page(FontGroup::Main);
    main.backdrop = Logic.Backdrop(FontGroup::Main);
    ::InvalidateRect(main.paintBox, nullptr, FALSE);
}

void TWinFontInstForm::FormActivate()
{
    ::SetFocus(Page(CurrentPage()).list);
    // The lists are rebuilt before the messages are shown, so a message box stands over a window
    // that already has its new contents.
    const TFontListsRead read = Logic.Activate();
    if (read.rebuild)
        BuildLists();
    for (const TFontWindowMessage& message : read.messages)
        Tell(message);
}

bool TWinFontInstForm::FormCloseQuery()
{
    // A close request can arrive while RunInstallation handles messages between files; closing
    // then would pull the window away from under the running call.
    return !installing_;
}

void TWinFontInstForm::BuildLists()
{
    for (int index = 0; index < TFontInstLogic::PageCount; ++index) {
        PageControls& page = pages_[index];
        const std::vector<std::string> items = Logic.PageItems(TFontInstLogic::PageGroup(index));
        ::SendMessageW(page.list, WM_SETREDRAW, FALSE, 0);
        ::SendMessageW(page.list, LB_RESETCONTENT, 0, 0);
        ::SendMessageW(page.list, LB_INITSTORAGE, items.size(), items.size() * 16);
        // The list has no LBS_SORT, so each string is appended and row i belongs to items[i]. The
        // strings are converted for the control, so they cannot serve as item texts again: a key
        // byte above 7F would no longer be a single byte before the number.
        for (const std::string& text : items)
            ::SendMessageW(page.list, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(Wide(Cp1252ToUtf8(text)).c_str()));
        // Set before redrawing is switched on again, since DrawListItem finds a row's entry
        // through rawItems.
        page.rawItems = items;
        ::SendMessageW(page.list, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(page.list, nullptr, TRUE);
        // The same file name may now stand for another picture.
        page.picturePath.clear();
        page.picture = TWinPicture();
        ::InvalidateRect(page.paintBox, nullptr, FALSE);
    }
}

std::string TWinFontInstForm::RawItemText(FontGroup page, int index) const
{
    const std::vector<std::string>& items = Page(page).rawItems;
    // A row outside the list gives an empty text, which holds no entry number.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return {};
    return items[static_cast<std::size_t>(index)];
}

std::vector<std::string> TWinFontInstForm::SelectedItems(FontGroup page) const
{
    const HWND list = Page(page).list;
    // A list box reports an error as -1. Here that counts as nothing selected, and below a
    // negative count of rows fetched leaves the loop without a turn.
    const int count = static_cast<int>(::SendMessageW(list, LB_GETSELCOUNT, 0, 0));
    if (count <= 0)
        return {};
    std::vector<int> rows(static_cast<std::size_t>(count));
    const int got = static_cast<int>(
        ::SendMessageW(list, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(rows.data())));
    std::vector<std::string> texts;
    for (int i = 0; i < got; ++i)
        texts.push_back(RawItemText(page, rows[static_cast<std::size_t>(i)]));
    return texts;
}

// --- messages ---------------------------------------------------------------------------------

bool TWinFontInstForm::Command(int id, int code, HWND)
{
    // The page is recovered from the id as base plus index: 121, for example, is the install
    // button of page 1. Selection changes arrive here because the lists have LBS_NOTIFY.
    for (int index = 0; index < TFontInstLogic::PageCount; ++index) {
        const FontGroup page = TFontInstLogic::PageGroup(index);
        // Selecting with the mouse, the arrows or a character key.
        if (id == IdList + index && code == LBN_SELCHANGE) {
            Clicked(page, TFontWindowControl::List);
            return true;
        }
        if (id == IdInstall + index && code == BN_CLICKED) {
            Clicked(page, TFontWindowControl::InstallButton);
            return true;
        }
        if (id == IdClose + index && code == BN_CLICKED) {
            Clicked(page, TFontWindowControl::CloseButton);
            return true;
        }
    }
    return false;
}

// A value is the final answer to the message; nullopt leaves it to the handling of the base
// window.
std::optional<LRESULT> TWinFontInstForm::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == tab_ && header->code == TCN_SELCHANGE) {
            ShowPageControls(TabCtrl_GetCurSel(tab_));
            return 0;
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_LISTBOX)
            break;
        DrawListItem(*item);
        return TRUE;
    }
    case WM_SETCURSOR: {
        if (installing_) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        // The buttons are child windows, whose default handling offers WM_SETCURSOR to the parent
        // first. That lets this window set the hand for them, and returning TRUE keeps them from
        // setting their own cursor afterwards.
        const HWND under = reinterpret_cast<HWND>(wParam);
        if (LOWORD(lParam) != HTCLIENT)
            break;
        for (const PageControls& page : pages_)
            if (under == page.install || under == page.close) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
        break;
    }
    default:
        // The number is known only at run time, so it cannot be a case label.
        if (message == PictureFailureMessage()) {
            while (!pictureFailuresToTell_.empty()) {
                // Taken out of the queue before the box opens. The box handles messages itself, so
                // this loop may be entered again meanwhile and would otherwise show the same text
                // twice.
                const std::string text = std::move(pictureFailuresToTell_.front());
                pictureFailuresToTell_.pop_front();
                WinProgramMessageBox(Handle(), text, MB_ICONWARNING | MB_OK);
            }
            return 0;
        }
        break;
    }
    return std::nullopt;
}

void TWinFontInstForm::Clicked(FontGroup page, TFontWindowControl control)
{
    // The logic chooses both the action and its page. A repaint is forced at once with
    // RDW_UPDATENOW, because ordinary painting waits until no other message is left and would lag
    // behind a held arrow key.
    const TFontWindowAction action = TFontInstLogic::Click(page, control);
    switch (action.kind) {
    case TFontWindowAction::Kind::RepaintPicture:
        ::RedrawWindow(PaintBox(action.page), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        break;
    case TFontWindowAction::Kind::Install: RunInstallation(action.page); break;
    case TFontWindowAction::Kind::Close: Close(); break;
    }
}

void TWinFontInstForm::Tell(const TFontWindowMessage& message)
{
    using K = TFontWindowMessage::Kind;
    switch (message.kind) {
    case K::None: break;
    case K::Confirmation: WinProgramMessageBox(Handle(), message.text, MB_OK); break;
    case K::Information:
        WinProgramMessageBox(Handle(), message.text, MB_ICONINFORMATION | MB_OK);
        break;
    case K::Warning: WinProgramMessageBox(Handle(), message.text, MB_ICONWARNING | MB_OK); break;
    case K::Error: WinErrorBox(message.text); break;
    }
}

// --- drawing ------------------------------------------------------------------------------

void TWinFontInstForm::DrawListItem(const DRAWITEMSTRUCT& item)
{
    int index = -1;
    // The list box handle tells the page; an item of a list that belongs to no page is left
    // undrawn.
    for (int i = 0; i < TFontInstLogic::PageCount; ++i)
        if (pages_[i].list == item.hwndItem)
            index = i;
    if (index < 0)
        return;
    const HDC dc = item.hDC;
    RECT rect = item.rcItem;
    // DrawFocusRect inverts pixels, so a second call at the same place removes the rectangle. A
    // mere change of focus therefore needs this one call and no redrawing of the item.
    if (item.itemAction == ODA_FOCUS) {
        ::DrawFocusRect(dc, &rect);
        return;
    }
    // An empty list that gets the focus asks for item -1, which has no text to draw.
    const int row = static_cast<int>(item.itemID);
    if (row < 0)
        return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    const FontGroup page = TFontInstLogic::PageGroup(index);
    // The list box holds the item text, so the name to draw is looked up through the raw text. A
    // row without an entry shows just its background.
    if (const std::optional<std::string> name = Logic.ItemDisplayName(page, RawItemText(page, row))) {
        const std::wstring text = Wide(*name);
        // A null answer means the control uses the system font; the one already in the DC then
        // stays.
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
        const HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
        const int oldMode = ::SetBkMode(dc, TRANSPARENT);
        const COLORREF oldColor =
            ::SetTextColor(dc, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
        RECT textRect = rect;
        textRect.left += 2;
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                    DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        ::SetTextColor(dc, oldColor);
        ::SetBkMode(dc, oldMode);
        if (oldFont)
            ::SelectObject(dc, oldFont);
    }
    // Filling the background has wiped the rectangle out, so it is drawn afresh on the item that
    // has the focus.
    if (item.itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &rect);
}

void TWinFontInstForm::PaintSample(FontGroup group, HDC dc, int width, int height)
{
    PageControls& page = Page(group);
    // The backdrop with its black outline, then the picture unscaled inside it.
    const HBRUSH brush = ::CreateSolidBrush(ToColorRef(page.backdrop));
    // The old brush goes back into the DC before the new one is deleted, since GDI does not delete
    // an object that is still selected. The black pen is a stock object and needs no deleting.
    const HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::Rectangle(dc, 0, 0, width, height);
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(brush);

    if (!Logic.ShowsPictures(group))
        return;
    const int count = static_cast<int>(::SendMessageW(page.list, LB_GETCOUNT, 0, 0));
    if (count <= 0)
        return;
    // The sample follows the focus item, not the selection, because this kind of list can have
    // several selected rows or none.
    int current = static_cast<int>(::SendMessageW(page.list, LB_GETCARETINDEX, 0, 0));
    if (current < 0 || current >= count) {
        // The first item becomes the focus item without being selected.
        ::SendMessageW(page.list, LB_SETCARETINDEX, 0, FALSE);
        current = 0;
    }
    const std::string path = Logic.SamplePicture(group, RawItemText(group, current));
    // The path is remembered even when loading fails, so a bad file is tried once and not again on
    // each repaint. An empty path just drops the old picture. BuildLists clears the path to force
    // a new load.
    if (path != page.picturePath) {
        page.picturePath = path;
        page.picture = TWinPicture();
        if (!path.empty()) {
            // Missing file, unreadable picture or no image library: the backdrop shows.
            TWinPictureLoad load = LoadWinPicture(path);
            page.picture = std::move(load.picture);
            TellPictureFailure(path, load.failure);
        }
    }
    if (page.picture.Empty())
        return;
    // The clipping must not outlast this picture, so the DC's state is saved and restored. With a
    // width of 387 the picture may fill columns 1 to 385, and the outline in columns 0 and 386
    // survives.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, 1, 1, width - 1, height - 1);
    page.picture.Draw(dc, 1, 1);
    ::RestoreDC(dc, saved);
}

void TWinFontInstForm::TellPictureFailure(const std::string& path, TPictureFailure failure)
{
    // A file that only a damaged or hostile disc has is told about, once; not
    // from inside the painting, which a message box must not interrupt.
    if (!IsPictureFailureWorthTelling(failure) || !pictureFailureTold_.insert(path).second)
        return;
    // The message is posted, so it is handled after the painting has returned. One message shows
    // all texts waiting by then; a later one that finds the queue empty does nothing.
    pictureFailuresToTell_.push_back(PictureErrorText(path, failure));
    ::PostMessageW(Handle(), PictureFailureMessage(), 0, 0);
}

// --- installation --------------------------------------------------------------------------

void TWinFontInstForm::RunInstallation(FontGroup page)
{
    if (installing_)
        return; // a press that reached the window in the middle of a run
    // The selection is read once, so the count for the progress bar and the installation work on
    // the same items.
    const std::vector<std::string> selected = SelectedItems(page);
    // Counted with the same function the installation run uses, so the bar's range fits the files
    // reported: a font with two style files and one with four make 6.
    const std::size_t total = StyleFiles(Logic.SelectedEntries(page, selected)).size();
    if (!progress_)
        progress_ = std::make_unique<TWinFontInstProgress>(this);
    TWinFontInstProgress& progress = *progress_;
    progress.Start(total);

    // While the run goes on, this window and those it belongs to take no
    // input: no second press, no closing in the middle. The progress window
    // stays usable.
    std::vector<HWND> disabled;
    // Only windows that are enabled now are disabled and noted. One that was already disabled for
    // another reason stays so after the run.
    for (TWinForm* form = this; form; form = form->Owner())
        if (form->Handle() && ::IsWindowEnabled(form->Handle())) {
            ::EnableWindow(form->Handle(), FALSE);
            disabled.push_back(form->Handle());
        }
    installing_ = true;
    const HCURSOR oldCursor = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // Declared outside the block so that the result outlives it. The block ends before the message
    // at the bottom, whose box then finds this window enabled and the cursor restored.
    TFontInstallOutcome outcome;
    {
        // Runs as well when the installation throws; otherwise the windows would stay disabled and
        // installing_ set for good. Going backwards enables the outermost owner first and this
        // window last.
        const AtScopeEnd end{[&] {
            installing_ = false;
            // Enabled again before the progress goes, so that the activation
            // comes back here.
            for (auto it = disabled.rbegin(); it != disabled.rend(); ++it)
                ::EnableWindow(*it, TRUE);
            progress.Finish();
            ::SetCursor(oldCursor);
        }};

        // The difference of the unsigned tick counts stays right when the counter wraps: from
        // FFFFFF00 to 00000100 (hex) it is 200 hex, or 512 ms.
        const DWORD started = ::GetTickCount();
        // A run shorter than the delay shows no progress window, so it does not flash up for a
        // small font. The time is checked before and after each file.
        auto showWhenDue = [&] {
            if (!progress.Visible() && ::GetTickCount() - started >= ProgressDelayMs)
                progress.Show();
        };
        // The hooks refer to local variables of this call, so they must not be kept beyond it.
        TFontInstallHooks hooks;
        hooks.cancelRequested = [&] { return progress.CancelRequested(); };
        hooks.beginFile = [&](const std::string& file, std::size_t, std::size_t) {
            progress.SetText(TFontInstLogic::ProgressText(file));
            showWhenDue();
        };
        // The bar is moved before messages are handled, so that the painting done there already
        // shows the new position. A press on Cancel is also taken in there and read by
        // cancelRequested before the next file.
        hooks.fileDone = [&](std::size_t done, std::size_t) {
            progress.SetDone(done);
            showWhenDue();
            // Keeps the windows painted and lets the Cancel button be pressed.
            WinProcessMessages();
        };
        outcome = Logic.Install(page, selected, hooks);
    }
    Tell(TFontInstLogic::InstallMessage(outcome));
}
