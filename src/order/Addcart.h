#pragma once
// The add-to-cart dialog, the entry of the ordering: asks how many copies of
// one product go into the cart, then shows the cart window.
#include "order/AddcartLogic.h"
#include "ui/Form.h"

class QLineEdit;
class QPushButton;
class TLabel;

class TAddCartForm : public TForm, public TTextWindow {
    Q_OBJECT
public:
    explicit TAddCartForm(QWidget* parent = nullptr);

    TLabel* Label1;
    QLineEdit* NumEdit;
    TLabel* Label2;
    TLabel* ProductLabel;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    // The product being added, the proposal and the confirmation.
    TAddCartLogic Logic;

    // Asks for the number of copies of product Row (1 to 15), proposing one
    // more than the cart holds; the confirmed number replaces the row's count
    // as entered, and the cart window follows.
    void AddToCart(int row);

    void SetEnglish() override;
    void SetGerman() override;

public slots:
    void FormCreate() override;
    void FormShow() override;
    void OKButtonClick();
    void CancelButtonClick();

private:
    void ApplyTexts(const TAddCartTexts& texts);
};

extern TAddCartForm* AddCartForm;
