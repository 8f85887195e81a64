#include "order/Prtcart.h"

#include "core/Globals.h"
#include "core/TextUtils.h"
#include "core/Texts.h"
#include "core/Vendor.h"
#include "order/Cart.h"
#include "order/CartItems.h"
#include "order/Ccard.h"
#include "order/OrderTexts.h"
#include "order/PrintJob.h"
#include "order/zkEuro.h"
#include "order/zkPrint.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"
#include "ui/Dialogs.h"
#include "ui/PrintDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <algorithm>

TPrtCartForm* PrtCartForm = nullptr;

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

// The printout's texts in one language.
struct TOrderFormTexts {
    bool english;
    const char* title;
    const char* mailTo;
    const char* billTo;
    const char* customer;
    const char* vendorCountry; // under the vendor's town; null: none
    const char* phone;
    const char* fax;
    const char* email;
    const char* emailWanted;
    const char* pleaseSend;
    const char* unitPrice;
    const char* shipping;
    const char* total;
    const char* cardPayment;
    const char* cardEuro;
    const char* cardVisa;
    const char* cardNumber;
    const char* cardNumberUnverified;
    const char* unverified;
    const char* validThrough;
    const char* cardHolder;
    const char* codPayment;
    const char* signature;
    const char* faxLine;
    const char* faxNumber;
};

