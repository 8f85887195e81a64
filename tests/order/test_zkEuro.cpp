#include "OrderState.h"
#include "ProgramState.h"
#include "core/Globals.h"

#include "order/zkEuro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;

TEST(CurrencyList, ThreeItemsInTableOrderPerLanguage)
{
    ProgramStateGuard guard;
    Language = 0;
    EXPECT_EQ(GetCurrencyList(), (Items{
                                     "EUR Euro (alle Kunden)",
                                     "CHF Schweizer Franken (nur Schweizer Kunden)",
                                     "USD US Dollar (Kunden außerhalb EWU und Schweiz)",
                                 }));
    Language = 1;
    EXPECT_EQ(GetCurrencyList(), (Items{
                                     "EUR Euro (all customers)",
                                     "CHF Swiss Francs (Swiss customers)",
                                     "USD US$ (customers outside ECU and Switzerland)",
                                 }));
}

TEST(FindCurrency, ExactCaseSensitiveCodes)
{
    const struct {
        const char* code;
        int row;
    } cases[] = {
        {"EUR", 1}, {"CHF", 2}, {"USD", 3}, {"eur", -1}, {"Chf", -1},
        {"", -1},   {"EU", -1}, {"EURO", -1}, {"EUR ", -1}, {"sFr", -1},
    };
    for (const auto& c : cases) {
        CurrencyFailures failures;
        EXPECT_EQ(FindCurrency(c.code), c.row) << c.code;
        // Every failed lookup is reported, once, with the code; a found one is not.
        EXPECT_EQ(failures.codes, c.row < 0 ? Items{c.code} : Items{}) << c.code;
    }
}

TEST(ConvertCurrency, FixedPointWithTwoRoundings)
{
    const struct {
        const char* source;
        const char* target;
        TFixed4 amount;
        TFixed4 result;
    } cases[] = {
        // euro to euro leaves every amount as it is
        {"EUR", "EUR", 0, 0},
        {"EUR", "EUR", 1, 1},
        {"EUR", "EUR", 799500, 799500},
        {"EUR", "EUR", -35000, -35000},
        {"EUR", "EUR", 123456789012345, 123456789012345},
        // 79.95 x 1.6302 = 130.33449 -> 130.3345
        {"EUR", "CHF", 799500, 1303345},
        {"EUR", "CHF", 80000, 130416},
        {"EUR", "CHF", 239700, 390759},
        // exact halves in the second rounding go to the even neighbour:
        // 0.75 x 1.6302 = 1.22265 -> 1.2226, 0.25 x 1.6302 = 0.40755 -> 0.4076
        {"EUR", "CHF", 7500, 12226},
        {"EUR", "CHF", 2500, 4076},
        {"EUR", "CHF", -7500, -12226},
        {"EUR", "USD", 799500, 799500},
        {"USD", "EUR", 799500, 799500},
        // 10 CHF = 6.1342 EUR; back again gives 9.99997 -> 10
        {"CHF", "EUR", 100000, 61342},
        {"CHF", "CHF", 100000, 100000},
        // 0.0001 CHF is 0.0001 EUR after the first rounding, 0.0002 CHF after the second
        {"CHF", "CHF", 1, 2},
    };
    CurrencyFailures failures;
    for (const auto& c : cases)
        EXPECT_EQ(ConvertCurrency(c.source, c.target, c.amount), c.result)
            << c.source << "->" << c.target << " " << c.amount;
    EXPECT_TRUE(failures.codes.empty());
}

TEST(ConvertCurrency, UnknownCodesLeaveTheAmountUnconverted)
{
    CurrencyFailures failures;
    EXPECT_EQ(ConvertCurrency("EUR", "chf", 799500), 799500);
    EXPECT_EQ(ConvertCurrency("chf", "EUR", 799500), 799500);
    EXPECT_EQ(ConvertCurrency("XXX", "YYY", 42), 42);
    // Both codes are looked up, the source first.
    EXPECT_EQ(failures.codes, (Items{"chf", "chf", "XXX", "YYY"}));
}

TEST(AmtFormat, EuroAmountsInTheSelectedCurrency)
{
    ProgramStateGuard guard;
    Language = 1;
    const Items items = GetCurrencyList();
    const std::string& eur = items[0];
    const std::string& chf = items[1];
    const std::string& usd = items[2];
    const struct {
        Money value;
        std::string item;
        const char* text;
    } cases[] = {
        {79.95L, eur, "EUR 79,95"},
        {79.95L, chf, "sFr 130,33"},
        {79.95L, usd, "US$ 79,95"},
        {8, chf, "sFr 13,04"},
        {3 * 7.99L, chf, "sFr 39,08"}, // one line amount, converted once
        {7.99L, chf, "sFr 13,03"},     // (three unit prices would make 39,09)
        {0, chf, "sFr 0,00"},
        // rounded to 4 decimals first: 4.694976 -> 4.6950 -> 4,70 and
        // 5.885022 -> 5.8850 -> 5,88 (a half cent goes to the even cent)
        {2.88L, chf, "sFr 4,70"},
        {3.61L, chf, "sFr 5,88"},
        {-3.5L, eur, "EUR -3,50"},
        {-3.5L, chf, "sFr -5,71"},
        {0.125L, eur, "EUR 0,12"},
        {123456.789L, eur, "EUR 123456,79"},
        {79.95L, "CHF", "sFr 130,33"}, // a bare code will do
    };
    CurrencyFailures failures;
    for (const auto& c : cases)
        EXPECT_EQ(AmtFormat(c.value, c.item), c.text) << c.item << " " << static_cast<double>(c.value);
    EXPECT_TRUE(failures.codes.empty());

    // The German items carry the same codes.
    Language = 0;
    EXPECT_EQ(AmtFormat(79.95L, GetCurrencyList()[1]), "sFr 130,33");
}

TEST(AmtFormat, UnknownCodeIsReportedOnceAndTheAmountStaysInEuros)
{
    const struct {
        const char* item;
        const char* code;
    } cases[] = {
        {"chf Schweizer Franken", "chf"},
        {"", ""},
        {"XY", "XY"},
        {"äöüß", "äöü"}, // the first three characters, six bytes
    };
    for (const auto& c : cases) {
        CurrencyFailures failures;
        EXPECT_EQ(AmtFormat(79.95L, c.item), "EUR 79,95") << c.item;
        EXPECT_EQ(failures.codes, Items{c.code}) << c.item;
    }
}

} // namespace
