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
#include "ToolTexts.h"

#include "app/Program.h"
#include "app/Setmain.h"
#include "app/Startup.h"
#include "core/Texts.h"
#include "order/Addcart.h"
#include "order/CartItems.h"
#include "samples/Pdf.h"

#include <QApplication>

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Product rows 1 to 15 of the cart, as the command line gives them.
int ProductRow(const std::string& text)
{
    int row = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
    if (error != std::errc() || end != text.data() + text.size() || row < FirstCartRow ||
        row > LastCartRow)
        return 0;
    return row;
}

// Why the rows are not product rows; empty when they are.
std::string RefuseProductRows(const Rows& rows)
{
    for (const std::string& text : rows)
        if (!ProductRow(text))
            return FormatText(GermanOrEnglish("\"%1\" ist keine Produktzeile (1 bis 15)",
                                              "\"%1\" is not a product row (1 to 15)"),
                              {text});
    return {};
}

// The windows the preview shows: one row each. The rows of the command line
// go to the window's entry; what they mean is up to the window, which may
// refuse them before start-up. Show returns the exit code.
struct TPreviewWindow {
    const char* name;
    std::string (*refuseRows)(const Rows& rows); // null: any rows
    int (*show)(const Rows& rows);
};
const TPreviewWindow PreviewWindows[] = {
    {"samples", nullptr,
     [](const Rows&) {
         PdfForm->ShowModal();
         return 0;
     }},
    // The add-to-cart dialog and the cart window for each product in turn;
    // the cart window's Continue leads on to the order form and its printout.
    {"order",
     [](const Rows& rows) {
         return rows.empty() ? std::string(GermanOrEnglish("order braucht eine Produktzeile (1 bis 15)",
                                                           "order needs a product row (1 to 15)"))
                             : RefuseProductRows(rows);
     },
     [](const Rows& rows) {
         for (const std::string& text : rows)
             AddCartForm->AddToCart(ProductRow(text));
         return 0;
     }},
    // One copy of each product in the cart, then the main menu: closing it
    // asks the leave-with-cart dialog.
    {"quit", RefuseProductRows,
     [](const Rows& rows) {
         for (const std::string& text : rows)
             ++CartItems[ProductRow(text)].Count;
         Form1->show();
         return QApplication::exec();
     }},
};

int Refuse(const std::string& line)
{
    std::cerr << "glyphora-preview: " << line << "\n";
    return 2;
}

std::string KnownWindows()
{
    std::string names;
    for (const TPreviewWindow& w : PreviewWindows)
        names += (names.empty() ? "" : ", ") + std::string(w.name);
    return names;
}

} // namespace

int main(int argc, char** argv)
{
    ChooseToolLanguage(); // the start-up below chooses the program's language anew
    if (argc < 3)
        return Refuse(FormatText(GermanOrEnglish("Aufruf: glyphora-preview WURZEL/ FENSTER [ZEILE...] (Fenster: %1)",
                                                 "usage: glyphora-preview ROOT/ WINDOW [ROW...] (windows: %1)"),
                                 {KnownWindows()}));
    const std::string root = argv[1];
    const std::string name = argv[2];
    const TPreviewWindow* window = nullptr;
    for (const TPreviewWindow& w : PreviewWindows)
        if (name == w.name)
            window = &w;
    if (!window)
        return Refuse(FormatText(GermanOrEnglish("unbekanntes Fenster \"%1\" (Fenster: %2)",
                                                 "unknown window \"%1\" (windows: %2)"),
                                 {name, KnownWindows()}));
    if (IsSwitchParameter(root) || !HasSystemFolder(root))
        return Refuse(FormatText(GermanOrEnglish("kein Ordner QMSYS in \"%1\" (die Wurzel eines CD-Baums endet auf /)",
                                                 "no QMSYS folder in \"%1\" (a CD tree's root ends in /)"),
                                 {root}));
    const Rows rows(argv + 3, argv + argc);
    if (window->refuseRows)
        if (const std::string why = window->refuseRows(rows); !why.empty())
            return Refuse(why);

    // The program sees itself started with the CD tree as its only parameter.
    char* programArgv[] = {argv[0], argv[1], nullptr};
    int programArgc = 2;
    return RunProgramWith(programArgc, programArgv, [&] {
        Form1->ChooseLanguage();
        return window->show(rows);
    });
}
