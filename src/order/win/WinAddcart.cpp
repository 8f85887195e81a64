/*
 * Asks for the number of copies of one product in a modal dialog and passes the answer to
 * TAddCartLogic, which decides what is proposed and stored. AddToCart runs the whole course: it
 * writes the proposal into the controls, shows the dialog and, if OK confirmed the number, opens
 * the cart window. The logic object's Confirmed carries the result from the button handlers back
 * to AddToCart.
 */
#include "order/win/WinAddcart.h"

#include "core/Globals.h"
#include "order/win/WinCart.h"
#include "order/win/WinOrderControls.h"

TWinAddCartForm* WinAddCartForm = nullptr;

namespace {
constexpr int IdNumEdit = 101;
constexpr int IdOK = 102;
constexpr int IdCancel = 103;
} // namespace

TWinAddCartForm::TWinAddCartForm(TWinForm* owner)
    : TWinForm(owner, {.clientWidth = 458, .clientHeight = 88, .color = RGB(255, 255, 255)})
{
    WinAddCartForm = this;
}

TWinAddCartForm::~TWinAddCartForm()
{
    // Another dialog may have taken the pointer since; then it stays.
    if (WinAddCartForm == this)
        WinAddCartForm = nullptr;
}

void TWinAddCartForm::FormCreate()
{
    label1_ = NewWinLabel(*this, nullptr, 16, 16, "");
    numEdit_ = NewWinEdit(*this, nullptr, 16, 40, 33, 19, IdNumEdit, "1");
    label2_ = NewWinLabel(*this, nullptr, 56, 44, "");
    // SS_NOPREFIX shows an ampersand in a product name as it is.
    productLabel_ = NewWinLabel(*this, nullptr, 96, 44, "...", SS_NOPREFIX);
    okButton_ = AddControl(L"BUTTON", "OK", WS_TABSTOP | BS_PUSHBUTTON, 352, 16, 89, 25, IdOK);
    cancelButton_ = AddControl(L"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, 352, 48, 89, 25, IdCancel);
    SetDefaultButton(okButton_);
    SetCancelButton(cancelButton_);
    ApplyTexts(TAddCartLogic::Texts(Language == 1));
}

void TWinAddCartForm::ApplyTexts(const TAddCartTexts& texts)
{
    SetCaption(texts.caption);
    WinSetLabel(label1_, texts.label1);
    WinSetLabel(label2_, texts.label2);
    WinSetText(cancelButton_, texts.cancelButton);
}

void TWinAddCartForm::SetEnglish()
{
    // The controls must exist before the texts are written into them.
    Create();
    ApplyTexts(TAddCartLogic::Texts(true));
}

void TWinAddCartForm::SetGerman()
{
    Create();
    ApplyTexts(TAddCartLogic::Texts(false));
}

void TWinAddCartForm::FormShow() { Logic.Show(); }

void TWinAddCartForm::FormActivate()
{
    // The number is proposed selected, so that typing replaces it.
    SetFocus(numEdit_);
    SendMessageW(numEdit_, EM_SETSEL, 0, -1);
}

void TWinAddCartForm::AddToCart(int row)
{
    Create();
    const TAddCartProposal proposal = Logic.Propose(row);
    WinSetText(numEdit_, proposal.Quantity);
    WinSetLabel(productLabel_, proposal.Product);
    ShowModal();
    // Read only after the modal dialog has ended, when the button handlers have run.
    if (Logic.Confirmed && WinCartForm)
        WinCartForm->ShowModal();
}

bool TWinAddCartForm::Command(int id, int code, HWND)
{
    // The edit field's notifications arrive here too and are reported as not handled.
    if (code != BN_CLICKED)
        return false;
    switch (id) {
    case IdOK: OKButtonClick(); return true;
    case IdCancel: CancelButtonClick(); return true;
    default: return false;
    }
}

void TWinAddCartForm::OKButtonClick()
{
    // A text that is no whole number throws: the error report shows it and
    // the dialog stays open, unconfirmed.
    Logic.Confirm(WinTextOf(numEdit_));
    Close();
}

void TWinAddCartForm::CancelButtonClick()
{
    Logic.Cancel();
    Close();
}
