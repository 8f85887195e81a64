#include "order/win/WinCart.h"

#include "core/Globals.h"
#include "order/OrderTexts.h"
#include "order/win/WinOrderControls.h"
#include "order/win/WinPrtcart.h"
#include "ui/win/WinDialogs.h"

#include <algorithm>
#include <utility>

TWinCartForm* WinCartForm = nullptr;

namespace {

constexpr int IdCurrency = 101;
constexpr int IdPrint = 102;
constexpr int IdBack = 103;
// Row controls: these plus the product row.
constexpr int IdQuantity = 1000;
constexpr int IdRemove = 2000;

// Posted to the window: release the row controls taken off the screen.
constexpr UINT ReleaseRemovedMessage = WM_APP + 0x200;

// The total's label in the design: its left edge, top and width.
constexpr int SumLabelLeft = 344;
constexpr int SumLabelTop = 288;
constexpr int SumLabelWidth = 89;
constexpr int SumLabelHeight = 13;
// Its caption: the design's left edge, and the room it keeps from a wider total.
constexpr int Label3Left = 296;
constexpr int CaptionGap = 4;

constexpr int DesignScrollRange = 300;
constexpr int FirstRowTop = 10;

int TextWidth(HWND control, const std::wstring& text)
{
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return extent.right;
}

} // namespace

TWinCartForm::TWinCartForm(TWinForm* owner)
    : TWinForm(owner, {.clientWidth = 535, .clientHeight = 397, .color = RGB(255, 255, 255)})
{
    WinCartForm = this;
}

TWinCartForm::~TWinCartForm()
{
    if (WinCartForm == this)
        WinCartForm = nullptr;
    for (HFONT font : {boldFont_, notesFont_, smallFont_})
        if (font)
            DeleteObject(font);
}

