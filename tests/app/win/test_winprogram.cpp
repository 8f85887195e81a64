// The Windows program's windows as start-up creates them, run in this
// process on a small CD tree: the order in which a language switch tells
// them, and the ordering's close guard on the main window.
#include "app/win/WinProgram.h"
#include "app/win/WinSetmain.h"
#include "core/Globals.h"
#include "files/zkFileSys.h"
#include "fonts/win/WinFontInst.h"
#include "order/CartItems.h"
#include "order/win/WinAddcart.h"
#include "order/win/WinCart.h"
#include "order/win/WinExitcart.h"
#include "order/win/WinPrtcart.h"
#include "samples/win/WinPdf.h"
#include "ui/win/WinDialogs.h"
#include "ProgramState.h"
#include "TempDir.h"
#include "WinTestTree.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

TEST(WinProgram, OrderWindowsFollowTheLanguageAndGuardTheEnd)
{
    ProgramStateGuard state;
    TempDir temp;
    const std::string root = temp.File("cd") + PathDelim;
    ASSERT_FALSE(zkfile_sys::CreateFolders(root + "QMSYS/BMP"));
    WriteTitlePictures(temp, "cd", RGB(200, 30, 30), RGB(30, 30, 200));
    std::vector<WinMessageBoxRequest> boxes;
    SetWinMessageBoxHook([&boxes](const WinMessageBoxRequest& r) {
        boxes.push_back(r);
        return IDOK;
    });
    std::vector<HWND> shown;
    int choice = 1; // the leave-with-cart dialog's button
    SetWinModalHook([&](HWND window) {
        shown.push_back(window);
        const HWND buttons[] = {WinExitCartForm->Button1(), WinExitCartForm->Button2(),
                                WinExitCartForm->Button3()};
        if (window == WinExitCartForm->Handle())
            SendMessageW(buttons[choice - 1], BM_CLICK, 0, 0);
        else
            TWinForm::FromHandle(window)->Close();
    });

    const int rc = RunWinProgramWith({L"glyphora-starter.exe", Wide(root)}, [&] {
        // The sample pages window, the font window, then the ordering's in
        // the order a language switch tells them.
        const std::vector<TWinTextWindow*>& told = TWinForm1::TextWindows;
        EXPECT_EQ(told.size(), 6u);
        if (told.size() == 6) {
            EXPECT_EQ(told[0], WinPdfWindow());
            EXPECT_NE(dynamic_cast<TWinFontInstForm*>(told[1]), nullptr);
            EXPECT_EQ(told[2], WinAddCartWindow());
            EXPECT_EQ(told[3], WinCartForm);
            EXPECT_EQ(told[4], WinPrtCartForm);
            EXPECT_EQ(told[5], WinExitCartForm);
        }
        EXPECT_EQ(WinAddCartWindow(), WinAddCartForm);
        WinForm1->SwitchLanguage(0);
        EXPECT_EQ(WinCartForm->Caption(), "Ihr Einkaufskorb");
        EXPECT_EQ(WinPrtCartForm->Caption(), "Bestellschein ausdrucken");

        // With products in the cart the main window asks before it closes,
        // and only "quit anyway" lets it.
        WinForm1->Show();
        CartItems[2].Count = 1;
        choice = 1;
        EXPECT_FALSE(WinForm1->Close());
        choice = 3;
        EXPECT_TRUE(WinForm1->Close());
        EXPECT_EQ(shown, (std::vector<HWND>{WinExitCartForm->Handle(), WinExitCartForm->Handle()}));
        return 7;
    });
    SetWinModalHook(nullptr);
    SetWinMessageBoxHook(nullptr);
    EXPECT_EQ(rc, 7);
    EXPECT_EQ(WinAddCartWindow(), nullptr); // gone with the program's end
    EXPECT_EQ(WinCartForm, nullptr);
}

} // namespace
