#pragma once
// Plausibility check of credit card numbers: the card kind from the length and
// the leading digits, and the Luhn check digit. The check only informs; it
// never shows a message itself.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TCardRange {
    std::int32_t LowPrefix;  // lowest value of the leading digits (all but the last eight)
    std::int32_t LowRest;    // lowest value of the last eight digits (0 in every row)
    std::int32_t HighPrefix; // highest value of the leading digits
    std::int32_t HighRest;   // highest value of the last eight digits (99999999 in every row)
    std::int32_t Digits;     // length of the numbers of this row
    std::int32_t Kind;       // card kind number
    bool CheckDigit;         // the Luhn test applies
    std::string_view CardName;
};

// Rows 0 to 13, searched in this order.
constexpr int CardRangeCount = 14;
extern const std::array<TCardRange, CardRangeCount> CardRanges;

// The text without its blanks (only code 32; dashes and tabs stay).
std::string StripSpaces(const std::string& text);

// Results of CardTypeIndex besides the rows 0..13.
constexpr int CardLengthInvalid = -2; // fewer than 13 or more than 16 characters, or a prefix out of range
constexpr int CardTypeUnknown = -1;   // no row matches

// Row of the card number (blanks ignored), or CardLengthInvalid / CardTypeUnknown.
// Converts the leading part (all characters but the last eight) with StrToInt:
// throws EConvertError when that part is not a whole number.
int CardTypeIndex(const std::string& number);

// The row's CardName, or the reason in angle brackets in the current Language
// ("<Invalid number of digits>", "<Card type unknown>" and their German forms).
// Throws EConvertError like CardTypeIndex.
std::string CardTypeName(const std::string& number);

// Digit sum of twice the digit, for digits 0 to 9.
int LuhnDouble(int digit);

// True when the number (blanks ignored) belongs to a row and, where the row
// asks for it, passes the Luhn test. Throws EConvertError when the leading
// part is not a whole number or, when the Luhn test runs, any character is not
// a digit; a non-digit among the last eight characters of a row without check
// digit raises nothing.
bool CardNumberPlausible(const std::string& number);
