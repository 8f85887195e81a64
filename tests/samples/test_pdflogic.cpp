// The sample pages window's logic without its window.
#include "samples/PdfLogic.h"
#include "samples/OpenPdf.h"
#include "core/Globals.h"
#include "core/Vendor.h"
#include "platform/Platform.h"
#include "FakePlatform.h"
#include "ProgramState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the decisions behind the sample pages window without creating it: which caption, pictures
// and document belong to an item, which keys open a page, how high the window and its list are,
// and which text appears when there is no viewer. A click or key comes back as an outcome of
// action and document, and the default outcome means that nothing happens. The last test follows a
// document name on to the start of the viewer. The text and launch tests change globals such as
// Language and MediaRoot, so they hold a state guard and install a fake platform first.
TEST(PdfLogic, ItemsStandForPagesOneToNineteenWithTheirPicturesAndDocuments)
{
    ASSERT_EQ(PdfLogic::ItemCount, 19);
    // Items count from 0 and pages from 1, so item 8 is page 9. The rows around 9 and 10 matter
    // because the document name is padded to two digits (tyvo09.pdf), while captions and picture
    // names are not.
    const struct {
        int item;
        const char* text;
        TPictureSet picture;
        const char* document;
    } cases[] = {
        {0, "1", {"1_16", "1_256", "1_HI", "1_HIX"}, "tyvo01.pdf"},
        {8, "9", {"9_16", "9_256", "9_HI", "9_HIX"}, "tyvo09.pdf"},
        {9, "10", {"10_16", "10_256", "10_HI", "10_HIX"}, "tyvo10.pdf"},
        {18, "19", {"19_16", "19_256", "19_HI", "19_HIX"}, "tyvo19.pdf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PdfLogic::ItemText(c.item), c.text);
        EXPECT_EQ(PdfLogic::ItemPicture(c.item), c.picture) << c.item;
        EXPECT_EQ(PdfLogic::Click(c.item), (TPdfOutcome{TPdfAction::OpenPage, c.document}));
    }
    // The valid items are 0 to 18; the nearest values on either side give the default outcome, not
    // a document name.
    for (int outside : {-1, 19})
        EXPECT_EQ(PdfLogic::Click(outside), TPdfOutcome{}) << outside;
}

// Return and Space act on the current item only when it is selected; other
// keys (Escape is the window's) lead to nothing.
TEST(PdfLogic, ReturnAndSpaceOpenTheSelectedItemOnly)
{
    const TPdfOutcome page3{TPdfAction::OpenPage, "tyvo03.pdf"};
    // Key 13 is Return, and a current item of -1 means that there is none. The last three rows
    // have a selected item, so only the key can be the reason that nothing opens; line feed (10)
    // does not count as Return.
    const struct {
        char16_t key;
        int current;
        bool selected;
        TPdfOutcome outcome;
    } cases[] = {
        {13, 2, true, page3},          {u' ', 2, true, page3},        {13, 2, false, {}},
        {u' ', 2, false, {}},          {13, -1, false, {}},           {u'a', 2, true, {}},
        {27, 2, true, {}},             {10, 2, true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfLogic::KeyPress(c.key, c.current, c.selected), c.outcome)
            << int(c.key) << " " << c.current << " " << c.selected;
}

TEST(PdfLogic, WindowLeavesNinetySixPixelsOfTheScreenAndTheListEndsThirtyTwoAboveItsEdge)
{
    EXPECT_EQ(PdfLogic::OuterHeight(1024), 928);
    EXPECT_EQ(PdfLogic::OuterHeight(600), 504);
    // The second argument is the list's top, and 32 more pixels stay free below: 928 - 32 - 32 =
    // 864 and 504 - 40 - 32 = 432.
    EXPECT_EQ(PdfLogic::ListHeight(928, 32), 864);
    EXPECT_EQ(PdfLogic::ListHeight(504, 40), 432);
}

TEST(PdfLogic, TextsAndTheNoViewerAdvicePerSystemAndLanguage)
{
    ProgramStateGuard state;
    FakePlatform platform;
    ScopedPlatform use{&platform};
    EXPECT_EQ(PdfLogic::Title(0), "Schriftmuster");
    EXPECT_EQ(PdfLogic::Title(1), "Glyphora Euro Edition: type samples");
    EXPECT_EQ(PdfLogic::Prompt(0),
              "Bitte klicken Sie auf die gewünschte Schriftmusterseite, um diese anzuzeigen:");
    EXPECT_EQ(PdfLogic::Prompt(1), "Click on a sample page to view it:");

    const struct {
        unsigned platformId;
        int language;
        std::string start, end;
    } cases[] = {
        {VerPlatformWin32Nt, 0, "Der Adobe Acrobat Reader",
         std::string(Vendor::PdfReaderDownloadGerman) + " kostenlos herunterladen."},
        {VerPlatformWin32Windows, 1, "Adobe Acrobat Reader is required",
         std::string("Acrobat Reader at ") + Vendor::PdfReaderWeb},
        {VerPlatformOther, 0, "Zur Anzeige dieses Dokuments ist ein PDF-Betrachter",
         "Debian-Paket evince (sudo apt-get install evince)."},
        {VerPlatformOther, 1, "A PDF viewer is required",
         "Debian package evince (sudo apt-get install evince)."},
    };
    for (const auto& c : cases) {
        // NoViewerText takes no arguments but reads the platform version and the global Language,
        // so both must be set before the call.
        platform.version = {c.platformId, 5};
        Language = c.language;
        const std::string text = PdfLogic::NoViewerText();
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
        // Keeps the subtraction below from wrapping round when the text is shorter than the
        // expected end.
        ASSERT_GE(text.size(), c.end.size());
        EXPECT_EQ(text.substr(text.size() - c.end.size()), c.end) << text;
    }
}

// A page opens in the registered viewer, on the document in the media root,
// inside the busy sign; with no viewer nothing starts and nothing shows busy.
// A viewer that fails to start is not reported: it or the system tells.
TEST(OpenPdf, StartsTheRegisteredViewerInsideTheBusySignOrTellsThatThereIsNone)
{
    ProgramStateGuard state;
    FakePlatform platform;
    ScopedPlatform use{&platform};
    MediaRoot = "media-root/";
    bool busy = false;
    int busyRuns = 0;
    std::vector<bool> startedWhileBusy;
    // Records the busy flag at the moment of the start; after the call it is false again and would
    // tell nothing.
    platform.onStartViewer = [&] { startedWhileBusy.push_back(busy); };
    // The scope is handed the start as a function and has to call it itself, or no viewer would be
    // started.
    const TBusyScope busyScope = [&](const std::function<void()>& start) {
        ++busyRuns;
        busy = true;
        start();
        busy = false;
    };

    // The result says whether a viewer is registered, not whether it started: the failing one
    // still counts as opened.
    const struct {
        std::string viewer;
        bool startSucceeds;
        bool opened;
    } cases[] = {{"acro.exe \"%1\"", true, true}, {"acro.exe \"%1\"", false, true}, {"", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewer + (c.startSucceeds ? "" : ", failing"));
        platform.pdfViewer = c.viewer;
        platform.startViewerResult = c.startSucceeds;
        // The records add up over the calls, so they are emptied to let each case expect exactly
        // one start.
        platform.startedViewers.clear();
        startedWhileBusy.clear();
        busyRuns = 0;
        EXPECT_EQ(OpenPdfInViewer("tyvo07.pdf", busyScope), c.opened);
        EXPECT_EQ(busyRuns, c.opened ? 1 : 0);
        if (!c.opened) {
            EXPECT_TRUE(platform.startedViewers.empty());
            continue;
        }
        ASSERT_EQ(platform.startedViewers.size(), 1u);
        EXPECT_EQ(platform.startedViewers[0].viewer, c.viewer);
        EXPECT_EQ(platform.startedViewers[0].document, "media-root/tyvo07.pdf");
        EXPECT_EQ(startedWhileBusy, std::vector<bool>{true});
    }
    // without a busy sign the viewer starts all the same
    platform.pdfViewer = "viewer";
    platform.startedViewers.clear();
    EXPECT_TRUE(OpenPdfInViewer("tyvo01.pdf"));
    ASSERT_EQ(platform.startedViewers.size(), 1u);
    EXPECT_EQ(platform.startedViewers[0].document, "media-root/tyvo01.pdf");
}

} // namespace
