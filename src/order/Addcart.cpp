/*
 * Asks for a number of copies in a modal dialog and writes it into the cart. AddToCart fills the
 * fields from the logic's proposal and blocks in ShowModal; the button handlers pass the outcome
 * to Logic and close the dialog. Logic.Confirmed then decides whether the cart window follows.
 */
#include "order/Addcart.h"

#include "order/Cart.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"

#include <QLineEdit>
#include <QPushButton>

TAddCartForm* AddCartForm = nullptr;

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
    ApplyTexts(TAddCartLogic::Texts(false)); // the design's texts, until the language is known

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

void TAddCartForm::SetEnglish() { ApplyTexts(TAddCartLogic::Texts(true)); }
void TAddCartForm::SetGerman() { ApplyTexts(TAddCartLogic::Texts(false)); }

void TAddCartForm::FormCreate() { AdaptDialogFonts(this); }

void TAddCartForm::FormShow()
{
    // Clears the result of an earlier showing; otherwise closing the dialog without either button
    // after a previous OK would open the cart again.
    Logic.Show();
    NumEdit->setFocus();
    // Typing replaces the proposed number at once.
    NumEdit->selectAll();
}

void TAddCartForm::AddToCart(int row)
{
    // Also stores the row that Confirm later writes to, so it must precede ShowModal. With 2
    // copies in the cart it proposes 3, and OK then stores 3, not 5.
    const TAddCartProposal proposal = Logic.Propose(row);
    NumEdit->setText(Q(proposal.Quantity));
    ProductLabel->SetCaption(Q(proposal.Product));
    ShowModal();
    if (Logic.Confirmed)
        CartForm->ShowModal();
}

void TAddCartForm::OKButtonClick()
{
    // A text that is no whole number is reported and leaves the dialog open.
    Logic.Confirm(NumEdit->text().toStdString());
    // Reached only when Confirm has not thrown.
    close();
}

void TAddCartForm::CancelButtonClick()
{
    Logic.Cancel();
    close();
}
