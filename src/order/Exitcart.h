#pragma once
// The leave-with-cart dialog: shown when the program is about to end while
// the cart still holds products, since the cart is never saved.
#include "order/ExitcartLogic.h"
#include "ui/Form.h"

class QPushButton;
class TLabel;

class TExitCartForm : public TForm, public TTextWindow {
    Q_OBJECT
public:
    explicit TExitCartForm(QWidget* parent = nullptr);

    TLabel* Label1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    // The user's choice and what it leads to.
    TExitCartLogic Logic;

    void SetEnglish() override;
    void SetGerman() override;

public slots:
    void FormCreate() override;
    void FormShow() override;
    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    void ApplyTexts(const TExitCartTexts& texts);
};

extern TExitCartForm* ExitCartForm;

// The close guard of the main window: true when the program may end. An empty
// cart lets it end at once; otherwise the leave-with-cart dialog decides, and
// "go to the cart" shows the cart window and keeps the program running.
bool CartCloseGuard();
