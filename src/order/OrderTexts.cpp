#include "order/OrderTexts.h"

#include "core/Texts.h"
#include "order/StrToInt.h"

std::string OrderText(TOrderText text)
{
    switch (text) {
    // German in both languages.
    case TOrderText::CurrencyNotFound: return "Währung nicht gefunden";
    case TOrderText::CartEmpty: return "Ihr Einkaufskorb ist leer";
    }
    return {};
}

std::string ConvertErrorText(const EConvertError& error)
{
    return FormatText(GermanOrEnglish("'%1' ist kein gültiger ganzzahliger Wert",
                                      "'%1' is not a valid integer value"),
                      {error.Text()});
}

std::optional<std::string> OrderExceptionText(const std::exception& error)
{
    if (const auto* e = dynamic_cast<const EConvertError*>(&error))
        return ConvertErrorText(*e);
    return std::nullopt;
}
