#include "ui/win/WinDialogs.h"

#include "core/Texts.h"
#include "ui/win/WinForm.h"

#include <utility>

namespace {
WinMessageBoxHook g_boxHook;
WinModalHook g_modalHook;
HHOOK g_nameButtons = nullptr;

// The system names a box's buttons in its own language; they speak the
// program's, like the text above them. The hook lives for one box: it names
// the buttons of the first window that is activated, the box.
LRESULT CALLBACK NameButtons(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && g_nameButtons) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        const std::pair<int, const char*> names[] = {
            {IDOK, "OK"},
            {IDCANCEL, GermanOrEnglish("Abbrechen", "Cancel")},
            {IDYES, GermanOrEnglish("&Ja", "&Yes")},
            {IDNO, GermanOrEnglish("&Nein", "&No")},
        };
        for (const auto& [id, name] : names)
            if (HWND button = GetDlgItem(box, id))
                SetWindowTextW(button, Wide(name).c_str());
        const HHOOK self = std::exchange(g_nameButtons, nullptr);
        const LRESULT next = CallNextHookEx(self, code, wParam, lParam);
        UnhookWindowsHookEx(self);
        return next;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
} // namespace

void SetWinMessageBoxHook(WinMessageBoxHook hook) { g_boxHook = std::move(hook); }
void SetWinModalHook(WinModalHook hook) { g_modalHook = std::move(hook); }

void RunWinModalHook(HWND window)
{
    if (g_modalHook) {
        WinModalHook hook = g_modalHook; // the hook may replace itself
        hook(window);
    }
}

int WinMessageBox(HWND owner, const std::string& text, const std::string& title, unsigned style)
{
    if (g_boxHook)
        return g_boxHook(WinMessageBoxRequest{owner, title, text, style});
    if (!owner)
        owner = GetActiveWindow();
    if (!g_nameButtons)
        g_nameButtons = SetWindowsHookExW(WH_CBT, NameButtons, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxW(owner, Wide(text).c_str(), Wide(title).c_str(), style);
    if (g_nameButtons) // the box never came up
        UnhookWindowsHookEx(std::exchange(g_nameButtons, nullptr));
    return answer;
}

int WinProgramMessageBox(HWND owner, const std::string& text, unsigned style)
{
    return WinMessageBox(owner, text, ProgramTitle, style);
}

void WinErrorBox(const std::string& text)
{
    WinMessageBox(nullptr, text, ProgramTitle, MB_ICONERROR | MB_OK);
}

void WinShowCurrentException() { WinErrorBox(CurrentExceptionText()); }

void WinRunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        WinShowCurrentException();
    }
}
