/*
 * Turns the counts in CartItems into the rows and total of the cart window, and the user's edits
 * back into counts. EditQuantity and Remove change only the shared table; Total follows at the
 * next BuildRows, and until then TotalText gives the earlier sum. SelectCurrency changes how
 * amounts are written, while Total itself stays in euros.
 */
#include "order/CartLogic.h"

#include "core/TextUtils.h"
#include "core/Texts.h"
#include "order/CartItems.h"
#include "order/StrToInt.h"
#include "order/zkEuro.h"

namespace {

constexpr TCartTexts EnglishTexts = {
    "What's in your shopping cart",
    "The following items are in your shopping cart right now:",
    "Total:",
    "plus shipping && handling (see next page)",
    "Select currency:",
    "C&ontinue...",
    "&Close",
};

constexpr TCartTexts GermanTexts = {
    "Ihr Einkaufskorb",
    "In Ihrem Einkaufskorb befinden sich gegenwärtig folgende Artikel:",
    "Summe:",
    "zzgl. Versandkosten (siehe nächste Seite)",
    "Beträge anzeigen in",
    "&Weiter...",
    "S&chließen",
};

constexpr int MaxQuantity = 999;

} // namespace

const TCartTexts& TCartLogic::Texts(bool english) { return english ? EnglishTexts : GermanTexts; }

const char* TCartLogic::PricesNote() { return "Alle Preise inkl. Mehrwertsteuer zzgl. Versandkosten"; }

const char* TCartLogic::RemoveCaption() { return "Entfernen"; }

std::vector<std::string> TCartLogic::CurrencyItems() const { return GetCurrencyList(); }

void TCartLogic::SelectCurrency(int index)
{
    // The index refers to the list as it is at this call. The item's text is kept, not its
    // position.
    const std::vector<std::string> items = CurrencyItems();
    currency_ = index >= 0 && index < static_cast<int>(items.size())
                    ? items[static_cast<std::size_t>(index)]
                    : std::string();
}

std::string TCartLogic::AmtFormat(Money value) const { return ::AmtFormat(value, currency_); }

std::vector<TCartRowView> TCartLogic::BuildRows()
{
    std::vector<TCartRowView> rows;
    // Starts over on each call, otherwise repeated calls would pile up the total.
    Total = 0;
    for (int row = FirstCartRow; row <= LastCartRow; ++row) {
        const TCart& item = CartItems[row];
        if (item.Count == 0)
            continue;
        // Multiplied in euros first, so the line is converted once: 3 x 79.95 goes to AmtFormat as
        // 239.85, not as a converted unit price times three.
        const Money amount = static_cast<Money>(item.Count) * item.Price;
        TCartRowView view{row, std::to_string(item.Count), std::string(item.Name), {}, {}};
        view.UnitPrice = GermanOrEnglish("à ", "@ ") + AmtFormat(item.Price);
        view.Amount = AmtFormat(amount);
        rows.push_back(std::move(view));
        Total += amount;
    }
    return rows;
}

void TCartLogic::EditQuantity(int row, const std::string& text)
{
    const std::string trimmed = TrimText(text);
    if (trimmed.empty()) {
        CartItems[row].Count = 0;
        return;
    }
    std::int32_t count = StrToInt(trimmed); // not a whole number: thrown, nothing changes
    // Out of range becomes 1, not the nearest limit: 1000 and -2 both give 1, while 0 is kept and
    // takes the product out of the cart.
    if (count < 0 || count > MaxQuantity)
        count = 1;
    CartItems[row].Count = count;
}

void TCartLogic::Remove(int row) { CartItems[row].Count = 0; }
