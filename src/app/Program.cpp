#include "app/Program.h"

#include "app/Setmain.h"
#include "core/Globals.h"
#include "files/zkFile.h"
#include "files/zkTTF.h"
#include "fonts/FontInst.h"
#include "platform/linux/LinuxPlatform.h"
#include "platform/Zkprgman.h"
#include "ui/Dialogs.h"
#include "ui/TApplication.h"

#include <memory>

namespace {
std::unique_ptr<TForm1> g_form1;
std::unique_ptr<TFontInstForm> g_fontInstForm;
}

bool CreateWindows()
{
    g_form1 = std::make_unique<TForm1>();
    if (g_form1->StartupRefused()) {
        g_form1.reset();
        return false;
    }
    g_fontInstForm = std::make_unique<TFontInstForm>(g_form1.get());
    TForm1::ShowFontWindow = [] { FontInstForm->ShowModal(); };
    // Further windows join here: the sample pages window (created after the
    // font window, but told first), add-to-cart, cart, leave-with-cart, order form.
    TForm1::TextWindows = {g_fontInstForm.get()};
    return true;
}

void DestroyWindows()
{
    TForm1::TextWindows.clear();
    TForm1::ShowFontWindow = nullptr;
    TForm1::CloseGuard = nullptr;
    g_fontInstForm.reset(); // a child of the main window: it goes first
    g_form1.reset();
}

int RunProgram(int argc, char** argv)
{
    TApplication app(argc, argv);
    LinuxPlatform platform;
    ScopedPlatform usePlatform(&platform);

    CommandLine.clear();
    // The program's own path; argv[0] may be relative or a bare name.
    CommandLine.push_back(QCoreApplication::applicationFilePath().toStdString());
    for (int i = 1; i < argc; ++i)
        CommandLine.push_back(argv[i]);

    // The file library and the font reader report through the program's error box.
    SetFileMessageHandler([](const std::string& text) { ProgramErrorBox(text); });
    SetTTFMessageHandler([](const std::string& text) { ProgramErrorBox(text); });

    InitializeCom();
    int rc = 0;
    if (CreateWindows()) {
        Form1->show();
        rc = app.exec();
    }
    DestroyWindows();
    UninitializeCom();
    SetFileMessageHandler(nullptr);
    SetTTFMessageHandler(nullptr);
    return rc;
}
