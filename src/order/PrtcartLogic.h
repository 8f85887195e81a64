#pragma once
// The order form window's behaviour without its controls: the texts, the
// payment list by language and destination, the shipping cost and its line,
// the checks before printing, and the printed order form as a page
// description (PrintPage.h).
#include "order/CartItems.h"
#include "order/Money.h"
#include "order/PrintPage.h"

#include <optional>
#include <string>
#include <vector>

// The window's texts in one language.
struct TPrtCartTexts {
    const char* caption;
    const char* label1;
    const char* label2;
    const char* label3;
    const char* label4;
    const char* label5;
    const char* label6;
    const char* label8;
    const char* label9;
    const char* label19;
    const char* label20;
    const char* label21;
    const char* label10;
    const char* emailCheckBox;
    const char* label7;
    const char* label12;
    const char* label11;
    const char* label14;
    const char* label15;
    const char* label16;
    const char* label17;
    const char* label18;
    const char* okButton;
    const char* cancelButton;
};

// How the customer pays; it also names the page of the payment notebook.
enum class TPayment { Cheque, CreditCard, CashOnDelivery };

// The fields the user fills in, as typed.
struct TOrderEntries {
    std::string Name, Company, Street, Zip, Town, Country, Phone, Fax, Email, Customer;
    bool EmailWanted = true;
    bool Visa = false; // the card type: VISA, else Eurocard/Mastercard
    std::string CardNumber, ValidThrough, CardHolder;
};

// The fields that must not be empty, in the order they are checked.
enum class TOrderField { Name, Street, Town, Email, CardNumber, ValidThrough, CardHolder };

struct TOrderDate {
    int Year = 2000, Month = 1, Day = 1;
};

// Everything the printed order form shows.
struct TOrderForm {
    TOrderEntries Entries;
    TPayment Payment = TPayment::Cheque;
    bool CardUnverified = false; // the card number failed the check and was used anyway
    Money GoodsTotal = 0;        // EUR
    Money ShippingCost = 0;      // EUR
    TOrderDate Date;
    bool English = false;
    std::vector<TCart> Rows; // the cart; rows with a count of 0 are left out
};

// The order form on one page (no automatic breaks): positions in layout
// units, Times New Roman and Arial. Amounts always in euros.
TPrintPage OrderFormPage(const TOrderForm& form);

// What Print leads to before the print dialog.
struct TPrintCheck {
    enum class TStep {
        FieldEmpty, // report Message as an error, the focus to Field; nothing more
        AskCard,    // ask Message (yes/no); only yes goes on to print
        Print,      // on to the print dialog
    };
    TStep Step = TStep::Print;
    TOrderField Field = TOrderField::Name;
    std::string Message;
};

class TPrtCartLogic {
public:
    static const TPrtCartTexts& Texts(bool english);
    // The cheque page's second line; the same in both languages.
    static const char* ForeignChequeText();
    // The print job's title in the current language.
    static const char* DocumentTitle();

    // Set by the cart window before it shows the window.
    Money GoodsTotal = 0; // the cart total in EUR
    bool GermanAddress = false;
    // Set by the payment rules: 0, 4 or 8 EUR.
    Money ShippingCost = 0;
    // The shipping line under the payment list, and the cheque page's first
    // line; each stays as it was where the rules leave it.
    std::string ShippingText;
    std::string ChequeText = "Bitte legen Sie Ihrer Bestellung einen Scheck bei.";
    // The order was printed (and the cart emptied) during this showing.
    bool Printed = false;
    // The card number of the last print attempt failed the plausibility check.
    bool CardUnverified = false;

    // The window is being shown: the payment list in the current language,
    // cash on delivery only for a German address. Position 0 is then chosen.
    std::vector<std::string> Show();
    // The payment method at a position of the payment list.
    static TPayment PaymentAt(int position);
    // The payment at Position was chosen: the shipping cost and its line (in
    // the cart window's currency, the item CurrencyItem), and the cheque
    // amount (always in euros). Returns the page to show.
    TPayment ChoosePayment(int position, const std::string& currencyItem);

    // Print was pressed: the first empty required field, else the card check
    // (which marks CardUnverified). The card check throws EConvertError where
    // the number is not one.
    TPrintCheck CheckBeforePrint(const TOrderEntries& entries, TPayment payment);
    // What the printout shows, with the cart as it is now.
    TOrderForm OrderForm(const TOrderEntries& entries, TPayment payment, TOrderDate date) const;
    // The order form was printed: the cart is emptied.
    void PrintDone();
};
