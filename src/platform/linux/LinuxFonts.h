#pragma once
// Fonts on Linux: the user's fonts folder and the fontconfig view of the
// installed fonts, in the form the Windows registry's Fonts key has.
//
// The program shares one fontconfig configuration: the process's current
// one, which Qt draws with as well. Nothing here loads a second one beside
// it; ReloadFontconfig replaces it when the installed fonts changed.
#include "platform/Platform.h"

#include <cstddef>
#include <memory>
#include <string>

// $XDG_DATA_HOME/fonts, or ~/.local/share/fonts; "" when neither is known.
std::string XdgFontsFolder();

// The Fonts key as fontconfig sees it: a value "N (TrueType)" exists exactly
// when fontconfig lists a scalable font whose full name is N; its data is the
// font's file. The key asks the process's configuration (loaded now when
// nothing loaded it yet). Its first two questions go to fontconfig by the
// name alone (whether Tahoma is installed asks no more); at its third the
// configuration's fonts are listed once, and the keys share that listing
// until ReloadFontconfig replaces the configuration. Null when fontconfig
// cannot be initialised.
std::unique_ptr<RegistryKey> OpenFontconfigFontsKey();
// For tests: how many listings of a configuration were made so far.
std::size_t FontconfigListingsMade();

// Loads fontconfig's configuration and fonts anew, as a program started now
// finds them, and makes that the process's configuration (Qt's too, which
// then finds new fonts in its fallbacks). Loading brings the cache of every
// configured folder that changed up to date, as fc-cache does. Returns false
// when fontconfig cannot be set up; the configuration then stays as it was.
bool ReloadFontconfig();

// Brings fontconfig's cache of Folder up to date, as "fc-cache Folder" does,
// with the process's configuration: a valid cache is kept, a stale or missing
// one is rebuilt from the folder's files and written where the configuration
// keeps caches, also for a folder the configuration does not list. Running
// programs that use fontconfig then find the folder's fonts. Returns false
// when fontconfig cannot be set up or the folder cannot be scanned.
bool RefreshFontconfigCache(const std::string& folder);
