// glyphora-preview ROOT/ WINDOW [ROW...]
//
// Runs the program's start-up on the CD tree ROOT/ (every window, created in
// the program's order, the language chosen from the system's locale as the
// main window chooses it, the texts set through the same switch), then shows
// the named window modally instead of the main menu and ends with 0 when it
// closes. A missing argument, an unknown window or a ROOT without QMSYS ends
// with a one-line message on standard error and 2, before any window exists.
#include "app/Program.h"
#include "app/Setmain.h"
#include "app/Startup.h"
#include "samples/Pdf.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// The windows the preview shows: one row each. The rows of the command line
// go to the window's entry; what they mean is up to the window.
struct TPreviewWindow {
    const char* name;
    void (*show)(const Rows& rows);
};
const TPreviewWindow PreviewWindows[] = {
    {"samples", [](const Rows&) { PdfForm->ShowModal(); }},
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
    if (argc < 3)
        return Refuse("usage: glyphora-preview ROOT/ WINDOW [ROW...] (windows: " +
                      KnownWindows() + ")");
    const std::string root = argv[1];
    const std::string name = argv[2];
    const TPreviewWindow* window = nullptr;
    for (const TPreviewWindow& w : PreviewWindows)
        if (name == w.name)
            window = &w;
    if (!window)
        return Refuse("unknown window \"" + name + "\" (windows: " + KnownWindows() + ")");
    if (IsSwitchParameter(root) || !HasSystemFolder(root))
        return Refuse("no QMSYS folder in \"" + root + "\" (a CD tree's root ends in /)");
    const Rows rows(argv + 3, argv + argc);

    // The program sees itself started with the CD tree as its only parameter.
    char* programArgv[] = {argv[0], argv[1], nullptr};
    int programArgc = 2;
    return RunProgramWith(programArgc, programArgv, [&] {
        Form1->ChooseLanguage();
        window->show(rows);
        return 0;
    });
}
