// launch_recorder: a program for the Windows platform tests to start in place
// of a browser or a PDF viewer. It writes what it was started with into the
// file that GLYPHORA_LAUNCH_RECORD names (UTF-8, one item a line):
//   its own path
//   its working folder
//   the show state it was asked for (STARTUPINFO wShowWindow; -1 for none)
//   each argument
// When GLYPHORA_LAUNCH_WAIT names a file, it first waits (at most 30 seconds)
// until that file exists: the test can see that its starter did not wait.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::wstring Environment(const wchar_t* name)
{
    wchar_t buffer[32768];
    const DWORD n = ::GetEnvironmentVariableW(name, buffer, 32768);
    return n > 0 && n < 32768 ? std::wstring(buffer, n) : std::wstring();
}

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                          nullptr, nullptr);
    return out;
}

} // namespace

int main()
{
    const std::wstring record = Environment(L"GLYPHORA_LAUNCH_RECORD");
    if (record.empty())
        return 2;
    const std::wstring wait = Environment(L"GLYPHORA_LAUNCH_WAIT");
    for (int i = 0; !wait.empty() && i < 300; ++i) {
        if (::GetFileAttributesW(wait.c_str()) != INVALID_FILE_ATTRIBUTES)
            break;
        ::Sleep(100);
    }

    wchar_t self[MAX_PATH] = {}, folder[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    ::GetCurrentDirectoryW(MAX_PATH, folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;

    std::string text = Utf8(self) + "\n" + Utf8(folder) + "\n" + std::to_string(show) + "\n";
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    for (int i = 1; i < argc; ++i)
        text += Utf8(argv[i]) + "\n";
    ::LocalFree(argv);

    // Written under another name and renamed, so that the test never reads half of it.
    const std::wstring partial = record + L".part";
    const HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
    return ::MoveFileExW(partial.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
