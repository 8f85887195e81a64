// The order form printed through Windows onto the queues of a private cupsd
// (scripts/cups-test-server.sh), which winspool lists as printers under Wine.
// Run by winprint-cups.sh, which starts the cupsd, points CUPS_SERVER at it
// and afterwards reads every printout that these tests leave in
// GLYPHORA_WINPRINT_READBACK (NAME.ps) as text, looking for each line of
// NAME.expect in it.
#include "order/PrtcartLogic.h"
#include "order/win/WinPrint.h"
#include "ui/win/WinForm.h"

#include "GermanOrder.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// A folder the wrapper named in the environment (as Wine sees it, Z:...).
std::string Folder(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? value : "";
}

std::string OutputOf(const std::string& queue) { return Folder("GLYPHORA_WINPRINT_OUTPUT") + "\\" + queue; }

std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The document the queue wrote, once it is complete (Wine's PostScript ends
// with %%EOF); nothing when none came within 30 seconds.
std::optional<std::string> WaitForDocument(const std::string& queue)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        if (std::optional<std::string> document = ReadFile(OutputOf(queue))) {
            std::string end = *document;
            while (!end.empty() && (end.back() == '\n' || end.back() == '\r'))
                end.pop_back();
            if (end.size() >= 5 && end.compare(end.size() - 5, 5, "%%EOF") == 0)
                return document;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

// Leaves a printout for the wrapper to read as text, with the lines that it
// must hold.
void ReadBackLater(const std::string& name, const std::string& document, const std::vector<std::string>& lines)
{
    const std::string folder = Folder("GLYPHORA_WINPRINT_READBACK");
    std::ofstream(folder + "\\" + name + ".ps", std::ios::binary) << document;
    std::ofstream expect(folder + "\\" + name + ".expect", std::ios::binary);
    for (const std::string& line : lines)
        expect << line << "\n";
}


// What the order form above must show when read back.
const std::vector<std::string> GermanOrderLines = {
    "Bestellung", "Jürgen Weiß", "Hauptstraße 5", "10115 Berlin", "1 * Fontkiste Profi-CD 5",
    "Gesamtbetrag", "59,95", "Kartennummer 5500 0000 0000 0004",
};

class WinPrintCups : public testing::Test {
protected:
    void SetUp() override
    {
        if (Folder("GLYPHORA_WINPRINT_OUTPUT").empty() || Folder("GLYPHORA_WINPRINT_READBACK").empty())
            GTEST_FAIL() << "run through winprint-cups.sh, which starts the private cupsd";
        DeleteFileA(OutputOf("glyphora-ps").c_str());
    }
    void TearDown() override { SetWinPrintDialogHook({}); }

    static void Choose(const std::wstring& printer)
    {
        SetWinPrintDialogHook([printer](HWND) { return std::optional<std::wstring>(printer); });
    }
};

TEST_F(WinPrintCups, TheQueuesArePrinters)
{
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed ? needed : 1);
    ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count));
    std::vector<std::wstring> names;
    for (DWORD i = 0; i < count; ++i)
        names.push_back(reinterpret_cast<PRINTER_INFO_4W*>(buffer.data())[i].pPrinterName);
    for (const wchar_t* queue : {L"glyphora-file", L"glyphora-ps", L"glyphora-rejecting"})
        EXPECT_NE(std::find(names.begin(), names.end(), queue), names.end()) << Narrow(queue);
}

TEST_F(WinPrintCups, PrintsTheOrderFormAt600Dpi)
{
    Choose(L"glyphora-ps");
    const TWinPrintResult result = WinPrintPage(nullptr, "Bestellung Jürgen Weiß", OrderFormPage(GermanOrder()));
    ASSERT_EQ(result.Outcome, TWinPrintOutcome::Printed) << result.Error.printer << ": " << result.Error.detail;
    const std::optional<std::string> document = WaitForDocument("glyphora-ps");
    ASSERT_TRUE(document) << "the queue wrote nothing";
    EXPECT_EQ(document->rfind("%!PS-Adobe-3.0", 0), 0u);
    // The queue's own resolution is 300 dpi; the printout asked for 600.
    EXPECT_NE(document->find("72 600 div 72 600 div scale"), std::string::npos);
    EXPECT_NE(document->find("%%Pages: 1\n"), std::string::npos);
    ReadBackLater("order-form", *document, GermanOrderLines);
}

