/*
 * Finds the user's language from POSIX locale settings. The name from MessageLocaleName can go
 * through LocaleIdFromName to a numeric identifier, which LanguageForLocale reduces to German or
 * English.
 */
#include "platform/Locale.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

unsigned LocaleIdFromName(const std::string& name)
{
    // language code: the letters before "_", "." or "@"
    std::string lang;
    // The territory is dropped: "de_AT.UTF-8" and "de_CH" both leave "de" and end as 0x07 | 0x400
    // = 0x407.
    for (char c : name) {
        if (c == '_' || c == '.' || c == '@' || c == '-')
            break;
        // The cast matters because tolower is undefined for negative char values other than EOF.
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    struct Entry {
        const char* code;
        unsigned primary;
    };
    static const Entry table[] = {
        {"de", 0x07}, {"en", 0x09}, {"fr", 0x0C}, {"it", 0x10}, {"es", 0x0A}, {"nl", 0x13},
        {"pt", 0x16}, {"pl", 0x15}, {"sv", 0x1D}, {"da", 0x06}, {"fi", 0x0B}, {"nb", 0x14},
        {"no", 0x14}, {"cs", 0x05}, {"hu", 0x0E}, {"ru", 0x19}, {"tr", 0x1F}, {"el", 0x08},
        {"ja", 0x11}, {"zh", 0x04}, {"ko", 0x12}, {"rm", 0x17},
    };
    for (const Entry& e : table)
        if (lang == e.code)
            return e.primary | (1u << 10); // sub-language 1: the language's main country
    return 0;
}

int LanguageForLocale(unsigned localeId)
{
    return (localeId & 0x3FF) == LangGerman ? 0 : 1;
}

std::string MessageLocaleName()
{
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable that is set but empty counts as unset, so the next one is tried.
        if (value && *value)
            return value;
    }
    return {};
}
