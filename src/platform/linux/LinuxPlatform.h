#pragma once
#include "platform/Platform.h"

#include <set>

// Linux (and other X11/Wayland desktops): Qt for the display and the desktop's
// default programs (xdg-open, started without a shell), GIO for the PDF
// viewer, fontconfig for fonts.
class LinuxPlatform : public Platform {
public:
    int DisplayBitsPerPixel() override;
    // From the locale that governs messages: LC_ALL, then LC_MESSAGES, then LANG.
    unsigned ThreadLocale() override;
    OsVersion GetVersion() override { return {VerPlatformOther, 0}; }
    std::string SpecialFolder(int csidl) override;
    std::unique_ptr<RegistryKey> OpenRegistryKey(RegistryRoot root,
                                                 const std::string& path) override;
    // There is no WIN.INI: every entry is missing.
    std::string ProfileString(const std::string&, const std::string&,
                                 const std::string& defaultValue) override
    {
        return defaultValue;
    }
    bool OpenDocument(const std::string& file, const std::string& workDir,
                      bool maximized) override;
    // Through libcups, to the server it finds itself: CUPS_SERVER, the user's
    // client.conf, then the local scheduler.
    SpoolResult SubmitPrintFile(const SpoolRequest& request) override;
    // The desktop's default application for PDF documents (GIO, GioViewer.h).
    // It cannot be asked to start maximised: the desktop decides.
    std::string PdfViewer() override;
    bool StartPdfViewer(const std::string& viewer, const std::string& document) override;

    // The announcement loads fontconfig's configuration anew when fonts were
    // loaded (ReloadFontconfig, LinuxFonts.h): that brings the cache of the
    // fonts folder up to date for the other programs and gives this process
    // the new fonts. Loading is therefore deferred to the announcement:
    // loading file by file would read every font once more. fontconfig cannot
    // unload a single file; a replaced file is read anew with the folder.
    bool LoadFontFile(const std::string& path) override;
    void UnloadFontFile(const std::string& path) override;
    bool AnnounceFontChange(const std::string& fontsFolder) override;

private:
    std::set<std::string> pendingFonts_; // loaded, waiting for the announcement
};
