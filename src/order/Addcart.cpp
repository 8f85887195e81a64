#include "order/Addcart.h"

#include "order/Cart.h"
#include "order/CartItems.h"
#include "order/StrToInt.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"

#include <QLineEdit>
#include <QPushButton>

TAddCartForm* AddCartForm = nullptr;

struct TAddCartTexts {
    const char* caption;
    const char* label1;
    const char* label2;
    const char* cancelButton;
};

namespace {

constexpr TAddCartTexts EnglishTexts = {
    "Add to your shopping cart",
    "How many copies would you like to order?",
    "Copies:",
    "Cancel",
};

constexpr TAddCartTexts GermanTexts = {
    "In den Einkaufskorb legen",
    "Bitte geben Sie an, wieviele Exemplare Sie bestellen möchten:",
    "Stück",
    "Abbrechen",
};

} // namespace

TAddCartForm::TAddCartForm(QWidget* parent)
    : TForm(parent, {.clientSize = {458, 88}, .color = Qt::white, .fontPoints = 8})
{
    RegisterAs(AddCartForm);

    Label1 = new TLabel(this);
    Label1->move(16, 16);
    NumEdit = new QLineEdit(Q("1"), this);
    NumEdit->setGeometry(16, 40, 33, 19);
    Label2 = new TLabel(this);
    Label2->move(56, 44);
    ProductLabel = new TLabel(this, Q("..."));
    ProductLabel->move(96, 44);
    OKButton = new QPushButton(Q("OK"), this);
    OKButton->setGeometry(352, 16, 89, 25);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setGeometry(352, 48, 89, 25);
    ApplyTexts(GermanTexts); // the design's texts, until the language is known

    connect(OKButton, &QPushButton::clicked, this, Handler(&TAddCartForm::OKButtonClick));
    connect(CancelButton, &QPushButton::clicked, this, Handler(&TAddCartForm::CancelButtonClick));
    SetCancelButton(CancelButton);
    FinishCreation();
}

void TAddCartForm::ApplyTexts(const TAddCartTexts& texts)
{
    setWindowTitle(Q(texts.caption));
    Label1->SetCaption(Q(texts.label1));
    Label2->SetCaption(Q(texts.label2));
    CancelButton->setText(Q(texts.cancelButton));
}

void TAddCartForm::SetEnglish() { ApplyTexts(EnglishTexts); }
void TAddCartForm::SetGerman() { ApplyTexts(GermanTexts); }

void TAddCartForm::FormCreate() { AdaptDialogFonts(this); }

void TAddCartForm::FormShow()
{
    Confirmed = false;
    NumEdit->setFocus();
    NumEdit->selectAll();
}

void TAddCartForm::AddToCart(int row)
{
    const TCart& item = CartItems[row];
    ProductNo = row;
    // In 64 bits: a count of 2147483647 proposes 2147483648, which OK then
    // refuses as not a whole number of the cart's range.
    NumEdit->setText(QString::number(static_cast<std::int64_t>(item.Count) + 1));
    ProductLabel->SetCaption(Q(std::string(item.Name)));
    ShowModal();
    if (Confirmed)
        CartForm->ShowModal();
}

void TAddCartForm::OKButtonClick()
{
    // Converted first: a text that is no whole number is reported and leaves
    // the dialog open and unconfirmed, so that closing it afterwards changes nothing.
    const std::int32_t count = StrToInt(NumEdit->text().toStdString());
    CartItems[ProductNo].Count = count;
    Confirmed = true;
    close();
}

void TAddCartForm::CancelButtonClick()
{
    Confirmed = false;
    close();
}
