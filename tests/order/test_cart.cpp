/*
 * Checks the product table behind the cart (starting rows, the test for emptiness, clearing, row
 * bounds) and then how money amounts are rounded and turned into text. The tests that overwrite
 * rows of the global CartItems hold a ProgramStateGuard while they do so. The money tests are
 * tables of a value and its expected result and use no shared state.
 */
#include "OrderState.h"
#include "ProgramState.h"
#include "core/Globals.h"

#include "core/zkAssert.h"
#include "order/CartItems.h"
#include "order/Money.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

TEST(CartTable, StartsEmptyWithTheProductsInOrder)
{
    const TCartTable initial = InitialCartItems();
    for (int row = FirstCartRow; row <= LastCartRow; ++row)
        EXPECT_EQ(initial[row].Count, 0) << row;
    EXPECT_EQ(initial[1].Name, "--not-not--");
    EXPECT_EQ(initial[1].Price, 99.00L);
    // The L suffix matters for these exact comparisons: where long double is wider than double,
    // 79.95 and 79.95L are different values.
    EXPECT_EQ(initial[2].Price, 79.95L);
    EXPECT_EQ(initial[11].Name, "Glyphora XXL");
    EXPECT_EQ(initial[13].Name, "Fontkiste Profi-CD 5");
    EXPECT_EQ(initial[13].Price, 7.99L);
    EXPECT_EQ(initial[15].Name, "Pinguinpaket 2.0");
    EXPECT_EQ(initial[15].Price, 9.99L);

    ProgramStateGuard guard;
    CartItems = initial;
    EXPECT_TRUE(CartIsEmpty());
}

// Any non-zero count, in any row, negative ones included, fills the cart;
// ClearCart empties it and keeps names and prices.
TEST(CartTable, EmptinessAndClearing)
{
    ProgramStateGuard guard;
    for (int row : {1, 8, 15}) {
        // The lowest 32-bit value has no positive counterpart, so an emptiness check built on
        // negation or an absolute value would go wrong here.
        for (std::int32_t count : {1, -1, 999, std::numeric_limits<std::int32_t>::min()}) {
            CartItems = InitialCartItems();
            CartItems[row].Count = count;
            EXPECT_FALSE(CartIsEmpty()) << "row " << row << " count " << count;
        }
    }
    // Gives the rows 1, -2, 3 and so on up to 15, so ClearCart has to reset negative counts as
    // well as positive ones.
    for (int row = FirstCartRow; row <= LastCartRow; ++row)
        CartItems[row].Count = row % 2 ? row : -row;
    ClearCart();
    EXPECT_TRUE(CartIsEmpty());
    const TCartTable initial = InitialCartItems();
    for (int row = FirstCartRow; row <= LastCartRow; ++row) {
        EXPECT_EQ(CartItems[row].Name, initial[row].Name);
        EXPECT_EQ(CartItems[row].Price, initial[row].Price);
    }
}

TEST(CartTable, RowNumbersOutsideOneToFifteenAreRefused)
{
    const TCartTable table = InitialCartItems();
    EXPECT_THROW(table[0], EAssertionFailed);
    EXPECT_THROW(table[16], EAssertionFailed);
    // The writable table must refuse a bad row too, and before the assignment stores anything.
    EXPECT_THROW(CartItems[-1].Count = 1, EAssertionFailed);
}

struct MoneyCase {
    Money value;
    const char* text;
};

TEST(MoneyToStr, RoundsToTheCentWithADecimalComma)
{
    // Eighths are exact in binary, so these are true ties: 12.5 cents goes to 12 and 37.5 cents to
    // 38.
    const MoneyCase cases[] = {
        {79.95L, "79,95"},
        {1234.5L, "1234,50"},
        {8, "8,00"},
        {0, "0,00"},
        {0.125L, "0,12"}, // exact halves go to the even cent
        {0.375L, "0,38"},
        {0.625L, "0,62"},
        {0.875L, "0,88"},
        {-0.125L, "-0,12"},
        {-0.375L, "-0,38"},
        {-3.5L, "-3,50"},
        {-0.004L, "0,00"}, // no "-0,00"
        {0.0049L, "0,00"},
        {0.0051L, "0,01"},
        {123456.789L, "123456,79"}, // no thousands separator
        {2 * 79.95L, "159,90"},
        {3 * 7.99L, "23,97"},
        {999 * 199.95L, "199750,05"},
        {2147483647 * 199.95L, "429389355217,65"},
        {-2147483648.0L * 159.95L, "-343490009497,60"},
        {92233720368547.75L, "92233720368547,75"},
    };
    for (const MoneyCase& c : cases)
        EXPECT_EQ(MoneyToStr(c.value), c.text) << static_cast<double>(c.value);
}

TEST(MoneyToStr, AmountsBeyondTheIntegerRangeRaise)
{
    // In cents this is 1e19, beyond the 64-bit limit of about 9.22e18.
    EXPECT_THROW(MoneyToStr(1e17L), std::overflow_error);
    EXPECT_THROW(MoneyToStr(-1e17L), std::overflow_error);
    // NaN compares false with every number, so a plain "greater than the maximum" check would let
    // it through.
    EXPECT_THROW(MoneyToStr(std::numeric_limits<Money>::quiet_NaN()), std::overflow_error);
    EXPECT_THROW(MoneyToStr(std::numeric_limits<Money>::infinity()), std::overflow_error);
}

TEST(RoundHalfEven, NearestWithHalvesToEven)
{
    // 2^62 + 0.5 needs 64 significant bits. In a floating type with fewer, the half would be gone
    // before the call and the case would prove nothing.
    const struct {
        Money value;
        std::int64_t rounded;
    } cases[] = {
        {0.5L, 0},   {1.5L, 2},    {2.5L, 2},   {3.5L, 4},   {-0.5L, 0},  {-1.5L, -2},
        {-2.5L, -2}, {2.4999L, 2}, {2.5001L, 3}, {-2.5001L, -3}, {7, 7},  {-7, -7},
        {0x1p62L + 0.5L, (std::int64_t{1} << 62)}, // 2^62 is even
        {-0x1p63L, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << static_cast<double>(c.value);
    // The last half unit below 2^63 rounds up to 2^63, which no longer fits.
    EXPECT_THROW(RoundHalfEven(0x1p63L - 0.5L), std::overflow_error);
    // The range is lopsided: -2^63 is accepted in the table above, while +2^63 is one more than
    // the largest value.
    EXPECT_THROW(RoundHalfEven(0x1p63L), std::overflow_error);
}

} // namespace