namespace {

constexpr TPrtCartTexts EnglishTexts = {
    "Order form",
    "Please enter your name and shipping address:",
    "Name:",
    "Company:",
    "Address:",
    "ZIP:",
    "City:",
    "State, country:",
    "Phone #:",
    "Fax #:",
    "Your customer #:",
    "(if available)",
    "Your e-mail address:",
    "I want to receive news about updates via e-mail",
    "Payment terms:",
    "Please choose your credit card:",
    "You will pay COD (cash-on-delivery).",
    "PLEASE NOTE: this is possible only for German shipping addresses!",
    "Card #:",
    "Exp. date:",
    "Name on card:",
    "Please double-check the credit card number!",
    "Print",
    "Cancel",
};

constexpr TPrtCartTexts GermanTexts = {
    "Bestellschein ausdrucken",
    "Bitte geben Sie nun Ihren Namen und Ihre Adresse an:",
    "Ihr Name:",
    "Firma:",
    "Straße:",
    "PLZ:",
    "Ort:",
    "Land:",
    "Telefon:",
    "Telefax:",
    "Ihre Kundennummer:",
    "(sofern bekannt)",
    "e-Mail-Adresse:",
    "Ich möchte per e-Mail über Neuerungen von Quillmark informiert werden",
    "Zahlungsart:",
    "Bitte wählen Sie Ihre Kreditkarte:",
    "Sie erhalten die Lieferung per Post-Nachnahme.",
    "ACHTUNG: Nur innerhalb Deutschlands möglich!",
    "Kartennummer:",
    "Karte gültig bis:",
    "Karteninhaber:",
    "Bitte überprüfen Sie Ihre Eingaben auf Tippfehler!",
    "Drucken",
    "Abbrechen",
};

constexpr TOrderFormTexts GermanPrintout = {
    false,
    "Bestellung",
    "Einsenden an:",
    "Absender und Lieferadresse:",
    "Kundennummer: ",
    nullptr,
    "Telefon: ",
    "Telefax: ",
    "e-Mail: ",
    "(Infos per e-Mail gewünscht)",
    "Hiermit bestelle ich:",
    "à EUR ",
    "+ Versandkosten",
    "Gesamtbetrag",
    "Die Bezahlung erfolgt per Kreditkarte:",
    "Typ: Eurocard/Mastercard",
    "Typ: VISA",
    "Kartennummer ",
    "Kartennummer ",
    " (nicht verifiziert!)",
    "Karte gültig bis: ",
    "Karteninhaber: ",
    "Die Bezahlung erfolgt per Nachnahme (nur innerhalb Deutschlands möglich)",
    "Unterschrift",
    "Oder faxen Sie Ihre Bestellung an ",
    Vendor::VendorFax,
};

constexpr TOrderFormTexts EnglishPrintout = {
    true,
    "Order form",
    "Mail this order form to:",
    "Bill and ship to:",
    "Customer # ",
    "Germany",
    "Phone ",
    "Fax ",
    "e-mail ",
    "(I want to receive news about updates via e-mail)",
    "Please send me:",
    "@ EUR ",
    "+ shipping & handling",
    "Total",
    "Payment: by credit card:",
    "Type: Mastercard/Eurocard",
    "Type: VISA",
    "Card #",
    "Card # ",
    " (not verified!)",
    "Valid through: ",
    "Name on card: ",
    "Payment: Cash on delivery (COD; only for shipping addresses in Germany)",
    "Name, signature",
    "Or fax this order form to ",
    Vendor::VendorFaxIntl,
};

// Payment list items, by position.
const char* const EnglishPayments[] = {
    "Credit card (Mastercard, Visa, Eurocard)",
    "C.O.D. (shipping address in Germany)",
};
const char* const GermanPayments[] = {
    "Scheck liegt der Bestellung bei",
    "Kreditkarte (Eurocard, Mastercard, Visa)",
    "Nachnahme (nur innerhalb Deutschlands)",
};

// The shipping cost line.
struct TShippingTexts {
    const char* free;      // German address, from EUR 45
    const char* cost;      // followed by the amount
    const char* codCost;   // cash on delivery, followed by the amount
    const char* threshold; // after the amount of a German address below EUR 45
};
constexpr TShippingTexts EnglishShipping = {
    "NO CHARGES for shipping && handling",
    "Shipping && handling: ",
    "Shipping && handling: ",
    ". Free from an order value of EUR 45.",
};
constexpr TShippingTexts GermanShipping = {
    "Die Lieferung erfolgt VERSANDKOSTENFREI.",
    "Die Versandkosten betragen ",
    "Die Versandkosten betragen bei Nachnahmelieferung ",
    ". Ab Bestellwert EUR 45 würden diese entfallen.",
};

constexpr Money FreeShippingFrom = 45;
constexpr Money GermanShippingCost = 4;
constexpr Money ShippingCostAbroad = 8; // and for cash on delivery

// The payment method at a position of the payment list.
TPrtCartForm::TPayment PaymentAt(int position, bool english)
{
    using P = TPrtCartForm::TPayment;
    if (english)
        return position == 0 ? P::CreditCard : P::CashOnDelivery;
    switch (position) {
    case 0: return P::Cheque;
    case 1: return P::CreditCard;
    default: return P::CashOnDelivery;
    }
}

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// A check box or radio button as wide as its text needs, at least DesignWidth
// and up to Right at most.
void FitToText(QAbstractButton* button, int designWidth, int right)
{
    const int most = std::max(designWidth, right - button->x());
    button->resize(std::clamp(button->sizeHint().width(), designWidth, most), button->height());
}

// A page of the payment notebook with its panel (raised inner and lowered outer bevel).
QWidget* NewPage(QStackedWidget* notebook, const char* name, TPanel*& panel, const QRect& panelRect)
{
    auto* page = new QWidget;
    page->setObjectName(Q(name));
    notebook->addWidget(page);
    panel = new TPanel(page);
    panel->setGeometry(panelRect);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);
    return page;
}

} // namespace

TPrtCartForm::TPrtCartForm(QWidget* parent)
    : TForm(parent, {.clientSize = {604, 453}, .color = Qt::white, .fontPoints = 8})
{
    RegisterAs(PrtCartForm);
    CreateDesignControls();
    FinishCreation();
}

