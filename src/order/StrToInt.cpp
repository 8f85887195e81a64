/*
 * Converts a signed decimal text digit by digit, and turns down anything else with an exception
 * that carries the text.
 */
#include "order/StrToInt.h"

#include <limits>

EConvertError::EConvertError(const std::string& text)
    : std::runtime_error("not a whole number: '" + text + "'"), text_(text)
{
}

std::int32_t StrToInt(const std::string& text)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        i = 1;
    if (i == text.size())
        throw EConvertError(text);
    // Magnitude limit: 2^31 for a negative value, 2^31 - 1 otherwise.
    const std::int64_t limit =
        static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            throw EConvertError(text);
        // The limit is tested after every digit, so the 64-bit value never gets far past 2^31 and
        // cannot overflow, however long the text is.
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            throw EConvertError(text);
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}
