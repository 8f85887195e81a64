/*
 * Recognizes a card number by its length and leading digits and tests its check digit. Blanks are
 * stripped and the text is split into characters, then IndexOfChars does the lookup that
 * CardTypeIndex, CardTypeName and CardNumberPlausible share. Its result is a row of CardRanges or
 * one of two negative reasons, so callers must test for a negative value before indexing the
 * table.
 */
#include "order/Ccard.h"

#include "core/Globals.h"
#include "core/Utf8.h"
#include "order/StrToInt.h"

#include <algorithm>

namespace {
constexpr std::size_t kRestDigits = 8;
constexpr std::size_t kMinDigits = 13;
constexpr std::size_t kMaxDigits = 16;
constexpr std::int32_t kMinPrefix = 10000;
constexpr std::int32_t kMaxPrefix = 99999999;

// The reasons of CardTypeName: [reason][language], language 0 German, 1 English.
struct ReasonText {
    int index;
    const char* text[2];
};
constexpr ReasonText kReasons[] = {
    {CardLengthInvalid, {"<Ungültige Anzahl von Ziffern>", "<Invalid number of digits>"}},
    {CardTypeUnknown, {"<Kartenanbieter unbekannt>", "<Card type unknown>"}},
};

// With 13 to 16 characters and the last eight set aside, 5 to 8 remain as the prefix. "4111 1111
// 1111 1111" has 16 characters and the prefix 41111111, which lies in row 11, VISA.
int IndexOfChars(const std::vector<std::string>& chars)
{
    if (chars.size() < kMinDigits || chars.size() > kMaxDigits)
        return CardLengthInvalid;
    std::string leading;
    for (std::size_t i = 0; i + kRestDigits < chars.size(); ++i)
        leading += chars[i];
    // The length check has to come first: it limits the prefix to eight characters, and eight
    // digits fit into 32 bits.
    const std::int32_t prefix = StrToInt(leading);
    // Leading zeros can push the value below the minimum: 13 digits starting with 01234 give 1234,
    // reported as an invalid length.
    if (prefix < kMinPrefix || prefix > kMaxPrefix)
        return CardLengthInvalid;
    for (int row = 0; row < CardRangeCount; ++row) {
        const TCardRange& r = CardRanges[static_cast<std::size_t>(row)];
        if (r.LowPrefix <= prefix && prefix <= r.HighPrefix)
            return row;
    }
    return CardTypeUnknown;
}
} // namespace

const std::array<TCardRange, CardRangeCount> CardRanges = {{
    {40000, 0, 49999, 99999999, 13, 7, true, "VISA"},
    {300000, 0, 305999, 99999999, 14, 2, true, "Diners Club"},
    {360000, 0, 369999, 99999999, 14, 2, true, "Diners Club"},
    {380000, 0, 389999, 99999999, 14, 2, true, "Diners Club"},
    {1800000, 0, 1800999, 99999999, 15, 5, true, "JCB"},
    {2014000, 0, 2014999, 99999999, 15, 4, false, "Enroute"},
    {2131000, 0, 2131999, 99999999, 15, 5, true, "JCB"},
    {2149000, 0, 2149999, 99999999, 15, 4, false, "Enroute"},
    {3400000, 0, 3499999, 99999999, 15, 1, true, "American Express"},
    {3700000, 0, 3799999, 99999999, 15, 1, true, "American Express"},
    {30000000, 0, 39999999, 99999999, 16, 5, true, "JCB"},
    {40000000, 0, 49999999, 99999999, 16, 7, true, "VISA"},
    {51000000, 0, 55999999, 99999999, 16, 6, true, "Eurocard/Mastercard"},
    {60110000, 0, 60119999, 99999999, 16, 3, true, "Discover"},
}};

std::string StripSpaces(const std::string& text)
{
    std::string result = text;
    result.erase(std::remove(result.begin(), result.end(), ' '), result.end());
    return result;
}

int CardTypeIndex(const std::string& number)
{
    return IndexOfChars(SplitUtf8Chars(StripSpaces(number)));
}

std::string CardTypeName(const std::string& number)
{
    const int index = CardTypeIndex(number);
    if (index >= 0)
        return std::string(CardRanges[static_cast<std::size_t>(index)].CardName);
    // Any Language other than 1 gets the German text.
    const int language = Language == 1 ? 1 : 0;
    for (const ReasonText& reason : kReasons)
        if (reason.index == index)
            return reason.text[language];
    return {};
}

int LuhnDouble(int digit)
{
    // Gives the digit sum without splitting the number: 7 doubled is 14, and 13 % 9 + 1 = 5 = 1 +
    // 4. For 9 it is 17 % 9 + 1 = 9.
    return digit == 0 ? 0 : (2 * digit - 1) % 9 + 1;
}

bool CardNumberPlausible(const std::string& number)
{
    const std::vector<std::string> chars = SplitUtf8Chars(StripSpaces(number));
    const int index = IndexOfChars(chars);
    if (index < 0)
        return false;
    // Rows without a check digit are accepted on the prefix alone; their last eight characters are
    // not converted.
    if (!CardRanges[static_cast<std::size_t>(index)].CheckDigit)
        return true;
    // Luhn: from the rightmost character (the check digit) leftwards, every
    // second one enters doubled.
    int sum = 0;
    // The check digit itself enters undoubled. For 4111111111111111 the undoubled digits add 8,
    // the doubled ones 7 x 2 + 8 = 22; the sum 30 is divisible by 10, so the number passes.
    bool doubled = false;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it, doubled = !doubled) {
        const int digit = StrToInt(*it);
        sum += doubled ? LuhnDouble(digit) : digit;
    }
    return sum % 10 == 0;
}