void TPrtCartForm::CreateDesignControls()
{
    Label1 = NewLabel(this, 12, 8);
    QFont bold = font();
    bold.setBold(true);
    Label1->setFont(bold);

    // In the order of the tab chain.
    Label2 = NewLabel(this, 12, 32);
    NameEdit = NewEdit(this, 120, 30, 369, 19);
    Label3 = NewLabel(this, 12, 55);
    CompanyEdit = NewEdit(this, 120, 55, 369, 19);
    Label4 = NewLabel(this, 12, 81);
    StreetEdit = NewEdit(this, 120, 81, 369, 19);
    Label5 = NewLabel(this, 12, 105);
    ZipEdit = NewEdit(this, 120, 105, 70, 19);
    Label6 = NewLabel(this, 201, 105);
    TownEdit = NewEdit(this, 232, 105, 257, 19);
    Label8 = NewLabel(this, 12, 129);
    CountryEdit = NewEdit(this, 120, 129, 369, 19);
    Label9 = NewLabel(this, 12, 153);
    PhoneEdit = NewEdit(this, 120, 153, 153, 19);
    Label19 = NewLabel(this, 284, 153);
    FaxEdit = NewEdit(this, 336, 153, 153, 19);
    Label20 = NewLabel(this, 12, 177);
    CustomerEdit = NewEdit(this, 120, 177, 153, 19);
    Label21 = NewLabel(this, 284, 181);
    Label10 = NewLabel(this, 12, 201);
    EmailEdit = NewEdit(this, 120, 201, 369, 19);
    EmailCheckBox = new QCheckBox(this);
    EmailCheckBox->setGeometry(122, 224, 367, 17);
    EmailCheckBox->setChecked(true);
    Label7 = NewLabel(this, 12, 248);
    PaymentComboBox = new QComboBox(this);
    PaymentComboBox->setGeometry(120, 248, 369, 21);

    InfoLabel = NewLabel(this, 120, 272);
    InfoLabel->SetAutoSize(false);
    InfoLabel->resize(361, 25);
    InfoLabel->setWordWrap(true);
    QFont small(Q("Small Fonts"));
    small.setPixelSize(9);
    InfoLabel->setFont(small);

    PaymentNotebook = new QStackedWidget(this);
    PaymentNotebook->setGeometry(120, 304, 369, 137);

    ChequePage = NewPage(PaymentNotebook, "Scheck", ChequePanel, {0, 0, 369, 47});
    CheckLabel = NewLabel(ChequePanel, 8, 8);
    CheckLabel->SetCaption(Q("Bitte legen Sie Ihrer Bestellung einen Scheck bei."));
    Label13 = NewLabel(ChequePanel, 8, 24);
    Label13->SetCaption(Q("Kunden aus dem Ausland senden bitte einen EURO-CHEQUE ein."));

    CodPage = NewPage(PaymentNotebook, "Nachnahme", CodPanel, {0, 0, 369, 49});
    Label11 = NewLabel(CodPanel, 8, 8);
    Label14 = NewLabel(CodPanel, 8, 24);

    CardPage = NewPage(PaymentNotebook, "Kreditkarte", CardPanel, {0, 8, 369, 129});
    Label12 = NewLabel(CardPanel, 8, 10);
    EuroCardRadioButton = new QRadioButton(Q("Eurocard/Mastercard"), CardPanel);
    EuroCardRadioButton->setGeometry(176, 10, 121, 17);
    EuroCardRadioButton->setChecked(true);
    VisaRadioButton = new QRadioButton(Q("VISA"), CardPanel);
    VisaRadioButton->setGeometry(312, 10, 49, 17);
    Label15 = NewLabel(CardPanel, 8, 34);
    CardEdit = NewEdit(CardPanel, 96, 32, 257, 20);
    Label16 = NewLabel(CardPanel, 8, 56);
    ValidEdit = NewEdit(CardPanel, 96, 56, 257, 20);
    Label17 = NewLabel(CardPanel, 8, 80);
    CardHolderEdit = NewEdit(CardPanel, 96, 80, 257, 20);
    Label18 = NewLabel(CardPanel, 96, 104);

    OKButton = new QPushButton(this);
    OKButton->setGeometry(504, 8, 89, 25);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setGeometry(504, 40, 89, 25);

    ApplyTexts(GermanTexts); // the design's texts, until the language is known

    connect(PaymentComboBox, &QComboBox::activated, this,
            Handler(&TPrtCartForm::PaymentComboBoxChange));
    connect(OKButton, &QPushButton::clicked, this, Handler(&TPrtCartForm::OKButtonClick));
    connect(CancelButton, &QPushButton::clicked, this, Handler(&TPrtCartForm::CancelButtonClick));
    SetCancelButton(CancelButton);
}

// --- texts --------------------------------------------------------------------

