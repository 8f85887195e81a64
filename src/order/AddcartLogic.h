#pragma once
// The add-to-cart dialog's behaviour without its controls: the texts, the
// quantity it proposes for a product and what OK and Cancel do with the cart.
#include <cstdint>
#include <string>

// The dialog's texts in one language.
struct TAddCartTexts {
    const char* caption;
    const char* label1;
    const char* label2;
    const char* cancelButton;
};

// What the dialog shows for a product.
struct TAddCartProposal {
    std::string Quantity; // one more than the cart holds
    std::string Product;  // the product's name
};

class TAddCartLogic {
public:
    static const TAddCartTexts& Texts(bool english);

    // The product row (1 to 15) being added.
    std::int32_t ProductNo = 0;
    // The dialog was left with OK and its number stored; the cart window follows.
    bool Confirmed = false;

    // The dialog is about to ask for product Row (1 to 15).
    TAddCartProposal Propose(int row);
    // Every showing starts unconfirmed.
    void Show() { Confirmed = false; }
    // OK with the text of the quantity field: the number replaces the row's
    // count as entered. Text that is no whole number throws EConvertError and
    // leaves the dialog unconfirmed and the cart as it was.
    void Confirm(const std::string& text);
    void Cancel() { Confirmed = false; }
};
