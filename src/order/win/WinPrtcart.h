#pragma once
// The order form window of the Windows program: name, address and contact
// data, the payment method with the shipping cost that follows from it, and
// the printed order form that the customer signs and mails or faxes. A
// successful print empties the cart. The payment rules, the checks before
// printing and the printout's page are TPrtCartLogic's, as in the Qt window;
// printing goes through WinPrintPage (WinPrint.h).
#include "order/PrtcartLogic.h"
#include "ui/win/WinForm.h"

#include <windows.h>

#include <functional>

class TWinPrtCartForm : public TWinForm, public TWinTextWindow {
public:
    explicit TWinPrtCartForm(TWinForm* owner = nullptr);
    ~TWinPrtCartForm() override;

    // The cart total and destination the cart window hands over, the
    // payment rules, the checks before printing and the printout.
    TPrtCartLogic Logic;

    // The date printed on the order form: today's; tests put a fixed day here.
    std::function<TOrderDate()> Today;

    // How the customer pays; the position in the payment list decides, after the language.
    TPayment Payment() const;
    // What the user entered, as typed.
    TOrderEntries Entries() const;
    // The edit field of a required field.
    HWND FieldEdit(TOrderField field) const;

    HWND Label1() const { return label1_; }
    HWND Label2() const { return label2_; } // the name's caption
    HWND NameEdit() const { return nameEdit_; }
    HWND CompanyEdit() const { return companyEdit_; }
    HWND StreetEdit() const { return streetEdit_; }
    HWND ZipEdit() const { return zipEdit_; }
    HWND TownEdit() const { return townEdit_; }
    HWND CountryEdit() const { return countryEdit_; }
    HWND PhoneEdit() const { return phoneEdit_; }
    HWND FaxEdit() const { return faxEdit_; }
    HWND CustomerEdit() const { return customerEdit_; }
    HWND EmailEdit() const { return emailEdit_; }
    HWND EmailCheckBox() const { return emailCheckBox_; }
    HWND PaymentComboBox() const { return paymentComboBox_; }
    HWND InfoLabel() const { return infoLabel_; }
    // The pages "Scheck", "Nachnahme", "Kreditkarte" of the payment notebook; one is visible.
    HWND PaymentNotebook() const { return notebook_; }
    HWND ChequePage() const { return chequePage_; }
    HWND CodPage() const { return codPage_; }
    HWND CardPage() const { return cardPage_; }
    HWND CheckLabel() const { return checkLabel_; }
    HWND Label13() const { return label13_; }
    HWND Label11() const { return label11_; }
    HWND Label14() const { return label14_; }
    HWND Label12() const { return label12_; }
    HWND EuroCardRadioButton() const { return euroCardRadio_; }
    HWND VisaRadioButton() const { return visaRadio_; }
    HWND CardEdit() const { return cardEdit_; }
    HWND ValidEdit() const { return validEdit_; }
    HWND CardHolderEdit() const { return cardHolderEdit_; }
    HWND Label18() const { return label18_; }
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
    void ApplyTexts(const TPrtCartTexts& texts);
    void FitCheckBoxes();
    void PaymentComboBoxChange();
    void OKButtonClick();

    HWND label1_ = nullptr;
    HWND nameEdit_ = nullptr, companyEdit_ = nullptr, streetEdit_ = nullptr, zipEdit_ = nullptr;
    HWND townEdit_ = nullptr, countryEdit_ = nullptr, phoneEdit_ = nullptr, faxEdit_ = nullptr;
    HWND customerEdit_ = nullptr, emailEdit_ = nullptr;
    HWND label2_ = nullptr, label3_ = nullptr, label4_ = nullptr, label5_ = nullptr;
    HWND label6_ = nullptr, label8_ = nullptr, label9_ = nullptr, label19_ = nullptr;
    HWND label20_ = nullptr, label21_ = nullptr, label10_ = nullptr, label7_ = nullptr;
    HWND emailCheckBox_ = nullptr;
    HWND paymentComboBox_ = nullptr;
    HWND infoLabel_ = nullptr;
    HWND notebook_ = nullptr;
    HWND chequePage_ = nullptr, codPage_ = nullptr, cardPage_ = nullptr;
    HWND cardPanel_ = nullptr;
    HWND checkLabel_ = nullptr, label13_ = nullptr;
    HWND label11_ = nullptr, label14_ = nullptr;
    HWND label12_ = nullptr, euroCardRadio_ = nullptr, visaRadio_ = nullptr;
    HWND label15_ = nullptr, cardEdit_ = nullptr, label16_ = nullptr, validEdit_ = nullptr;
    HWND label17_ = nullptr, cardHolderEdit_ = nullptr, label18_ = nullptr;
    HWND okButton_ = nullptr, cancelButton_ = nullptr;
    HFONT boldFont_ = nullptr;
    HFONT smallFont_ = nullptr;
};

// The window while the ordering windows exist (WinOrderWindows.h).
extern TWinPrtCartForm* WinPrtCartForm;
