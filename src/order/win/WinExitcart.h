#pragma once
// The leave-with-cart dialog of the Windows program: shown when the program is
// about to end while the cart still holds products, since the cart is never
// saved. Three buttons; its close box counts as a return to the program.
#include "order/ExitcartLogic.h"
#include "ui/win/WinForm.h"

#include <windows.h>

class TWinExitCartForm : public TWinForm, public TWinTextWindow {
public:
    explicit TWinExitCartForm(TWinForm* owner = nullptr);
    ~TWinExitCartForm() override;

    // The user's choice and what it leads to.
    TExitCartLogic Logic;

    HWND Label1() const { return label1_; }
    HWND Button1() const { return button1_; } // return to the program
    HWND Button2() const { return button2_; } // go to the cart
    HWND Button3() const { return button3_; } // quit anyway

    void SetEnglish() override;
    void SetGerman() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool Command(int id, int code, HWND control) override;

private:
    void ApplyTexts(const TExitCartTexts& texts);

    HWND label1_ = nullptr;
    HWND button1_ = nullptr;
    HWND button2_ = nullptr;
    HWND button3_ = nullptr;
};

// The dialog while the ordering windows exist (WinOrderWindows.h).
extern TWinExitCartForm* WinExitCartForm;

// The close guard of the main window: true when the program may end. An empty
// cart lets it end at once; otherwise the leave-with-cart dialog decides, and
// "go to the cart" shows the cart window and keeps the program running.
bool WinCartCloseGuard();
