/*
 * Holds the product table that doubles as the cart: a row is in the cart exactly when its Count
 * differs from 0. CartItems starts as a modifiable copy of kInitial, so InitialCartItems can hand
 * out the starting state whatever has happened to the cart since. Callers reach a row by its
 * number through the checked operator[], while CartIsEmpty and ClearCart walk Rows directly.
 * MoneyToStr stands apart and uses none of this state.
 */
#include "order/CartItems.h"

#include "core/zkAssert.h"

namespace {
const char* const kUnit = "CartItems";

constexpr TCartTable kInitial = {{{
    {0, "--not-not--", 99.00L},
    {0, "Personal Quillpad 2000", 79.95L},
    {0, "Quillpad Professional 2000", 159.95L},
    {0, "Ledgerly 99", 79.95L},
    {0, "Personal Tabulon 2001", 79.95L},
    {0, "Tabulon Professional 2001", 159.95L},
    {0, "Quillmark Office 2001", 129.95L},
    {0, "Umsteigerpaket Quillmark Office 2001", 99.95L},
    {0, "Quillmark Office Professional 2001", 199.95L},
    {0, "Pixelhaus 6 + Vectorhaus 6", 7.99L},
    {0, "Glyphora XXL", 59.95L},
    {0, "Glyphora XXL - Kunden-Sonderpreis", 49.95L},
    {0, "Fontkiste Profi-CD 5", 7.99L},
    {0, "Euro-Glossar", 7.99L},
    {0, "Pinguinpaket 2.0", 9.99L},
}}};
} // namespace

TCartTable CartItems = kInitial;

TCartTable InitialCartItems()
{
    return kInitial;
}

TCart& TCartTable::operator[](int row)
{
    ZK_ASSERT(row >= FirstCartRow && row <= LastCartRow, "CartItems: row 1..15", kUnit);
    return Rows[static_cast<std::size_t>(row - FirstCartRow)];
}

const TCart& TCartTable::operator[](int row) const
{
    ZK_ASSERT(row >= FirstCartRow && row <= LastCartRow, "CartItems: row 1..15", kUnit);
    return Rows[static_cast<std::size_t>(row - FirstCartRow)];
}

bool CartIsEmpty()
{
    for (const TCart& item : CartItems.Rows)
        if (item.Count != 0)
            return false;
    return true;
}

void ClearCart()
{
    for (TCart& item : CartItems.Rows)
        item.Count = 0;
}

std::string MoneyToStr(Money value)
{
    // Whole cents, written from the integer: exact, and free of the C locale's
    // decimal point.
    const std::int64_t cents = RoundHalfEven(value * 100);
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart and a
    // signed negation would overflow.
    const std::uint64_t magnitude =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    // The sign follows the rounded cents: -0.05 gives -5 cents and "-0,05", while -0.004 rounds to
    // 0 and gives "0,00".
    std::string text = cents < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += ',';
    const unsigned rest = static_cast<unsigned>(magnitude % 100);
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
    return text;
}
