/*
 * Throws failed checks as exceptions that carry the check, unit and line both as fields and as
 * message text.
 */
#include "files/zkAssert.h"

namespace {
std::string FormatAssertion(const std::string& check, const std::string& unit, int line)
{
    // "n > 0", "zkFile" and 12 give "n > 0 (zkFile, Zeile 12)".
    return check + " (" + unit + ", Zeile " + std::to_string(line) + ")";
}
} // namespace

EAssertionFailed::EAssertionFailed(const std::string& check, const std::string& unit, int line)
    : std::runtime_error(FormatAssertion(check, unit, line)), check_(check), unit_(unit), line_(line)
{
}

void AssertionFailed(const std::string& check, const char* unit, int line)
{
    throw EAssertionFailed(check, unit, line);
}