void TWinCartForm::FormCreate()
{
    label1_ = NewWinLabel(*this, nullptr, 16, 16, "");
    panel1_ = NewWinPanel(Handle(), 16, 40, 502, 241, TWinBevel::Etched);
    scrollBox_ = NewWinScrollBox(panel1_, 8, 8, 478, 225);
    SetWinScrollRange(scrollBox_, DesignScrollRange);

    label4_ = NewWinLabel(*this, nullptr, 16, 288, "");
    // The height of a drop-down list is that of its open list.
    currencyComboBox_ = AddControl(L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 16,
                                   304, 273, 120, IdCurrency);

    label3_ = NewWinLabel(*this, nullptr, Label3Left, 288, "");
    sumLabel_ = AddControl(L"STATIC", "", SS_RIGHT | SS_NOPREFIX, SumLabelLeft, SumLabelTop,
                           SumLabelWidth, SumLabelHeight, 0);
    boldFont_ = NewWinFont(WinWindowFontName(), Design().fontPoints, Design().fontPixels, true);
    SendMessageW(sumLabel_, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);

    label22_ = NewWinLabel(*this, nullptr, 297, 305, TCartLogic::PricesNote(), SS_NOPREFIX);
    notesFont_ = NewWinFont("Arial", 0, 9);
    SendMessageW(label22_, WM_SETFONT, reinterpret_cast<WPARAM>(notesFont_), FALSE);
    WinFitLabel(label22_);

    // Fixed size, the text wraps; the small font of the design, Tahoma where
    // the windows use it.
    infoLabel_ = AddControl(L"STATIC", "", SS_LEFT, 297, 314, 225, 12, 0);
    smallFont_ = NewWinFont(WinWindowFontName() == "Tahoma" ? "Tahoma" : "Small Fonts", 0, 9);
    SendMessageW(infoLabel_, WM_SETFONT, reinterpret_cast<WPARAM>(smallFont_), FALSE);

    printButton_ = AddControl(L"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, 67, 360, 185, 25, IdPrint);
    backButton_ = AddControl(L"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, 267, 360, 185, 25, IdBack);
    SetDefaultButton(printButton_);
    SetCancelButton(backButton_);

    ApplyTexts(TCartLogic::Texts(Language == 1));
    FillCurrencies();
}

// --- texts --------------------------------------------------------------------

void TWinCartForm::ApplyTexts(const TCartTexts& texts)
{
    SetCaption(texts.caption);
    WinSetLabel(label1_, texts.label1);
    WinSetLabel(label3_, texts.label3);
    WinSetText(infoLabel_, texts.infoLabel);
    WinSetLabel(label4_, texts.label4);
    WinSetText(printButton_, texts.printButton);
    WinSetText(backButton_, texts.backButton);
}

void TWinCartForm::SetEnglish()
{
    Create();
    ApplyTexts(TCartLogic::Texts(true));
    FillCurrencies();
}

void TWinCartForm::SetGerman()
{
    Create();
    ApplyTexts(TCartLogic::Texts(false));
    FillCurrencies();
}

void TWinCartForm::FillCurrencies()
{
    // The program's choice, not the user's: nothing is rebuilt.
    SendMessageW(currencyComboBox_, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : Logic.CurrencyItems())
        SendMessageW(currencyComboBox_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    SendMessageW(currencyComboBox_, CB_SETCURSEL, 0, 0);
    Logic.SelectCurrency(0);
}

// --- showing and closing ------------------------------------------------------

void TWinCartForm::FormShow()
{
    Logic.ClosePending = false;
    DeleteControls();
    SetWinScrollPosition(scrollBox_, 0);
    CreateControls();
}

void TWinCartForm::FormActivate()
{
    // An empty cart found by the showing is told over the window, now in its place.
    if (Logic.ClosePending)
        ReportEmptyAndClose();
}

void TWinCartForm::FormClose()
{
    DeleteControls();
    if (!removed_.empty())
        PostMessageW(Handle(), ReleaseRemovedMessage, 0, 0);
}

void TWinCartForm::ReportEmptyAndClose()
{
    WinProgramMessageBox(Handle(), OrderText(TOrderText::CartEmpty), MB_ICONINFORMATION | MB_OK);
    Close();
}

// --- the rows -----------------------------------------------------------------

void TWinCartForm::CreateControls()
{
    const std::vector<TCartRowView> shown = Logic.BuildRows();
    const HWND content = WinScrollContent(scrollBox_);
    const int editHeight = WinEditHeight(Font());
    building_ = true;
    int y = FirstRowTop;
    for (const TCartRowView& row : shown) {
        TRowControls controls{};
        controls.Row = row.Row;
        controls.Quantity = NewWinEdit(*this, content, 4, y, 30, editHeight, IdQuantity + row.Row, row.Quantity);
        controls.Name = NewWinLabel(*this, content, 40, y + 3, row.Name, SS_NOPREFIX);
        controls.UnitPrice = NewWinLabel(*this, content, 260, y + 3, row.UnitPrice, SS_NOPREFIX);
        controls.Amount = NewWinLabel(*this, content, 342, y + 3, row.Amount, SS_NOPREFIX);
        // BS_NOTIFY: the button tells when it gets the focus, to be scrolled into view.
        controls.Remove = AddControl(L"BUTTON", TCartLogic::RemoveCaption(), WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY,
                                     420, y, 55, 22, IdRemove + row.Row, content);
        rows_.push_back(controls);
        y += editHeight + 4;
    }
    building_ = false;
    SetWinScrollRange(scrollBox_, y);
    ShowTotal();
    EnableWindow(printButton_, !shown.empty());
    if (shown.empty()) {
        Logic.ClosePending = true;
        // While the window is being shown, the showing tells it (FormActivate).
        if (Visible())
            ReportEmptyAndClose();
    }
}

void TWinCartForm::ShowTotal()
{
    // The whole amount is always seen: a total wider than the design's label
    // grows to the left, its right edge staying where the design has it.
    const std::string text = Logic.TotalText();
    RECT old{};
    GetWindowRect(sumLabel_, &old);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&old), 2);
    WinSetText(sumLabel_, text);
    const int width = std::max(SumLabelWidth, TextWidth(sumLabel_, Wide(text)) + 1);
    const int left = SumLabelLeft + SumLabelWidth - width;
    SetWindowPos(sumLabel_, nullptr, left, SumLabelTop, width, SumLabelHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Its caption gives way where the amount reaches it.
    const RECT caption = [this] {
        RECT r{};
        GetWindowRect(label3_, &r);
        MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }();
    const int captionWidth = caption.right - caption.left;
    const int captionLeft = std::max(0, std::min(Label3Left, left - CaptionGap - captionWidth));
    SetWindowPos(label3_, nullptr, captionLeft, caption.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Handle(), &old, TRUE);
    InvalidateRect(Handle(), &caption, TRUE);
    InvalidateRect(sumLabel_, nullptr, TRUE);
}

void TWinCartForm::DeleteControls()
{
    // A control may be busy with the message that leads here (the field whose
    // change rebuilds the rows, the remove button clicked): the controls leave
    // the screen now and are released once that message has been handled.
    for (const TRowControls& row : rows_)
        for (HWND control : {row.Quantity, row.Name, row.UnitPrice, row.Amount, row.Remove}) {
            ShowWindow(control, SW_HIDE);
            removed_.push_back(control);
        }
    rows_.clear();
}

void TWinCartForm::ReleaseRemovedControls()
{
    for (HWND control : std::exchange(removed_, {}))
        if (IsWindow(control))
            DestroyWindow(control);
}

void TWinCartForm::Rebuild()
{
    const HWND content = WinScrollContent(scrollBox_);
    const HWND focused = GetFocus();
    const bool focusInRows = focused && IsChild(content, focused);
    DeleteControls();
    CreateControls();
    // The control that had the focus is gone: the first row's field takes it.
    if (focusInRows && Visible() && !rows_.empty())
        SetFocus(rows_.front().Quantity);
}

std::vector<int> TWinCartForm::RowsShown() const
{
    std::vector<int> shown;
    for (const TRowControls& row : rows_)
        shown.push_back(row.Row);
    return shown;
}

HWND TWinCartForm::QuantityField(int row) const
{
    for (const TRowControls& r : rows_)
        if (r.Row == row)
            return r.Quantity;
    return nullptr;
}

HWND TWinCartForm::RemoveButton(int row) const
{
    for (const TRowControls& r : rows_)
        if (r.Row == row)
            return r.Remove;
    return nullptr;
}

void TWinCartForm::EditOnChange(HWND field)
{
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [field](const TRowControls& r) { return r.Quantity == field; });
    if (it == rows_.end())
        return;
    const int row = it->Row;
    // Not a whole number: thrown and reported; the count and the rows stay.
    TCartLogic::EditQuantity(row, WinTextOf(field));
    Rebuild();
    if (const HWND edited = QuantityField(row)) {
        SetFocus(edited);
        const int end = GetWindowTextLengthW(edited);
        SendMessageW(edited, EM_SETSEL, end, end);
    }
}

void TWinCartForm::BtnOnClick(HWND button)
{
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [button](const TRowControls& r) { return r.Remove == button; });
    if (it == rows_.end())
        return;
    TCartLogic::Remove(it->Row);
    Rebuild();
}

