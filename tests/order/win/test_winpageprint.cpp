// The printout drawn with GDI, read back from an enhanced metafile: every
// text's place, font and characters as GDI received them, and where the
// pages broke. Then WinPrintPage up to the point where it needs a printer:
// the print dialog cancelled, and printers that are none.
#include "order/PrtcartLogic.h"
#include "order/win/WinPagePrint.h"
#include "order/win/WinPrint.h"
#include "ui/win/WinForm.h"

#include "GermanOrder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int Dpi = 600;
constexpr int A4PrintableHeight = 6716; // A4 at 600 dpi less a margin of 12 points at the top and bottom

// A text as the metafile holds it, with the font it was drawn in.
struct TDrawn {
    int Page = 1;
    int X = 0, Y = 0;
    std::wstring Text;
    std::wstring Face;
    int Height = 0; // lfHeight
    int Weight = 0;
};

// The page breaks are marked in the metafile by a comment.
const char PageMark[] = "page";

struct TRecorded {
    bool Ok = false;
    int Pages = 0;
    int CharWidth = 0, BaseHeight = 0, TopMargin = 0;
    TGdiPageFailure Failure;
    std::vector<TDrawn> Texts;
};

// Draws Page on a metafile device context at 600 dpi with a printable area
// PrintableHeight pixels high; NewPage answers each page break.
TRecorded Record(const TPrintPage& page, int printableHeight = A4PrintableHeight,
                 TGdiPagePrint::TNewPage newPage = {}, int dpi = Dpi)
{
    const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(dc, nullptr);
    TRecorded recorded;
    if (!newPage)
        newPage = [dc]() -> const char* {
            GdiComment(dc, sizeof PageMark, reinterpret_cast<const BYTE*>(PageMark));
            return nullptr;
        };
    {
        TGdiPagePrint print(dc, {dpi, printableHeight}, newPage);
        recorded.Ok = print.Print(page);
        recorded.Pages = print.Pages();
        recorded.CharWidth = print.CharWidth;
        recorded.BaseHeight = print.BaseHeight;
        recorded.TopMargin = print.TopMargin;
        recorded.Failure = print.Failure();
    }
    const HENHMETAFILE file = CloseEnhMetaFile(dc);
    struct TState {
        std::map<DWORD, LOGFONTW> fonts; // by object index
        LOGFONTW current{};
        int page = 1;
        std::vector<TDrawn>* texts;
    } state{{}, {}, 1, &recorded.Texts};
    EnumEnhMetaFile(
        nullptr, file,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) -> int {
            auto& s = *reinterpret_cast<TState*>(data);
            switch (record->iType) {
            case EMR_EXTCREATEFONTINDIRECTW: {
                const auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
                s.fonts[font->ihFont] = font->elfw.elfLogFont;
                break;
            }
            case EMR_SELECTOBJECT: {
                const auto* select = reinterpret_cast<const EMRSELECTOBJECT*>(record);
                if (const auto found = s.fonts.find(select->ihObject); found != s.fonts.end())
                    s.current = found->second;
                break;
            }
            case EMR_GDICOMMENT: {
                const auto* comment = reinterpret_cast<const EMRGDICOMMENT*>(record);
                if (comment->cbData == sizeof PageMark &&
                    memcmp(comment->Data, PageMark, sizeof PageMark) == 0)
                    ++s.page;
                break;
            }
            case EMR_EXTTEXTOUTW: {
                const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) +
                                                                     text->emrtext.offString);
                s.texts->push_back({s.page, text->emrtext.ptlReference.x, text->emrtext.ptlReference.y,
                                    std::wstring(chars, text->emrtext.nChars), s.current.lfFaceName,
                                    s.current.lfHeight, s.current.lfWeight});
                break;
            }
            }
            return 1;
        },
        &state, nullptr);
    DeleteEnhMetaFile(file);
    return recorded;
}

