#pragma once
// The add-to-cart dialog of the Windows program, the entry of the ordering:
// asks how many copies of one product go into the cart, then shows the cart
// window. What it proposes and stores is decided by TAddCartLogic, as in the
// Qt dialog.
#include "order/AddcartLogic.h"
#include "ui/win/WinForm.h"

#include <windows.h>

class TWinAddCartForm : public TWinForm, public TWinTextWindow {
public:
    explicit TWinAddCartForm(TWinForm* owner = nullptr);
    ~TWinAddCartForm() override;

    // The product being added, the proposal and the confirmation.
    TAddCartLogic Logic;

    // Asks for the number of copies of product Row (1 to 15), proposing one
    // more than the cart holds; the confirmed number replaces the row's count
    // as entered, and the cart window follows.
    void AddToCart(int row);

    HWND Label1() const { return label1_; }
    HWND NumEdit() const { return numEdit_; }
    HWND Label2() const { return label2_; }
    HWND ProductLabel() const { return productLabel_; }
    HWND OKButton() const { return okButton_; }
    HWND CancelButton() const { return cancelButton_; }

    void SetEnglish() override;
    void SetGerman() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    bool Command(int id, int code, HWND control) override;

private:
    void ApplyTexts(const TAddCartTexts& texts);
    void OKButtonClick();
    void CancelButtonClick();

    HWND label1_ = nullptr;
    HWND numEdit_ = nullptr;
    HWND label2_ = nullptr;
    HWND productLabel_ = nullptr;
    HWND okButton_ = nullptr;
    HWND cancelButton_ = nullptr;
};

// The dialog while the ordering windows exist (WinOrderWindows.h).
extern TWinAddCartForm* WinAddCartForm;
