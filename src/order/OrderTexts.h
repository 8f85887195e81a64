#pragma once
// The ordering windows' messages in the current language. (Their captions are
// set by each window's SetEnglish and SetGerman.)
#include <optional>
#include <stdexcept>
#include <string>

class EConvertError;
struct PrintError;

enum class TOrderText {
    CurrencyNotFound,      // a currency code that is not in the table
    CartEmpty,             // the cart window found no product to show
    GermanAddressQuestion, // the cart window's continue: where the order goes
};
std::string OrderText(TOrderText text);

// The order form's required field Name (as the window calls it in the
// current language) is empty.
std::string FieldEmptyText(const std::string& name);
// The card number failed the plausibility check; CardName is what the check
// recognised. Asks whether to use the number anyway.
std::string CardUnverifiedQuestion(const std::string& cardName);
// The printer the user chose failed: which one, why, and that nothing was printed.
std::string PrintErrorText(const PrintError& error);
// Shown while the print service is slow to take the order form.
std::string PrintWaitText(const std::string& printer);

// What the user reads when a text is not a whole number.
std::string ConvertErrorText(const EConvertError& error);

// The wording of the ordering's exceptions for the error report (Dialogs.h):
// the conversion error; nothing for any other exception.
std::optional<std::string> OrderExceptionText(const std::exception& error);
