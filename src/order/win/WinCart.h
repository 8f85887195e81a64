#pragma once
// The cart window of the Windows program: one row of controls per product in
// the cart (quantity field, name, unit price, line amount, remove button) in a
// scroll box, the total, the currency the amounts are shown in, and the way on
// to the order form. The rows are built anew from the cart on every showing,
// quantity edit, removal and currency choice; what they show is decided by
// TCartLogic, as in the Qt window.
#include "order/CartLogic.h"
#include "ui/win/WinForm.h"

#include <windows.h>

#include <optional>
#include <vector>

class TWinCartForm : public TWinForm, public TWinTextWindow {
public:
    explicit TWinCartForm(TWinForm* owner = nullptr);
    ~TWinCartForm() override;

    // The rows, the total, the currency choice and the quantity rules.
    TCartLogic Logic;

    // The controls of one product row.
    struct TRowControls {
        int Row; // the product row, 1 to 15
        HWND Quantity, Name, UnitPrice, Amount, Remove;
    };
    // The rows on screen, in their order.
    const std::vector<TRowControls>& Rows() const { return rows_; }
    std::vector<int> RowsShown() const;
    // The quantity field and the remove button of a product row on screen, or null.
    HWND QuantityField(int row) const;
    HWND RemoveButton(int row) const;

    HWND Label1() const { return label1_; }
    HWND Panel1() const { return panel1_; }
    HWND ScrollBox() const { return scrollBox_; } // its content holds the rows
    HWND Label4() const { return label4_; }
    HWND CurrencyComboBox() const { return currencyComboBox_; }
    HWND Label3() const { return label3_; }
    HWND SumLabel() const { return sumLabel_; }
    HWND Label22() const { return label22_; }
    HWND InfoLabel() const { return infoLabel_; }
    HWND PrintButton() const { return printButton_; }
    HWND BackButton() const { return backButton_; }

    void SetEnglish() override;
    void SetGerman() override;

    // Builds the rows, the total and the state of the continue button from the
    // cart; an empty cart is reported and closes the window once it is shown.
    void CreateControls();
    // Takes the rows off the screen; their controls are released once the
    // message that is running has been handled.
    void DeleteControls();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    bool Command(int id, int code, HWND control) override;
    std::optional<LRESULT> Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyTexts(const TCartTexts& texts);
    void FillCurrencies();
    void ShowTotal();
    void ReportEmptyAndClose();
    void ReleaseRemovedControls();
    void Rebuild();

    void EditOnChange(HWND field);
    void BtnOnClick(HWND button);
    void CurrencyComboBoxChange();
    void PrintButtonClick();

    HWND label1_ = nullptr;
    HWND panel1_ = nullptr;
    HWND scrollBox_ = nullptr;
    HWND label4_ = nullptr;
    HWND currencyComboBox_ = nullptr;
    HWND label3_ = nullptr;
    HWND sumLabel_ = nullptr;
    HWND label22_ = nullptr;
    HWND infoLabel_ = nullptr;
    HWND printButton_ = nullptr;
    HWND backButton_ = nullptr;
    HFONT boldFont_ = nullptr;
    HFONT notesFont_ = nullptr;
    HFONT smallFont_ = nullptr;

    std::vector<TRowControls> rows_;
    std::vector<HWND> removed_; // off the screen, released after the running message
    bool building_ = false;     // the program fills the fields: no user's edit
    int commandDepth_ = 0;      // commands running (nested through message boxes and modal windows)
};

// The window while the ordering windows exist (WinOrderWindows.h).
extern TWinCartForm* WinCartForm;
