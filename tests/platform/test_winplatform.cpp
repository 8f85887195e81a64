// The Windows platform against the real system: registry, WIN.INI, fonts
// folder, font resources, the WM_FONTCHANGE broadcast, the shell, the PDF
// viewer's registration and the thread locale. Run under Wine in a fresh
// prefix (scripts/wine-test.sh); every test removes what it registered.
//
// Known differences of Wine, kept in mind here: Wine lists the fonts of the
// Linux system in the Fonts key (so only names no system has are used), has
// no Tahoma unless one is installed, and checks no permissions on
// HKEY_LOCAL_MACHINE or the fonts folder (a user without rights is not
// played here).
#include "core/Globals.h"
#include "core/Utf16.h"
#include "files/zkFile.h"
#include "files/zkFileSys.h"
#include "fonts/FontInstall.h"
#include "platform/Locale.h"
#include "platform/PdfViewer.h"
#include "platform/Zkprgman.h"
#include "platform/win/WinPlatform.h"
#include "ProgramState.h"
#include "TempDir.h"
#include "TtfWriter.h"
#include "WinDrawing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <thread>

namespace {

using ttfw::Bytes;

std::wstring W(const std::string& utf8)
{
    const std::optional<std::u16string> u16 = Utf8ToUtf16(utf8);
    if (!u16)
        throw std::invalid_argument("not UTF-8: " + utf8);
    return std::wstring(u16->begin(), u16->end());
}

std::string U(const std::wstring& wide)
{
    return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

// --- files, through the program's own file layer (UTF-8 names) ---------------------

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    TFileStream64 file(path, fmCreate, 0);
    ASSERT_EQ(file.Write(bytes.data(), static_cast<std::int32_t>(bytes.size())),
              static_cast<std::int32_t>(bytes.size()));
}

Bytes ReadBytes(const std::string& path)
{
    TFileStream64 file(path, fmOpenRead | fmShareDenyNone, 0);
    Bytes bytes(static_cast<std::size_t>(FileSize64(file.Handle())));
    file.Read(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return bytes;
}

// A real font (DejaVu Sans, which GDI can load) under names no system has: its
// "name" table replaced, every other table kept.
Bytes RenamedFont(const std::string& family, const std::string& style, const std::string& fullName)
{
    return ttfw::WithNames(ReadBytes(GLYPHORA_TEST_FONT),
                           {ttfw::MsName(1, family), ttfw::MsName(2, style), ttfw::MsName(4, fullName),
                            ttfw::MsName(6, "GlyphoraWineTest-" + style)});
}

// --- registry --------------------------------------------------------------------------

void SetString(HKEY root, const std::string& key, const std::optional<std::string>& name,
               const std::string& value)
{
    HKEY k = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(root, W(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                nullptr),
              ERROR_SUCCESS)
        << key;
    const std::wstring data = W(value);
    ASSERT_EQ(::RegSetValueExW(k, name ? W(*name).c_str() : nullptr, 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(data.c_str()),
                               static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    ::RegCloseKey(k);
}

// A value as the registry holds it: type and raw bytes; none when missing.
struct RawValue {
    DWORD type;
    std::wstring data; // the bytes, read as UTF-16 (a terminating NUL included)
};
std::optional<RawValue> ReadRaw(HKEY root, const std::string& key, const std::string& name)
{
    wchar_t buffer[1024];
    DWORD type = 0, size = sizeof buffer;
    if (::RegGetValueW(root, W(key).c_str(), W(name).c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type,
                       buffer, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return RawValue{type, std::wstring(buffer, size / sizeof(wchar_t))};
}

void DeleteValue(HKEY root, const std::string& key, const std::string& name)
{
    ::RegDeleteKeyValueW(root, W(key).c_str(), W(name).c_str());
}

// Removes a key with everything below it when the scope ends.
class ScopedKey {
public:
    ScopedKey(HKEY root, std::string key) : root_(root), key_(std::move(key)) { Remove(); }
    ~ScopedKey() { Remove(); }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

private:
    void Remove() { ::RegDeleteTreeW(root_, W(key_).c_str()), ::RegDeleteKeyW(root_, W(key_).c_str()); }
    HKEY root_;
    std::string key_;
};

// --- a top-level window that counts WM_FONTCHANGE --------------------------------------

class FontChangeWindow {
public:
    FontChangeWindow()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GlyphoraFontChangeCounter";
        ::RegisterClassW(&wc); // once per process; a second time fails harmlessly
        window_ = ::CreateWindowExW(0, wc.lpszClassName, L"font changes", WS_OVERLAPPEDWINDOW, 0, 0,
                                    100, 100, nullptr, nullptr, wc.hInstance, nullptr);
        count_ = 0;
    }
    ~FontChangeWindow()
    {
        if (window_)
            ::DestroyWindow(window_);
    }
    FontChangeWindow(const FontChangeWindow&) = delete;
    FontChangeWindow& operator=(const FontChangeWindow&) = delete;

    bool Exists() const { return window_ != nullptr; }
    // The messages received so far; sent ones arrive during the sender's call,
    // posted ones would wait in the queue and are let in here.
    int Count()
    {
        MSG msg;
        while (::PeekMessageW(&msg, window_, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
        return count_;
    }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l)
    {
        if (message == WM_FONTCHANGE)
            ++count_;
        return ::DefWindowProcW(hwnd, message, w, l);
    }
    static inline int count_ = 0;
    HWND window_ = nullptr;
};

// --- the programs the shell and the viewer start ------------------------------------

struct Launch {
    std::string program, folder;
    int show = -1;
    std::vector<std::string> arguments;
};

// Where launch_recorder writes, and the file it waits for before it writes.
class LaunchRecord {
public:
    LaunchRecord() : record_(dir_.File("launch.txt")), go_(dir_.File("go"))
    {
        ::SetEnvironmentVariableW(L"GLYPHORA_LAUNCH_RECORD", W(record_).c_str());
        ::SetEnvironmentVariableW(L"GLYPHORA_LAUNCH_WAIT", W(go_).c_str());
    }
    ~LaunchRecord()
    {
        Go(); // a recorder that still waits ends
        ::SetEnvironmentVariableW(L"GLYPHORA_LAUNCH_RECORD", nullptr);
        ::SetEnvironmentVariableW(L"GLYPHORA_LAUNCH_WAIT", nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    LaunchRecord(const LaunchRecord&) = delete;
    LaunchRecord& operator=(const LaunchRecord&) = delete;

    bool Written() const { return zkfile_sys::FileExists(record_); }
    void Go() const
    {
        if (!zkfile_sys::FileExists(go_))
            WriteBytes(go_, {});
    }
    // Lets the recorder go and waits (at most 30 seconds) for what it wrote.
    std::optional<Launch> Wait() const
    {
        Go();
        for (int i = 0; i < 300 && !Written(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!Written())
            return std::nullopt;
        const Bytes bytes = ReadBytes(record_);
        std::vector<std::string> lines;
        std::string line;
        for (std::uint8_t b : bytes) {
            if (b == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(b);
            }
        }
        if (lines.size() < 3)
            return std::nullopt;
        Launch launch{lines[0], lines[1], std::stoi(lines[2]), {}};
        launch.arguments.assign(lines.begin() + 3, lines.end());
        return launch;
    }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
    std::string record_, go_;
};

bool SamePath(const std::string& a, const std::string& b)
{
    return ::CompareStringOrdinal(W(a).c_str(), -1, W(b).c_str(), -1, TRUE) == CSTR_EQUAL;
}

class WinPlatformTest : public ::testing::Test {
protected:
    ProgramStateGuard state;
    WinPlatform platform;
    ScopedPlatform use{&platform};
};

// --- version, fonts folder, locale -------------------------------------------------

TEST_F(WinPlatformTest, VersionFontsFolderAndPlatformKind)
{
    const OsVersion version = platform.GetVersion();
    EXPECT_EQ(version.platformId, VerPlatformWin32Nt);
    EXPECT_GE(version.major, 6u);
    EXPECT_EQ(GetWindowsPlatform(), 3);
    EXPECT_STREQ(FontsKeyFor(GetWindowsPlatform()), FontsKeyNT);

    wchar_t windows[MAX_PATH];
    ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::string folder = GetSpecialFolderPath(nullptr, CsidlFonts);
    EXPECT_TRUE(SamePath(folder, U(windows) + "\\Fonts\\")) << folder;
    EXPECT_TRUE(zkfile_sys::DirectoryExists(folder)) << folder;
    EXPECT_EQ(platform.SpecialFolder(-1), ""); // no such folder
    EXPECT_GT(platform.DisplayBitsPerPixel(), 0);
}

// The programs' manifest is in force: narrow strings are UTF-8 for the
// system too (what the standard library and the C run time pass on).
TEST_F(WinPlatformTest, ProgramsRunWithTheUtf8CodePage)
{
    EXPECT_EQ(::GetACP(), UINT{CP_UTF8});
}

TEST_F(WinPlatformTest, ThreadLocaleGivesGermanOnlyForGermanLocales)
{
    const LCID saved = ::GetThreadLocale();
    struct Case {
        LCID id;
        int language;
    } cases[] = {
        {0x0407, 0}, // German (Germany)
        {0x0C07, 0}, // German (Austria)
        {0x0807, 0}, // German (Switzerland)
        {0x1407, 0}, // German (Liechtenstein)
        {0x0409, 1}, // English (United States)
        {0x0809, 1}, // English (United Kingdom)
        {0x100C, 1}, // French (Switzerland)
        {0x0810, 1}, // Italian (Switzerland)
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(::SetThreadLocale(c.id)) << std::hex << c.id;
        EXPECT_EQ(platform.ThreadLocale(), c.id);
        EXPECT_EQ(LanguageForLocale(platform.ThreadLocale()), c.language) << std::hex << c.id;
    }
    ::SetThreadLocale(saved);
}

// --- registry and WIN.INI -------------------------------------------------------------

TEST_F(WinPlatformTest, LookupsGoThroughTheRealFontsKey)
{
    const std::string umlaut = "Glyphora Pr\xC3\xBC" "fgrotesk"; // "Prüfgrotesk"
    const std::pair<std::string, std::string> values[] = {
        {"Glyphora Lookup Sans (TrueType)", "GLSANS.TTF"},
        {"Glyphora Lookup Serif-Bold (TrueType)", "GLSERB.TTF"},
        {"Glyphora Lookup Mono Bold (TrueType)", "GLMONB.TTF"},
        {umlaut + " (TrueType)", "GLPRUEF.TTF"},
    };
    for (const auto& [name, data] : values)
        SetString(HKEY_LOCAL_MACHINE, FontsKeyNT, name, data);

    struct Case {
        const char* family;
        const char* style;
        bool installed;
    } cases[] = {
        {"Glyphora Lookup Sans", "Italic", true},   // the family form: every style
        {"!Glyphora Lookup Sans", "Regular", true}, // the marker is ignored
        {"Glyphora Lookup Serif", "Bold", true},    // the hyphen form
        {"Glyphora Lookup Mono", "Bold", false},    // the blank form is not probed
        {"Glyphora Lookup Missing", "Regular", false},
        {"", "Regular", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFontInstalled(c.family, c.style), c.installed) << c.family << "/" << c.style;
    EXPECT_TRUE(IsFontInstalled(umlaut, "Regular"));
    EXPECT_FALSE(IsFontInstalled("Glyphora Pr\xC3\xBC" "fgroteskX", "Regular"));

    // The key as the installation uses it: data back in UTF-8, values
    // written as REG_SZ with their NUL, deleted again.
    auto key = platform.OpenRegistryKey(RegistryRoot::LocalMachine, FontsKeyNT);
    ASSERT_NE(key, nullptr);
    std::string data;
    EXPECT_TRUE(key->QueryValue(umlaut + " (TrueType)", &data));
    EXPECT_EQ(data, "GLPRUEF.TTF");
    const std::string path = "C:\\Fonts \xC3\xA4\\GLW.ttf";
    EXPECT_TRUE(key->SetValue("Glyphora Written (TrueType)", path));
    const std::optional<RawValue> raw =
        ReadRaw(HKEY_LOCAL_MACHINE, FontsKeyNT, "Glyphora Written (TrueType)");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, DWORD{REG_SZ});
    EXPECT_EQ(raw->data, W(path) + L'\0');
    EXPECT_TRUE(key->DeleteValue("Glyphora Written (TrueType)"));
    EXPECT_FALSE(key->QueryValue("Glyphora Written (TrueType)", nullptr));
    EXPECT_FALSE(key->DeleteValue("Glyphora Written (TrueType)"));
    EXPECT_EQ(platform.OpenRegistryKey(RegistryRoot::LocalMachine, "SOFTWARE\\Glyphora\\Missing"),
              nullptr);
    // A name that is no UTF-8 is never guessed at.
    EXPECT_FALSE(key->QueryValue("\xC4RIAL (TrueType)", nullptr));
    key.reset();

    for (const auto& [name, data] : values)
        DeleteValue(HKEY_LOCAL_MACHINE, FontsKeyNT, name);
    EXPECT_FALSE(IsFontInstalled("Glyphora Lookup Sans", "Regular"));
}

// WIN.INI is where Windows NT before 4.0 lists its fonts; the lookup reads it
// through the profile functions on every system.
TEST_F(WinPlatformTest, WinIniLookupsGoThroughTheProfile)
{
    const std::pair<const wchar_t*, const wchar_t*> entries[] = {
        {L"Glyphora Ini Sans Regular (TrueType)", L"GLINIS.FOT"},
        {L"Glyphora Ini Serif-Bold (TrueType)", L"GLINIB.FOT"},
        {L"Glyphora Ini Mono (TrueType)", L"GLINIM.FOT"},
        {L"Glyphora Ini Gr\u00fc\u00dfe (TrueType)", L"GLINIG.FOT"},
    };
    for (const auto& [key, value] : entries)
        ASSERT_TRUE(::WriteProfileStringW(L"fonts", key, value));

    struct Case {
        const char* family;
        const char* style;
        bool found;
    } cases[] = {
        {"Glyphora Ini Sans", "Regular", true},  // blank form
        {"Glyphora Ini Serif", "Bold", true},    // hyphen form
        {"Glyphora Ini Mono", "Regular", true},  // family form, for "Regular" only
        {"Glyphora Ini Mono", "Bold", false},
        {"!Glyphora Ini Mono", "", true},
        {"Glyphora Ini Gr\xC3\xBC\xC3\x9F" "e", "", true},
        {"Glyphora Ini Missing", "Regular", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFontInWinIni(c.family, c.style), c.found) << c.family << "/" << c.style;
    EXPECT_EQ(platform.ProfileString("fonts", "Glyphora Ini Mono (TrueType)", "-"), "GLINIM.FOT");
    EXPECT_EQ(platform.ProfileString("fonts", "Glyphora Ini Missing (TrueType)", "-"), "-");

    for (const auto& [key, value] : entries)
        ::WriteProfileStringW(L"fonts", key, nullptr);
    EXPECT_FALSE(IsFontInWinIni("Glyphora Ini Sans", "Regular"));
}

// --- installing fonts ---------------------------------------------------------------------

// One press of an install button, end to end, from a CD tree under a folder
// whose name is not ASCII, of fonts whose full names are not ASCII.
TEST_F(WinPlatformTest, InstallingCopiesRegistersLoadsAndAnnouncesOncePerPress)
{
    const std::string family = "Glyphora Pr\xC3\xBC" "fschrift"; // "Prüfschrift"
    const std::string bold = family + " Fett";
    ASSERT_FALSE(GdiHasFamily(W(family))) << "the system knows the test font already";

    TempDir temp;
    const std::string cdName = "CD Schriftmuster \xC3\x84\xE2\x82\xAC"; // "Ä€"
    MediaRoot = temp.File(cdName) + "\\";
    ASSERT_FALSE(zkfile_sys::CreateFolders(MediaRoot + "TTFONTS"));
    const std::vector<std::string> atTop = zkfile_sys::FolderEntries(temp.Path().string());
    ASSERT_EQ(atTop, std::vector<std::string>{cdName}); // the name went to the disc as it is
    WriteBytes(MediaRoot + "TTFONTS\\GLWPRF.TTF", RenamedFont(family, "Regular", family));
    WriteBytes(MediaRoot + "TTFONTS\\GLWPRFB.TTF", RenamedFont(family, "Bold", bold));

    const std::string fonts = GetSpecialFolderPath(nullptr, CsidlFonts);
    const std::string regularFile = fonts + "GLWPRF.ttf", boldFile = fonts + "GLWPRFB.ttf";
    struct Cleanup {
        std::vector<std::string> files, values;
        ~Cleanup()
        {
            for (const std::string& f : files) {
                ::RemoveFontResourceW(W(f).c_str());
                zkfile_sys::RemoveFile(f);
            }
            for (const std::string& v : values)
                DeleteValue(HKEY_LOCAL_MACHINE, FontsKeyNT, v);
        }
    } cleanup{{regularFile, boldFile}, {family + " (TrueType)", bold + " (TrueType)"}};

    FontChangeWindow window;
    ASSERT_TRUE(window.Exists());
    {
        TFontInstallRun run;
        run.Install("GLWPRF", "TTFONTS");
        run.Install("GLWPRFB", "TTFONTS");
        EXPECT_EQ(window.Count(), 0); // nothing is announced before the end of the press
        run.Finish();
    }
    EXPECT_EQ(window.Count(), 1);

    // The files, the values under the full names (in UTF-16, not garbled
    // through a code page) and the fonts in GDI.
    EXPECT_EQ(ReadBytes(regularFile), ReadBytes(MediaRoot + "TTFONTS\\GLWPRF.TTF"));
    EXPECT_EQ(ReadBytes(boldFile), ReadBytes(MediaRoot + "TTFONTS\\GLWPRFB.TTF"));
    for (const auto& [value, file] : {std::pair{family, regularFile}, std::pair{bold, boldFile}}) {
        const std::optional<RawValue> raw =
            ReadRaw(HKEY_LOCAL_MACHINE, FontsKeyNT, value + " (TrueType)");
        ASSERT_TRUE(raw) << value;
        EXPECT_EQ(raw->type, DWORD{REG_SZ});
        EXPECT_EQ(raw->data, W(file) + L'\0');
    }
    EXPECT_TRUE(GdiHasFamily(W(family)));
    EXPECT_TRUE(IsFontInstalled(family, "Regular"));
    for (const std::string& name : zkfile_sys::FolderEntries(fonts))
        EXPECT_NE(name.rfind(".glyphora-", 0), 0u) << name; // no temporary copy left

    // A second press: the files stay and are read while somebody else holds
    // them open for reading, as GDI holds every loaded font.
    const HANDLE holder = ::CreateFileW(W(regularFile).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    {
        TFontInstallRun run;
        EXPECT_NO_THROW(run.Install("GLWPRF", "TTFONTS"));
        run.Finish();
    }
    ::CloseHandle(holder);
    EXPECT_EQ(window.Count(), 2);
    EXPECT_TRUE(GdiHasFamily(W(family)));

    // A press with nothing selected announces all the same.
    TFontInstallRun().Finish();
    EXPECT_EQ(window.Count(), 3);
}

TEST_F(WinPlatformTest, FontResourcesLoadAndUnload)
{
    TempDir temp;
    const std::string family = "Glyphora Ladetest \xCE\xA9"; // "Ω"
    const std::string file = temp.File("ladetest \xC3\xB6.ttf");
    WriteBytes(file, RenamedFont(family, "Regular", family));
    ASSERT_FALSE(GdiHasFamily(W(family)));
    EXPECT_TRUE(platform.LoadFontFile(file));
    EXPECT_TRUE(GdiHasFamily(W(family)));
    platform.UnloadFontFile(file);
    EXPECT_FALSE(GdiHasFamily(W(family)));
    platform.UnloadFontFile(file); // nothing loaded: nothing happens
    EXPECT_FALSE(platform.LoadFontFile(temp.File("missing.ttf")));
    WriteBytes(temp.File("no font.ttf"), ttfw::Latin("no font at all"));
    EXPECT_FALSE(platform.LoadFontFile(temp.File("no font.ttf")));
}

// --- the shell and the PDF viewer -----------------------------------------------------

// The catalog page: the shell's "open" on a file name in a working folder.
TEST_F(WinPlatformTest, OpenDocumentStartsTheRegisteredProgramInTheWorkingFolder)
{
    ScopedKey type(HKEY_CLASSES_ROOT, ".glyphoratest");
    ScopedKey program(HKEY_CLASSES_ROOT, "Glyphora.TestDocument");
    SetString(HKEY_CLASSES_ROOT, ".glyphoratest", std::nullopt, "Glyphora.TestDocument");
    SetString(HKEY_CLASSES_ROOT, "Glyphora.TestDocument\\shell\\open\\command", std::nullopt,
              "\"" GLYPHORA_LAUNCH_RECORDER "\" \"%1\"");
    ASSERT_TRUE(platform.InitializeCom());

    LaunchRecord record;
    const std::string folder = record.Dir().File("HTML \xC3\xA9t\xC3\xA9");
    ASSERT_FALSE(zkfile_sys::CreateFolders(folder));
    WriteBytes(folder + "\\index.glyphoratest", ttfw::Latin("<html></html>"));
    EXPECT_TRUE(platform.OpenDocument("index.glyphoratest", folder, true));
    const std::optional<Launch> launch = record.Wait();
    platform.UninitializeCom();
    ASSERT_TRUE(launch);
    ASSERT_EQ(launch->arguments.size(), 1u);
    EXPECT_TRUE(SamePath(launch->arguments[0], folder + "\\index.glyphoratest"))
        << launch->arguments[0];
    EXPECT_TRUE(SamePath(launch->folder, folder)) << launch->folder;
    EXPECT_EQ(launch->show, SW_SHOWMAXIMIZED);

    EXPECT_FALSE(platform.OpenDocument("missing.glyphoratest", folder, true));
}

TEST_F(WinPlatformTest, PdfViewerIsTheRegisteredCommandStartedWithoutWaiting)
{
    ScopedKey acrobat(HKEY_CLASSES_ROOT, "AcroExch.Document");
    EXPECT_EQ(platform.PdfViewer(), ""); // nothing registered

    // Only the first "%1" is replaced; the viewer runs maximised, on its own.
    const std::string command = "\"" GLYPHORA_LAUNCH_RECORDER "\" \"%1\" /x \"%1\"";
    SetString(HKEY_CLASSES_ROOT, PdfViewerCommandKey, std::nullopt, command);
    ASSERT_EQ(platform.PdfViewer(), command);
    LaunchRecord record;
    const std::string document = "C:\\Schriftmuster \xC3\x9C\\tyvo03.pdf"; // "Ü"
    EXPECT_TRUE(platform.StartPdfViewer(platform.PdfViewer(), document));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(record.Written()); // still waiting for us: we did not wait for it
    const std::optional<Launch> launch = record.Wait();
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->arguments, (std::vector<std::string>{document, "/x", "%1"}));
    EXPECT_EQ(launch->show, SW_SHOWMAXIMIZED);

    // Registrations that cannot be used.
    for (const std::string& unusable :
         {std::string("\"" GLYPHORA_LAUNCH_RECORDER "\" \"%2\""),
          "\"" GLYPHORA_LAUNCH_RECORDER "\" \"%1\" " + std::string(260, 'x')}) {
        SetString(HKEY_CLASSES_ROOT, PdfViewerCommandKey, std::nullopt, unusable);
        EXPECT_EQ(platform.PdfViewer(), "") << unusable;
    }
    EXPECT_FALSE(platform.StartPdfViewer("no percent one", document));
}

// A registration whose program path holds blanks and no quotes starts that
// program, not a program named by the path's first words.
TEST_F(WinPlatformTest, UnquotedViewerPathWithBlanksStartsTheViewerItself)
{
    LaunchRecord record;
    const std::string viewer = record.Dir().File("Glyphora Test Viewer\\viewer.exe");
    const std::string decoy = record.Dir().File("Glyphora.exe");
    ASSERT_FALSE(zkfile_sys::CreateFolders(record.Dir().File("Glyphora Test Viewer")));
    ASSERT_TRUE(::CopyFileW(W(GLYPHORA_LAUNCH_RECORDER).c_str(), W(viewer).c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW(W(GLYPHORA_LAUNCH_RECORDER).c_str(), W(decoy).c_str(), FALSE));

    EXPECT_TRUE(platform.StartPdfViewer(viewer + " \"%1\"", "D:\\tyvo01.pdf"));
    const std::optional<Launch> launch = record.Wait();
    ASSERT_TRUE(launch);
    EXPECT_TRUE(SamePath(launch->program, viewer)) << launch->program;
    EXPECT_EQ(launch->arguments, std::vector<std::string>{"D:\\tyvo01.pdf"});
}

// --- what this build does not do ----------------------------------------------------------

TEST_F(WinPlatformTest, PrintingIsRefusedWithAReason)
{
    const SpoolResult result = platform.SubmitPrintFile({"queue", "%PDF-1.4", "Order", {}, nullptr});
    EXPECT_FALSE(result.Accepted());
    EXPECT_EQ(result.error, WinPlatform::PrintingNotSupported);
}

} // namespace