void TWinCartForm::CurrencyComboBoxChange()
{
    Logic.SelectCurrency(int(SendMessageW(currencyComboBox_, CB_GETCURSEL, 0, 0)));
    Rebuild();
}

void TWinCartForm::PrintButtonClick()
{
    if (!WinPrtCartForm)
        return;
    WinPrtCartForm->Logic.GoodsTotal = Logic.Total;
    const int answer = WinProgramMessageBox(Handle(), OrderText(TOrderText::GermanAddressQuestion),
                                            MB_ICONQUESTION | MB_YESNO);
    WinPrtCartForm->Logic.GermanAddress = answer == IDYES;
    WinPrtCartForm->ShowModal();
    if (WinPrtCartForm->Logic.Printed) // printed, and the cart emptied
        Close();
}

// --- messages -----------------------------------------------------------------

bool TWinCartForm::Command(int id, int code, HWND control)
{
    // Controls taken off the screen inside this command are released after it.
    struct Releasing {
        TWinCartForm& form;
        ~Releasing()
        {
            if (--form.commandDepth_ == 0 && !form.removed_.empty())
                PostMessageW(form.Handle(), ReleaseRemovedMessage, 0, 0);
        }
    } releasing{*this};
    ++commandDepth_;

    // A row's control that gets the focus (by Tab, say) comes into view.
    if (id > IdQuantity && id <= IdQuantity + 15) {
        if (code == EN_CHANGE && !building_)
            EditOnChange(control);
        else if (code == EN_SETFOCUS)
            WinScrollIntoView(scrollBox_, control, FirstRowTop);
        return true;
    }
    if (id > IdRemove && id <= IdRemove + 15) {
        if (code == BN_CLICKED)
            BtnOnClick(control);
        else if (code == BN_SETFOCUS)
            WinScrollIntoView(scrollBox_, control, FirstRowTop);
        return true;
    }
    switch (id) {
    case IdCurrency:
        if (code == CBN_SELCHANGE)
            CurrencyComboBoxChange();
        return true;
    case IdPrint:
        if (code == BN_CLICKED)
            PrintButtonClick();
        return true;
    case IdBack:
        if (code == BN_CLICKED)
            Close();
        return true;
    default: return false;
    }
}

std::optional<LRESULT> TWinCartForm::Message(UINT message, WPARAM, LPARAM)
{
    if (message == ReleaseRemovedMessage) {
        // Not while a command is running further up (a message box's loop
        // can bring this message inside one).
        if (commandDepth_ == 0)
            ReleaseRemovedControls();
        return 0;
    }
    return std::nullopt;
}
