/*
 * Carries the native windows through their whole life on Win32: class registration, creation,
 * showing, message loops, keys and painting. Create ties the object to its HWND through the
 * window's user data; WindowProc then finds the object there, and HandleMessage offers a message
 * to the virtual Message before handling it itself. Both loops, in ShowModal and RunMainLoop,
 * watch flags that Close and SetModalResult set, and pass messages through WinPreTranslate so that
 * a form sees keys before its controls do. Closing hides a window; its HWND, font and brush stay
 * until the destructor, so it can be shown again.
 */
#include "ui/win/WinForm.h"

#include "platform/Zkprgman.h"
#include "ui/win/WinDesign.h"
#include "ui/win/WinDialogs.h"

#include <commctrl.h>

#include <stdexcept>
#include <utility>

namespace {

// FromHandle also recognises the program's own windows by this name, so a window of this class
// must carry a TWinForm pointer, or null, in its user data.
const wchar_t FormClass[] = L"GlyphoraForm";
const wchar_t PaintBoxClass[] = L"GlyphoraPaintBox";

// Posted to a window: run the modal hook; run what waits for the first paint.
constexpr UINT RunModalHookMessage = WM_APP + 0x100;
constexpr UINT PaintedMessage = WM_APP + 0x101;

// Belongs to the paint box window: AddPaintBox makes it, the window's user data holds it, and
// WM_NCDESTROY deletes it.
struct PaintBoxData {
    std::function<void(HDC, int, int)> paint;
};

// Paints Draw into a bitmap of the client size first, so that nothing flickers.
template <class Draw>
void PaintBuffered(HWND hwnd, Draw draw)
{
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as painted; without it Windows would send WM_PAINT again and
    // again.
    const HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = client.right, height = client.bottom;
    const HDC buffer = CreateCompatibleDC(dc);
    // Made from the window's context, not from the buffer: a fresh memory context holds a
    // monochrome bitmap, and a bitmap compatible with it would be monochrome too. A client area of
    // zero size still gets a bitmap of 1 x 1.
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, width > 0 ? width : 1, height > 0 ? height : 1);
    const HGDIOBJ old = SelectObject(buffer, bitmap);
    draw(buffer, width, height);
    BitBlt(dc, 0, 0, width, height, buffer, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while a context has it selected, so the old one goes back first.
    SelectObject(buffer, old);
    DeleteObject(bitmap);
    DeleteDC(buffer);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK PaintBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* data = reinterpret_cast<PaintBoxData*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    // Stores the data that AddPaintBox passed as the creation parameter. The break leads to
    // DefWindowProcW, whose TRUE lets the creation go on; returning 0 here would cancel it.
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        break;
    }
    // The last message a window gets, so nothing can use the data afterwards.
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete data;
        break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
        // The error report sits inside the drawing, so an exception from paint reaches neither
        // EndPaint's clean-up nor the system's call of this procedure. The bitmap is not filled
        // beforehand: paint has to cover its whole area.
        PaintBuffered(hwnd, [data](HDC dc, int width, int height) {
            if (data && data->paint)
                WinRunHandler([&] { data->paint(dc, width, height); });
        });
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool ModifierDown()
{
    // The high bit of GetKeyState says that a key is down; the low bit is its toggle state and is
    // masked out.
    return (GetKeyState(VK_SHIFT) | GetKeyState(VK_CONTROL) | GetKeyState(VK_MENU)) & 0x8000;
}

bool IsPushButton(HWND control)
{
    wchar_t name[16] = {};
    if (!control || !GetClassNameW(control, name, 16) || lstrcmpiW(name, L"Button") != 0)
        return false;
    // Check boxes, radio buttons and group boxes are of class "Button" too; the type bits tell
    // them apart. SetDefaultButton switches a button between the two types accepted here.
    const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

} // namespace

// --- fonts and texts --------------------------------------------------------------

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    // The first call measures, the second converts. As the length is passed explicitly, no
    // terminator is counted or written. If the conversion fails, the result is an empty string.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& utf16)
{
    if (utf16.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), out.data(), n, nullptr,
                            nullptr);
    return out;
}

