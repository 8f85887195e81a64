#include "order/win/WinPrint.h"

#include "core/Texts.h"
#include "order/win/WinPagePrint.h"
#include "ui/win/WinForm.h"

// Lean Windows headers leave out what PRINTDLGEX needs (its callback
// interfaces are COM's).
#include <objbase.h>

#include <cderr.h>
#include <commdlg.h>
#include <winspool.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

WinPrintHook g_printHook;
WinPrintDialogHook g_dialogHook;

// The system's words for an error code, without the trailing line break.
std::string SystemText(DWORD code)
{
    if (code == 0)
        return {};
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty()) {
        char number[40];
        std::snprintf(number, sizeof number, "Windows error %lu", static_cast<unsigned long>(code));
        return number;
    }
    return Narrow(text);
}

TWinPrintResult Failed(PrintFailure reason, const std::wstring& printer, std::string detail)
{
    TWinPrintResult result;
    result.Outcome = TWinPrintOutcome::Failed;
    result.Error.reason = reason;
    result.Error.printer = Narrow(printer);
    result.Error.detail = std::move(detail);
    return result;
}

TWinPrintResult Cancelled() { return {}; }

// A printer's device context, deleted with this.
struct TPrinterDc {
    HDC dc = nullptr;
    std::wstring printer;
    TPrinterDc() = default;
    TPrinterDc(const TPrinterDc&) = delete;
    TPrinterDc& operator=(const TPrinterDc&) = delete;
    ~TPrinterDc()
    {
        if (dc)
            DeleteDC(dc);
    }
};

// What the print dialog left: the printer and its settings, or why not.
struct TChoice {
    enum class TAnswer { Print, Cancel, Fail } Answer = TAnswer::Cancel;
    std::wstring Printer;
    std::vector<BYTE> DevMode; // the dialog's settings; empty: the printer's own
    HDC Dc = nullptr;          // the dialog's device context, when it made one
    TWinPrintResult Failure;   // when Fail
};

std::vector<BYTE> CopyDevMode(HGLOBAL handle)
{
    std::vector<BYTE> copy;
    if (!handle)
        return copy;
    if (const auto* mode = static_cast<const DEVMODEW*>(GlobalLock(handle))) {
        const auto* bytes = reinterpret_cast<const BYTE*>(mode);
        copy.assign(bytes, bytes + mode->dmSize + mode->dmDriverExtra);
        GlobalUnlock(handle);
    }
    return copy;
}

std::wstring DeviceName(HGLOBAL devNames)
{
    std::wstring name;
    if (!devNames)
        return name;
    if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames))) {
        name = reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset;
        GlobalUnlock(devNames);
    }
    return name;
}

// A failure of the dialog itself, after CommDlgExtendedError.
TChoice DialogFailure(DWORD code)
{
    TChoice choice;
    choice.Answer = TChoice::TAnswer::Fail;
    if (code == PDERR_NODEFAULTPRN) {
        choice.Failure = Failed(PrintFailure::NoPrinter, {}, {});
    } else {
        char text[64];
        std::snprintf(text, sizeof text, "print dialog error 0x%04lX", static_cast<unsigned long>(code));
        choice.Failure = Failed(PrintFailure::CannotOpen, {}, text);
    }
    return choice;
}

// The newer print dialog; nothing when it cannot be shown (no owner window,
// or a system without it).
std::optional<TChoice> ShowPrintDialogEx(HWND owner)
{
    if (!owner || !IsWindow(owner))
        return std::nullopt;
    PRINTDLGEXW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // One copy unless the user asks for more, which the driver then makes;
    // no page ranges, no selection: the order form is one page.
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE |
                   PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nCopies = 1;
    dialog.nStartPage = START_PAGE_GENERAL;
    const HRESULT shown = PrintDlgExW(&dialog);
    if (FAILED(shown))
        return std::nullopt;
    TChoice choice;
    if (dialog.dwResultAction == PD_RESULT_PRINT) {
        choice.Answer = TChoice::TAnswer::Print;
        choice.Printer = DeviceName(dialog.hDevNames);
        choice.DevMode = CopyDevMode(dialog.hDevMode);
        choice.Dc = dialog.hDC;
    } else if (dialog.hDC) {
        DeleteDC(dialog.hDC);
    }
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    return choice;
}

TChoice ShowPrintDialog(HWND owner)
{
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nCopies = 1;
    dialog.nFromPage = dialog.nToPage = dialog.nMinPage = dialog.nMaxPage = 1;
    if (!PrintDlgW(&dialog)) {
        const DWORD error = CommDlgExtendedError();
        return error == 0 ? TChoice{} : DialogFailure(error);
    }
    TChoice choice;
    choice.Answer = TChoice::TAnswer::Print;
    choice.Printer = DeviceName(dialog.hDevNames);
    choice.DevMode = CopyDevMode(dialog.hDevMode);
    choice.Dc = dialog.hDC;
    if (dialog.hDevMode)
        GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames)
        GlobalFree(dialog.hDevNames);
    return choice;
}

TChoice ChoosePrinter(HWND owner)
{
    if (g_dialogHook) {
        TChoice choice;
        if (std::optional<std::wstring> printer = g_dialogHook(owner)) {
            choice.Answer = TChoice::TAnswer::Print;
            choice.Printer = std::move(*printer);
        }
        return choice;
    }
    if (std::optional<TChoice> choice = ShowPrintDialogEx(owner))
        return std::move(*choice);
    return ShowPrintDialog(owner);
}

