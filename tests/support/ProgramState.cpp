/*
 * Puts the program-wide state at known start values and brings the earlier values back afterwards.
 * Each Keep call saves one piece, sets it and queues its restore step for the destructor to run;
 * the windows' state takes part only in builds with GLYPHORA_TEST_GUI set.
 */
#include "ProgramState.h"

#include "core/Globals.h"
#include "fonts/FontInstLogic.h"
#include "order/CartItems.h"
#if GLYPHORA_TEST_GUI
#include "app/Setmain.h"
#include "fonts/FontInst.h"
#include "ui/DialogFonts.h"
#include "ui/zkImgMan.h"
#endif

#include <string>

ProgramStateGuard::ProgramStateGuard()
{
    // One line per piece of program-wide state.
    Keep(MediaRoot, std::string());
    Keep(Language, 1);
    Keep(UseBonusSet, false);
    Keep(CommandLine, std::vector<std::string>());
    Keep(CartItems, InitialCartItems());
    Keep(ListsBuilt, false);
#if GLYPHORA_TEST_GUI
    // The windows' state, for the tests that link them.
    Keep(ImageLibraryReady, false);
    Keep(ImageLibraryUntried, false);
    Keep(ImageFormatsForTesting, SetImageFormatsForTesting, QByteArrayList());
    Keep(DialogFontCache, SetDialogFontCache, TDialogFontCache());
    Keep(TForm1::CloseGuard, std::function<bool()>());
    Keep(TForm1::ShowFontWindow, std::function<void()>());
    Keep(TForm1::AfterFirstPaint, std::function<void()>());
    Keep(TForm1::TextWindows, std::vector<TTextWindow*>());
#endif
}

ProgramStateGuard::~ProgramStateGuard()
{
    // Last kept, first restored: a variable kept twice would still end with its oldest value.
    for (auto it = restore_.rbegin(); it != restore_.rend(); ++it)
        (*it)();
}
