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

// Brings fontconfig's cache of Folder up to date, as "fc-cache Folder" does:
// a valid cache is kept, a stale or missing one is rebuilt from the folder's
// files and written where the user's configuration keeps caches. Running
// programs that use fontconfig then find the folder's fonts. Returns false when
// fontconfig cannot be set up or the folder cannot be scanned.
bool RefreshFontconfigCache(const std::string& folder);

// Makes the fonts of Folder known to this process's fontconfig (its current
// configuration), read from the folder's cache when that is valid.
bool AddFontFolderToProcess(const std::string& folder);