const std::string& WinWindowFontName()
{
    // The system's list of fonts (the registry's Fonts key) decides, once.
    static const std::string name =
        IsFontInstalled("Tahoma", "Regular") ? "Tahoma" : "MS Sans Serif";
    return name;
}

HFONT NewWinFont(const std::string& name, int points, int pixels, bool bold)
{
    // A negative height asks for the height of the characters, a positive one for that of the
    // whole cell. Points are converted by the screen's resolution: 8 points at 96 dpi are 8 * 96 /
    // 72, rounded to 11, so the height is -11.
    int height = -pixels;
    if (pixels <= 0) {
        const HDC screen = GetDC(nullptr);
        height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
    }
    return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Wide(name).c_str());
}

// --- the window -------------------------------------------------------------------

TWinForm::TWinForm(TWinForm* owner, const TWinFormDesign& design) : owner_(owner), design_(design)
{
}

// The derived class's part is already gone here, so the user data is cleared first: the messages
// that DestroyWindow causes then go to DefWindowProcW instead of into this object. The child
// controls go with the window, and font and brush are deleted after the windows that use them.
TWinForm::~TWinForm()
{
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (font_)
        DeleteObject(font_);
    if (background_)
        DeleteObject(background_);
}

COLORREF TWinForm::Color() const
{
    return design_.color == CLR_INVALID ? GetSysColor(COLOR_BTNFACE) : design_.color;
}

void TWinForm::Create()
{
    if (hwnd_)
        return;
    // Runs once for all forms, as a window class can be registered only once per process. A failed
    // registration shows further down, when no window comes into being and Create throws.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                                           ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        // Without this style the window would get no double-click messages.
        form.style = CS_DBLCLKS;
        form.lpfnWndProc = &TWinForm::WindowProc;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        form.hIcon = WinProgramIcon(32);
        form.hIconSm = WinProgramIcon(16);
        form.lpszClassName = FormClass;
        WNDCLASSEXW box{};
        box.cbSize = sizeof box;
        box.lpfnWndProc = PaintBoxProc;
        box.hInstance = instance;
        box.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        box.lpszClassName = PaintBoxClass;
        return RegisterClassExW(&form) != 0 && RegisterClassExW(&box) != 0;
    }();
    (void)registered;

    // Neither frame has a sizing border or a maximise box, which keeps the client size fixed.
    // WS_CLIPCHILDREN keeps the window's own painting from running over its controls.
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;
    if (design_.frame == TWinFrame::MainWindow) {
        style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
        exStyle = WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
    }
    // CreateWindowExW takes the outer size, so the frame is added around the wanted client area.
    // Left and top come out negative, hence the differences below.
    RECT outer{0, 0, design_.clientWidth, design_.clientHeight};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    font_ = NewWinFont(WinWindowFontName(), design_.fontPoints, design_.fontPixels);
    background_ = CreateSolidBrush(Color());
    // The result is not needed: WindowProc sets hwnd_ during WM_NCCREATE, before this call
    // returns. An owner that has not been created yet has a null handle, and the window then has
    // no owner.
    CreateWindowExW(exStyle, FormClass, L"", style, CW_USEDEFAULT, CW_USEDEFAULT,
                    outer.right - outer.left, outer.bottom - outer.top,
                    owner_ ? owner_->Handle() : nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_)
        throw std::runtime_error("the window could not be created");
    // Runs with hwnd_ already set, so that AddControl and SetCaption, which call Create
    // themselves, return from it at once instead of starting over.
    WinRunHandler([this] { FormCreate(); });
}

