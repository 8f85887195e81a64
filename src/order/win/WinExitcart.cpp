/*
 * Builds a modal dialog of three buttons and turns the one clicked into a decision whether the
 * program may end. A button's id carries its choice number, which Command passes to Logic before
 * closing. WinCartCloseGuard runs the dialog and reads the outcome afterwards, so both ordering
 * windows must exist before it is called with a cart to ask about.
 */
#include "order/win/WinExitcart.h"

#include "core/Globals.h"
#include "order/win/WinCart.h"
#include "order/win/WinOrderControls.h"

TWinExitCartForm* WinExitCartForm = nullptr;

namespace {
// The buttons' ids are their choices' numbers above this.
constexpr int IdButtons = 100;
} // namespace

TWinExitCartForm::TWinExitCartForm(TWinForm* owner)
    : TWinForm(owner, {.clientWidth = 410, .clientHeight = 109}) // the button face's colour
{
    WinExitCartForm = this;
}

TWinExitCartForm::~TWinExitCartForm()
{
    // Cleared only while it still points here, so destroying an older dialog leaves a newer one
    // registered.
    if (WinExitCartForm == this)
        WinExitCartForm = nullptr;
}

void TWinExitCartForm::FormCreate()
{
    // Fixed size, the text wraps.
    label1_ = AddControl(L"STATIC", "", SS_LEFT, 16, 16, 377, 41, 0);
    auto newButton = [this](int left, int choice) {
        return AddControl(L"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, left, 72, 121, 25,
                          IdButtons + choice);
    };
    button1_ = newButton(16, TExitCartLogic::ReturnToProgram);
    button2_ = newButton(144, TExitCartLogic::GoToCart);
    button3_ = newButton(272, TExitCartLogic::QuitAnyway);
    SetDefaultButton(button1_);
    // No cancel button: Escape chooses nothing; only a button or the close box ends the dialog.
    ApplyTexts(TExitCartLogic::Texts(Language == 1));
}

void TWinExitCartForm::ApplyTexts(const TExitCartTexts& texts)
{
    SetCaption(texts.caption);
    WinSetText(label1_, texts.label1);
    WinSetText(button1_, texts.button1);
    WinSetText(button2_, texts.button2);
    WinSetText(button3_, texts.button3);
}

void TWinExitCartForm::SetEnglish()
{
    // ApplyTexts writes into the window's controls, so creation has to come first.
    Create();
    ApplyTexts(TExitCartLogic::Texts(true));
}

void TWinExitCartForm::SetGerman()
{
    Create();
    ApplyTexts(TExitCartLogic::Texts(false));
}

void TWinExitCartForm::FormShow() { Logic.Show(); }

bool TWinExitCartForm::Command(int id, int code, HWND)
{
    // Undoes the id offset; the range test relies on ReturnToProgram being the lowest choice and
    // QuitAnyway the highest.
    const int choice = id - IdButtons;
    if (code != BN_CLICKED || choice < TExitCartLogic::ReturnToProgram ||
        choice > TExitCartLogic::QuitAnyway)
        return false;
    Logic.Choose(choice);
    Close();
    return true;
}

bool WinCartCloseGuard()
{
    if (!TExitCartLogic::MustAsk())
        return true;
    WinExitCartForm->ShowModal();
    // Copied before the cart opens, so the answer returned below is the one given in this dialog.
    const TExitCartOutcome outcome = WinExitCartForm->Logic.Outcome();
    if (outcome.ShowCart)
        WinCartForm->ShowModal();
    return outcome.ProgramEnds;
}
