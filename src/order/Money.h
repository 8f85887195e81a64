#pragma once
// Money amounts of the ordering windows: euros in 80-bit extended precision.
#include <cstdint>
#include <limits>

// Every amount (prices, line amounts, totals, shipping) has this type. The cent
// roundings are tuned to the 64-bit mantissa of the x87 extended format, which
// is what long double is with GCC and Clang on x86-64. Where long double is the
// 53-bit double (MSVC, some ARM ABIs) or a 113-bit quad, prices such as 79.95
// would be held as different binary values and amounts near a half cent could
// round the other way: this is the one place to look when porting.
using Money = long double;
static_assert(std::numeric_limits<Money>::digits == 64,
              "Money must be the 80-bit extended format (64-bit mantissa)");

// Nearest whole number as a 64-bit integer, an exact half going to the even
// neighbour. Independent of the floating-point rounding mode. Throws
// std::overflow_error for values outside the 64-bit range and for NaN.
std::int64_t RoundHalfEven(Money value);