TWinForm* TWinForm::FromHandle(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    // Windows of other classes may keep anything in their user data, so the class is checked
    // before the value is taken for a TWinForm. The result is also null once the destructor has
    // cleared it.
    wchar_t name[32] = {};
    if (!GetClassNameW(hwnd, name, 32) || lstrcmpW(name, FormClass) != 0)
        return nullptr;
    return reinterpret_cast<TWinForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void TWinForm::SetCaption(const std::string& caption)
{
    Create();
    SetWindowTextW(hwnd_, Wide(caption).c_str());
}

std::string TWinForm::Caption() const
{
    if (!hwnd_)
        return {};
    // One character more for the terminator that GetWindowTextW writes; the resize cuts the text
    // to the length really copied.
    std::wstring text(std::size_t(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(hwnd_, text.data(), int(text.size()))));
    return Narrow(text);
}

bool TWinForm::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

void TWinForm::CentreOnScreen()
{
    RECT window, area;
    GetWindowRect(hwnd_, &window);
    MONITORINFO monitor{sizeof monitor, {}, {}, 0};
    if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), &monitor))
        area = monitor.rcWork;
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // Uses the monitor's work area, without the taskbar. A window 640 wide in an area from 0 to
    // 1920 goes to x = 640. One 2000 wide would get -40 and is put at 0, so that its top left
    // corner stays in view.
    const int width = window.right - window.left, height = window.bottom - window.top;
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(hwnd_, nullptr, x > area.left ? x : area.left, y > area.top ? y : area.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// FormShow, the centring, the showing and FormActivate: one showing of the window.
void TWinForm::ShowOnScreen()
{
    // Reset before the handlers run: when FormShow or FormActivate calls Close, closed_ stays set
    // and the loop that follows does not start. FormShow comes before the centring, so a size it
    // changes is taken into account.
    closed_ = false;
    painted_ = false;
    WinRunHandler([this] { FormShow(); });
    if (design_.centred)
        CentreOnScreen();
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
    WinRunHandler([this] { FormActivate(); });
}

void TWinForm::Show()
{
    Create();
    ShowOnScreen();
}

int TWinForm::ShowModal()
{
    Create();
    // Every other window of the thread waits for this one.
    std::vector<HWND> disabled;
    // Takes only windows that are enabled now, so that nested showings undo just their own work.
    // If a dialog has already disabled the main window, a second dialog lists the first one but
    // not the main window, and closing it leaves the main window disabled.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM list) -> BOOL {
            auto* windows = reinterpret_cast<std::vector<HWND>*>(list);
            if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd))
                windows->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    std::erase(disabled, hwnd_);
    for (HWND w : disabled)
        EnableWindow(w, FALSE);

    modal_ = true;
    modalResult_ = 0;
    ShowOnScreen();
    // For this showing only: a window that closed before its loop ran (while
    // it was being shown) leaves the message behind, and the next showing
    // must not run the hook twice.
    PostMessageW(hwnd_, RunModalHookMessage, WPARAM(++modalShowings_), 0);

    bool quit = false;
    WPARAM quitCode = 0;
    MSG msg;
    // Both flags are tested before the first GetMessageW, so a window that closed while it was
    // being shown does not wait here for a message.
    while (modalResult_ == 0 && !closed_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) { // WM_QUIT: it belongs to the loop outside
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (!WinPreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // The others come back before this one goes, so that the owner is
    // activated again, not some other program's window.
    for (HWND w : disabled)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    // Close leaves a modal window on the screen; it is hidden here, after its owner can be
    // activated again.
    ShowWindow(hwnd_, SW_HIDE);
    modal_ = false;
    // GetMessageW has taken WM_QUIT out of the queue. Posting it again lets each loop further out
    // end in turn with the same code.
    if (quit)
        PostQuitMessage(int(quitCode));
    // The result is still 0 when WM_QUIT ended the loop; the caller then gets IDCANCEL.
    return modalResult_ ? modalResult_ : IDCANCEL;
}

// Any value but 0 ends the loop in ShowModal. The posted message matters when this is called while
// GetMessageW is delivering a sent message: it does not return for those, and the loop would not
// look at the result until something else arrived.
void TWinForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (hwnd_)
        PostMessageW(hwnd_, WM_NULL, 0, 0); // wakes the loop
}

bool TWinForm::Close()
{
    // Stays true if FormCloseQuery throws: the exception is reported and the window closes all the
    // same.
    bool canClose = true;
    WinRunHandler([&] { canClose = FormCloseQuery(); });
    if (!canClose)
        return false;
    WinRunHandler([this] { FormClose(); });
    closed_ = true;
    if (modal_) {
        // A result that FormClose or an earlier handler has set is kept; otherwise the showing
        // ends with IDCANCEL.
        if (!modalResult_)
            modalResult_ = IDCANCEL;
    } else if (hwnd_) {
        ShowWindow(hwnd_, SW_HIDE);
    }
    if (hwnd_)
        PostMessageW(hwnd_, WM_NULL, 0, 0);
    return true;
}

