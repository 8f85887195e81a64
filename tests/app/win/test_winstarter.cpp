// The Windows program as people start it: glyphora-starter.exe copied into the
// root of a small CD tree and started there as a process of its own, then
// driven from outside through window messages, as a user's keys would: the
// welcome box, Return on the menu to the font window, Return there to install
// the selected font, Escape back, and the Exit entry, which ends the program
// with 0. The font arrives in the system's fonts folder and list, and the
// other programs (this test's window) hear of it.
#include "app/SetmainLogic.h"
#include "core/Globals.h"
#include "files/zkFileSys.h"
#include "fonts/FontInstTexts.h"
#include "platform/Locale.h"
#include "platform/Zkprgman.h"
#include "platform/win/WinPlatform.h"
#include "ProgramState.h"
#include "TempDir.h"
#include "TtfWriter.h"
#include "WinTestTree.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

std::wstring W(const std::string& utf8)
{
    std::wstring out(utf8.size() + 1, L'\0');
    out.resize(std::size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(),
                                               int(out.size())) - 1));
    return out;
}

std::string Text(HWND window)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    std::string out(text.size() * 3 + 1, '\0');
    out.resize(std::size_t(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(),
                                               int(out.size()), nullptr, nullptr) - 1));
    return out;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Keeps this thread's windows answering (the font change broadcast waits for them).
void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A top-level window of this test that counts the font change broadcasts.
struct FontChangeListener {
    FontChangeListener()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message == WM_FONTCHANGE)
                ++count;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        };
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"GlyphoraStarterTestListener";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        count = 0;
    }
    ~FontChangeListener() { DestroyWindow(window); }
    HWND window;
    static inline int count = 0;
};

struct Program {
    PROCESS_INFORMATION process{};
    ~Program()
    {
        if (process.hProcess) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process.hProcess, 99);
            WaitForSingleObject(process.hProcess, 10000);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    bool Start(const std::string& exe)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + W(exe) + L"\"";
        return CreateProcessW(W(exe).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, nullptr, &startup, &process) != FALSE;
    }
    // The program's visible top-level window that Matches, waited for (pumping).
    HWND Wait(const std::function<bool(HWND)>& matches, int seconds = 60)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            struct Search {
                DWORD pid;
                const std::function<bool(HWND)>* matches;
                HWND found = nullptr;
            } search{process.dwProcessId, &matches};
            EnumWindows(
                [](HWND hwnd, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(data);
                    DWORD pid = 0;
                    GetWindowThreadProcessId(hwnd, &pid);
                    if (pid == s->pid && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) &&
                        (*s->matches)(hwnd)) {
                        s->found = hwnd;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (search.found)
                return search.found;
            Pump();
            Sleep(20);
        }
        return nullptr;
    }
    HWND WaitForBox() { return Wait([](HWND w) { return ClassOf(w) == L"#32770"; }); }
    HWND WaitForForm(const std::string& caption)
    {
        return Wait([&caption](HWND w) { return ClassOf(w) == L"GlyphoraForm" && Text(w) == caption; });
    }
    std::optional<DWORD> ExitCode(int seconds = 30)
    {
        for (int i = 0; i < seconds * 50; ++i) {
            if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) {
                DWORD code = 0;
                GetExitCodeProcess(process.hProcess, &code);
                return code;
            }
            Pump();
        }
        return std::nullopt;
    }
};

