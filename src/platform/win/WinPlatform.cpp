#include "platform/win/WinPlatform.h"

#include "core/Utf16.h"
#include "platform/PdfViewer.h"

#include <optional>
#include <vector>

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

namespace {

HKEY RootKey(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CLASSES_ROOT;
}

// The string data of a value (REG_SZ or REG_EXPAND_SZ, taken as it is stored);
// none when the value is missing, of another type or cannot be read.
std::optional<std::wstring> ReadString(HKEY key, const wchar_t* name)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0, size = 0;
        if (::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return std::nullopt;
        std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = size;
        const LONG rc = ::RegQueryValueExW(key, name, nullptr, &type,
                                           reinterpret_cast<BYTE*>(data.data()), &got);
        if (rc == ERROR_MORE_DATA)
            continue; // it grew meanwhile
        if (rc != ERROR_SUCCESS)
            return std::nullopt;
        // Stored strings need not end in NUL, and may hold more than one.
        std::wstring text(data.data(), got / sizeof(wchar_t));
        if (const std::size_t nul = text.find(L'\0'); nul != std::wstring::npos)
            text.resize(nul);
        return text;
    }
    return std::nullopt;
}

class WinRegistryKey : public RegistryKey {
public:
    explicit WinRegistryKey(HKEY key) : key_(key) {}
    ~WinRegistryKey() override { ::RegCloseKey(key_); }
    WinRegistryKey(const WinRegistryKey&) = delete;
    WinRegistryKey& operator=(const WinRegistryKey&) = delete;

    bool QueryValue(const std::string& name, std::string* data) override
    {
        const std::optional<std::wstring> wide = Utf8ToWide(name);
        if (!wide)
            return false;
        if (!data) // whether it is there, whatever its size and type
            return ::RegQueryValueExW(key_, wide->c_str(), nullptr, nullptr, nullptr, nullptr) ==
                   ERROR_SUCCESS;
        const std::optional<std::wstring> text = ReadString(key_, wide->c_str());
        if (!text)
            return false;
        *data = WideToUtf8(*text);
        return true;
    }

    bool SetValue(const std::string& name, const std::string& data) override
    {
        const std::optional<std::wstring> wideName = Utf8ToWide(name), wideData = Utf8ToWide(data);
        if (!wideName || !wideData)
            return false;
        // A REG_SZ value is stored with its terminating NUL.
        const DWORD bytes = static_cast<DWORD>((wideData->size() + 1) * sizeof(wchar_t));
        return ::RegSetValueExW(key_, wideName->c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(wideData->c_str()),
                                bytes) == ERROR_SUCCESS;
    }

    bool DeleteValue(const std::string& name) override
    {
        const std::optional<std::wstring> wide = Utf8ToWide(name);
        return wide && ::RegDeleteValueW(key_, wide->c_str()) == ERROR_SUCCESS;
    }

private:
    HKEY key_;
};

// A screen device context for the display queries.
class ScreenDC {
public:
    ScreenDC() : dc_(::GetDC(nullptr)) {}
    ~ScreenDC()
    {
        if (dc_)
            ::ReleaseDC(nullptr, dc_);
    }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    int Caps(int index) const { return dc_ ? ::GetDeviceCaps(dc_, index) : 0; }

private:
    HDC dc_;
};

} // namespace

int WinPlatform::DisplayBitsPerPixel()
{
    const int bits = ScreenDC().Caps(BITSPIXEL);
    return bits > 0 ? bits : 24;
}

int WinPlatform::DisplayColorPlanes()
{
    const int planes = ScreenDC().Caps(PLANES);
    return planes > 0 ? planes : 1;
}

unsigned WinPlatform::ThreadLocale() { return ::GetThreadLocale(); }

OsVersion WinPlatform::GetVersion()
{
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
#if defined(_MSC_VER)
#pragma warning(suppress : 4996) // deprecated: the program wants exactly this query
#endif
    if (!::GetVersionExW(&info))
        return {VerPlatformOther, 0};
    // The identifiers of <windows.h>, in this interface's spelling.
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32_WINDOWS: return {VerPlatformWin32Windows, info.dwMajorVersion};
    case VER_PLATFORM_WIN32_NT: return {VerPlatformWin32Nt, info.dwMajorVersion};
    default: return {VerPlatformOther, info.dwMajorVersion};
    }
}

std::string WinPlatform::SpecialFolder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return WideToUtf8(path);
}