// The printer's settings as chosen (or its own), asking the driver for the
// print resolution: validated by the driver, which keeps its own resolution
// when it has no such one. Empty with Error set when the printer cannot be
// opened.
std::vector<BYTE> SettingsAtPrintResolution(const std::wstring& printer, const std::vector<BYTE>& chosen,
                                            DWORD& error)
{
    error = 0;
    HANDLE handle = nullptr;
    std::wstring name = printer;
    SetLastError(0);
    if (!OpenPrinterW(name.data(), &handle, nullptr)) {
        error = GetLastError();
        if (error == 0)
            error = ERROR_INVALID_PRINTER_NAME;
        return {};
    }
    std::vector<BYTE> settings;
    const LONG size = DocumentPropertiesW(nullptr, handle, name.data(), nullptr, nullptr, 0);
    if (size >= static_cast<LONG>(sizeof(DEVMODEW))) {
        std::vector<BYTE> wanted = chosen;
        settings.resize(static_cast<std::size_t>(size));
        auto* out = reinterpret_cast<DEVMODEW*>(settings.data());
        if (wanted.size() < sizeof(DEVMODEW)) {
            if (DocumentPropertiesW(nullptr, handle, name.data(), out, nullptr, DM_OUT_BUFFER) == IDOK)
                wanted = settings;
            else
                wanted.clear();
        }
        if (wanted.size() >= sizeof(DEVMODEW)) {
            auto* in = reinterpret_cast<DEVMODEW*>(wanted.data());
            in->dmPrintQuality = WinPrintResolution;
            in->dmYResolution = WinPrintResolution;
            in->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
            if (DocumentPropertiesW(nullptr, handle, name.data(), out, in, DM_IN_BUFFER | DM_OUT_BUFFER) !=
                IDOK)
                settings = chosen; // the driver refused the merge: the settings as they were
        } else {
            settings = chosen;
        }
    } else {
        settings = chosen;
    }
    ClosePrinter(handle);
    return settings;
}

// The printout on an open printer device context: the document, its pages,
// each step checked. Only a document that the printer took whole counts.
TWinPrintResult PrintOn(HDC dc, const std::wstring& printer, const std::string& title, const TPrintPage& page)
{
    const std::wstring name = Wide(title.empty() ? std::string(ProgramTitle) : title);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = name.c_str();
    SetLastError(0);
    if (StartDocW(dc, &document) <= 0)
        return Failed(PrintFailure::Rejected, printer, SystemText(GetLastError()));

    auto abandon = [&](PrintFailure reason, DWORD error) {
        AbortDoc(dc);
        return Failed(reason, printer, SystemText(error));
    };
    SetLastError(0);
    if (StartPage(dc) <= 0)
        return abandon(PrintFailure::WriteFailed, GetLastError());
    {
        // Drawn in units of the print resolution even where the driver
        // keeps a resolution of its own: the page keeps its proportions.
        TGdiPagePrint replay(dc, GdiPrinterAreaAt(dc, WinPrintResolution), [dc]() -> const char* {
            SetLastError(0);
            if (EndPage(dc) <= 0)
                return "EndPage";
            SetLastError(0);
            if (StartPage(dc) <= 0)
                return "StartPage";
            GdiPrinterAreaAt(dc, WinPrintResolution);
            return nullptr;
        });
        if (!replay.Print(page)) {
            const DWORD error = replay.Failure().Error;
            return abandon(PrintFailure::WriteFailed, error);
        }
    }
    SetLastError(0);
    if (EndPage(dc) <= 0)
        return abandon(PrintFailure::WriteFailed, GetLastError());
    SetLastError(0);
    if (EndDoc(dc) <= 0)
        return abandon(PrintFailure::Rejected, GetLastError());
    TWinPrintResult printed;
    printed.Outcome = TWinPrintOutcome::Printed;
    return printed;
}

} // namespace

void SetWinPrintHook(WinPrintHook hook) { g_printHook = std::move(hook); }

void SetWinPrintDialogHook(WinPrintDialogHook hook) { g_dialogHook = std::move(hook); }

TWinPrintResult WinPrintPage(HWND owner, const std::string& title, const TPrintPage& page)
{
    if (g_printHook)
        return g_printHook(owner, title, page);

    TChoice choice = ChoosePrinter(owner);
    TPrinterDc target;
    target.dc = choice.Dc; // deleted with target whatever happens next
    target.printer = choice.Printer;
    if (choice.Answer == TChoice::TAnswer::Cancel)
        return Cancelled();
    if (choice.Answer == TChoice::TAnswer::Fail)
        return choice.Failure;
    if (choice.Printer.empty())
        return Failed(PrintFailure::NoPrinter, {}, {});

    DWORD error = 0;
    const std::vector<BYTE> settings = SettingsAtPrintResolution(choice.Printer, choice.DevMode, error);
    const auto* mode = settings.size() >= sizeof(DEVMODEW) ? reinterpret_cast<const DEVMODEW*>(settings.data())
                                                            : nullptr;
    if (target.dc) {
        // The dialog's device context, switched to the print resolution
        // before the document begins; where the driver will not, it stays.
        if (mode)
            ResetDCW(target.dc, mode);
    } else {
        if (error != 0)
            return Failed(PrintFailure::CannotOpen, choice.Printer, SystemText(error));
        SetLastError(0);
        target.dc = CreateDCW(L"WINSPOOL", choice.Printer.c_str(), nullptr, mode);
        if (!target.dc)
            return Failed(PrintFailure::CannotOpen, choice.Printer, SystemText(GetLastError()));
    }
    return PrintOn(target.dc, choice.Printer, title, page);
}