// Returns 0 when the window was closed, the exit code when WM_QUIT came, and 1 when GetMessageW
// failed.
int TWinForm::RunMainLoop()
{
    if (closed_)
        return 0;
    if (!Visible())
        Show();
    MSG msg;
    while (!closed_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0)
            return got == 0 ? int(msg.wParam) : 1;
        if (!WinPreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}

// For a child window the menu parameter carries the id that WM_COMMAND later reports. A control
// placed under another parent sends its messages to that parent, not directly to this window.
HWND TWinForm::AddControl(const wchar_t* windowClass, const std::string& text, DWORD style, int x,
                          int y, int width, int height, int id, HWND parent, DWORD exStyle)
{
    Create();
    const HWND control = CreateWindowExW(
        exStyle, windowClass, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width,
        height, parent ? parent : hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        GetModuleHandleW(nullptr), nullptr);
    if (!control)
        throw std::runtime_error("a control could not be created");
    // Controls start with the system's old font, so each is handed the window's. The font remains
    // the window's property and must outlive the control.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

HWND TWinForm::AddPaintBox(int x, int y, int width, int height,
                           std::function<void(HDC, int, int)> paint, HWND parent)
{
    Create();
    auto* data = new PaintBoxData{std::move(paint)};
    const HWND box = CreateWindowExW(0, PaintBoxClass, L"", WS_CHILD | WS_VISIBLE, x, y, width,
                                     height, parent ? parent : hwnd_, nullptr,
                                     GetModuleHandleW(nullptr), data);
    if (!box) {
        delete data;
        throw std::runtime_error("a paint box could not be created");
    }
    return box;
}

void TWinForm::SetDefaultButton(HWND button)
{
    // Only one button may look like the default. The earlier one may have been destroyed in the
    // meantime, hence IsWindow.
    if (defaultButton_ && defaultButton_ != button && IsWindow(defaultButton_))
        SendMessageW(defaultButton_, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    defaultButton_ = button;
    if (button)
        SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void TWinForm::SetCancelButton(HWND button) { cancelButton_ = button; }

void TWinForm::WhenPainted(std::function<void()> handler)
{
    // painted_ stays true after the window is hidden, so the visibility counts as well: a handler
    // given to a hidden window waits for the first paint of the next showing.
    if (painted_ && Visible()) {
        WinRunHandler(handler);
        return;
    }
    afterPaint_.push_back(std::move(handler));
}

void TWinForm::ClickButton(HWND button)
{
    // The keyboard must not reach a button that the mouse could not click. A null button, where no
    // default or cancel button is set, also ends here.
    if (!button || !IsWindowEnabled(button) || !IsWindowVisible(button))
        return;
    // The same message a real click sends to the parent, so that Command cannot tell a key from
    // the mouse.
    SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// --- keys ---------------------------------------------------------------------------

bool TWinForm::PreTranslate(MSG& msg)
{
    // The order matters: KeyDown comes first and can take any key, then Escape and Return, and the
    // dialog navigation gets what is left. If KeyDown throws, the key counts as not taken.
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        bool taken = false;
        WinRunHandler([&] { taken = KeyDown(msg.wParam, msg.hwnd); });
        if (taken)
            return true;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            if (!ModifierDown())
                ClickButton(cancelButton_);
            // Taken even with a modifier or without a cancel button; otherwise IsDialogMessageW
            // would turn Escape into an IDCANCEL command.
            return true;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
            const HWND focused = GetFocus();
            // The focus may be in another window of the thread, so the button must belong to this
            // one. Return is used up even if the button clicked is disabled, so an edit field does
            // not receive it.
            if (IsPushButton(focused) && GetAncestor(focused, GA_ROOT) == hwnd_)
                ClickButton(focused);
            else
                ClickButton(defaultButton_);
            return true;
        }
    }
    // Tab and the arrows between the controls, mnemonics.
    return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

bool WinPreTranslate(MSG& msg)
{
    // Messages posted to the thread have no window and go straight to the dispatching. GA_ROOT
    // climbs through parents but not owners, so a key in an owned dialog reaches that dialog and
    // not the window behind it.
    if (!msg.hwnd)
        return false;
    TWinForm* form = TWinForm::FromHandle(GetAncestor(msg.hwnd, GA_ROOT));
    return form && form->PreTranslate(msg);
}

// Handlers run from in here, so the caller must expect its window to be closed, or its own command
// to be started again, before this returns.
void WinProcessMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Put back for the message loop outside. Without the return this loop would fetch and
            // repost it forever.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        if (!WinPreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// --- messages -----------------------------------------------------------------------

LRESULT CALLBACK TWinForm::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE brings the pointer that Create passed. A few messages, WM_GETMINMAXINFO among
    // them, arrive before it; they find no form and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TWinForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        form->hwnd_ = hwnd;
    }
    auto* form = reinterpret_cast<TWinForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TWinForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Message sees everything first, even the two private messages and those sent during creation,
    // before FormCreate has run. A value it returns replaces the handling below; if it throws, the
    // handling goes on as if it had returned none.
    std::optional<LRESULT> own;
    WinRunHandler([&] { own = Message(message, wParam, lParam); });
    if (own)
        return *own;

    switch (message) {
    case WM_ERASEBKGND: return 1; // WM_PAINT paints everything
    case WM_PAINT: {
        PaintBuffered(hwnd_, [this](HDC dc, int width, int height) {
            const RECT all{0, 0, width, height};
            FillRect(dc, &all, background_);
            WinRunHandler([&] { Paint(dc); });
        });
        // The handlers are run by a posted message and not here, so that they start after the
        // painting has ended and the picture is on the screen.
        if (!painted_) {
            painted_ = true;
            PostMessageW(hwnd_, PaintedMessage, 0, 0);
        }
        return 0;
    }
    // Leaves painted_ alone: a picture taken for someone else does not start the handlers that
    // wait for the first paint.
    case WM_PRINTCLIENT: {
        // The window's picture into another device context (PrintWindow, tests).
        const HDC dc = reinterpret_cast<HDC>(wParam);
        RECT all;
        GetClientRect(hwnd_, &all);
        FillRect(dc, &all, background_);
        WinRunHandler([&] { Paint(dc); });
        return 0;
    }
    case PaintedMessage: {
        // The list is emptied before the handlers run, so one that calls WhenPainted again cannot
        // change the list being walked through.
        auto handlers = std::exchange(afterPaint_, {});
        for (const auto& handler : handlers)
            WinRunHandler(handler);
        return 0;
    }
    case RunModalHookMessage:
        // If showing 1 closes before its loop runs, its message stays queued with the number 1.
        // Showing 2 has raised the counter to 2, so the old message is ignored and the hook runs
        // once, for number 2.
        if (modal_ && wParam == WPARAM(modalShowings_))
            RunWinModalHook(hwnd_);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Labels, check boxes and group boxes stand on the window's colour.
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, Color());
        SetBkMode(dc, TRANSPARENT);
        // The system fills the control's background with the returned brush and does not delete
        // it; it stays the window's.
        return reinterpret_cast<LRESULT>(background_);
    }
    case WM_COMMAND: {
        const HWND control = reinterpret_cast<HWND>(lParam);
        if (!control) {
            // IDOK and IDCANCEL from the dialog navigation: Return and Escape
            // are taken before it, so these come from elsewhere (the system menu).
            if (LOWORD(wParam) == IDCANCEL)
                ClickButton(cancelButton_);
            return 0;
        }
        WinRunHandler([&] { Command(LOWORD(wParam), HIWORD(wParam), control); });
        return 0;
    }
    // The dialog navigation asks this way which button is the default; 0 means none.
    case DM_GETDEFID:
        if (defaultButton_)
            return MAKELRESULT(GetDlgCtrlID(defaultButton_), DC_HASDEFID);
        return 0;
    case WM_CLOSE:
        // Not passed on to DefWindowProcW, which would destroy the window instead of hiding it.
        Close();
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}
