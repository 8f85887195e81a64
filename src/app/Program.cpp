#include "app/Program.h"

#include "app/Setmain.h"
#include "core/Globals.h"
#include "files/zkFile.h"
#include "files/zkFileSys.h"
#include "files/zkTTF.h"
#include "fonts/FontInst.h"
#include "order/Exitcart.h"
#include "order/OrderWindows.h"
#include "platform/Zkprgman.h"
#ifdef _WIN32
#include "platform/win/WinPlatform.h"
using SystemPlatform = WinPlatform;
#else
#include "platform/linux/LinuxPlatform.h"
using SystemPlatform = LinuxPlatform;
#endif
#include "samples/Pdf.h"
#include "ui/Dialogs.h"
#include "ui/TApplication.h"

#include <memory>

namespace {
std::unique_ptr<TForm1> g_form1;
std::unique_ptr<TFontInstForm> g_fontInstForm;
std::unique_ptr<TPdfForm> g_pdfForm;
std::unique_ptr<TOrderWindows> g_orderWindows;
}

bool CreateWindows()
{
    g_form1 = std::make_unique<TForm1>();
    if (g_form1->StartupRefused()) {
        g_form1.reset();
        return false;
    }
    TForm1::ShowFontWindow = [] {
        BuildOtherWindows();
        FontInstForm->ShowModal();
    };
    TForm1::CloseGuard = [] {
        BuildOtherWindows();
        return CartCloseGuard();
    };
    TForm1::AfterFirstPaint = BuildOtherWindows;
    return true;
}

void BuildOtherWindows()
{
    if (!g_form1 || g_fontInstForm)
        return;
    g_fontInstForm = std::make_unique<TFontInstForm>(g_form1.get());
    g_pdfForm = std::make_unique<TPdfForm>(g_form1.get());
    g_orderWindows = std::make_unique<TOrderWindows>(g_form1.get());
    // In the order a language switch tells them, after any the main window
    // tells already.
    std::vector<TTextWindow*> built = {g_pdfForm.get(), g_fontInstForm.get()};
    for (TTextWindow* w : g_orderWindows->TextWindows())
        built.push_back(w);
    TForm1::TextWindows.insert(TForm1::TextWindows.end(), built.begin(), built.end());
    if (g_form1->LanguageChosen()) {
        for (TTextWindow* w : built) {
            if (Language == 0)
                w->SetGerman();
            else
                w->SetEnglish();
        }
    }
}

void DestroyWindows()
{
    TForm1::TextWindows.clear();
    TForm1::ShowFontWindow = nullptr;
    TForm1::CloseGuard = nullptr;
    TForm1::AfterFirstPaint = nullptr;
    // Children of the main window: they go first.
    g_orderWindows.reset();
    g_pdfForm.reset();
    g_fontInstForm.reset();
    g_form1.reset();
}

int RunProgram(int argc, char** argv)
{
    return RunProgramWith(argc, argv, [] {
        Form1->show();
        return QApplication::exec();
    });
}

int RunProgramWith(int argc, char** argv, const std::function<int()>& run)
{
    // A file size limit must not end the program in the middle of a font
    // copy or a printout: the write fails and is reported instead.
    zkfile_sys::IgnoreFileSizeSignal();
    TApplication app(argc, argv);
    SystemPlatform platform;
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
    if (CreateWindows())
        rc = run();
    DestroyWindows();
    UninitializeCom();
    SetFileMessageHandler(nullptr);
    SetTTFMessageHandler(nullptr);
    return rc;
}
