/*
 * Shows the order form, collects address and payment, and prints the order. Each showing refills
 * the payment list and then runs the same handler as a choice by the user, which picks the
 * notebook page and the texts for the cart window's currency. OK takes one copy of the entries,
 * has Logic check it, lets the user choose a printer and only then builds the order form and
 * replays it on a print job. Logic hears of the printing, and the window closes, only after the
 * job was delivered; each earlier way out leaves the window open with its entries.
 */
#include "order/Prtcart.h"

#include "order/Cart.h"
#include "order/OrderTexts.h"
#include "order/PrintJob.h"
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

namespace {

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// A check box or radio button as wide as its text needs, at least DesignWidth
// and up to Right at most.
void FitToText(QAbstractButton* button, int designWidth, int right)
{
    // The max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow. With the design's positions the Eurocard button at 176 may reach 308, so its width
    // lies between 121 and 132.
    const int most = std::max(designWidth, right - button->x());
    button->resize(std::clamp(button->sizeHint().width(), designWidth, most), button->height());
}

// A page of the payment notebook with its panel (raised inner and lowered outer bevel).
QWidget* NewPage(QStackedWidget* notebook, const char* name, TPanel*& panel, const QRect& panelRect)
{
    // Made without a parent because addWidget hands the page to the notebook, which then owns and
    // deletes it.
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

// Qt's default tab order follows the order of construction, so moving a control within this method
// also moves it under the Tab key.
void TPrtCartForm::CreateDesignControls()
{
    Label1 = NewLabel(this, 12, 8);
    QFont bold = DesignFontOf(this);
    bold.setBold(true);
    SetDesignFont(Label1, bold);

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
    SetDesignFont(InfoLabel, small);

    // High enough for the tallest page: the card panel starts at 8 and is 129 high, which makes
    // 137.
    PaymentNotebook = new QStackedWidget(this);
    PaymentNotebook->setGeometry(120, 304, 369, 137);

    ChequePage = NewPage(PaymentNotebook, "Scheck", ChequePanel, {0, 0, 369, 47});
    CheckLabel = NewLabel(ChequePanel, 8, 8);
    // This caption and InfoLabel's vary with the payment, so PaymentComboBoxChange sets them from
    // Logic and ApplyTexts leaves them out of its table.
    CheckLabel->SetCaption(Q(Logic.ChequeText));
    Label13 = NewLabel(ChequePanel, 8, 24);
    Label13->SetCaption(Q(TPrtCartLogic::ForeignChequeText()));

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

    // Has to follow the last control: ApplyTexts writes to the labels and buttons, and its call of
    // FitButtons reads the VISA button's position and the card panel's width.
    ApplyTexts(TPrtCartLogic::Texts(false)); // the design's texts, until the language is known

    // The activated signal comes only from a choice by the user, so clearing and refilling the
    // list in FormShow does not run the handler on a half-filled list.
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
    // The check box has a new text and may need another width than before.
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

void TPrtCartForm::SetEnglish() { ApplyTexts(TPrtCartLogic::Texts(true)); }
void TPrtCartForm::SetGerman() { ApplyTexts(TPrtCartLogic::Texts(false)); }

// The row number alone identifies the payment, so the list that Logic.Show returns and PaymentAt
// must keep the same order.
TPayment TPrtCartForm::Payment() const { return TPrtCartLogic::PaymentAt(PaymentComboBox->currentIndex()); }

TOrderEntries TPrtCartForm::Entries() const
{
    TOrderEntries e;
    e.Name = Text(NameEdit);
    e.Company = Text(CompanyEdit);
    e.Street = Text(StreetEdit);
    e.Zip = Text(ZipEdit);
    e.Town = Text(TownEdit);
    e.Country = Text(CountryEdit);
    e.Phone = Text(PhoneEdit);
    e.Fax = Text(FaxEdit);
    e.Email = Text(EmailEdit);
    e.Customer = Text(CustomerEdit);
    e.EmailWanted = EmailCheckBox->isChecked();
    // Both radio buttons have CardPanel as parent, so Qt keeps them exclusive, and one is checked
    // from creation on; asking one of them is enough.
    e.Visa = !EuroCardRadioButton->isChecked();
    e.CardNumber = Text(CardEdit);
    e.ValidThrough = Text(ValidEdit);
    e.CardHolder = Text(CardHolderEdit);
    return e;
}

// --- creation and showing -----------------------------------------------------

void TPrtCartForm::FormCreate()
{
    AdaptDialogFonts(this);
    // The size hints depend on the font, so the widths are measured again after the fonts were
    // adapted.
    FitButtons();
}

void TPrtCartForm::FormShow()
{
    const std::vector<std::string> payments = Logic.Show();
    PaymentComboBox->clear();
    for (const std::string& item : payments)
        PaymentComboBox->addItem(Q(item));
    // Every showing starts at the first payment, while the address fields are not touched here.
    PaymentComboBox->setCurrentIndex(0);
    // Called by hand because setCurrentIndex does not emit activated; otherwise the page and texts
    // of the previous choice would stay.
    PaymentComboBoxChange();
    NameEdit->setFocus();
}

// --- payment ------------------------------------------------------------------

void TPrtCartForm::PaymentComboBoxChange()
{
    // The order form has no currency choice of its own: the cart window's choice counts.
    const std::string currency = CartForm ? CartForm->Logic.CurrencyItem() : std::string("EUR");
    // The captions are read after this call because the choice can change them. Without a cart
    // window the currency is EUR.
    const TPayment page = Logic.ChoosePayment(PaymentComboBox->currentIndex(), currency);
    InfoLabel->SetCaption(Q(Logic.ShippingText));
    CheckLabel->SetCaption(Q(Logic.ChequeText));
    switch (page) {
    case TPayment::CreditCard: PaymentNotebook->setCurrentWidget(CardPage); break;
    case TPayment::CashOnDelivery: PaymentNotebook->setCurrentWidget(CodPage); break;
    case TPayment::Cheque: PaymentNotebook->setCurrentWidget(ChequePage); break;
    }
}

// --- printing -----------------------------------------------------------------

QLineEdit* TPrtCartForm::FieldEdit(TOrderField field) const
{
    switch (field) {
    case TOrderField::Name: return NameEdit;
    case TOrderField::Street: return StreetEdit;
    case TOrderField::Town: return TownEdit;
    case TOrderField::Email: return EmailEdit;
    case TOrderField::CardNumber: return CardEdit;
    case TOrderField::ValidThrough: return ValidEdit;
    case TOrderField::CardHolder: return CardHolderEdit;
    }
    // Reached only by a value outside the enumerators above; callers use the result unchecked, so
    // it must not be null.
    return NameEdit;
}

void TPrtCartForm::OKButtonClick()
{
    // Copied once, so that the check and the printout see the same values although message boxes
    // and the print dialog come in between.
    const TOrderEntries entries = Entries();
    const TPayment payment = Payment();
    const TPrintCheck check = Logic.CheckBeforePrint(entries, payment);
    switch (check.Step) {
    case TPrintCheck::TStep::FieldEmpty:
        ProgramMessageBox(this, check.Message, MB_ICONERROR | MB_OK);
        FieldEdit(check.Field)->setFocus();
        return;
    case TPrintCheck::TStep::AskCard:
        // Any answer but Yes returns to the form with nothing printed.
        if (ProgramMessageBox(this, check.Message, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return;
        break;
    case TPrintCheck::TStep::Print: break;
    }
    // Carries only the user's choices. TPrintJob copies the queue or file, page layout, title and
    // job options from it and lays out at PrintResolution, so the resolution mode given here does
    // not set the printout's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Q(TPrtCartLogic::DocumentTitle()));
    if (!ExecutePrintDialog(printer, this))
        return;
    // Asked for after the dialog, so the order bears the date on which the user confirmed the
    // printing.
    const QDate today = Today();
    const TOrderForm form = Logic.OrderForm(entries, payment, {today.year(), today.month(), today.day()});
    if (!PrintOrderForm(printer, form))
        return; // reported; the cart and the entries stay
    // True from PrintOrderForm means that the print service accepted the job or the file was
    // written, not that paper has come out.
    Logic.PrintDone();
    close();
}

void TPrtCartForm::CancelButtonClick() { close(); }

bool TPrtCartForm::PrintOrderForm(QPrinter& printer, const TOrderForm& form)
{
    TPrintJob job(printer);
    bool printed = job.Begin();
    if (printed) {
        // Borrows the job's canvas and device, which are valid only between Begin and End, so the
        // whole page must be replayed before End is called.
        TZkPrint page(job.Canvas(), job.Printer());
        page.Print(OrderFormPage(form));
        const WaitRequest waiting{this, PrintWaitText(job.PrinterName()), PrintServiceMessageAfter,
                                  PrintServiceLimit};
        // End calls this wait only for a print queue; for a file it returns without it. It runs
        // before End returns, so capturing the local request by reference holds.
        printed = job.End([&](const std::function<bool(int)>& done) { return WaitWithMessage(waiting, done); });
    }
    // Failures of Begin and End meet here, including a wait that the user stopped or that ran out
    // of time. The message is made while the job still exists, since Error returns a reference
    // into it.
    if (!printed)
        ProgramMessageBox(this, PrintErrorText(job.Error()), MB_ICONERROR | MB_OK);
    return printed;
}
