#pragma once
#include <string>

// Windows-style locale identifier for a POSIX locale name such as "de_AT.UTF-8":
// the primary language in the low 10 bits, the sub-language above. "C",
// "POSIX", empty and unknown languages give 0.
unsigned LocaleIdFromName(const std::string& name);

// Primary language identifiers (LANG_GERMAN, LANG_ENGLISH in <windows.h>,
// spelt apart from those macros).
constexpr unsigned LangGerman = 0x07;
constexpr unsigned LangEnglish = 0x09;

// The program's language for a locale identifier (primary language in the low
// 10 bits): 0 (German) for every German locale, 1 (English) for all others,
// 0 (unknown) included.
int LanguageForLocale(unsigned localeId);

// The name of the locale that governs messages, as POSIX systems choose it:
// the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty; empty
// when none is.
std::string MessageLocaleName();