void TPrtCartForm::ApplyTexts(const TPrtCartTexts& t)
{
    setWindowTitle(Q(t.caption));
    const std::pair<TLabel*, const char*> labels[] = {
        {Label1, t.label1},   {Label2, t.label2},   {Label3, t.label3},   {Label4, t.label4},
        {Label5, t.label5},   {Label6, t.label6},   {Label8, t.label8},   {Label9, t.label9},
        {Label19, t.label19}, {Label20, t.label20}, {Label21, t.label21}, {Label10, t.label10},
        {Label7, t.label7},   {Label12, t.label12}, {Label11, t.label11}, {Label14, t.label14},
        {Label15, t.label15}, {Label16, t.label16}, {Label17, t.label17}, {Label18, t.label18},
    };
    for (const auto& [label, caption] : labels)
        label->SetCaption(Q(caption));
    EmailCheckBox->setText(Q(t.emailCheckBox));
    OKButton->setText(Q(t.okButton));
    CancelButton->setText(Q(t.cancelButton));
    FitButtons();
}

void TPrtCartForm::FitButtons()
{
    // The design's widths hold the texts in the design's font; where the
    // font runs wider, the boxes grow towards what lies to their right so
    // that their texts are not cut off.
    FitToText(EmailCheckBox, 367, width() - 8);
    FitToText(EuroCardRadioButton, 121, VisaRadioButton->x() - 4);
    FitToText(VisaRadioButton, 49, CardPanel->width() - 4);
}

void TPrtCartForm::SetEnglish() { ApplyTexts(EnglishTexts); }
void TPrtCartForm::SetGerman() { ApplyTexts(GermanTexts); }

std::string TPrtCartForm::AmtFormat(Money value) const
{
    // The order form has no currency choice of its own: the cart window's choice counts.
    return ::AmtFormat(value, CartForm ? CartForm->CurrencyComboBox->currentText().toStdString()
                                       : std::string("EUR"));
}

TPrtCartForm::TPayment TPrtCartForm::Payment() const
{
    return PaymentAt(PaymentComboBox->currentIndex(), Language == 1);
}

// --- creation and showing -----------------------------------------------------

void TPrtCartForm::FormCreate()
{
    AdaptDialogFonts(this);
    FitButtons();
}

void TPrtCartForm::FormShow()
{
    Printed = false;
    const bool english = Language == 1;
    PaymentComboBox->clear();
    if (english)
        PaymentComboBox->addItem(Q(EnglishPayments[0]));
    else
        PaymentComboBox->addItems({Q(GermanPayments[0]), Q(GermanPayments[1])});
    PaymentComboBox->setCurrentIndex(0);
    PaymentComboBoxChange();
    if (GermanAddress)
        PaymentComboBox->addItem(Q(english ? EnglishPayments[1] : GermanPayments[2]));
    NameEdit->setFocus();
}

// --- payment ------------------------------------------------------------------

void TPrtCartForm::PaymentComboBoxChange()
{
    const TShippingTexts& texts = Language == 1 ? EnglishShipping : GermanShipping;
    const TPayment payment = Payment();
    const bool byPost = payment != TPayment::CashOnDelivery;
    const Money total = GoodsTotal;
    // Abroad, and cash on delivery at any total.
    auto chargeFull = [&] {
        ShippingCost = ShippingCostAbroad;
        InfoLabel->SetCaption(Q((byPost ? texts.cost : texts.codCost) + AmtFormat(ShippingCost)));
    };
    if (total >= FreeShippingFrom) {
        InfoLabel->SetCaption(QString());
        if (byPost && GermanAddress) {
            ShippingCost = 0;
            InfoLabel->SetCaption(Q(texts.free));
        } else {
            chargeFull();
        }
    } else if (total != 0) {
        if (byPost && GermanAddress) {
            ShippingCost = GermanShippingCost;
            InfoLabel->SetCaption(Q(texts.cost + AmtFormat(ShippingCost) + texts.threshold));
        } else {
            chargeFull();
        }
    }

    switch (payment) {
    case TPayment::CreditCard: PaymentNotebook->setCurrentWidget(CardPage); break;
    case TPayment::CashOnDelivery: PaymentNotebook->setCurrentWidget(CodPage); break;
    case TPayment::Cheque:
        // Always in euros, whatever the cart window shows.
        CheckLabel->SetCaption(
            Q("Bitte legen Sie einen Scheck über EUR " + MoneyToStr(total + ShippingCost) + " bei."));
        PaymentNotebook->setCurrentWidget(ChequePage);
        break;
    }
}

