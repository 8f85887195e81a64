#pragma once
// The order form window: name, address and contact data, the payment method
// with the shipping cost that follows from it, and the printed order form that
// the customer signs and mails or faxes. A successful print empties the cart.
#include "order/PrtcartLogic.h"
#include "ui/Form.h"

#include <QDate>

#include <chrono>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TLabel;
class TPanel;

class TPrtCartForm : public TForm, public TTextWindow {
    Q_OBJECT
public:
    explicit TPrtCartForm(QWidget* parent = nullptr);

    TLabel* Label1;
    TLabel* Label2;
    QLineEdit* NameEdit;
    TLabel* Label3;
    QLineEdit* CompanyEdit;
    TLabel* Label4;
    QLineEdit* StreetEdit;
    TLabel* Label5;
    QLineEdit* ZipEdit;
    TLabel* Label6;
    QLineEdit* TownEdit;
    TLabel* Label8;
    QLineEdit* CountryEdit;
    TLabel* Label9;
    QLineEdit* PhoneEdit;
    TLabel* Label19;
    QLineEdit* FaxEdit;
    TLabel* Label20;
    QLineEdit* CustomerEdit;
    TLabel* Label21;
    TLabel* Label10;
    QLineEdit* EmailEdit;
    QCheckBox* EmailCheckBox;
    TLabel* Label7;
    QComboBox* PaymentComboBox;
    TLabel* InfoLabel;
    // Pages "Scheck", "Nachnahme", "Kreditkarte", one panel each.
    QStackedWidget* PaymentNotebook;
    QWidget* ChequePage;
    QWidget* CodPage;
    QWidget* CardPage;
    TPanel* ChequePanel;
    TLabel* CheckLabel;
    TLabel* Label13;
    TPanel* CodPanel;
    TLabel* Label11;
    TLabel* Label14;
    TPanel* CardPanel;
    TLabel* Label12;
    QRadioButton* EuroCardRadioButton;
    QRadioButton* VisaRadioButton;
    TLabel* Label15;
    QLineEdit* CardEdit;
    TLabel* Label16;
    QLineEdit* ValidEdit;
    TLabel* Label17;
    QLineEdit* CardHolderEdit;
    TLabel* Label18;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // The cart total and destination the cart window hands over, the
    // payment rules, the checks before printing and the printout.
    TPrtCartLogic Logic;

    // How long the window waits for the print service to take the order
    // form, and after how long it shows that it waits (with a Cancel button).
    std::chrono::milliseconds PrintServiceLimit{30000};
    std::chrono::milliseconds PrintServiceMessageAfter{400};

    // The date printed on the order form; tests put a fixed day here.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

    // How the customer pays; the position in PaymentComboBox decides, after the language.
    TPayment Payment() const;
    // What the user entered, as typed.
    TOrderEntries Entries() const;

    void SetEnglish() override;
    void SetGerman() override;

    // The printout on the printer that the print dialog left; false when the
    // printer failed (reported in a message box, nothing else changed).
    bool PrintOrderForm(QPrinter& printer, const TOrderForm& form);

public slots:
    void FormCreate() override;
    void FormShow() override;
    void PaymentComboBoxChange();
    void OKButtonClick();
    void CancelButtonClick();

private:
    void CreateDesignControls();
    void ApplyTexts(const TPrtCartTexts& texts);
    void FitButtons();
    QLineEdit* FieldEdit(TOrderField field) const;
};

extern TPrtCartForm* PrtCartForm;
