// glyphora-preview ROOT\ WINDOW [ROW...], the Windows program's windows.
//
// Runs the Windows program's start-up on the CD tree ROOT\ (every window,
// created in the program's order, the language chosen from the system's
// locale as the main window chooses it), then shows the named window
// modally instead of the main menu and ends with 0 when it closes. Refused
// arguments end with a one-line message on standard error and 2, before any
// window exists.
#include "PreviewArguments.h"
#include "ToolTexts.h"

#include "app/win/WinProgram.h"
#include "app/win/WinSetmain.h"
#include "order/CartItems.h"
#include "order/win/WinAddcart.h"
#include "samples/win/WinPdf.h"
#include "ui/win/WinForm.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Show(const TPreviewRequest& request)
{
    switch (request.Window) {
    case TPreviewWindow::Samples:
        WinPdfWindow()->ShowModal();
        return 0;
    case TPreviewWindow::Order:
        // The cart window's Continue leads on to the order form and its printout.
        for (int row : request.Rows)
            WinAddCartWindow()->AddToCart(row);
        return 0;
    case TPreviewWindow::Quit:
        // Closing the main menu asks the leave-with-cart dialog.
        for (int row : request.Rows)
            ++CartItems[row].Count;
        return WinForm1->RunMainLoop();
    }
    return 0;
}

} // namespace

int main()
{
    ChooseToolLanguage(); // the start-up below chooses the program's language anew
    // The arguments as the system has them (UTF-16), not in the code page.
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> wideArgs;
    for (int i = 0; wide && i < count; ++i)
        wideArgs.emplace_back(wide[i]);
    if (wide)
        LocalFree(wide);

    std::vector<std::string> args;
    for (std::size_t i = 1; i < wideArgs.size(); ++i)
        args.push_back(Narrow(wideArgs[i]));
    TPreviewRequest request;
    if (const std::string why = ReadPreviewArguments(args, request); !why.empty()) {
        const std::string line = "glyphora-preview: " + why + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return 2;
    }
    // The program sees itself started with the CD tree as its only parameter.
    return RunWinProgramWith({wideArgs[0], wideArgs[1]}, [&] {
        WinForm1->ChooseLanguage();
        return Show(request);
    });
}
