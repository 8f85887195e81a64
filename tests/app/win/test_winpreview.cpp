// glyphora-preview.exe, the Windows program's windows on a CD tree, run as a
// process of its own: refused arguments end with one line on standard error
// and 2 before any window exists; "order 11" shows the add-to-cart dialog,
// then the cart with the product's amount, and ends with 0 when it closes.
#include "core/Globals.h"
#include "ui/win/WinForm.h"
#include "TempDir.h"
#include "WinTestTree.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each test writes a CD tree into a temporary folder, passes its path to a Preview, and judges the
// child process by its exit code, its piped output and its top-level windows. The constructor
// starts the process, WaitForForm finds its windows by process id and class name, and Finish
// empties the pipe while waiting for the end. Started has to be checked first, because both waits
// use what CreateProcessW filled in. Input goes to the windows as posted messages, so the child's
// own message loop handles it.
std::wstring TextOf(HWND window)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

// An argument as CommandLineToArgvW reads it back: in quotes, with the
// backslashes before a quote (the closing one included) doubled.
std::wstring Quoted(const std::wstring& arg)
{
    // Backslashes are counted, not copied, until the next character shows whether they stand
    // before a quote. For a\"b, one backslash is held, then the quote gives 2 * 1 + 1 = 3
    // backslashes and the quote itself: a\\\"b. Before another character they come out unchanged.
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

// The preview started with Args, its standard error read through a pipe.
class Preview {
public:
    explicit Preview(const std::vector<std::string>& args)
    {
        // CreatePipe makes both ends inheritable with this. The read end loses the flag again
        // below, so the child receives just the write end.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&read_, &write, &inherit, 0))
            return;
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdError = write;
        // Standard output shares the pipe, so text written there also reaches Finish and counts in
        // the one-line check.
        startup.hStdOutput = write;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        std::wstring commandLine = L"\"" + Wide(GLYPHORA_PREVIEW) + L"\"";
        for (const std::string& a : args)
            commandLine += L" " + Quoted(Wide(a));
        // CreateProcessW may write into the command line, so it gets the modifiable buffer of a
        // local string. Handle inheritance must be TRUE for the child to be able to use the pipe.
        started_ = CreateProcessW(Wide(GLYPHORA_PREVIEW).c_str(), commandLine.data(), nullptr, nullptr,
                                  TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process_) != FALSE;
        // The child holds its own copy of the write end. If this one stayed open, the pipe would
        // never report itself broken after the child's end.
        CloseHandle(write);
    }
    ~Preview()
    {
        // A failed assertion can leave the process running, so it is ended here. TerminateProcess
        // returns before the process is gone, hence the second wait. The tests declare their
        // TempDir first, so it outlives the process.
        if (started_) {
            if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process_.hProcess, 99);
            WaitForSingleObject(process_.hProcess, 10000);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        if (read_)
            CloseHandle(read_);
    }
    bool Started() const { return started_; }

    // Everything written until the process ended; its exit code, or nothing
    // when it did not end within Seconds.
    std::optional<DWORD> Finish(std::string& output, int seconds = 60)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // Reading on every round keeps the pipe from filling up; a child blocked on a full
            // pipe would never end.
            ReadAvailable(output);
            if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) {
                // Picks up what the child wrote between the last read and its end.
                ReadAvailable(output);
                DWORD code = 0;
                GetExitCodeProcess(process_.hProcess, &code);
                return code;
            }
        }
        // The process is left running after a timeout; the destructor ends it.
        return std::nullopt;
    }

    // The process's visible, enabled top-level window of the window base.
    HWND WaitForForm(int seconds = 60)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            struct Search {
                DWORD pid;
                HWND found = nullptr;
            } search{process_.dwProcessId};
            // The callback cannot capture, so the process id goes in and the window comes out
            // through Search. Returning FALSE stops the enumeration at the first match.
            EnumWindows(
                [](HWND hwnd, LPARAM data) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(data);
                    DWORD pid = 0;
                    GetWindowThreadProcessId(hwnd, &pid);
                    wchar_t name[64] = {};
                    GetClassNameW(hwnd, name, 64);
                    // A window disabled behind a modal one is skipped, so the wait yields the
                    // window that can take input.
                    if (pid == s->pid && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) &&
                        std::wstring(name) == L"GlyphoraForm") {
                        s->found = hwnd;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            if (search.found)
                return search.found;
            Sleep(20);
        }
        return nullptr;
    }

