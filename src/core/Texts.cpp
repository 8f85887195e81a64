/*
 * Chooses texts by the language set at the moment of the call and fills numbered placeholders in
 * patterns.
 */
#include "core/Texts.h"

const char* const ProgramTitle = "Glyphora Starter Edition";

#include "core/Globals.h"

const char* GermanOrEnglish(const char* german, const char* english)
{
    return Language == 1 ? english : german;
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                // "%2 of %1" with "a" and "b" gives "b of a". Inserted text is not scanned again,
                // so a "%1" inside an argument stays.
                text += *(args.begin() + n);
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}
