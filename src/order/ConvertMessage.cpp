/*
 * Puts the rejected text in quotes unchanged; only language 0 selects German.
 */
#include "order/ConvertMessage.h"

std::string ConvertErrorMessage(const std::string& text, int language)
{
    if (language == 0)
        return "'" + text + "' ist kein gültiger ganzzahliger Wert";
    return "'" + text + "' is not a valid integer value";
}
