#pragma once
#include "platform/Platform.h"

// Windows, through the Win32 API and without Qt. Every name and text goes to
// the system as UTF-16 through the wide (W) functions; a UTF-8 text that cannot
// be converted exactly is refused (the call fails) rather than guessed at.
//
//   version          GetVersionExW
//   fonts folder     SHGetFolderPathW (CSIDL_FONTS)
//   registry         HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT, keys opened with
//                    KEY_ALL_ACCESS; string values (REG_SZ) with their NUL
//   WIN.INI          GetProfileStringW
//   locale           GetThreadLocale
//   fonts            AddFontResourceW, RemoveFontResourceW, and WM_FONTCHANGE to
//                    every top-level window (SendMessageTimeoutW, HWND_BROADCAST)
//   documents        ShellExecuteW "open" with the working folder
//   PDF viewer       the command registered under
//                    HKEY_CLASSES_ROOT\AcroExch.Document\shell\open\command,
//                    its first "%1" replaced, started with CreateProcessW as a
//                    process of its own, maximised, not waited for
//   COM              CoInitializeEx (apartment-threaded) / CoUninitialize
//   printing         not supported in this build: SubmitPrintFile refuses
class WinPlatform : public Platform {
public:
    int DisplayBitsPerPixel() override;
    int DisplayColorPlanes() override;
    unsigned ThreadLocale() override;
    OsVersion GetVersion() override;
    std::string SpecialFolder(int csidl) override;
    std::unique_ptr<RegistryKey> OpenRegistryKey(RegistryRoot root,
                                                 const std::string& path) override;
    std::string ProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue) override;

    bool LoadFontFile(const std::string& path) override;
    void UnloadFontFile(const std::string& path) override;
    // Waits until every top-level window has taken the message, but at most
    // FontChangeTimeoutMs for each, and never for a window that hangs.
    bool AnnounceFontChange(const std::string& fontsFolder) override;
    static constexpr unsigned FontChangeTimeoutMs = 5000;

    bool OpenDocument(const std::string& file, const std::string& workDir,
                      bool maximized) override;
    SpoolResult SubmitPrintFile(const SpoolRequest& request) override;
    static constexpr const char* PrintingNotSupported =
        "printing is not supported by the Windows build";

    // The registered command when it can be used (at most 255 characters,
    // with a "%1"); "" otherwise.
    std::string PdfViewer() override;
    bool StartPdfViewer(const std::string& viewer, const std::string& document) override;

    bool InitializeCom() override;
    void UninitializeCom() override;

private:
    bool comStarted_ = false;
};
