/*
 * Pins down two pure string steps behind starting a PDF viewer: putting the document path into a
 * registered command, and quoting a program path that holds blanks; no process or registry is
 * touched.
 */
#include "platform/PdfViewer.h"

#include <gtest/gtest.h>

TEST(PdfViewerCommandLine, FirstPercentOneIsReplacedTextually)
{
    const std::string reader = R"("C:\Program Files\Adobe\Reader\AcroRd32.exe")";
    // An empty `line` means the command is unusable: no "%1", or 256 characters and more. The
    // limit counts the command before replacement: "%1" plus 253 is 255 and passes, though the
    // result has 266.
    struct Case {
        std::string command;
        std::optional<std::string> line;
    } cases[] = {
        {reader + R"( "%1")", reader + R"( "D:\tyvo03.pdf")"},
        {reader + R"( /p "%1" "%1")", reader + R"( /p "D:\tyvo03.pdf" "%1")"},
        {"viewer %1", R"(viewer D:\tyvo03.pdf)"}, // no quotes are added
        {"%1", R"(D:\tyvo03.pdf)"},
        {"viewer %%1 %2", R"(viewer %D:\tyvo03.pdf %2)"},
        {reader + R"( "%2")", std::nullopt},
        {"", std::nullopt},
        {"%1" + std::string(253, 'x'), R"(D:\tyvo03.pdf)" + std::string(253, 'x')}, // 255
        {"%1" + std::string(254, 'x'), std::nullopt},                               // 256
    };
    for (const Case& c : cases)
        EXPECT_EQ(PdfViewerCommandLine(c.command, R"(D:\tyvo03.pdf)"), c.line) << c.command;
}

TEST(PdfViewerCommandLine, UnquotedProgramPathsWithBlanksAreQuoted)
{
    // The program ends at the first ".exe", in either case, that a blank or the end follows, so
    // "a.exe.bak" does not end it. Quotes are added only if that part holds blanks and is not yet
    // quoted.
    const std::pair<std::string, std::string> cases[] = {
        {R"(C:\Program Files\Viewer\View.exe "D:\a b.pdf")",
         R"("C:\Program Files\Viewer\View.exe" "D:\a b.pdf")"},
        {R"(C:\Program Files\Viewer\VIEW.EXE)", R"("C:\Program Files\Viewer\VIEW.EXE")"},
        {R"(C:\My Tools\a.exe.bak\b.exe /x)", R"("C:\My Tools\a.exe.bak\b.exe" /x)"},
        {R"("C:\Program Files\Viewer\View.exe" "%1")", R"("C:\Program Files\Viewer\View.exe" "%1")"},
        {R"(viewer.exe D:\My Files\x.exe)", R"(viewer.exe D:\My Files\x.exe)"},
        {R"(C:\Viewer\View.exe D:\tyvo01.pdf)", R"(C:\Viewer\View.exe D:\tyvo01.pdf)"},
        {R"(C:\Program Files\viewer "%1")", R"(C:\Program Files\viewer "%1")"}, // no program end known
        {"", ""},
    };
    for (const auto& [command, quoted] : cases)
        EXPECT_EQ(QuoteCommandProgram(command), quoted) << command;
}
