// glyphora-preview ROOT/ WINDOW [ROW...]
//
// Runs the program's start-up on the CD tree ROOT/ (every window, created in
// the program's order, the language chosen from the system's locale as the
// main window chooses it, the texts set through the same switch), then shows
// the named window modally instead of the main menu and ends with 0 when it
// closes. A missing argument, an unknown window, a ROOT without QMSYS or rows
// the window does not take end with a one-line message on standard error and
// 2, before any window exists; it is German under a German locale (LC_ALL,
// LC_MESSAGES, LANG), English otherwise.
#include "PreviewArguments.h"
#include "ToolTexts.h"

#include "app/Program.h"
#include "app/Setmain.h"
#include "order/Addcart.h"
#include "order/CartItems.h"
#include "samples/Pdf.h"

#include <QApplication>

#include <iostream>
#include <string>
#include <vector>

namespace {

// Shows the window asked for; returns the exit code.
int Show(const TPreviewRequest& request)
{
    switch (request.Window) {
    case TPreviewWindow::Samples:
        PdfForm->ShowModal();
        return 0;
    case TPreviewWindow::Order:
        // The cart window's Continue leads on to the order form and its printout.
        for (int row : request.Rows)
            AddCartForm->AddToCart(row);
        return 0;
    case TPreviewWindow::Quit:
        // Closing the main menu asks the leave-with-cart dialog.
        for (int row : request.Rows)
            ++CartItems[row].Count;
        Form1->show();
        return QApplication::exec();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    ChooseToolLanguage(); // the start-up below chooses the program's language anew
    TPreviewRequest request;
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const std::string why = ReadPreviewArguments(args, request); !why.empty()) {
        std::cerr << "glyphora-preview: " << why << "\n";
        return 2;
    }
    // The program sees itself started with the CD tree as its only parameter.
    char* programArgv[] = {argv[0], argv[1], nullptr};
    int programArgc = 2;
    return RunProgramWith(programArgc, programArgv, [&] {
        Form1->ChooseLanguage();
        // The program builds its other windows after the menu's first paint;
        // the menu is not shown here.
        BuildOtherWindows();
        return Show(request);
    });
}
