#pragma once
// The product table, which is also the program's one shopping cart.
#include "order/Money.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// One orderable product. Count 0: not in the cart; any other value, a negative
// one included, counts as in the cart.
struct TCart {
    std::int32_t Count;
    std::string_view Name; // static text, UTF-8
    Money Price;           // unit price in EUR, tax included
};

constexpr int FirstCartRow = 1;
constexpr int LastCartRow = 15;

// The 15 rows, numbered 1 to 15 everywhere. Plain data: a copy of the whole
// table saves the cart, assigning it back restores it.
class TCartTable {
public:
    // Row by number; a number outside 1..15 throws EAssertionFailed.
    TCart& operator[](int row);
    const TCart& operator[](int row) const;

    std::array<TCart, LastCartRow> Rows;
};
static_assert(std::is_trivially_copyable_v<TCartTable>);

// The program-wide table; every count is 0 at start.
extern TCartTable CartItems;
// The table as the program starts: all counts 0.
TCartTable InitialCartItems();

// True when the count of every row is 0.
bool CartIsEmpty();
// Sets every count to 0; names and prices stay.
void ClearCart();

// An amount as text: rounded to the cent (halves to even), two decimals, a
// decimal comma, no thousands separator, "-" in front of negative amounts.
// 1234.5 -> "1234,50". No currency.
std::string MoneyToStr(Money value);
