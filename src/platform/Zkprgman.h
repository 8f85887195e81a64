#pragma once
// What the system knows of installed fonts: platform kind, shell folders and
// whether a TrueType font is registered.
#include <cstddef>
#include <string>

// The registry keys in which Windows lists its fonts (NT family, 95 family),
// and the end of every TrueType font's value name in them.
constexpr const char* FontsKeyNT = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr const char* FontsKey9x = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts";
constexpr const char* TrueTypeSuffix = " (TrueType)";

// 1: Windows 95 family; 2: Windows NT before 4.0; 3: everything else.
int GetWindowsPlatform();
// The Fonts key for a platform kind.
const char* FontsKeyFor(int platformKind);

// Path of a shell folder (Csidl...), ending in the path separator; "" when
// the folder cannot be determined.
std::string GetSpecialFolderPath(void* ownerWindow, int folderId);

bool IsFontInstalled(const std::string& familyName, const std::string& styleName);
bool IsFontInRegistry(const std::string& familyName, const std::string& styleName);
bool IsFontInWinIni(const std::string& familyName, const std::string& styleName);

// Value names: the family, hyphen and blank forms, each cut to 255 characters
// (the longest name the system takes).
std::string FamilyForm(const std::string& family);
std::string HyphenForm(const std::string& family, const std::string& style);
std::string BlankForm(const std::string& family, const std::string& style);
constexpr std::size_t MaxValueNameLength = 255;

// COM for the main thread, through the platform; nothing to do off Windows.
void InitializeCom();
void UninitializeCom();
