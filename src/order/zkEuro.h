#pragma once
// Currencies of the cart window: the table, the texts of the currency choice,
// the lookup by code and the conversion of amounts.
#include "order/Money.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Fixed point with four decimals: the stored integer is the value x 10000.
using TFixed4 = std::int64_t;
constexpr TFixed4 Fixed4One = 10000;

struct TCurrencyRate {
    std::string_view Code;        // three letters, the key of FindCurrency
    std::string_view Symbol;      // written in front of amounts, at most 5 characters
    std::string_view NameGerman;  // text of the currency choice, UTF-8
    std::string_view NameEnglish;
    TFixed4 Rate;                 // units of this currency per euro
};

// Rows 1 to 3: EUR, CHF, USD.
constexpr int CurrencyCount = 3;
extern const std::array<TCurrencyRate, CurrencyCount> Currencies;
// Row by number 1..3; any other number throws EAssertionFailed.
const TCurrencyRate& CurrencyRow(int row);

// One item per row, in row order: code, one blank, the name in the current
// Language (English when Language is 1, else German); cut after 54 characters.
std::vector<std::string> GetCurrencyList();

// Row 1..3 whose Code equals `code` exactly (case-sensitive), or -1. A failed
// lookup is reported to the handler below before -1 is returned.
int FindCurrency(const std::string& code);

// Called with the code whenever FindCurrency finds no row. The window layer
// connects it to the error box "Währung nicht gefunden" (error icon, owned by
// the focused window). Without a handler a note goes to standard error.
using CurrencyNotFoundHandler = std::function<void(const std::string& code)>;
// Returns the previous handler; an empty one restores the default.
CurrencyNotFoundHandler SetCurrencyNotFoundHandler(CurrencyNotFoundHandler handler);

// Converts a fixed-point amount from one currency into another: to euros
// (divided by the source rate, rounded to 4 decimals), then times the target
// rate, rounded to 4 decimals; extended intermediates, halves to even.
// When either code is unknown (reported by FindCurrency) the amount comes
// back unconverted.
TFixed4 ConvertCurrency(const std::string& source, const std::string& target, TFixed4 amount);

// A euro amount as shown in the currency of the selected item of the currency
// choice (an item of GetCurrencyList, or just its code): the currency's symbol,
// one blank and MoneyToStr of the converted amount, e.g. "sFr 130,33".
// The code is the item's first 3 characters. When it is unknown the failure is
// reported once and the amount is shown unconverted, as "EUR ...".
std::string AmtFormat(Money value, const std::string& selectedItem);
