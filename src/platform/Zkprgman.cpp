/*
 * Tells whether a TrueType font is installed by building the value names it may be listed under
 * and probing for them through the current platform. The platform kind picks the source: kind 2
 * goes to the WIN.INI profile, the others to the registry's Fonts key. A platform must be set
 * before any lookup here.
 */
#include "platform/Zkprgman.h"

#include "core/Globals.h"
#include "core/Utf8.h"
#include "platform/Platform.h"

namespace {

std::string CutValueName(const std::string& name) { return CutUtf8ToBytes(name, MaxValueNameLength); }

// Drops a single leading "!": "!Arial" becomes "Arial".
std::string WithoutMarker(const std::string& family)
{
    return !family.empty() && family[0] == '!' ? family.substr(1) : family;
}

} // namespace

std::string FamilyForm(const std::string& family) { return CutValueName(family + TrueTypeSuffix); }
std::string HyphenForm(const std::string& family, const std::string& style)
{
    return CutValueName(family + "-" + style + TrueTypeSuffix);
}
std::string BlankForm(const std::string& family, const std::string& style)
{
    return CutValueName(family + " " + style + TrueTypeSuffix);
}

int GetWindowsPlatform()
{
    const OsVersion v = CurrentPlatform().GetVersion();
    if (v.platformId == VerPlatformWin32Windows)
        return 1;
    // NT 3.51 gives 2; NT 4.0, and a platform that is not Windows at all, fall through to 3.
    if (v.platformId == VerPlatformWin32Nt && v.major < 4)
        return 2;
    return 3;
}

const char* FontsKeyFor(int platformKind)
{
    return platformKind == 3 ? FontsKeyNT : FontsKey9x;
}

std::string GetSpecialFolderPath(void* /*ownerWindow*/, int folderId)
{
    std::string path = CurrentPlatform().SpecialFolder(folderId);
    if (!path.empty() && path.back() != PathDelim)
        path += PathDelim;
    return path;
}

bool IsFontInstalled(const std::string& familyName, const std::string& styleName)
{
    if (GetWindowsPlatform() == 2)
        return IsFontInWinIni(familyName, styleName);
    return IsFontInRegistry(familyName, styleName);
}

bool IsFontInRegistry(const std::string& familyName, const std::string& styleName)
{
    if (familyName.empty())
        return false;
    const std::string family = WithoutMarker(familyName);
    auto key = CurrentPlatform().OpenRegistryKey(RegistryRoot::LocalMachine,
                                                 FontsKeyFor(GetWindowsPlatform()));
    if (!key)
        return true; // the list cannot be read: assume the font is there
    // At most two questions per key, which a fontconfig key can still answer by name, without
    // listing every font.
    if (key->QueryValue(FamilyForm(family), nullptr))
        return true;
    return key->QueryValue(HyphenForm(family, styleName), nullptr);
}

bool IsFontInWinIni(const std::string& familyName, const std::string& styleName)
{
    if (familyName.empty())
        return false;
    const std::string family = WithoutMarker(familyName);
    Platform& p = CurrentPlatform();
    // The default is empty, so an entry that exists without data counts as missing too.
    auto probe = [&](const std::string& name) {
        return !p.ProfileString("fonts", name, "").empty();
    };
    // For Arial with style Bold the probes are "Arial Bold (TrueType)", then "Arial-Bold
    // (TrueType)". Without a style both ask for the bare family.
    const bool hasStyle = !styleName.empty();
    if (probe(hasStyle ? BlankForm(family, styleName) : FamilyForm(family)))
        return true;
    if (probe(hasStyle ? HyphenForm(family, styleName) : FamilyForm(family)))
        return true;
    // Only Regular may fall back to the bare family name; for Bold, finding the plain face proves
    // nothing.
    if (styleName == "Regular")
        return probe(FamilyForm(family));
    return false;
}

void InitializeCom() { CurrentPlatform().InitializeCom(); }
void UninitializeCom() { CurrentPlatform().UninitializeCom(); }
