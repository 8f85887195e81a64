#pragma once
// What the operating system does for the program, behind one small interface:
// a Linux implementation (LinuxPlatform), a Windows one later, and an in-memory
// fake for tests (tests/support/FakePlatform.h).
#include <memory>
#include <string>
#include <system_error>

// A key of the Windows registry, or what stands in for it on other systems.
class RegistryKey {
public:
    virtual ~RegistryKey();
    // Whether the value exists; its string data goes to *data when given.
    virtual bool QueryValue(const std::string& name, std::string* data) = 0;
    virtual bool SetValue(const std::string& name, const std::string& data) = 0;
    virtual bool DeleteValue(const std::string& name) = 0;
};

enum class RegistryRoot { LocalMachine, ClassesRoot };

// Version of the operating system in the Windows form.
struct OsVersion {
    unsigned platformId; // VER_PLATFORM_WIN32_WINDOWS (1), VER_PLATFORM_WIN32_NT (2), other
    unsigned major;
};
constexpr unsigned VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr unsigned VER_PLATFORM_WIN32_NT = 2;
constexpr unsigned VER_PLATFORM_OTHER = 0xFFFF; // not Windows at all

// Shell folder identifiers.
constexpr int CSIDL_FONTS = 0x0014;

class Platform {
public:
    virtual ~Platform();

    // --- display -----------------------------------------------------------
    // Bits per pixel and colour planes of the desktop display.
    virtual int DisplayBitsPerPixel() = 0;
    virtual int DisplayColorPlanes() { return 1; }

    // --- files and folders --------------------------------------------------
    // Plain tests on the file system; the defaults ask the real one.
    virtual bool FileExists(const std::string& path);      // an existing non-folder
    virtual bool DirectoryExists(const std::string& path); // an existing folder

    // --- locale -------------------------------------------------------------
    // Locale identifier of the user-interface thread in the Windows form: the
    // primary language in the low 10 bits (7 German, 9 English, ...); 0 unknown.
    virtual unsigned ThreadLocale() = 0;

    // --- system lookups ----------------------------------------------------
    virtual OsVersion GetVersion() = 0;
    // File-system path of a shell folder (CSIDL_...), without a trailing
    // separator guarantee; "" when it cannot be determined.
    virtual std::string SpecialFolder(int csidl) = 0;
    // Opens a registry key with all access rights; null when it cannot be opened.
    virtual std::unique_ptr<RegistryKey> OpenRegistryKey(RegistryRoot root,
                                                         const std::string& path) = 0;
    // A string of the WIN.INI profile; Default when the entry is missing.
    virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                         const std::string& defaultValue) = 0;

    // --- font installation --------------------------------------------------
    // Creates a folder and every missing folder above it; an existing folder is
    // fine. The default works on the real file system.
    virtual std::error_code CreateFolder(const std::string& path);
    // Makes an installed font file usable by this program (AddFontResource).
    // A platform may do the work with the next AnnounceFontChange. Returns
    // false when the font cannot be loaded.
    virtual bool LoadFontFile(const std::string& path) = 0;
    // Undoes an earlier LoadFontFile of the same file; nothing when there was none
    // (RemoveFontResource).
    virtual void UnloadFontFile(const std::string& path) = 0;
    // Tells the system and the running programs that the fonts in FontsFolder
    // changed (the WM_FONTCHANGE broadcast). Returns whether that could be done.
    virtual bool AnnounceFontChange(const std::string& fontsFolder) = 0;

    // --- documents ----------------------------------------------------------
    // Open File with the desktop's default program ("open" verb), with WorkDir as
    // the working folder. Never goes through a shell. Returns whether a program
    // was started; callers may ignore it.
    virtual bool OpenDocument(const std::string& file, const std::string& workDir,
                              bool maximized) = 0;
};

// The platform the program talks to. Set once at start (main) or by a test;
// the pointer is not owned. Throws std::logic_error when none is set.
Platform& CurrentPlatform();
void SetCurrentPlatform(Platform* platform);

// Sets a platform for the lifetime of a scope and restores the previous one.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform* p);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;
private:
    Platform* previous_;
};