const TDrawn* Find(const TRecorded& recorded, const std::wstring& text)
{
    for (const TDrawn& drawn : recorded.Texts)
        if (drawn.Text == text)
            return &drawn;
    return nullptr;
}

// The advance of a line of the base font: about 120 pixels at any resolution
// (0.2 inch at 600 dpi), the quotients truncated as the Qt page helper does.
int BaseAdvance(const TRecorded& recorded)
{
    const int advance = ((recorded.BaseHeight * 12) / 10) * 100 / recorded.BaseHeight;
    EXPECT_GE(advance, 118);
    EXPECT_LE(advance, 120);
    return advance;
}

// Width and height of "A" in a font of that face and height, on the screen.
SIZE MeasureA(const wchar_t* face, int height, bool bold = false)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT font = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, L"A", 1, &size);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size;
}

TEST(WinPagePrint, PlacesTextsInTheirFontsAsThePageHelperDoes)
{
    TPrintPageWriter writer;
    writer.ArialFont(18);
    writer.BoldOn();
    writer.TextAt(420, "Bestellung");
    writer.BoldOff();
    writer.TimesFont(12);
    writer.TextAt(5500, "5.03.2024");
    writer.NewLine();
    writer.LineAt(420, "Zeile zwei");
    writer.TimesFont(8);
    writer.EntryAt(420, "Hauptstraße 5, à EUR 7,99 €");
    writer.RuleAt(5500, 10);
    const TRecorded recorded = Record(writer.Page());
    ASSERT_TRUE(recorded.Ok) << recorded.Failure.Step;
    ASSERT_EQ(recorded.Texts.size(), 5u);

    // The base font's "A" sets the layout unit and the first line.
    const SIZE a = MeasureA(L"Times New Roman", -100);
    EXPECT_EQ(recorded.CharWidth, a.cx);
    EXPECT_EQ(recorded.BaseHeight, a.cy);
    EXPECT_EQ(recorded.TopMargin, 2 * a.cy);

    const struct {
        const wchar_t* text;
        int pos;      // layout units
        int line;     // lines of the base font below the first line
        const wchar_t* face;
        int height;   // points at 600 dpi
        int weight;
    } expected[] = {
        {L"Bestellung", 420, 0, L"Arial", -150, FW_BOLD},
        {L"5.03.2024", 5500, 0, L"Times New Roman", -100, FW_NORMAL},
        {L"Zeile zwei", 420, 1, L"Times New Roman", -100, FW_NORMAL},
        {L"Hauptstra\u00dfe 5, \u00e0 EUR 7,99 \u20ac", 420, 2, L"Times New Roman", -67, FW_NORMAL},
        {L"__________", 5500, 2, L"Times New Roman", -67, FW_NORMAL},
    };
    const int advance = BaseAdvance(recorded);
    for (const auto& e : expected) {
        SCOPED_TRACE(Narrow(e.text));
        const TDrawn* drawn = Find(recorded, e.text);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->X, (30 + e.pos) * a.cx / 150);
        EXPECT_EQ(drawn->Y, recorded.TopMargin + e.line * advance);
        EXPECT_EQ(drawn->Face, e.face);
        EXPECT_EQ(drawn->Height, e.height);
        EXPECT_EQ(drawn->Weight, e.weight);
        EXPECT_EQ(drawn->Page, 1);
    }
}

TEST(WinPagePrint, FontsFollowTheDevicesResolution)
{
    // A driver without 600 dpi prints at its own: the points stay points.
    TPrintPageWriter writer;
    writer.LineAt(420, "Times 12");
    writer.ArialFont(18);
    writer.LineAt(420, "Arial 18");
    const TRecorded recorded = Record(writer.Page(), 3300, {}, 300);
    ASSERT_TRUE(recorded.Ok);
    EXPECT_EQ(Find(recorded, L"Times 12")->Height, -50);
    EXPECT_EQ(Find(recorded, L"Arial 18")->Height, -75);
    EXPECT_EQ(recorded.CharWidth, MeasureA(L"Times New Roman", -50).cx);
}

