#pragma once
#include <string>

// Windows-style locale identifier for a POSIX locale name such as "de_AT.UTF-8":
// the primary language in the low 10 bits, the sub-language above. "C",
// "POSIX", empty and unknown languages give 0.
unsigned LocaleIdFromName(const std::string& name);

constexpr unsigned LANG_GERMAN = 0x07;
constexpr unsigned LANG_ENGLISH = 0x09;
