/*
 * Builds the ordering's messages, choosing the language at each call through GermanOrEnglish,
 * apart from two texts that are German in both languages. FormatText fills the names into
 * templates with a %1 mark. OrderExceptionText is the link to the error report: it words the one
 * exception type it knows and leaves the others to the caller.
 */
#include "order/OrderTexts.h"

#include "core/Texts.h"
#include "order/PrintError.h"
#include "order/StrToInt.h"

std::string OrderText(TOrderText text)
{
    switch (text) {
    // German in both languages.
    case TOrderText::CurrencyNotFound: return "Währung nicht gefunden";
    case TOrderText::CartEmpty: return "Ihr Einkaufskorb ist leer";
    case TOrderText::GermanAddressQuestion:
        return GermanOrEnglish("Soll die Lieferung an eine Adresse innerhalb Deutschlands erfolgen?",
                               "Shall the product(s) be shipped to a German address?");
    }
    // Reached only for a value that is none of the enumerators; the text is then empty.
    return {};
}

std::string FieldEmptyText(const std::string& name)
{
    return FormatText(GermanOrEnglish("Das Feld \"%1\" ist leer", "The field \"%1\" is empty"), {name});
}

std::string CardUnverifiedQuestion(const std::string& cardName)
{
    // The card name is inserted as given, so a reason from CardTypeName such as "<Card type
    // unknown>" can stand in its place.
    return FormatText(
        GermanOrEnglish("Die Kreditkartennummer scheint ungültig zu sein. Bitte prüfen Sie auf "
                        "Tippfehler.\r\nErkannte Kreditkarte: %1\r\n\r\n"
                        "Dennoch diese Nummer verwenden?",
                        "The credit card number failed a plausibility check. Please check the "
                        "number again.\r\nCredit card recognized: %1\r\n\r\n"
                        "Use the credit card number anyway?"),
        {cardName});
}

// Joins up to three parts: what failed, the reason if there is one, and the assurance that the
// cart is kept. Rejected on printer "P" with detail "x" gives: The printer "P" refused the print
// job, then "Reason: x" on a new line, then a blank line and the closing sentence.
std::string PrintErrorText(const PrintError& error)
{
    std::string text;
    switch (error.reason) {
    // None shares the text for a missing printer, so the message has a first part for this value
    // too.
    case PrintFailure::None:
    case PrintFailure::NoPrinter:
        text = GermanOrEnglish("Es ist kein Drucker gewählt.", "No printer has been chosen.");
        break;
    case PrintFailure::CannotOpen:
        // When printing to a file, error.printer is shown as the file's name; toFile only switches
        // the sentence around it.
        text = FormatText(error.toFile
                              ? GermanOrEnglish("Die Datei \"%1\" kann nicht angelegt werden.",
                                                "The file \"%1\" cannot be created.")
                              : GermanOrEnglish("Der Drucker \"%1\" kann nicht geöffnet werden.",
                                                "The printer \"%1\" cannot be opened."),
                          {error.printer});
        break;
    case PrintFailure::Rejected:
        text = FormatText(GermanOrEnglish("Der Drucker \"%1\" hat den Druckauftrag abgelehnt.",
                                          "The printer \"%1\" refused the print job."),
                          {error.printer});
        break;
    case PrintFailure::WriteFailed:
        text = FormatText(error.toFile
                              ? GermanOrEnglish("Die Datei \"%1\" konnte nicht vollständig "
                                                "geschrieben werden.",
                                                "The file \"%1\" could not be written completely.")
                              : GermanOrEnglish("Der Druckauftrag für \"%1\" konnte nicht "
                                                "geschrieben werden.",
                                                "The print job for \"%1\" could not be written."),
                          {error.printer});
        break;
    case PrintFailure::NoAnswer:
        text = FormatText(GermanOrEnglish("Der Drucker \"%1\" hat nicht geantwortet.",
                                          "The printer \"%1\" did not answer."),
                          {error.printer});
        break;
    case PrintFailure::Cancelled:
        text = FormatText(GermanOrEnglish("Das Drucken auf \"%1\" wurde abgebrochen.",
                                          "Printing on \"%1\" was cancelled."),
                          {error.printer});
        break;
    }
    // The detail goes through a template of its own and is appended. The text so far isn't
    // formatted again, so a %1 inside a printer name isn't filled with the detail.
    if (!error.detail.empty())
        text += FormatText(GermanOrEnglish("\nGrund: %1", "\nReason: %1"), {error.detail});
    // Added for each reason, so call this only when the order was not printed and the cart has
    // been left as it was.
    text += GermanOrEnglish("\n\nDie Bestellung wurde nicht gedruckt; Ihr Einkaufskorb bleibt erhalten.",
                            "\n\nThe order form has not been printed; your shopping cart is kept.");
    return text;
}

std::string PrintWaitText(const std::string& printer)
{
    return FormatText(GermanOrEnglish("Das Bestellformular wird an den Drucker \"%1\" übergeben …",
                                      "Handing the order form to the printer \"%1\" …"),
                      {printer});
}

// Same wording as ConvertErrorMessage, but the language is chosen when the error is shown, from
// the rejected text the exception carries.
std::string ConvertErrorText(const EConvertError& error)
{
    return FormatText(GermanOrEnglish("'%1' ist kein gültiger ganzzahliger Wert",
                                      "'%1' is not a valid integer value"),
                      {error.Text()});
}

std::optional<std::string> OrderExceptionText(const std::exception& error)
{
    // The pointer form of dynamic_cast yields null for other types instead of throwing, and it
    // also matches classes derived from EConvertError.
    if (const auto* e = dynamic_cast<const EConvertError*>(&error))
        return ConvertErrorText(*e);
    // No value means "not mine": TOrderReports then asks the wording that was installed before it.
    return std::nullopt;
}
