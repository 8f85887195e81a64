#pragma once
// Text to whole number, the one conversion the ordering windows use for
// quantities and card digits.
#include <cstdint>
#include <stdexcept>
#include <string>

// The text is not a whole number. Carries the text as it was given; what the
// user reads is worded by the ordering windows (OrderTexts.h), what() only
// names the text for the developer.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const std::string& text);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Accepts an optional "+" or "-" followed by one or more decimal digits 0-9,
// nothing else (no blanks, no hex), with a value in the 32-bit signed range.
// Anything else throws EConvertError.
std::int32_t StrToInt(const std::string& text);