TEST(WinPagePrint, LinesAdvanceByTheHeightOfTheirFont)
{
    TPrintPageWriter writer;
    writer.ArialFont(18);
    writer.LineAt(420, "eins");
    writer.TimesFont(8);
    writer.LineAt(420, "zwei");
    writer.LineAt(420, "drei");
    const TRecorded recorded = Record(writer.Page());
    ASSERT_TRUE(recorded.Ok);
    const SIZE arial = MeasureA(L"Arial", -150);
    const SIZE times8 = MeasureA(L"Times New Roman", -67);
    const int first = Find(recorded, L"eins")->Y;
    EXPECT_EQ(Find(recorded, L"zwei")->Y - first, ((arial.cy * 12) / 10) * 100 / recorded.BaseHeight);
    EXPECT_EQ(Find(recorded, L"drei")->Y - Find(recorded, L"zwei")->Y,
              ((times8.cy * 12) / 10) * 100 / recorded.BaseHeight);
}

// Sixty lines of the base font, numbered.
TPrintPage SixtyLines(bool autoBreak)
{
    TPrintPageWriter writer(autoBreak);
    for (int i = 1; i <= 60; ++i)
        writer.LineAt(420, "Zeile " + std::to_string(i));
    return writer.Page();
}

TEST(WinPagePrint, PageBreaks)
{
    // With automatic breaks the first new line past 6500 starts a page; the
    // printable area's bottom breaks only where a line would run past it.
    const struct {
        const char* what;
        bool autoBreak;
        int printableHeight;
        int pages;
    } cases[] = {
        {"no breaks, a tall page", false, 100000, 1},
        {"automatic breaks", true, 100000, 2},
        {"the printable area's bottom", false, 3000, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TRecorded recorded = Record(SixtyLines(c.autoBreak), c.printableHeight);
        ASSERT_TRUE(recorded.Ok);
        EXPECT_EQ(recorded.Pages, c.pages);
        ASSERT_EQ(recorded.Texts.size(), 60u);
        int page = 1;
        int previousY = 0;
        for (const TDrawn& drawn : recorded.Texts) {
            SCOPED_TRACE(Narrow(drawn.Text));
            if (drawn.Page != page) {
                EXPECT_EQ(drawn.Page, page + 1);
                EXPECT_EQ(drawn.Y, recorded.TopMargin); // a new page begins at the top
                page = drawn.Page;
            } else if (previousY) {
                EXPECT_EQ(drawn.Y - previousY, BaseAdvance(recorded));
            }
            EXPECT_LE(drawn.Y + recorded.BaseHeight, c.printableHeight); // nothing runs past the bottom
            if (c.autoBreak) {
                EXPECT_LE(drawn.Y, 6500);
            }
            previousY = drawn.Y;
        }
        EXPECT_EQ(page, c.pages);
    }
}

TEST(WinPagePrint, AFailedPageBreakStopsTheDrawing)
{
    const TRecorded recorded = Record(SixtyLines(true), A4PrintableHeight, []() -> const char* {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return "EndPage";
    });
    EXPECT_FALSE(recorded.Ok);
    EXPECT_EQ(recorded.Failure.Step, "EndPage");
    EXPECT_EQ(recorded.Failure.Error, static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(recorded.Pages, 1);
    ASSERT_FALSE(recorded.Texts.empty());
    EXPECT_LT(recorded.Texts.size(), 60u); // nothing drawn after the break
    EXPECT_EQ(recorded.Texts.back().Page, 1);
}


TEST(WinPagePrint, TheOrderFormFitsOnOnePageOfA4)
{
    const TRecorded recorded = Record(OrderFormPage(GermanOrder()));
    ASSERT_TRUE(recorded.Ok);
    EXPECT_EQ(recorded.Pages, 1);
    for (const wchar_t* text : {L"Bestellung", L"J\u00fcrgen Wei\u00df", L"Hauptstra\u00dfe 5", L"10115 Berlin",
                                L"Gesamtbetrag", L"EUR 59,95", L"Unterschrift"})
        EXPECT_NE(Find(recorded, text), nullptr) << Narrow(text);
}

TEST(WinPagePrint, ADeviceOfAnotherResolutionIsDrawnOnInPrintUnits)
{
    // A metafile takes the screen's resolution (96 dpi under Wine, whatever
    // the screen's elsewhere): the page is drawn in 600 dpi units, which the
    // mapping scales to the device's pixels, so the order form keeps its
    // proportions instead of running over several pages.
    const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ASSERT_NE(dpiY, Dpi);
    const TGdiPageArea area = GdiPrinterAreaAt(dc, Dpi);
    EXPECT_EQ(area.Dpi, Dpi);
    EXPECT_EQ(area.PrintableHeight, MulDiv(GetDeviceCaps(dc, VERTRES), Dpi, dpiY));
    POINT inch{Dpi, Dpi};
    LPtoDP(dc, &inch, 1);
    EXPECT_EQ(inch.x, dpiX);
    EXPECT_EQ(inch.y, dpiY);
    // At the device's own resolution nothing changes.
    const HDC screen = CreateCompatibleDC(nullptr);
    const TGdiPageArea own = GdiPrinterAreaAt(screen, GetDeviceCaps(screen, LOGPIXELSY));
    EXPECT_EQ(GetMapMode(screen), MM_TEXT);
    EXPECT_EQ(own.Dpi, GetDeviceCaps(screen, LOGPIXELSY));
    DeleteDC(screen);

    // The order form on an A4 page's printable height at 600 dpi: one page.
    int pages = 0;
    {
        TGdiPagePrint print(dc, {Dpi, A4PrintableHeight}, []() -> const char* { return nullptr; });
        EXPECT_TRUE(print.Print(OrderFormPage(GermanOrder())));
        pages = print.Pages();
    }
    EXPECT_EQ(pages, 1);
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
}

// --- WinPrintPage without a printer --------------------------------------------

class WinPrintPageTest : public testing::Test {
protected:
    void TearDown() override { SetWinPrintDialogHook({}); }
};

TEST_F(WinPrintPageTest, CancellingTheDialogPrintsNothing)
{
    const HWND owner = reinterpret_cast<HWND>(0x1234);
    std::optional<HWND> asked;
    SetWinPrintDialogHook([&](HWND o) -> std::optional<std::wstring> {
        asked = o;
        return std::nullopt;
    });
    const TWinPrintResult result = WinPrintPage(owner, "Bestellung", OrderFormPage(GermanOrder()));
    EXPECT_EQ(result.Outcome, TWinPrintOutcome::Cancelled);
    EXPECT_EQ(asked, owner);
}

TEST_F(WinPrintPageTest, APrinterThatIsNoneFails)
{
    const struct {
        std::wstring printer;
        PrintFailure reason;
        bool detail;
    } cases[] = {
        {L"", PrintFailure::NoPrinter, false},
        {L"Glyphora kein Drucker", PrintFailure::CannotOpen, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.printer));
        SetWinPrintDialogHook([&](HWND) { return std::optional<std::wstring>(c.printer); });
        const TWinPrintResult result = WinPrintPage(nullptr, "Bestellung", OrderFormPage(GermanOrder()));
        EXPECT_EQ(result.Outcome, TWinPrintOutcome::Failed);
        EXPECT_EQ(result.Error.reason, c.reason);
        EXPECT_EQ(result.Error.printer, Narrow(c.printer));
        EXPECT_EQ(!result.Error.detail.empty(), c.detail) << result.Error.detail;
    }
}

} // namespace