TEST_F(WinPrintCups, AQueueThatRefusesTheJobFails)
{
    Choose(L"glyphora-rejecting");
    const TWinPrintResult result = WinPrintPage(nullptr, "Bestellung", OrderFormPage(GermanOrder()));
    EXPECT_EQ(result.Outcome, TWinPrintOutcome::Failed);
    EXPECT_EQ(result.Error.reason, PrintFailure::Rejected);
    EXPECT_EQ(result.Error.printer, "glyphora-rejecting");
    std::printf("glyphora-rejecting: the system's reason \"%s\"\n", result.Error.detail.c_str());
}

// --- the real print dialogs, their Print button pressed through messages ---------

struct TDialogSeen {
    bool found = false;
    bool propertySheet = false; // PrintDlgEx's pages, else PrintDlg's one dialog
    std::wstring caption;
};
TDialogSeen g_seen;
bool g_pressPrint = true;

// Runs inside the dialog's message loop: once the dialog is up, presses its
// Print (or Cancel) button.
void CALLBACK PressButton(HWND, UINT, UINT_PTR timer, DWORD)
{
    struct TFind {
        HWND dialog = nullptr;
    } find;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t cls[16] = {};
            GetClassNameW(window, cls, 16);
            if (lstrcmpW(cls, L"#32770") == 0 && IsWindowVisible(window)) {
                reinterpret_cast<TFind*>(data)->dialog = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    if (!find.dialog)
        return;
    // Print (PrintDlg calls it OK) and Cancel are the dialog's IDOK and IDCANCEL.
    const HWND button = GetDlgItem(find.dialog, g_pressPrint ? IDOK : IDCANCEL);
    if (!button || !IsWindowVisible(button))
        return; // not complete yet
    KillTimer(nullptr, timer);
    g_seen.found = true;
    g_seen.propertySheet = FindWindowExW(find.dialog, nullptr, L"SysTabControl32", nullptr) != nullptr;
    wchar_t caption[128] = {};
    GetWindowTextW(find.dialog, caption, 128);
    g_seen.caption = caption;
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

class WinPrintDialog : public WinPrintCups {
protected:
    void SetUp() override
    {
        WinPrintCups::SetUp();
        ASSERT_TRUE(SetDefaultPrinterW(L"glyphora-ps"));
        owner_ = CreateWindowExW(0, L"STATIC", L"Bestellformular", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
        g_seen = {};
    }
    void TearDown() override
    {
        DestroyWindow(owner_);
        WinPrintCups::TearDown();
    }

    TWinPrintResult PrintThroughDialog(HWND owner, bool pressPrint)
    {
        g_pressPrint = pressPrint;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, PressButton);
        const TWinPrintResult result = WinPrintPage(owner, "Bestellung", OrderFormPage(GermanOrder()));
        KillTimer(nullptr, timer);
        return result;
    }

    HWND owner_ = nullptr;
};

TEST_F(WinPrintDialog, PrintOnTheDefaultPrinter)
{
    // With an owner window the newer dialog; without one the older.
    const struct {
        const char* name;
        bool withOwner;
    } cases[] = {{"dialog-with-owner", true}, {"dialog-without-owner", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(OutputOf("glyphora-ps").c_str());
        g_seen = {};
        const TWinPrintResult result = PrintThroughDialog(c.withOwner ? owner_ : nullptr, true);
        EXPECT_TRUE(g_seen.found);
        std::printf("%s: the dialog \"%s\"%s\n", c.name, Narrow(g_seen.caption).c_str(),
                    g_seen.propertySheet ? " with pages" : "");
        ASSERT_EQ(result.Outcome, TWinPrintOutcome::Printed) << result.Error.printer << ": " << result.Error.detail;
        const std::optional<std::string> document = WaitForDocument("glyphora-ps");
        ASSERT_TRUE(document) << "the queue wrote nothing";
        EXPECT_NE(document->find("72 600 div 72 600 div scale"), std::string::npos);
        ReadBackLater(c.name, *document, GermanOrderLines);
    }
}

TEST_F(WinPrintDialog, CancelPrintsNothing)
{
    const TWinPrintResult result = PrintThroughDialog(owner_, false);
    EXPECT_TRUE(g_seen.found);
    EXPECT_EQ(result.Outcome, TWinPrintOutcome::Cancelled);
    // A job would reach the queue within a moment.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_FALSE(ReadFile(OutputOf("glyphora-ps")));
}

} // namespace
