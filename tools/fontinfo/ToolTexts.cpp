/*
 * Maps what the font reader and file library throw or remark to sentences for the command-line
 * tools. ChooseToolLanguage has to run first, since it sets the Language the later texts follow.
 * FontRefusalText classifies the exception, takes the matching sentence and appends a reason in
 * parentheses where there is one.
 */
#include "ToolTexts.h"

#include "core/Globals.h"
#include "core/Texts.h"
#include "files/zkFile.h"
#include "files/zkTTF.h"
#include "platform/Locale.h"

void ChooseToolLanguage()
{
    Language = LanguageForLocale(LocaleIdFromName(MessageLocaleName()));
}

namespace {

const char* DefectSentence(TFontDefect defect)
{
    switch (defect) {
    case TFontDefect::Damaged:
        return GermanOrEnglish("Die Datei ist beschädigt oder unvollständig",
                               "The file is damaged or incomplete");
    case TFontDefect::NotTrueType:
        return GermanOrEnglish("Die Datei ist keine TrueType-Schrift, oder ihr fehlt eine Tabelle, "
                               "die gelesen werden muss",
                               "The file is not a TrueType font, or it lacks a table that must be read");
    case TFontDefect::Unsupported:
        return GermanOrEnglish("Eine Tabelle der Schrift hat ein Format, das dieses Programm nicht liest",
                               "A table of the font has a format this program does not read");
    case TFontDefect::Unreadable:
        break;
    }
    // Also catches a value outside the enumeration, so the function returns a sentence for any
    // input.
    return GermanOrEnglish("Die Datei kann nicht gelesen werden", "The file cannot be read");
}

} // namespace

std::string FontRefusalText(const std::exception& failure)
{
    // Tested first because it returns a finished sentence, without a reason.
    if (dynamic_cast<const EFOpenError*>(&failure))
        return GermanOrEnglish("Die Datei kann nicht geöffnet werden.", "The file cannot be opened.");
    std::string text = DefectSentence(FontDefectOf(failure));
    // DefectSentence ends without a full stop so that the reason can go before it. Short reads get
    // no reason.
    if (const auto* e = dynamic_cast<const ETTFError*>(&failure))
        text += " (" + e->Reason() + ")";
    else if (!dynamic_cast<const EReadTooLittle*>(&failure) &&
             !dynamic_cast<const EReadBeyondEOF*>(&failure))
        text += std::string(" (") + failure.what() + ")"; // not the reader's: the system's reason
    return text + ".";
}

std::string LibraryRemarkText(const std::string& remark)
{
    // Compares the whole string; any other remark passes through untranslated.
    if (remark == "invalid glyphIndex")
        return GermanOrEnglish("Ein Glyphenname hat einen ungültigen Index (32768 oder mehr).",
                               "A glyph name has an invalid index (32768 or more).");
    return remark;
}
