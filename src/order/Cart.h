#pragma once
// The cart window: one row of controls per product in the cart (quantity,
// name, unit price, line amount, remove button), the total, the currency the
// amounts are shown in, and the way on to the order form.
#include "order/CartLogic.h"
#include "ui/Form.h"

#include <string>
#include <vector>

class QComboBox;
class QHideEvent;
class QLineEdit;
class QPaintEvent;
class QPushButton;
class QScrollArea;
class TLabel;
class TPanel;

class TCartForm : public TForm, public TTextWindow {
    Q_OBJECT
public:
    explicit TCartForm(QWidget* parent = nullptr);

    TLabel* Label1;
    TPanel* Panel1;
    QScrollArea* ScrollBox; // inside Panel1; the rows live on its inner widget
    TLabel* Label4;
    QComboBox* CurrencyComboBox;
    TLabel* Label3;
    TLabel* SumLabel;
    TLabel* Label22;
    TLabel* InfoLabel;
    QPushButton* PrintButton;
    QPushButton* BackButton;

    // The rows, the total, the currency choice and the quantity rules.
    TCartLogic Logic;

    // The quantity field of a product row on screen, or null.
    QLineEdit* QuantityField(int row) const;
    // The product rows on screen, in their order.
    std::vector<int> RowsShown() const;

    void SetEnglish() override;
    void SetGerman() override;

    void CreateControls();
    void DeleteControls();

public slots:
    void FormCreate() override;
    void FormShow() override;
    void FormHide();
    void FormPaint();

    void EditOnChange(QLineEdit* sender);
    void BtnOnClick(QPushButton* sender);
    void CurrencyComboBoxChange();
    void BackButtonClick();
    void PrintButtonClick();

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateDesignControls();
    void ShowTotal();
    void ApplyTexts(const TCartTexts& texts);
    void FillCurrencies();
    // Closes the window; asked for while it is being shown, once the showing is over.
    void CloseWhenShown();
    QWidget* rows_;       // the scroll box's inner widget, parent of the row controls
    QWidget* removed_;    // hidden holder of removed row controls until they are released
};

extern TCartForm* CartForm;
