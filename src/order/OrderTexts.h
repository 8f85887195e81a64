#pragma once
// The ordering windows' messages in the current language. (Their captions are
// set by each window's SetEnglish and SetGerman.)
#include <optional>
#include <stdexcept>
#include <string>

class EConvertError;

enum class TOrderText {
    CurrencyNotFound, // a currency code that is not in the table
    CartEmpty,        // the cart window found no product to show
};
std::string OrderText(TOrderText text);

// What the user reads when a text is not a whole number.
std::string ConvertErrorText(const EConvertError& error);

// The wording of the ordering's exceptions for the error report (Dialogs.h):
// the conversion error; nothing for any other exception.
std::optional<std::string> OrderExceptionText(const std::exception& error);
