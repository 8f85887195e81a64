#pragma once
// What the operating system does for the program, behind one small interface:
// a Linux implementation (platform/linux/LinuxPlatform.h), a Windows one
// (platform/win/WinPlatform.h), and an in-memory fake for tests
// (tests/support/FakePlatform.h). Whatever a
// test must fake belongs here; plain file-system work goes through the file
// layer (files/zkFileSys.h) instead.
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The Windows values this interface speaks in. Their spelling differs from
// the macros of <windows.h> (VER_PLATFORM_WIN32_NT, CSIDL_FONTS, ...) so that
// both can meet in one translation unit.

// Version of the operating system in the Windows form.
struct OsVersion {
    unsigned platformId; // VerPlatformWin32Windows, VerPlatformWin32Nt or another value
    unsigned major;
};
constexpr unsigned VerPlatformWin32Windows = 1;
constexpr unsigned VerPlatformWin32Nt = 2;
constexpr unsigned VerPlatformOther = 0xFFFF; // not Windows at all

// Shell folder identifiers.
constexpr int CsidlFonts = 0x0014;

// The hand-over of one print job between the window that waits for it and
// the thread that submits it. The window may stop waiting; the submitter
// commits the job just before it reports it as taken. Whichever comes first
// wins, so that an order the user was told had not been printed never comes
// out of the printer later.
class SpoolHandover {
public:
    // The window stops waiting. False when the job had already been committed.
    bool Abandon()
    {
        int expected = Open;
        return state_.compare_exchange_strong(expected, Abandoned) || expected == Abandoned;
    }
    // The submitter is about to report the job as taken. False when the window
    // stopped waiting: the submitter then cancels the job and reports it as not taken.
    bool Commit()
    {
        int expected = Open;
        return state_.compare_exchange_strong(expected, Committed) || expected == Committed;
    }
    bool IsAbandoned() const { return state_.load() == Abandoned; }

private:
    enum : int { Open, Abandoned, Committed };
    std::atomic<int> state_{Open};
};

// A finished print document (PDF) for a queue of the system's print service.
struct SpoolRequest {
    std::string queue;    // queue name; an instance part ("queue/instance") is dropped
    std::string document; // the document's bytes
    std::string title;    // job name shown in the queue
    std::vector<std::pair<std::string, std::string>> options; // job options, in order
    // Null when nobody stops waiting for the answer.
    std::shared_ptr<SpoolHandover> handover;
};

// The print service's answer: whether it took the job, and when not, why.
struct SpoolResult {
    int jobId = 0;     // the service's job number; 0 when the job was not taken
    std::string error; // why not, in the service's words
    bool Accepted() const { return jobId > 0; }
};

class Platform {
public:
    virtual ~Platform();

    // --- display -----------------------------------------------------------
    // Bits per pixel and colour planes of the desktop display.
    virtual int DisplayBitsPerPixel() = 0;
    virtual int DisplayColorPlanes() { return 1; }

    // --- locale -------------------------------------------------------------
    // Locale identifier of the user-interface thread in the Windows form: the
    // primary language in the low 10 bits (7 German, 9 English, ...); 0 unknown.
    virtual unsigned ThreadLocale() = 0;

    // --- system lookups ----------------------------------------------------
    virtual OsVersion GetVersion() = 0;
    // File-system path of a shell folder (Csidl...), without a trailing
    // separator guarantee; "" when it cannot be determined.
    virtual std::string SpecialFolder(int csidl) = 0;
    // Opens a registry key with all access rights; null when it cannot be opened.
    virtual std::unique_ptr<RegistryKey> OpenRegistryKey(RegistryRoot root,
                                                         const std::string& path) = 0;
    // A string of the WIN.INI profile; Default when the entry is missing.
    virtual std::string ProfileString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) = 0;

    // --- font installation --------------------------------------------------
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

    // --- printing -----------------------------------------------------------
    // Hands a finished print document to a queue of the print service as one
    // job and waits until the service has taken it or refused it. May be
    // called on any thread. A job is committed through the request's hand-over
    // before it is reported as taken; one that cannot be committed is cancelled.
    virtual SpoolResult SubmitPrintFile(const SpoolRequest& request) = 0;

    // --- PDF viewer ---------------------------------------------------------
    // The program the system has registered for PDF documents, in the
    // platform's own terms (the desktop entry of the default application; on
    // Windows the registered command line, see PdfViewer.h); "" when none is
    // registered or what is registered cannot be used.
    virtual std::string PdfViewer() = 0;
    // Starts Viewer (from PdfViewer) on Document as a process of its own,
    // maximised where the platform can, and does not wait for it. Never goes
    // through a shell. Returns whether it could be started; callers may ignore it.
    virtual bool StartPdfViewer(const std::string& viewer, const std::string& document) = 0;

    // --- COM ------------------------------------------------------------------
    // The component system for the calling thread (Windows; elsewhere there
    // is none and nothing to do). Started once at program start, ended once at
    // its end.
    virtual bool InitializeCom() { return true; }
    virtual void UninitializeCom() {}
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
