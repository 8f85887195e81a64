/*
 * Implements a window class for panels and scroll boxes, and helpers that measure, fill and place
 * labels and edit fields. Each panel keeps a PanelData record in its window's user data, which
 * PanelProc reads to paint, forward control messages and scroll. A scroll box is an outer panel
 * whose first child, the content panel, is moved up by the scroll position. Scroll requests store
 * a range or position in the record and then call Arrange, which clamps the position and brings
 * the scroll bar and content into line with it.
 */
#include "order/win/WinOrderControls.h"

#include "ui/win/WinForm.h"

#include <algorithm>
#include <stdexcept>

namespace {

const wchar_t PanelClass[] = L"GlyphoraOrderPanel";

// Lines a click on the scroll bar's arrows, and a notch of the wheel, move.
constexpr int LineStep = 13;

// Allocated by the functions that make panels and handed over at window creation; the window holds
// it from WM_NCCREATE until WM_NCDESTROY deletes it.
struct PanelData {
    TWinBevel bevel = TWinBevel::None;
    bool scrolls = false; // a scroll box: its first child is the content
    int range = 0;
    int position = 0;
};

PanelData* DataOf(HWND panel)
{
    return reinterpret_cast<PanelData*>(GetWindowLongPtrW(panel, GWLP_USERDATA));
}

// Looks up the top-level form on each call, so a panel follows the form's current colour; without
// a form it takes the button face colour.
COLORREF BackgroundOf(HWND panel)
{
    if (const TWinForm* form = TWinForm::FromHandle(GetAncestor(panel, GA_ROOT)))
        return form->Color();
    return GetSysColor(COLOR_BTNFACE);
}

int ClientHeight(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom;
}

// Lays the content out for the box's range and position: the scroll bar, the
// content's place and size.
void Arrange(HWND box)
{
    PanelData* data = DataOf(box);
    // The content is found as the first child. A WM_SIZE that arrives before NewWinScrollBox has
    // added it ends here.
    const HWND content = GetWindow(box, GW_CHILD);
    if (!data || !content)
        return;
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    // Scroll bar ranges include their last value, hence the minus one. With range 500 and a box
    // 200 high, nMax is 499, the page 200 and the furthest position 300.
    info.nMax = std::max(data->range - 1, 0);
    info.nPage = UINT(ClientHeight(box));
    SetScrollInfo(box, SB_VERT, &info, TRUE); // shows or hides the bar
    RECT client{};
    // Read only after the range is set, because the bar appearing or vanishing changes the client
    // width that the content is given below.
    GetClientRect(box, &client);
    data->position = std::clamp(data->position, 0, std::max(data->range - int(client.bottom), 0));
    info.fMask = SIF_POS;
    info.nPos = data->position;
    SetScrollInfo(box, SB_VERT, &info, TRUE);
    MoveWindow(content, 0, -data->position, client.right, std::max(data->range, int(client.bottom)),
               TRUE);
}

void ScrollTo(HWND box, int position)
{
    PanelData* data = DataOf(box);
    if (!data || !data->scrolls)
        return;
    // Callers may pass a position out of bounds; Arrange clamps it before it is used.
    data->position = position;
    Arrange(box);
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PanelData* data = DataOf(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // Takes the record that NewPanel passed as the creation parameter. Until this has run
        // DataOf returns null, which is why the cases below test data.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete data;
        break;
    // What the controls tell their parent belongs to the window.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // Sent straight to the top-level window, skipping panels in between, and its answer is
        // returned because colour requests expect a brush back. The test against hwnd keeps a
        // panel without a parent from sending to itself endlessly.
        if (const HWND root = GetAncestor(hwnd, GA_ROOT); root && root != hwnd)
            return SendMessageW(root, message, wParam, lParam);
        break;
    // Reports the background as erased, since WM_PAINT fills the whole client area itself and a
    // separate erase would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        PAINTSTRUCT ps{};
        // WM_PRINTCLIENT brings its own device context in wParam, so BeginPaint and EndPaint
        // belong to WM_PAINT alone.
        const HDC dc = message == WM_PAINT ? BeginPaint(hwnd, &ps) : reinterpret_cast<HDC>(wParam);
        RECT client{};
        GetClientRect(hwnd, &client);
        const HBRUSH background = CreateSolidBrush(BackgroundOf(hwnd));
        FillRect(dc, &client, background);
        DeleteObject(background);
        if (data && data->bevel == TWinBevel::Etched)
            DrawEdge(dc, &client, EDGE_ETCHED, BF_RECT);
        if (message == WM_PAINT)
            EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SIZE:
        if (data && data->scrolls)
            Arrange(hwnd);
        break;
    case WM_VSCROLL:
        if (data && data->scrolls) {
            const int page = ClientHeight(hwnd);
            int position = data->position;
            switch (LOWORD(wParam)) {
            case SB_LINEUP: position -= LineStep; break;
            case SB_LINEDOWN: position += LineStep; break;
            case SB_PAGEUP: position -= page; break;
            case SB_PAGEDOWN: position += page; break;
            case SB_TOP: position = 0; break;
            // Lies past the last valid position on purpose; Arrange brings it back to range minus
            // box height.
            case SB_BOTTOM: position = data->range; break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: {
                // The thumb position in wParam has only 16 bits; SIF_TRACKPOS fetches the full
                // value.
                SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
                GetScrollInfo(hwnd, SB_VERT, &info);
                position = info.nTrackPos;
                break;
            }
            default: break;
            }
            ScrollTo(hwnd, position);
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
        if (data && data->scrolls) {
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            // A notch away from the user is positive and scrolls towards the top: one notch moves
            // 1 * 3 * 13 = 39 pixels.
            ScrollTo(hwnd, data->position - notches * 3 * LineStep);
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND NewPanel(HWND parent, int x, int y, int width, int height, PanelData* data, DWORD style)
{
    // The static initialiser registers the class once, when the first panel is made. It sets no
    // background brush because PanelProc paints the background.
    static const bool registered = [] {
        WNDCLASSEXW panel{};
        panel.cbSize = sizeof panel;
        panel.lpfnWndProc = PanelProc;
        panel.hInstance = GetModuleHandleW(nullptr);
        panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        panel.lpszClassName = PanelClass;
        return RegisterClassExW(&panel) != 0;
    }();
    (void)registered;
    // WS_EX_CONTROLPARENT lets Tab reach the controls inside, and WS_CLIPCHILDREN keeps the
    // background fill from painting over them.
    const HWND panel = CreateWindowExW(WS_EX_CONTROLPARENT, PanelClass, L"",
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | style, x, y, width,
                                       height, parent, nullptr, GetModuleHandleW(nullptr), data);
    if (!panel) {
        delete data;
        throw std::runtime_error("a panel could not be created");
    }
    return panel;
}

} // namespace

std::string WinTextOf(HWND control)
{
    const int length = GetWindowTextLengthW(control);
    std::wstring text(std::size_t(length) + 1, L'\0');
    // The reported length may exceed the real one, so the string is cut to the characters actually
    // copied, which also drops the room for the terminator.
    text.resize(std::size_t(GetWindowTextW(control, text.data(), length + 1)));
    return Narrow(text);
}

void WinSetText(HWND control, const std::string& text) { SetWindowTextW(control, Wide(text).c_str()); }

void WinFitLabel(HWND label)
{
    const std::wstring text = Wide(WinTextOf(label));
    const HDC dc = GetDC(label);
    // A fresh device context holds the system font, so the label's own font is selected before
    // measuring and the old one put back before release.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT extent{0, 0, 0, 0};
    UINT format = DT_CALCRECT | DT_SINGLELINE | DT_LEFT;
    if (GetWindowLongPtrW(label, GWL_STYLE) & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // An empty text would measure as zero high; the font's height keeps the label one line tall.
    if (text.empty()) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        extent.bottom = metrics.tmHeight;
    } else {
        DrawTextW(dc, text.c_str(), int(text.size()), &extent, format);
    }
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    // Two pixels to spare: the static control does not always draw the text
    // in exactly the extent measured here, and the last character was cut.
    SetWindowPos(label, nullptr, 0, 0, extent.right + 2, extent.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(label, nullptr, TRUE);
}

void WinSetLabel(HWND label, const std::string& text)
{
    // The old text's place is painted anew too, where the new one is shorter.
    RECT old{};
    GetWindowRect(label, &old);
    const HWND parent = GetParent(label);
    // GetWindowRect gives screen coordinates while InvalidateRect needs the parent's; the
    // rectangle is converted as its two corner points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&old), 2);
    WinSetText(label, text);
    WinFitLabel(label);
    InvalidateRect(parent, &old, TRUE);
}

HWND NewWinLabel(TWinForm& form, HWND parent, int x, int y, const std::string& text, DWORD style)
{
    // One line: the label is as wide as its text, and never wraps a word it
    // measured a pixel differently.
    const HWND label = form.AddControl(L"STATIC", text, SS_LEFTNOWORDWRAP | style, x, y, 1, 1, 0, parent);
    // Created 1 by 1 above and given its real size here, once there is a control whose font can be
    // asked for.
    WinFitLabel(label);
    return label;
}

HWND NewWinEdit(TWinForm& form, HWND parent, int x, int y, int width, int height, int id,
                const std::string& text)
{
    return form.AddControl(L"EDIT", text, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, x, y, width,
                           height, id, parent);
}

HWND NewWinPanel(HWND parent, int x, int y, int width, int height, TWinBevel bevel)
{
    return NewPanel(parent, x, y, width, height, new PanelData{bevel, false, 0, 0}, 0);
}

HWND NewWinScrollBox(HWND parent, int x, int y, int width, int height)
{
    const HWND box = NewPanel(parent, x, y, width, height,
                              new PanelData{TWinBevel::None, true, 0, 0}, WS_VSCROLL);
    // Must be the box's first child, as Arrange and WinScrollContent look it up that way. The
    // range starts at 0, so the content just fills the box until SetWinScrollRange is called.
    NewPanel(box, 0, 0, width, height, new PanelData{}, 0);
    Arrange(box);
    return box;
}

HWND WinScrollContent(HWND scrollBox) { return GetWindow(scrollBox, GW_CHILD); }

void SetWinScrollRange(HWND scrollBox, int range)
{
    if (PanelData* data = DataOf(scrollBox); data && data->scrolls) {
        // A negative range counts as empty. Shrinking can move the position: in a box 200 high at
        // position 250, a new range of 300 pulls it back to 100.
        data->range = std::max(range, 0);
        Arrange(scrollBox);
    }
}

int WinScrollRange(HWND scrollBox)
{
    const PanelData* data = DataOf(scrollBox);
    return data ? data->range : 0;
}

int WinScrollPosition(HWND scrollBox)
{
    const PanelData* data = DataOf(scrollBox);
    return data ? data->position : 0;
}

void SetWinScrollPosition(HWND scrollBox, int position) { ScrollTo(scrollBox, position); }

void WinScrollIntoView(HWND scrollBox, HWND control, int margin)
{
    const HWND content = WinScrollContent(scrollBox);
    // Only direct children of the content panel are handled; a control nested deeper is ignored.
    if (!content || GetParent(control) != content)
        return;
    RECT rect{}, box{};
    GetWindowRect(control, &rect);
    // Relative to the content, which itself moves when scrolling, so these coordinates do not
    // depend on the current position.
    MapWindowPoints(nullptr, content, reinterpret_cast<POINT*>(&rect), 2);
    GetClientRect(scrollBox, &box);
    const int position = WinScrollPosition(scrollBox), height = box.bottom - box.top;
    // With a box 200 high at position 0, a control from 250 to 275 and margin 5, 280 exceeds 200
    // and the box scrolls to 80.
    if (rect.bottom + margin > position + height)
        ScrollTo(scrollBox, rect.bottom + margin - height);
    // Tested last and against the position as it now stands, so the top wins when the control does
    // not fit in the box.
    if (rect.top - margin < WinScrollPosition(scrollBox))
        ScrollTo(scrollBox, rect.top - margin);
}

int WinEditHeight(HFONT font)
{
    // The screen's device context is enough for measuring, so no edit field has to exist yet. A
    // font 16 pixels high gives a field of 24.
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Border (one pixel above and below) and the field's margins.
    return metrics.tmHeight + 8;
}
