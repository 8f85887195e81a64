// The program's side of the install benchmark, as a process of its own: it
// starts as the program does (application, Linux platform, media root), builds
// the font window, selects the first ENTRIES of the main group (all without a
// number) and presses its install button once. Exit code 0 when the
// installation reported success.
//
//     bench_install_driver MEDIA_ROOT/ [ENTRIES]   installs
//     bench_install_driver MEDIA_ROOT/ --list      prints the files each entry
//                                                  of the main group installs
//                                                  from, one entry a line, the
//                                                  files separated by tabs
//
// After an installation it prints how often fontconfig was initialised and
// asked for a listing while the button was pressed (its functions are counted
// here, in front of the library, for this program and for Qt alike).
#include "core/Globals.h"
#include "fonts/FontInst.h"
#include "fonts/FontInstTexts.h"
#include "fonts/FontList.h"
#include "platform/linux/LinuxPlatform.h"
#include "ui/Dialogs.h"
#include "ui/TApplication.h"

#include <QPushButton>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
int g_initialisations = 0;
int g_listings = 0;

template <typename F> F* Next(const char* name)
{
    return reinterpret_cast<F*>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" {
FcConfig* FcInitLoadConfigAndFonts()
{
    ++g_initialisations;
    static auto* next = Next<FcConfig*()>("FcInitLoadConfigAndFonts");
    return next();
}
FcConfig* FcInitLoadConfig()
{
    ++g_initialisations;
    static auto* next = Next<FcConfig*()>("FcInitLoadConfig");
    return next();
}
FcBool FcInitReinitialize()
{
    ++g_initialisations;
    static auto* next = Next<FcBool()>("FcInitReinitialize");
    return next();
}
FcFontSet* FcFontList(FcConfig* config, FcPattern* pattern, FcObjectSet* objects)
{
    ++g_listings;
    static auto* next = Next<FcFontSet*(FcConfig*, FcPattern*, FcObjectSet*)>("FcFontList");
    return next(config, pattern, objects);
}
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_install_driver MEDIA_ROOT/ [ENTRIES | --list]\n");
        return 2;
    }
    const bool list = argc == 3 && std::strcmp(argv[2], "--list") == 0;
    const int entries = argc == 3 && !list ? std::atoi(argv[2]) : -1;
    TApplication app(argc, argv);
    LinuxPlatform platform;
    ScopedPlatform usePlatform(&platform);
    SetMediaRoot(argv[1]);
    Language = 1;
    std::vector<std::string> messages;
    SetMessageBoxHook([&](const MessageBoxRequest& r) {
        messages.push_back(r.text);
        return int(IDOK);
    });

    TFontInstForm form;
    form.show();
    if (list) {
        for (int row = 0; row < form.MainListBox->count(); ++row) {
            const TFontEntry* e =
                form.MainFonts.Entry(ItemEntryNumber(form.MainListBox->RawItemText(row)));
            const char* separator = "";
            for (const std::string* f :
                 {&e->RegularFile, &e->ItalicFile, &e->BoldFile, &e->BoldItalicFile})
                if (!f->empty()) {
                    std::printf("%s%s", separator, (MediaRoot + FontFile(FontGroup::Main, false, *f)).c_str());
                    separator = "\t";
                }
            std::printf("\n");
        }
        return messages.empty() ? 0 : 1;
    }
    const int count = form.MainListBox->count();
    const int selected = entries < 0 ? count : entries;
    if (selected < 1 || selected > count) {
        std::fprintf(stderr, "the main group has %d entries, not %d\n", count, selected);
        return 2;
    }
    for (int row = 0; row < selected; ++row)
        form.MainListBox->item(row)->setSelected(true);
    g_initialisations = g_listings = 0;
    form.InstallMainButton->click();
    const int initialisations = g_initialisations, listings = g_listings;
    if (messages != std::vector<std::string>{FontWindowText(TFontWindowText::Installed)}) {
        std::fprintf(stderr, "installation failed: %s\n",
                     messages.empty() ? "no message" : messages.back().c_str());
        return 1;
    }
    std::printf("%d entries installed; fontconfig during the press: %d initialisation(s), "
                "%d listing(s)\n",
                selected, initialisations, listings);
    form.hide();
    SetMessageBoxHook(nullptr);
    return 0;
}
