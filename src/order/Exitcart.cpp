#include "order/Exitcart.h"

#include "order/Cart.h"
#include "order/CartItems.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"

#include <QPushButton>

TExitCartForm* ExitCartForm = nullptr;

struct TExitCartTexts {
    const char* caption;
    const char* label1;
    const char* button1;
    const char* button2;
    const char* button3;
};

namespace {

constexpr TExitCartTexts EnglishTexts = {
    "Your shopping cart",
    "Your shopping carts contains items. These will be erased if you quit this program now.",
    "Return to program",
    "Go to shopping cart",
    "Quit anyway",
};

constexpr TExitCartTexts GermanTexts = {
    "Ihr Einkaufskorb",
    "Sie haben noch Artikel in Ihrem Einkaufskorb. Wenn Sie jetzt das Programm verlassen, geht "
    "diese Bestellung verloren.",
    "Zurück ins Programm",
    "Zum Einkaufskorb",
    "Programm verlassen",
};

} // namespace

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
    ApplyTexts(GermanTexts); // the design's texts, until the language is known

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

void TExitCartForm::SetEnglish() { ApplyTexts(EnglishTexts); }
void TExitCartForm::SetGerman() { ApplyTexts(GermanTexts); }

void TExitCartForm::FormCreate() { AdaptDialogFonts(this); }

void TExitCartForm::FormShow() { Choice = ReturnToProgram; }

void TExitCartForm::Button1Click()
{
    Choice = ReturnToProgram;
    close();
}

void TExitCartForm::Button2Click()
{
    Choice = GoToCart;
    close();
}

void TExitCartForm::Button3Click()
{
    Choice = QuitAnyway;
    close();
}

bool CartCloseGuard()
{
    if (CartIsEmpty())
        return true;
    ExitCartForm->ShowModal();
    switch (ExitCartForm->Choice) {
    case TExitCartForm::QuitAnyway: return true; // the cart is lost
    case TExitCartForm::GoToCart: CartForm->ShowModal(); return false;
    default: return false;
    }
}