private:
    void ReadAvailable(std::string& output)
    {
        DWORD available = 0;
        // ReadFile would block on an empty pipe, so the loop asks for the waiting byte count
        // first. Peeking fails once the pipe is broken and empty, which ends the loop too.
        while (PeekNamedPipe(read_, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            std::string chunk(available, '\0');
            DWORD got = 0;
            if (!ReadFile(read_, chunk.data(), available, &got, nullptr) || got == 0)
                return;
            output.append(chunk, 0, got);
        }
    }

    HANDLE read_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// A CD tree the start-up accepts: QMSYS with the title pictures.
std::string Tree(const TempDir& temp)
{
    WriteTitlePictures(temp, "cd", RGB(10, 20, 30), RGB(30, 20, 10));
    return temp.File("cd") + "\\";
}

TEST(WinPreview, RefusesWithOneLineAndCodeTwoBeforeAnyWindow)
{
    TempDir temp;
    const std::string root = Tree(temp);
    const std::string noSystem = temp.File("empty") + "\\";
    // The folder exists but is empty, so this case is refused for the absent QMSYS and not for an
    // absent root.
    CreateDirectoryW(Wide(temp.File("empty")).c_str(), nullptr);
    // Each case pairs arguments with the start of the expected message. "order 11 16" puts a valid
    // row before an invalid one, to show that the later rows are checked as well.
    const struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{}, "usage: glyphora-preview ROOT/ WINDOW [ROW...]"},
        {{root, "nonesuch"}, "unknown window \"nonesuch\""},
        {{noSystem, "samples"}, "no QMSYS folder"},
        {{root, "order"}, "order needs a product row (1 to 15)"},
        {{root, "order", "11", "16"}, "\"16\" is not a product row (1 to 15)"},
        {{root, "quit", "x"}, "\"x\" is not a product row"},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const std::string& a : c.args)
            args += a + " ";
        SCOPED_TRACE(args);
        Preview preview(c.args);
        ASSERT_TRUE(preview.Started()) << GetLastError();
        std::string output;
        EXPECT_EQ(preview.Finish(output), std::optional<DWORD>(2));
        EXPECT_EQ(output.find("glyphora-preview: " + c.says), 0u) << output;
        // The first line break must be the last character, which means exactly one line. Empty
        // output would also satisfy this, since both sides become npos, but it fails the check
        // above.
        EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    }
}

TEST(WinPreview, OrderShowsTheAddToCartDialogThenTheCartWithTheAmount)
{
    TempDir temp;
    Preview preview({Tree(temp), "order", "11"});
    ASSERT_TRUE(preview.Started()) << GetLastError();
    const HWND addCart = preview.WaitForForm();
    ASSERT_TRUE(addCart);
    // The proposed quantity, 1, confirmed with Return.
    PostMessageW(addCart, WM_KEYDOWN, VK_RETURN, 0);
    HWND cart = nullptr;
    // The dialog may still be found for a moment after Return, so the same handle does not count
    // as the cart. The step of 20 allows 3000 / 20 = 150 rounds, each lasting up to a second when
    // no window is found.
    for (int i = 0; i < 3000 && (!cart || cart == addCart); i += 20) {
        cart = preview.WaitForForm(1);
        if (cart == addCart)
            Sleep(20);
    }
    ASSERT_TRUE(cart && cart != addCart);
    // Product 11 costs 59.95 euros; the total shows it in either language.
    bool amountShown = false;
    // The enumeration includes nested children, and the callback returns TRUE throughout, so the
    // amount may stand in any control of the cart.
    EnumChildWindows(
        cart,
        [](HWND child, LPARAM data) -> BOOL {
            const std::wstring text = TextOf(child);
            if (text.find(L"59,95") != std::wstring::npos || text.find(L"59.95") != std::wstring::npos)
                *reinterpret_cast<bool*>(data) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&amountShown));
    EXPECT_TRUE(amountShown);
    PostMessageW(cart, WM_KEYDOWN, VK_ESCAPE, 0);
    std::string output;
    EXPECT_EQ(preview.Finish(output), std::optional<DWORD>(0)) << output;
}

} // namespace