// --- printing -----------------------------------------------------------------

QLineEdit* TPrtCartForm::FirstEmptyRequiredField(std::string& name) const
{
    const bool card = Payment() == TPayment::CreditCard;
    const struct {
        QLineEdit* field;
        bool required;
        const char* german;
        const char* english;
    } fields[] = {
        {NameEdit, true, "Ihr Name", "Name"},
        {StreetEdit, true, "Straße", "Street"},
        {TownEdit, true, "Ort", "City"},
        {EmailEdit, EmailCheckBox->isChecked(), "e-Mail-Adresse", "e-mail"},
        {CardEdit, card, "Kartennummer", "Credit card number"},
        {ValidEdit, card, "Karte gültig bis", "Expiration date"},
        {CardHolderEdit, card, "Karteninhaber", "Name on card"},
    };
    for (const auto& f : fields)
        if (f.required && TrimText(Text(f.field)).empty()) {
            name = GermanOrEnglish(f.german, f.english);
            return f.field;
        }
    return nullptr;
}

void TPrtCartForm::OKButtonClick()
{
    std::string name;
    if (QLineEdit* empty = FirstEmptyRequiredField(name)) {
        ProgramMessageBox(this, FieldEmptyText(name), MB_ICONERROR | MB_OK);
        empty->setFocus();
        return;
    }
    CardUnverified = false;
    if (Payment() == TPayment::CreditCard && !CardNumberPlausible(Text(CardEdit))) {
        CardUnverified = true;
        const std::string question = CardUnverifiedQuestion(CardTypeName(Text(CardEdit)));
        if (ProgramMessageBox(this, question, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return;
    }
    const bool english = Language == 1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Q(english ? EnglishPrintout.title : GermanPrintout.title));
    if (!ExecutePrintDialog(printer, this))
        return;
    if (!(english ? PrintEnglish(printer) : PrintGerman(printer)))
        return; // reported; the cart and the entries stay
    ClearCart();
    Printed = true;
    close();
}

void TPrtCartForm::CancelButtonClick() { close(); }

bool TPrtCartForm::PrintGerman(QPrinter& printer) { return PrintOrderForm(printer, GermanPrintout); }

bool TPrtCartForm::PrintEnglish(QPrinter& printer) { return PrintOrderForm(printer, EnglishPrintout); }

bool TPrtCartForm::PrintOrderForm(QPrinter& printer, const TOrderFormTexts& texts)
{
    TPrintJob job(printer);
    bool printed = job.Begin();
    if (printed) {
        TZkPrint page(job.Canvas(), job.Printer());
        PrintSteps(page, texts);
        const WaitRequest waiting{this, PrintWaitText(job.PrinterName()), PrintServiceMessageAfter,
                                  PrintServiceLimit};
        printed = job.End([&](const std::function<bool(int)>& done) { return WaitWithMessage(waiting, done); });
    }
    if (!printed)
        ProgramMessageBox(this, PrintErrorText(job.Error()), MB_ICONERROR | MB_OK);
    return printed;
}

void TPrtCartForm::PrintSteps(TZkPrint& p, const TOrderFormTexts& t)
{
    // Every text that holds what the user entered is printed as it is (Entry…);
    // the program's own texts go through TextAt and LineAt.
    const TPayment payment = PaymentAt(PaymentComboBox->currentIndex(), t.english);
    auto newLines = [&p](int n) {
        for (int i = 0; i < n; ++i)
            p.NewLine();
    };
    auto euros = [](Money amount) { return "EUR " + MoneyToStr(amount); };
    const Money grandTotal = GoodsTotal + ShippingCost;

    p.Setup(false); // one page: no automatic breaks

    // The title line with the date and the order channel.
    p.ArialFont(18);
    p.TextAt(420, t.title);
    p.TimesFont(10);
    p.TextAt(5500, Today().toString(QStringLiteral("d.MM.yyyy")).toStdString());
    p.TimesFont(8);
    p.TextAt(7500, "pravixel");
    p.TimesFont(10);
    p.NewLine();
    p.TimesFont(8);
    newLines(4);

    // The vendor beside the customer.
    p.TextAt(420, t.mailTo);
    p.LineAt(5500, t.billTo);
    p.TimesFont(10);
    newLines(3);
    const std::string customer = Text(CustomerEdit);
    p.EntryLineAt(5500, TrimText(customer).empty() ? std::string() : t.customer + customer);
    p.TextAt(420, Vendor::Company);
    p.EntryLineAt(5500, Text(NameEdit));
    p.TextAt(420, "Bestellservice");
    p.EntryLineAt(5500, Text(CompanyEdit));
    p.TextAt(420, Vendor::VendorStreet);
    p.EntryLineAt(5500, Text(StreetEdit));
    p.NewLine();
    p.BoldOn();
    p.TextAt(420, Vendor::VendorTown);
    p.EntryLineAt(5500, TrimText(Text(ZipEdit) + " " + Text(TownEdit)));
    if (t.vendorCountry)
        p.TextAt(420, t.vendorCountry);
    p.EntryLineAt(5500, Text(CountryEdit));
    p.BoldOff();
    p.NewLine();
    p.EntryLineAt(5500, t.phone + Text(PhoneEdit));
    p.EntryLineAt(5500, t.fax + Text(FaxEdit));
    p.EntryLineAt(5500, t.email + Text(EmailEdit));
    if (EmailCheckBox->isChecked())
        p.LineAt(5500, t.emailWanted);
    newLines(6);

    // The products, shipping and the total, always in euros.
    p.LineAt(420, t.pleaseSend);
    p.NewLine();
    for (int row = FirstCartRow; row <= LastCartRow; ++row) {
        const TCart& item = CartItems[row];
        if (item.Count == 0)
            continue;
        p.TextAt(420, std::to_string(item.Count) + " * " + std::string(item.Name));
        p.TextAt(5500, t.unitPrice + MoneyToStr(item.Price));
        p.TextAt(7500, euros(static_cast<Money>(item.Count) * item.Price));
        p.NewLine();
    }
    p.NewLine();
    if (GoodsTotal != 0) {
        p.TextAt(5500, t.shipping);
        p.LineAt(7500, euros(ShippingCost));
    }
    p.LineAt(7500, "__________");
    p.NewLine();
    p.BoldOn();
    p.TextAt(5500, t.total);
    p.TextAt(7500, euros(grandTotal));
    p.NewLine();
    p.TextAt(7500, "__________");
    p.BoldOff();
    newLines(3);

    // How the customer pays.
    switch (payment) {
    case TPayment::Cheque:
        p.LineAt(420, "Die Bezahlung erfolgt mit beiliegendem Scheck über " + euros(grandTotal) + ".");
        break;
    case TPayment::CreditCard:
        p.LineAt(420, t.cardPayment);
        p.NewLine();
        p.LineAt(620, EuroCardRadioButton->isChecked() ? t.cardEuro : t.cardVisa);
        if (CardUnverified)
            p.EntryLineAt(620, t.cardNumberUnverified + Text(CardEdit) + t.unverified);
        else
            p.EntryLineAt(620, t.cardNumber + Text(CardEdit));
        p.EntryLineAt(620, t.validThrough + Text(ValidEdit));
        p.EntryLineAt(620, t.cardHolder + Text(CardHolderEdit));
        break;
    case TPayment::CashOnDelivery: p.LineAt(420, t.codPayment); break;
    }

    // Signature and, where the payment allows it, the fax number.
    newLines(3);
    p.LineAt(420, std::string(38, '_'));
    p.LineAt(420, t.signature);
    newLines(3);
    p.ArialFont(18);
    if (t.english || payment != TPayment::Cheque)
        p.LineAt(420, std::string(t.faxLine) + t.faxNumber);
    p.TimesFont(10);
}
