#include "order/win/WinPagePrint.h"

#include "ui/win/WinForm.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int LayoutUnitsPerChar = 150; // layout units in the width of one "A"
constexpr int AutoBreakAt = 6500;       // Y beyond which automatic breaks start a page
const TPrintFont BaseFont{"Times New Roman", 12, false};

} // namespace

TGdiPageArea GdiPrinterArea(HDC dc)
{
    return {GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, VERTRES)};
}

TGdiPageArea GdiPrinterAreaAt(HDC dc, int dpi)
{
    const TGdiPageArea device = GdiPrinterArea(dc);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    if (dpi <= 0 || device.Dpi <= 0 || dpiX <= 0 || (device.Dpi == dpi && dpiX == dpi))
        return device;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, dpi, dpi, nullptr);
    SetViewportExtEx(dc, dpiX, device.Dpi, nullptr);
    return {dpi, MulDiv(device.PrintableHeight, dpi, device.Dpi)};
}

TGdiPagePrint::TGdiPagePrint(HDC dc, TGdiPageArea area, TNewPage newPage)
    : dc_(dc), area_(area), newPage_(std::move(newPage))
{
}

TGdiPagePrint::~TGdiPagePrint()
{
    if (oldFont_)
        SelectObject(dc_, oldFont_);
    if (font_)
        DeleteObject(font_);
}

bool TGdiPagePrint::Fail(const char* step)
{
    failure_.Step = step;
    failure_.Error = GetLastError();
    return false;
}

bool TGdiPagePrint::SelectFont(const TPrintFont& font)
{
    // The size in points at the device's resolution, as a character height
    // in device pixels (a negative height asks for the em size).
    const int pixels = std::max(1, MulDiv(font.Points, area_.Dpi, 72));
    SetLastError(0);
    const HFONT made = CreateFontW(-pixels, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                   FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                   Wide(font.Face).c_str());
    if (!made)
        return Fail("CreateFontW");
    const HGDIOBJ previous = SelectObject(dc_, made);
    if (!previous || previous == HGDI_ERROR) {
        DeleteObject(made);
        return Fail("SelectObject");
    }
    if (!oldFont_)
        oldFont_ = previous;
    if (font_)
        DeleteObject(font_);
    font_ = made;
    return true;
}

bool TGdiPagePrint::TextSize(const wchar_t* text, SIZE& size)
{
    SetLastError(0);
    if (!GetTextExtentPoint32W(dc_, text, lstrlenW(text), &size))
        return Fail("GetTextExtentPoint32W");
    return true;
}

bool TGdiPagePrint::Setup(bool autoBreak)
{
    // Text is drawn from its top-left corner, black, over what is there.
    SetMapMode(dc_, MM_TEXT);
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(0, 0, 0));
    if (!SelectFont(BaseFont))
        return false;
    SIZE a{};
    if (!TextSize(L"A", a))
        return false;
    CharWidth = a.cx;
    BaseHeight = a.cy > 0 ? a.cy : 1;
    Y = 2 * BaseHeight;
    LeftMargin = 30;
    AutoBreak = autoBreak;
    TopMargin = Y;
    return true;
}

bool TGdiPagePrint::DrawAt(int pos, const std::string& text)
{
    X = pos;
    if (text.empty())
        return true;
    const std::wstring line = Wide(text);
    SIZE size{};
    if (!TextSize(line.c_str(), size))
        return false;
    // Never cut a line at the bottom of the printable area: it goes to the
    // next page instead (unless it is already the first line there).
    if (Y > TopMargin && Y + size.cy > area_.PrintableHeight && !NewPage())
        return false;
    const int x = (LeftMargin + X) * CharWidth / LayoutUnitsPerChar;
    SetLastError(0);
    if (!TextOutW(dc_, x, Y, line.c_str(), static_cast<int>(line.size())))
        return Fail("TextOutW");
    return true;
}

bool TGdiPagePrint::NewLine()
{
    SIZE a{};
    if (!TextSize(L"A", a))
        return false;
    const int advance = ((a.cy * 12) / 10) * 100 / BaseHeight;
    Y += advance;
    if (AutoBreak && Y > AutoBreakAt)
        return NewPage();
    return true;
}

bool TGdiPagePrint::NewPage()
{
    SetLastError(0);
    if (!newPage_)
        return Fail("NewPage");
    if (const char* failed = newPage_())
        return Fail(failed);
    ++pages_;
    Y = TopMargin;
    // A new page may start with the device context's defaults (Windows 9x
    // resets them): the font and the text settings once more.
    SetMapMode(dc_, MM_TEXT);
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(0, 0, 0));
    if (font_ && SelectObject(dc_, font_) == nullptr)
        return Fail("SelectObject");
    return true;
}

bool TGdiPagePrint::Print(const TPrintPage& page)
{
    if (!Setup(page.AutoBreak))
        return false;
    TPrintFont current = BaseFont; // what Setup leaves
    for (const TPrintItem& item : page.Items) {
        if (!(item.Font == current)) {
            if (!SelectFont(item.Font))
                return false;
            current = item.Font;
        }
        const bool ok = item.Kind == TPrintItem::TKind::NewLine ? NewLine() : DrawAt(item.X, item.Text);
        if (!ok)
            return false;
    }
    return true;
}
