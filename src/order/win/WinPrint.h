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
#include <string>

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
// user chose, as a document titled Title (UTF-8).
TWinPrintResult WinPrintPage(HWND owner, const std::string& title, const TPrintPage& page);

// --- test hooks ---------------------------------------------------------------
// When set, WinPrintPage does not run: the hook gets its arguments and gives
// the result (for the windows' tests, which need no printer).
using WinPrintHook =
    std::function<TWinPrintResult(HWND owner, const std::string& title, const TPrintPage& page)>;
void SetWinPrintHook(WinPrintHook hook);
