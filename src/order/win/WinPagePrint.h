#pragma once
// A printout described as data (order/PrintPage.h) drawn with GDI on any
// device context: a printer's, a metafile's, a bitmap's. The layout is the Qt
// page helper's (order/zkPrint.h), so that both programs print the same page:
// the base font's "A" (Times New Roman, 12 points) sets the layout unit, lines
// advance by the height of their font's "A", and a text that would run past
// the bottom of the printable area goes to the top of a new page.
#include "order/PrintPage.h"

#include <windows.h>

#include <functional>
#include <string>

// The device a printout is drawn on, in device pixels.
struct TGdiPageArea {
    int Dpi = 600;           // pixels per inch; fonts are sized with it
    int PrintableHeight = 0; // from the top of the printable area to its bottom
};

// The resolution and printable height of a printer's device context
// (LOGPIXELSY and VERTRES; the origin is the printable area's top-left).
TGdiPageArea GdiPrinterArea(HDC dc);
// The same device context drawn on in units of Dpi per inch, whatever its
// own resolution: a mapping mode scales them to its pixels (none is needed
// where it has that resolution). Returns the area in those units. The
// layout's line advance is a number of pixels, so only a page drawn at the
// resolution it was made for keeps its proportions; a printer of 300 dpi
// would otherwise get the order form on two pages. (A page begun after this
// keeps the mapping only where the system keeps it: call it on every page.)
TGdiPageArea GdiPrinterAreaAt(HDC dc, int dpi);

// Where drawing a printout stopped.
struct TGdiPageFailure {
    std::string Step;  // the GDI call that failed: "TextOutW", "EndPage", ...
    DWORD Error = 0;   // the system's reason (GetLastError), 0 when it gave none
};

// Draws printouts on one device context. Positions follow the Qt page
// helper: X in layout units (150 are the width of the base font's "A"), Y in
// device pixels from the top of the printable area.
class TGdiPagePrint {
public:
    // NewPage ends the current page and begins the next one; it returns
    // nothing when it did, else the name of the call that failed (GetLastError
    // then says why). The caller has begun the first page.
    using TNewPage = std::function<const char*()>;
    TGdiPagePrint(HDC dc, TGdiPageArea area, TNewPage newPage);
    ~TGdiPagePrint(); // the device context gets its own font back
    TGdiPagePrint(const TGdiPagePrint&) = delete;
    TGdiPagePrint& operator=(const TGdiPagePrint&) = delete;

    // Draws the printout from the first line of the current page on. False:
    // a GDI call or a page break failed, see Failure(); drawing stopped there.
    bool Print(const TPrintPage& page);

    int CharWidth = 0;  // device pixels: width of "A" in the base font
    int BaseHeight = 0; // device pixels: height of "A" in the base font
    int X = 0;          // layout units: position of the last text placed
    int Y = 0;          // device pixels: top of the current line
    int TopMargin = 0;  // device pixels: Y of the first line of every page
    int LeftMargin = 0; // layout units, added to every position
    bool AutoBreak = false;

    // Pages begun so far, the first one included.
    int Pages() const { return pages_; }
    const TGdiPageFailure& Failure() const { return failure_; }

private:
    bool Setup(bool autoBreak);
    bool SelectFont(const TPrintFont& font);
    bool TextSize(const wchar_t* text, SIZE& size);
    bool DrawAt(int pos, const std::string& text);
    bool NewLine();
    bool NewPage();
    bool Fail(const char* step);

    HDC dc_;
    TGdiPageArea area_;
    TNewPage newPage_;
    HFONT font_ = nullptr;      // the font selected now, ours
    HGDIOBJ oldFont_ = nullptr; // the device context's own font
    int pages_ = 1;
    TGdiPageFailure failure_;
};
