/*
 * Builds the program's windows, links them to the main window, runs the given loop and takes
 * everything down again. RunWinProgramWith sets the platform, command line and message handlers
 * before CreateWinWindows, because the main window reads them while it is being created. The main
 * window reaches the others through static hooks, which are filled after creation and emptied
 * before destruction.
 */
#include "app/win/WinProgram.h"

#include "app/win/WinSetmain.h"
#include "core/Globals.h"
#include "files/zkFile.h"
#include "files/zkTTF.h"
#include "fonts/win/WinFontInst.h"
#include "order/win/WinAddcart.h"
#include "order/win/WinExitcart.h"
#include "order/win/WinOrderWindows.h"
#include "platform/Zkprgman.h"
#include "platform/win/WinPlatform.h"
#include "samples/win/WinPdf.h"
#include "ui/win/WinDialogs.h"
#include "ui/win/WinForm.h"

#include <memory>

namespace {
std::unique_ptr<TWinForm1> g_form1;
std::unique_ptr<TWinFontInstForm> g_fontInstForm;
std::unique_ptr<TWinPdfForm> g_pdfForm;
std::unique_ptr<TWinOrderWindows> g_orderWindows;

// The program's own path as the system knows it; argv[0] may be relative or a bare name.
std::string ProgramPath(const std::vector<std::wstring>& args)
{
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    // A result equal to the buffer size means the path was cut off, so it is not used.
    if (n > 0 && n < path.size()) {
        path.resize(n);
        return Narrow(path);
    }
    return args.empty() ? std::string() : Narrow(args[0]);
}
} // namespace

bool CreateWinWindows()
{
    g_form1 = std::make_unique<TWinForm1>();
    g_form1->Create();
    // Creating the main window checks for the system folder; on refusal none of the other windows
    // is built.
    if (g_form1->StartupRefused()) {
        g_form1.reset();
        return false;
    }
    g_fontInstForm = std::make_unique<TWinFontInstForm>(g_form1.get());
    g_fontInstForm->Create();
    // The lambda looks up the global at each call, so the hook must be emptied before the font
    // window goes.
    TWinForm1::ShowFontWindow = [] { g_fontInstForm->ShowModal(); };
    g_pdfForm = std::make_unique<TWinPdfForm>(g_form1.get());
    g_pdfForm->Create();
    g_orderWindows = std::make_unique<TWinOrderWindows>(g_form1.get());
    TWinForm1::TextWindows = {g_pdfForm.get(), g_fontInstForm.get()};
    for (TWinTextWindow* w : g_orderWindows->TextWindows())
        TWinForm1::TextWindows.push_back(w);
    TWinForm1::CloseGuard = WinCartCloseGuard;
    return true;
}

TWinPdfForm* WinPdfWindow() { return g_pdfForm.get(); }

TWinAddCartForm* WinAddCartWindow() { return g_orderWindows ? g_orderWindows->AddCart() : nullptr; }

void DestroyWinWindows()
{
    // The hooks go first, so that none can reach a destroyed window. After a refused start this is
    // harmless, as all pointers are already null.
    TWinForm1::TextWindows.clear();
    TWinForm1::ShowFontWindow = nullptr;
    TWinForm1::CloseGuard = nullptr;
    // Owned by the main window: they go first, the last created first.
    g_orderWindows.reset();
    g_pdfForm.reset();
    g_fontInstForm.reset();
    g_form1.reset();
}

int RunWinProgram(const std::vector<std::wstring>& args)
{
    // WinForm1 is set by then, since the run function is called only after the windows were
    // created.
    return RunWinProgramWith(args, [] { return WinForm1->RunMainLoop(); });
}

int RunWinProgramWith(const std::vector<std::wstring>& args, const std::function<int()>& run)
{
    WinPlatform platform;
    ScopedPlatform usePlatform(&platform);

    // Index 0 takes the full program path, from which the media root is cut; the loop therefore
    // starts at 1.
    CommandLine.clear();
    CommandLine.push_back(ProgramPath(args));
    for (std::size_t i = 1; i < args.size(); ++i)
        CommandLine.push_back(Narrow(args[i]));

    // The file library and the font reader report through the program's error box.
    SetFileMessageHandler([](const std::string& text) { WinErrorBox(text); });
    SetTTFMessageHandler([](const std::string& text) { WinErrorBox(text); });

    InitializeCom();
    int rc = 0;
    if (CreateWinWindows())
        rc = run();
    // Also done after a refusal, and before COM is closed, so that the windows live entirely
    // within its span.
    DestroyWinWindows();
    UninitializeCom();
    SetFileMessageHandler(nullptr);
    SetTTFMessageHandler(nullptr);
    return rc;
}