std::unique_ptr<RegistryKey> WinPlatform::OpenRegistryKey(RegistryRoot root,
                                                          const std::string& path)
{
    const std::optional<std::wstring> wide = Utf8ToWide(path);
    HKEY key = nullptr;
    if (!wide || ::RegOpenKeyExW(RootKey(root), wide->c_str(), 0, KEY_ALL_ACCESS, &key) !=
                     ERROR_SUCCESS)
        return nullptr;
    return std::make_unique<WinRegistryKey>(key);
}

std::string WinPlatform::ProfileString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue)
{
    const std::optional<std::wstring> s = Utf8ToWide(section), k = Utf8ToWide(key), d = Utf8ToWide(defaultValue);
    if (!s || !k || !d)
        return defaultValue;
    // The answer fills the buffer to one short of its end when it was cut:
    // then again with a larger one.
    for (DWORD size = 256;; size *= 2) {
        std::vector<wchar_t> buffer(size);
        const DWORD n = ::GetProfileStringW(s->c_str(), k->c_str(), d->c_str(), buffer.data(), size);
        if (n + 1 < size || size >= 65536)
            return WideToUtf8({buffer.data(), n});
    }
}

bool WinPlatform::LoadFontFile(const std::string& path)
{
    const std::optional<std::wstring> wide = Utf8ToWide(path);
    return wide && ::AddFontResourceW(wide->c_str()) > 0;
}

void WinPlatform::UnloadFontFile(const std::string& path)
{
    if (const std::optional<std::wstring> wide = Utf8ToWide(path))
        ::RemoveFontResourceW(wide->c_str());
}

bool WinPlatform::AnnounceFontChange(const std::string& /*fontsFolder*/)
{
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0,
                                 SMTO_NORMAL | SMTO_ABORTIFHUNG, FontChangeTimeoutMs,
                                 &result) != 0;
}

bool WinPlatform::OpenDocument(const std::string& file, const std::string& workDir,
                               bool maximized)
{
    // A relative File lies in WorkDir, which is also the program's working
    // folder; the program gets the full path (shells differ in completing it).
    const bool relative = !file.empty() && file[0] != '\\' && file[0] != '/' &&
                          (file.size() < 2 || file[1] != ':');
    const std::string path = relative && !workDir.empty() ? workDir + "\\" + file : file;
    const std::optional<std::wstring> wideFile = Utf8ToWide(path), wideDir = Utf8ToWide(workDir);
    if (!wideFile || !wideDir)
        return false;
    // The shell finds the program registered for the file's type.
    const HINSTANCE rc =
        ::ShellExecuteW(nullptr, L"open", wideFile->c_str(), nullptr,
                        wideDir->empty() ? nullptr : wideDir->c_str(),
                        maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(rc) > 32;
}

SpoolResult WinPlatform::SubmitPrintFile(const SpoolRequest& /*request*/)
{
    return {0, PrintingNotSupported};
}

std::string WinPlatform::PdfViewer()
{
    const std::optional<std::wstring> keyName = Utf8ToWide(PdfViewerCommandKey);
    HKEY key = nullptr;
    // Read access is all it takes: every user may read the classes.
    if (!keyName || ::RegOpenKeyExW(HKEY_CLASSES_ROOT, keyName->c_str(), 0, KEY_QUERY_VALUE,
                                    &key) != ERROR_SUCCESS)
        return {};
    const std::optional<std::wstring> value = ReadString(key, nullptr); // the default value
    ::RegCloseKey(key);
    if (!value)
        return {};
    const std::string command = WideToUtf8(*value);
    return PdfViewerCommandLine(command, {}) ? command : std::string();
}

bool WinPlatform::StartPdfViewer(const std::string& viewer, const std::string& document)
{
    const std::optional<std::string> line = PdfViewerCommandLine(viewer, document);
    if (!line)
        return false;
    std::optional<std::wstring> wide = Utf8ToWide(QuoteCommandProgram(*line));
    if (!wide)
        return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line: it gets its own copy.
    if (!::CreateProcessW(nullptr, wide->data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return false;
    // Not waited for: the viewer lives on by itself.
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

bool WinPlatform::InitializeCom()
{
    const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comStarted_ = SUCCEEDED(hr); // S_FALSE too: it was started already, and is ended once more
    return comStarted_;
}

void WinPlatform::UninitializeCom()
{
    if (comStarted_)
        ::CoUninitialize();
    comStarted_ = false;
}
