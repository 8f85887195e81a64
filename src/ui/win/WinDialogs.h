#pragma once
// Message boxes, modal showing and the error report of the native Windows
// windows. Every box and every modal showing goes through here, so that tests
// can answer them without a person (SetWinMessageBoxHook, SetWinModalHook).
// The boxes' buttons speak the program's language, whatever the system's.
#include "ui/ErrorReport.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>

struct WinMessageBoxRequest {
    HWND owner; // may be null
    std::string title;
    std::string text;
    unsigned style; // MB_OK, MB_ICONWARNING, ...
};

// Shows a message box (UTF-8 texts) and returns the answer (IDOK, IDYES, ...).
// With no owner the box belongs to the thread's active window.
int WinMessageBox(HWND owner, const std::string& text, const std::string& title, unsigned style);
// The program's message box: titled "Glyphora Starter Edition".
int WinProgramMessageBox(HWND owner, const std::string& text, unsigned style);
// An error box: no owner, error icon, OK.
void WinErrorBox(const std::string& text);

// The error report: the exception's text (ui/ErrorReport.h, where the
// windows set its wording) in an error box; the program goes on.
void WinShowCurrentException(); // call inside a catch block
// Runs a handler the way the message loop does: an escaping exception is reported.
void WinRunHandler(const std::function<void()>& handler);

// --- test hooks ---------------------------------------------------------------
// When set, message boxes are not shown: the hook gets the request and returns the answer.
using WinMessageBoxHook = std::function<int(const WinMessageBoxRequest&)>;
void SetWinMessageBoxHook(WinMessageBoxHook hook);
// When set, the hook runs inside the modal loop of every modal showing, once
// the window is up; it may act on the window and must close it in the end.
using WinModalHook = std::function<void(HWND)>;
void SetWinModalHook(WinModalHook hook);
// The modal hook, for the window base; runs nothing when unset.
void RunWinModalHook(HWND window);
