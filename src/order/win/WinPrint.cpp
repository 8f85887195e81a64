#include "order/win/WinPrint.h"

#include <utility>

namespace {
WinPrintHook g_printHook;
} // namespace

void SetWinPrintHook(WinPrintHook hook) { g_printHook = std::move(hook); }

TWinPrintResult WinPrintPage(HWND owner, const std::string& title, const TPrintPage& page)
{
    if (g_printHook)
        return g_printHook(owner, title, page);
    // Not yet: the print dialog and the GDI printout follow. Until then no
    // printout is ever reported as done.
    TWinPrintResult result;
    result.Outcome = TWinPrintOutcome::Failed;
    result.Error.reason = PrintFailure::NoPrinter;
    return result;
}
