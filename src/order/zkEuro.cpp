/*
 * Turns euro amounts into display text in a chosen currency, driven by one small rate table.
 * AmtFormat takes the code from the start of a choice item, looks it up with FindCurrency and
 * passes the scaled amount through ConvertCurrency. Failed lookups go to a single replaceable
 * handler shared by the whole program, so callers here only test for -1.
 */
#include "order/zkEuro.h"

#include "core/Globals.h"
#include "core/Utf8.h"
#include "core/zkAssert.h"
#include "order/CartItems.h"

#include <cstdio>
#include <utility>

namespace {
const char* const kUnit = "zkEuro";
constexpr std::size_t kMaxItemChars = 54;

CurrencyNotFoundHandler& NotFoundHandler()
{
    // Constructed on first use, so a handler can be installed even while other globals are still
    // being initialised.
    static CurrencyNotFoundHandler handler;
    return handler;
}
} // namespace

const std::array<TCurrencyRate, CurrencyCount> Currencies = {{
    {"EUR", "EUR", "Euro (alle Kunden)", "Euro (all customers)", 10000},
    {"CHF", "sFr", "Schweizer Franken (nur Schweizer Kunden)", "Swiss Francs (Swiss customers)",
     16302},
    {"USD", "US$", "US Dollar (Kunden außerhalb EWU und Schweiz)",
     "US$ (customers outside ECU and Switzerland)", 10000},
}};

const TCurrencyRate& CurrencyRow(int row)
{
    // Must come before the subtraction below: row 0 would otherwise become a huge unsigned index.
    ZK_ASSERT(row >= 1 && row <= CurrencyCount, "Currencies: row 1..3", kUnit);
    return Currencies[static_cast<std::size_t>(row - 1)];
}

std::vector<std::string> GetCurrencyList()
{
    std::vector<std::string> items;
    for (const TCurrencyRate& c : Currencies) {
        const std::string_view name = Language == 1 ? c.NameEnglish : c.NameGerman;
        items.push_back(FirstUtf8Chars(std::string(c.Code) + " " + std::string(name), kMaxItemChars));
    }
    return items;
}

CurrencyNotFoundHandler SetCurrencyNotFoundHandler(CurrencyNotFoundHandler handler)
{
    return std::exchange(NotFoundHandler(), std::move(handler));
}

int FindCurrency(const std::string& code)
{
    for (int row = 1; row <= CurrencyCount; ++row)
        if (CurrencyRow(row).Code == code)
            return row;
    if (NotFoundHandler())
        NotFoundHandler()(code);
    else
        std::fprintf(stderr, "zkEuro: no currency with the code \"%s\"\n", code.c_str());
    return -1;
}

TFixed4 ConvertCurrency(const std::string& source, const std::string& target, TFixed4 amount)
{
    // Both lookups run before the test, so two unknown codes are reported separately.
    const int from = FindCurrency(source);
    const int to = FindCurrency(target);
    if (from < 0 || to < 0)
        return amount;
    // Amount and rate carry the same factor 10000, which the division cancels; Fixed4One restores
    // it. 1303345 in CHF gives 1303345 / 16302 * 10000, rounded to 799500, or 79.95 euros.
    const TFixed4 euros = RoundHalfEven(static_cast<Money>(amount) /
                                        static_cast<Money>(CurrencyRow(from).Rate) * Fixed4One);
    return RoundHalfEven(static_cast<Money>(euros) * static_cast<Money>(CurrencyRow(to).Rate) /
                         Fixed4One);
}

std::string AmtFormat(Money value, const std::string& selectedItem)
{
    const std::string code = FirstUtf8Chars(selectedItem, 3);
    const TFixed4 fixed = RoundHalfEven(value * Fixed4One);
    // One lookup decides: an unknown code is reported once, and the amount,
    // left in euros, is labelled as such rather than with a foreign sign.
    const int row = FindCurrency(code);
    if (row < 0)
        return std::string(CurrencyRow(1).Symbol) + " " +
               MoneyToStr(static_cast<Money>(fixed) / Fixed4One);
    // Cannot fail, since both codes are now known to be in the table. For 79.95 euros and CHF,
    // 799500 * 16302 / 10000 is rounded to 1303345.
    const TFixed4 converted = ConvertCurrency("EUR", code, fixed);
    return std::string(CurrencyRow(row).Symbol) + " " +
           MoneyToStr(static_cast<Money>(converted) / Fixed4One);
}