// A message box's text: its static control with the most text.
std::string BoxText(HWND box)
{
    std::string text;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            auto* best = reinterpret_cast<std::string*>(data);
            if (ClassOf(child) == L"Static" && Text(child).size() > best->size())
                *best = Text(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

void Key(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 0);
    Pump();
    Sleep(50);
}

void Answer(HWND box)
{
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    Pump();
}

const char* const FontFile = "GLWSTART";
const char* const FullName = "Glyphora Startprobe";

TEST(WinStarter, FromTheMenuToAnInstalledFontAndOut)
{
    ProgramStateGuard state;
    TempDir temp;
    WinPlatform platform;
    ScopedPlatform usePlatform(&platform);
    const std::string fonts = platform.SpecialFolder(CsidlFonts);
    const std::string installed = fonts + "\\" + FontFile + ".ttf";
    const std::string valueName = std::string(FullName) + " (TrueType)";
    auto removeFont = [&] {
        zkfile_sys::RemoveFile(installed);
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, W(FontsKeyNT).c_str(), W(valueName).c_str());
    };
    removeFont();

    // The tree: the program in its root, one font in the main group; a
    // folder name outside every code page but Unicode.
    const std::string cd = "cd-\xC3\xA4\xE2\x82\xAC\xE6\x96\x87"; // "cd-ä€文"
    WriteTitlePictures(temp, cd, RGB(10, 20, 30), RGB(30, 20, 10));
    auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    temp.Write(cd + "/QMSYS/MCD/FONTS.LST", text(std::string("!Start;Startprobe;") + FontFile + "\r\n"));
    temp.Write(cd + "/QMSYS/SCD/FONTS.LST", text("!Serie;Serienprobe;GLWSER\r\n"));
    temp.Write(cd + "/QMSYS/UCD/FONTS.LST", text("!Druck;Druckprobe;GLWPRN\r\n"));
    temp.Write(cd + "/TTFONTS/" + FontFile + ".TTF",
               ttfw::WithNames(ReadAll(GLYPHORA_TEST_FONT),
                               {ttfw::MsName(1, FullName), ttfw::MsName(2, "Regular"),
                                ttfw::MsName(4, FullName), ttfw::MsName(6, "GlyphoraStartprobe")}));
    const std::string exe = temp.File(cd) + "\\glyphora-starter.exe";
    ASSERT_TRUE(CopyFileW(W(GLYPHORA_STARTER).c_str(), W(exe).c_str(), FALSE))
        << GLYPHORA_STARTER << " to " << exe << ": error " << GetLastError();

    // The program speaks the language of this thread's locale, as this test does.
    Language = LanguageForLocale(GetThreadLocale()) != 0 ? 1 : 0;
    FontChangeListener listener;
    Program program;
    ASSERT_TRUE(program.Start(exe));

    const HWND welcome = program.WaitForBox();
    ASSERT_TRUE(welcome) << "no welcome box";
    EXPECT_EQ(BoxText(welcome), SetmainLogic::Text(TMenuText::Welcome));
    EXPECT_EQ(Text(GetDlgItem(welcome, IDOK)), "OK");
    Answer(welcome);

    const HWND menu = program.WaitForForm("Glyphora Starter Edition");
    ASSERT_TRUE(menu) << "no main menu";
    Key(menu, VK_RETURN); // entry 1 has the focus

    const TFontWindowCaptions captions = FontWindowCaptions(Language != 0);
    const HWND fontWindow = program.WaitForForm(captions.caption);
    ASSERT_TRUE(fontWindow) << "no font window";
    const HWND list = FindWindowExW(fontWindow, nullptr, L"ListBox", nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
    SendMessageW(list, LB_SETSEL, TRUE, 0);
    Key(fontWindow, VK_RETURN); // the install button is the default button

    const HWND confirmation = program.WaitForBox();
    ASSERT_TRUE(confirmation) << "no confirmation";
    EXPECT_EQ(BoxText(confirmation), FontWindowText(TFontWindowText::Installed));
    EXPECT_TRUE(zkfile_sys::FileExists(installed));
    std::string data;
    auto key = platform.OpenRegistryKey(RegistryRoot::LocalMachine, FontsKeyNT);
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->QueryValue(valueName, &data));
    EXPECT_EQ(data, installed);
    EXPECT_GE(FontChangeListener::count, 1);
    Answer(confirmation);

    ASSERT_TRUE(program.WaitForForm(captions.caption));
    Key(fontWindow, VK_ESCAPE);
    ASSERT_TRUE(program.WaitForForm("Glyphora Starter Edition"));
    EXPECT_FALSE(IsWindowVisible(fontWindow));
    for (int i = 0; i < 3; ++i)
        Key(menu, VK_DOWN);
    Key(menu, VK_RETURN); // Exit
    EXPECT_EQ(program.ExitCode(), std::optional<DWORD>(0));

    removeFont();
}

} // namespace
