/*
 * Finds the text for an exception, asking the one installed wording before falling back to what().
 */
#include "ui/ErrorReport.h"

#include <utility>

namespace {
ExceptionWording g_wording;
} // namespace

ExceptionWording SetExceptionWording(ExceptionWording wording)
{
    return std::exchange(g_wording, std::move(wording));
}

std::string ExceptionText(const std::exception& e)
{
    if (g_wording)
        if (std::optional<std::string> text = g_wording(e))
            return *text;
    return e.what();
}

std::string CurrentExceptionText()
{
    try {
        // Rethrowing recovers the exception's type; with no exception being handled, this would
        // end the program.
        throw;
    } catch (const std::exception& e) {
        return ExceptionText(e);
    } catch (...) {
        return "Unbekannter Fehler";
    }
}
