/*
 * Asks the user what to do when the program is about to end with products in the cart.
 * CartCloseGuard is the entry: it shows the dialog, whose buttons store a choice in Logic and
 * close the window, then reads the outcome from Logic. ExitCartForm and CartForm must both exist
 * by the time the guard has to ask.
 */
#include "order/Exitcart.h"

#include "order/Cart.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"

#include <QPushButton>

TExitCartForm* ExitCartForm = nullptr;

TExitCartForm::TExitCartForm(QWidget* parent)
    : TForm(parent, {.clientSize = {410, 109}, .fontPoints = 8}) // button-face colour
{
    RegisterAs(ExitCartForm);

    Label1 = new TLabel(this);
    Label1->SetAutoSize(false);
    Label1->setGeometry(16, 16, 377, 41);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto newButton = [this](int left) {
        auto* b = new QPushButton(this);
        b->setGeometry(left, 72, 121, 25);
        return b;
    };
    Button1 = newButton(16);
    Button1->setDefault(true);
    Button2 = newButton(144);
    Button3 = newButton(272);
    // Label and buttons must exist by now, since ApplyTexts writes to all of them.
    ApplyTexts(TExitCartLogic::Texts(false)); // the design's texts, until the language is known

    connect(Button1, &QPushButton::clicked, this, Handler(&TExitCartForm::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Handler(&TExitCartForm::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Handler(&TExitCartForm::Button3Click));
    FinishCreation();
}

void TExitCartForm::ApplyTexts(const TExitCartTexts& texts)
{
    setWindowTitle(Q(texts.caption));
    Label1->SetCaption(Q(texts.label1));
    Button1->setText(Q(texts.button1));
    Button2->setText(Q(texts.button2));
    Button3->setText(Q(texts.button3));
}

void TExitCartForm::SetEnglish() { ApplyTexts(TExitCartLogic::Texts(true)); }
void TExitCartForm::SetGerman() { ApplyTexts(TExitCartLogic::Texts(false)); }

void TExitCartForm::FormCreate() { AdaptDialogFonts(this); }

// Clears the choice of an earlier showing. Without this, closing the window by its close box could
// repeat an old "go to the cart".
void TExitCartForm::FormShow() { Logic.Show(); }

void TExitCartForm::Button1Click()
{
    // The choice is stored before closing, so it is in place when the guard reads the outcome.
    Logic.Choose(TExitCartLogic::ReturnToProgram);
    close();
}

void TExitCartForm::Button2Click()
{
    Logic.Choose(TExitCartLogic::GoToCart);
    close();
}

void TExitCartForm::Button3Click()
{
    Logic.Choose(TExitCartLogic::QuitAnyway);
    close();
}

bool CartCloseGuard()
{
    if (!TExitCartLogic::MustAsk())
        return true;
    // The outcome is read right after this call, so it relies on ShowModal returning only once the
    // dialog is closed.
    ExitCartForm->ShowModal();
    const TExitCartOutcome outcome = ExitCartForm->Logic.Outcome();
    // Showing the cart goes with ProgramEnds false, so the program keeps running even if the user
    // empties the cart there.
    if (outcome.ShowCart)
        CartForm->ShowModal();
    return outcome.ProgramEnds;
}
