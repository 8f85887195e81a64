#pragma once
#include "platform/Platform.h"

#include <map>

// Linux (and other X11/Wayland desktops): Qt for the display and the desktop's
// default programs (xdg-open, started without a shell), fontconfig for fonts.
class LinuxPlatform : public Platform {
public:
    int DisplayBitsPerPixel() override;
    // From the locale that governs messages: LC_ALL, then LC_MESSAGES, then LANG.
    unsigned ThreadLocale() override;
    OsVersion GetVersion() override { return {VER_PLATFORM_OTHER, 0}; }
    std::string SpecialFolder(int csidl) override;
    std::unique_ptr<RegistryKey> OpenRegistryKey(RegistryRoot root,
                                                 const std::string& path) override;
    // There is no WIN.INI: every entry is missing.
    std::string GetProfileString(const std::string&, const std::string&,
                                 const std::string& defaultValue) override
    {
        return defaultValue;
    }
    bool OpenDocument(const std::string& file, const std::string& workDir,
                      bool maximized) override;

    // Fonts are loaded into Qt's font database, which hands them to this
    // process's fontconfig; the announcement refreshes fontconfig's cache of
    // the fonts folder, which other programs read.
    bool LoadFontFile(const std::string& path) override;
    void UnloadFontFile(const std::string& path) override;
    bool AnnounceFontChange(const std::string& fontsFolder) override;

private:
    std::map<std::string, int> loadedFonts_; // path -> Qt's application font id
};
