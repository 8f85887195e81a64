// The native windows' message boxes: the system's box, with its buttons named
// in the program's language whatever the system's is, and the error report.
#include "core/Globals.h"
#include "ui/win/WinDialogs.h"
#include "ui/win/WinForm.h"
#include "ProgramState.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Global because a timer callback is a plain function and cannot capture the test's locals.
struct SeenBox {
    std::string title, yes, no, cancel;
} g_seen;

// Runs inside the box's own message loop: reads the box and answers No.
void CALLBACK ReadAndAnswer(HWND, UINT, UINT_PTR timer, DWORD)
{
    // GetActiveWindow sees just the calling thread's windows. That is enough, as the callback runs
    // on the thread that set the timer and shows the box.
    const HWND box = GetActiveWindow();
    wchar_t name[16] = {};
    GetClassNameW(box, name, 16);
    // "#32770" is the system's window class for dialogs. With another window or none active, the
    // timer stays on and tries again 20 ms later.
    if (lstrcmpW(name, L"#32770") != 0)
        return; // not up yet
    KillTimer(nullptr, timer);
    auto text = [](HWND w) {
        wchar_t buffer[128] = {};
        GetWindowTextW(w, buffer, 128);
        return Narrow(buffer);
    };
    g_seen = {text(box), text(GetDlgItem(box, IDYES)), text(GetDlgItem(box, IDNO)),
              text(GetDlgItem(box, IDCANCEL))};
    // Posts what a click on No would send, so the box closes by its usual path and returns IDNO.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
}

TEST(WinDialogs, TheButtonsSpeakTheProgramsLanguage)
{
    ProgramStateGuard state;
    const struct {
        int language;
        SeenBox expected;
    } cases[] = {
        {0, {"Glyphora Starter Edition", "&Ja", "&Nein", "Abbrechen"}},
        {1, {"Glyphora Starter Edition", "&Yes", "&No", "Cancel"}},
    };
    for (const auto& c : cases) {
        Language = c.language;
        // Cleared so that texts read in the first round cannot pass for those of the second.
        g_seen = {};
        // Without a window the id passed in is ignored, and the returned one is needed to stop the
        // timer.
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, ReadAndAnswer);
        const int answer = WinProgramMessageBox(nullptr, "Weiter?", MB_YESNOCANCEL | MB_ICONQUESTION);
        KillTimer(nullptr, timer);
        EXPECT_EQ(answer, IDNO);
        EXPECT_EQ(g_seen.title, c.expected.title);
        EXPECT_EQ(g_seen.yes, c.expected.yes);
        EXPECT_EQ(g_seen.no, c.expected.no);
        EXPECT_EQ(g_seen.cancel, c.expected.cancel);
    }
}

TEST(WinDialogs, AHandlersExceptionIsReportedInTheUsersWords)
{
    std::vector<WinMessageBoxRequest> boxes;
    // Stands in for the system's box: requests are recorded and answered at once, so nothing waits
    // for a user.
    SetWinMessageBoxHook([&boxes](const WinMessageBoxRequest& r) {
        boxes.push_back(r);
        return IDOK;
    });
    const ExceptionWording previous = SetExceptionWording(
        [](const std::exception& e) -> std::optional<std::string> {
            if (dynamic_cast<const std::range_error*>(&e))
                return "in words";
            // No wording of its own: the report then shows the exception's what(), here "raw".
            return std::nullopt;
        });
    WinRunHandler([] { throw std::range_error("range"); });
    WinRunHandler([] { throw std::runtime_error("raw"); });
    // An int is no std::exception and has no what(), so a fixed text is expected.
    WinRunHandler([] { throw 42; });
    SetExceptionWording(previous);
    SetWinMessageBoxHook(nullptr);
    // Must hold before the elements are indexed below.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "in words");
    EXPECT_EQ(boxes[1].text, "raw");
    EXPECT_EQ(boxes[2].text, "Unbekannter Fehler");
    for (const auto& box : boxes)
        EXPECT_EQ(box.style, unsigned(MB_ICONERROR | MB_OK));
}

} // namespace
