#pragma once
// The cart window's behaviour without its controls: the texts, the product
// rows with their amounts, the total, the currency the amounts are shown in
// and the quantity edits. The window (Cart.h) shows what this says.
#include "order/Money.h"

#include <string>
#include <vector>

// The window's texts in one language.
struct TCartTexts {
    const char* caption;
    const char* label1;
    const char* label3;
    const char* infoLabel;
    const char* label4;
    const char* printButton;
    const char* backButton;
};

// One product row as the window shows it.
struct TCartRowView {
    int Row;               // the product row, 1 to 15
    std::string Quantity;  // the count, as the quantity field shows it
    std::string Name;
    std::string UnitPrice; // "à EUR 79,95" (English "@ ...")
    std::string Amount;    // count x price, converted as one amount
};

class TCartLogic {
public:
    // The texts in English or German; the prices note and the remove
    // buttons' caption are the same in both.
    static const TCartTexts& Texts(bool english);
    static const char* PricesNote();
    static const char* RemoveCaption();

    // The items of the currency choice in the current language.
    std::vector<std::string> CurrencyItems() const;
    // The item at Index of CurrencyItems() is chosen; any other index leaves
    // no currency chosen (amounts then show in euros, reported).
    void SelectCurrency(int index);
    const std::string& CurrencyItem() const { return currency_; }
    // A euro amount in the chosen currency.
    std::string AmtFormat(Money value) const;

    // The rows of the products in the cart, in table order: every row whose
    // count is not 0, a negative one included. Sums Total on the way.
    std::vector<TCartRowView> BuildRows();
    // The cart total in EUR as of the last BuildRows.
    Money Total = 0;
    std::string TotalText() const { return AmtFormat(Total); }

    // The user changed the quantity field of Row to Text: blank is 0, a whole
    // number out of 0..999 becomes 1. Text that is no whole number throws
    // EConvertError and changes nothing.
    static void EditQuantity(int row, const std::string& text);
    // The remove button of Row.
    static void Remove(int row);

    // Set when a showing found the cart empty; the window closes once shown.
    bool ClosePending = false;

private:
    std::string currency_ = "EUR";
};
