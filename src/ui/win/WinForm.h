#pragma once
// The base of every native Windows window. A window derives from TWinForm,
// hands its design to the constructor, creates its controls in FormCreate and
// overrides the handlers it needs:
//
//     class TWinFontWindow : public TWinForm {
//     public:
//         TWinFontWindow(TWinForm* owner) : TWinForm(owner, {.clientWidth = 630, ...}) {}
//         void FormCreate() override;   // AddControl(...), SetDefaultButton(...)
//         bool Command(int id, int code, HWND control) override;
//         void Paint(HDC dc) override;
//     };
//     window.Create(); window.ShowModal();
//
// The base gives the window the program's icon, its frame, a fixed client
// size, the background colour, the design font (see WinWindowFont) and the
// centring on the screen, and runs every handler through the error report
// (WinDialogs.h): an exception in a handler is shown and the program goes on.
// Keys: Tab and the arrows move between controls, Return clicks the default
// button (or the focused one), and Escape, without Shift, Ctrl or Alt, clicks
// the cancel button; KeyDown sees every key first.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The frame of a window.
enum class TWinFrame {
    MainWindow, // a window of its own: title bar with the close box only
    Dialog,     // a dialog box: fixed border, system menu and close box
};

struct TWinFormDesign {
    int clientWidth = 0, clientHeight = 0; // the client area; the user cannot resize it
    COLORREF color = CLR_INVALID;          // background; CLR_INVALID: the system's dialog colour
    TWinFrame frame = TWinFrame::Dialog;
    // The window font "MS Sans Serif" (Tahoma where installed): FontPixels
    // high when not 0, else FontPoints.
    int fontPoints = 8;
    int fontPixels = 0;
    bool centred = true; // centred on the screen whenever it is shown
};

// The font name the windows are drawn with: "Tahoma" where the system lists it
// among its fonts (asked once per run), else the design's "MS Sans Serif".
const std::string& WinWindowFontName();
// A font of the window font's name; Pixels > 0: that many pixels high, else
// Points. The caller owns it (DeleteObject).
HFONT NewWinFont(const std::string& name, int points, int pixels, bool bold = false);

// UTF-8 and the system's UTF-16.
std::wstring Wide(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// A window whose texts follow the interface language: the main window calls
// one of the two on every language switch (and once when it is first shown).
class TWinTextWindow {
public:
    virtual ~TWinTextWindow() = default;
    virtual void SetEnglish() = 0;
    virtual void SetGerman() = 0;
};

class TWinForm {
public:
    TWinForm(TWinForm* owner, const TWinFormDesign& design);
    virtual ~TWinForm();
    TWinForm(const TWinForm&) = delete;
    TWinForm& operator=(const TWinForm&) = delete;

    // Creates the window (hidden) and runs FormCreate. Idempotent.
    void Create();
    HWND Handle() const { return hwnd_; }
    TWinForm* Owner() const { return owner_; }
    // The window font of the design (WinWindowFont's name); owned by the window.
    HFONT Font() const { return font_; }
    const TWinFormDesign& Design() const { return design_; }
    COLORREF Color() const;

    void SetCaption(const std::string& caption);
    std::string Caption() const;

    // Shows the window without waiting (the main window): FormShow, centring,
    // showing, FormActivate.
    void Show();
    // Shows the window modally: its owner and the thread's other windows are
    // disabled until it closes. Returns the modal result (IDCANCEL when it was
    // closed without one). Runs the modal hook (WinDialogs.h) once it is up.
    int ShowModal();
    bool IsModal() const { return modal_; }
    // The current showing was closed (a modal window stays on screen until
    // its loop sees that, after the message that closed it).
    bool Closed() const { return closed_; }
    bool Visible() const;
    // Ends a modal showing with Result (after FormCloseQuery allowed it).
    void SetModalResult(int result);
    // Asks FormCloseQuery; when allowed: FormClose, then the window is hidden
    // (and a modal showing ends with IDCANCEL, a main window's loop ends).
    // Returns whether it closed.
    bool Close();

    // Shows the window (unless it shows already) and runs the message loop
    // until it has closed; at once when it was closed already.
    int RunMainLoop();

    // A child control: Class is a Win32 class name (L"BUTTON", WC_LISTBOXW,
    // ...); it gets the window font and the id. Parent null: this window.
    HWND AddControl(const wchar_t* windowClass, const std::string& text, DWORD style, int x,
                    int y, int width, int height, int id, HWND parent = nullptr,
                    DWORD exStyle = 0);
    // A child that the window paints: Paint gets its device context and size.
    HWND AddPaintBox(int x, int y, int width, int height,
                     std::function<void(HDC, int width, int height)> paint,
                     HWND parent = nullptr);
    // The button that Return clicks where no other button has the focus; the
    // one that Escape clicks. Null: none.
    void SetDefaultButton(HWND button);
    void SetCancelButton(HWND button);
    HWND DefaultButton() const { return defaultButton_; }
    HWND CancelButton() const { return cancelButton_; }

    // Runs Handler once the window has painted for the first time after it
    // was shown (at once when it has already).
    void WhenPainted(std::function<void()> handler);

    static TWinForm* FromHandle(HWND hwnd);

protected:
    // --- handlers: the defaults do nothing -------------------------------------
    // Once, when the window is created: create the controls here.
    virtual void FormCreate() {}
    // On every showing, before the window appears and is centred.
    virtual void FormShow() {}
    // After FormShow, once per showing.
    virtual void FormActivate() {}
    // Whether the window may close now; then FormClose.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}
    // The window's own painting, over its background (double-buffered).
    virtual void Paint(HDC dc) { (void)dc; }
    // WM_COMMAND from a control; true when handled.
    virtual bool Command(int id, int code, HWND control)
    {
        (void)id, (void)code, (void)control;
        return false;
    }
    // Every key press of the window and its controls, before anything else;
    // true when taken (it then goes nowhere else).
    virtual bool KeyDown(WPARAM key, HWND control)
    {
        (void)key, (void)control;
        return false;
    }
    // Any other message (mouse, owner drawing, ...); a value when handled.
    virtual std::optional<LRESULT> Message(UINT message, WPARAM wParam, LPARAM lParam)
    {
        (void)message, (void)wParam, (void)lParam;
        return std::nullopt;
    }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    friend bool WinPreTranslate(MSG& msg);
    bool PreTranslate(MSG& msg);
    void CentreOnScreen();
    void ShowOnScreen();
    void ClickButton(HWND button);

    TWinForm* owner_;
    TWinFormDesign design_;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    HBRUSH background_ = nullptr;
    HWND defaultButton_ = nullptr;
    HWND cancelButton_ = nullptr;
    bool modal_ = false;
    int modalResult_ = 0;
    unsigned modalShowings_ = 0; // counts the modal showings, for the modal hook
    bool closed_ = false;
    bool painted_ = false;
    std::vector<std::function<void()>> afterPaint_;
};

// The message loop's step for one message: the keys of the window base
// (KeyDown, Return, Escape, Tab). True when it was taken.
bool WinPreTranslate(MSG& msg);
// Handles the messages that are waiting and returns (for long runs that keep
// their windows painted).
void WinProcessMessages();
