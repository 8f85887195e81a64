#include "ProgramState.h"

#include "app/Setmain.h"
#include "core/Globals.h"
#include "fonts/FontInst.h"
#include "order/CartItems.h"
#include "ui/DialogFonts.h"
#include "ui/zkImgMan.h"

#include <string>

ProgramStateGuard::ProgramStateGuard()
{
    // One line per piece of program-wide state.
    Keep(MediaRoot, std::string());
    Keep(Language, 1);
    Keep(UseBonusSet, false);
    Keep(CommandLine, std::vector<std::string>());
    Keep(ListsBuilt, false);
    Keep(ImageLibraryReady, false);
    Keep(ImageFormatsForTesting, SetImageFormatsForTesting, QByteArrayList());
    Keep(DialogFontCache, SetDialogFontCache, TDialogFontCache());
    Keep(TForm1::CloseGuard, std::function<bool()>());
    Keep(TForm1::ShowFontWindow, std::function<void()>());
    Keep(TForm1::TextWindows, std::vector<TTextWindow*>());
    Keep(CartItems, InitialCartItems());
}

ProgramStateGuard::~ProgramStateGuard()
{
    for (auto it = restore_.rbegin(); it != restore_.rend(); ++it)
        (*it)();
}
