/*
 * Turns failed checks into exceptions and passes library messages to a handler that can be
 * replaced at run time.
 */
#include "core/zkAssert.h"

#include <cstdio>
#include <utility>

namespace {
std::string FormatAssertion(const std::string& check, const std::string& unit, int line)
{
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

LibraryMessageHandler TMessageHook::Set(LibraryMessageHandler handler)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The old handler is handed back so that the caller can restore it later.
    return std::exchange(handler_, std::move(handler));
}

void TMessageHook::Show(const std::string& text)
{
    LibraryMessageHandler handler;
    {
        // The lock covers only the copy. The handler runs unlocked and may itself call Set or Show
        // without a deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        handler = handler_;
    }
    if (handler)
        handler(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}
