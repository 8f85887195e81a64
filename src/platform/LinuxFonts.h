#pragma once
// Fonts on Linux: the user's fonts folder and the fontconfig view of the
// installed fonts, in the form the Windows registry's Fonts key has.
#include "platform/Platform.h"

#include <memory>
#include <string>

// $XDG_DATA_HOME/fonts, or ~/.local/share/fonts; "" when neither is known.
std::string XdgFontsFolder();

// The Fonts key as fontconfig sees it: a value "N (TrueType)" exists exactly
// when fontconfig lists a scalable font whose full name is N; its data is the
// font's file. Every key reads fontconfig's configuration anew. Null when
// fontconfig cannot be initialised.
std::unique_ptr<RegistryKey> OpenFontconfigFontsKey();

constexpr const char* FontsKeyNT = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr const char* FontsKey9x = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts";
constexpr const char* TrueTypeSuffix = " (TrueType)";
