#include "order/Money.h"

#include <cmath>
#include <stdexcept>

std::int64_t RoundHalfEven(Money value)
{
    constexpr Money limit = 0x1p63L; // 2^63, the first value beyond int64
    if (!(value >= -limit && value < limit))
        throw std::overflow_error("amount out of the 64-bit range");
    Money whole = std::floor(value);
    const Money fraction = value - whole; // exact: x - floor(x) needs no rounding
    if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0))
        whole += 1;
    if (whole >= limit) // only for values in the last half unit below 2^63
        throw std::overflow_error("amount out of the 64-bit range");
    return static_cast<std::int64_t>(whole);
}
