#pragma once
// The order form's printout through the Windows print system: the standard
// print dialog, then the page description (order/PrintPage.h) replayed with
// GDI on the printer chosen. A printout counts only when the whole document
// was handed to the printer (StartDoc, every page, EndDoc); anything less is
// a failure with the printer's name and the system's reason.
#include "order/PrintError.h"
#include "order/PrintPage.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// The resolution a printout is asked for: the page helper's line pitch is
// designed for it. A driver that offers no such resolution prints at its own
// (the device context's LOGPIXELS), with the same layout in proportion.
constexpr int WinPrintResolution = 600;

enum class TWinPrintOutcome {
    Printed,   // the whole document went to the printer
    Cancelled, // the user left the print dialog without printing; nothing happened
    Failed,    // the printer failed: Error says which and why; nothing counts as printed
};

struct TWinPrintResult {
    TWinPrintOutcome Outcome = TWinPrintOutcome::Cancelled;
    PrintError Error; // set when Failed
};

// Shows the print dialog owned by Owner and prints Page on the printer the
// user chose, as a document titled Title (UTF-8). The dialog is the system's
// newer one (PrintDlgEx) where it can be shown, else the older PrintDlg (a
// window without owner always gets the older one).
TWinPrintResult WinPrintPage(HWND owner, const std::string& title, const TPrintPage& page);

// --- test hooks ---------------------------------------------------------------
// When set, WinPrintPage does not run: the hook gets its arguments and gives
// the result (for the windows' tests, which need no printer).
using WinPrintHook =
    std::function<TWinPrintResult(HWND owner, const std::string& title, const TPrintPage& page)>;
void SetWinPrintHook(WinPrintHook hook);
// When set, no print dialog is shown: the hook gets the owner and names the
// printer the user chose (as Windows names it); nothing means the user
// cancelled. The printout then goes on as after the dialog.
using WinPrintDialogHook = std::function<std::optional<std::wstring>(HWND owner)>;
void SetWinPrintDialogHook(WinPrintDialogHook hook);
