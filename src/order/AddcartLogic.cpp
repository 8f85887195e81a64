#include "order/AddcartLogic.h"

#include "order/CartItems.h"
#include "order/StrToInt.h"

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

const TAddCartTexts& TAddCartLogic::Texts(bool english) { return english ? EnglishTexts : GermanTexts; }

TAddCartProposal TAddCartLogic::Propose(int row)
{
    const TCart& item = CartItems[row];
    ProductNo = row;
    // In 64 bits: a count of 2147483647 proposes 2147483648, which OK then
    // refuses as not a whole number of the cart's range.
    return {std::to_string(static_cast<std::int64_t>(item.Count) + 1), std::string(item.Name)};
}

void TAddCartLogic::Confirm(const std::string& text)
{
    // Converted first: a text that is no whole number leaves the dialog open
    // and unconfirmed, so that closing it afterwards changes nothing.
    const std::int32_t count = StrToInt(text);
    CartItems[ProductNo].Count = count;
    Confirmed = true;
}
