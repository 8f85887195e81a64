/*
 * Runs the order form window: its controls are built once, filled with words for either language,
 * and read back when the user prints. OK collects the entries and the payment, has Logic check
 * them, turns them into an order form and passes its page to WinPrintPage; a completed printout
 * empties the cart and closes the window. The chosen payment decides which notebook page shows
 * and, together with the cart window's currency, the texts taken from Logic. The controls hold the
 * entries and Logic holds the derived texts, so ChoosePayment has to run before those texts are
 * shown.
 */
#include "order/win/WinPrtcart.h"

#include "core/Globals.h"
#include "order/OrderTexts.h"
#include "order/win/WinCart.h"
#include "order/win/WinOrderControls.h"
#include "order/win/WinPrint.h"
#include "ui/win/WinDialogs.h"

#include <algorithm>

// Points at the form constructed last; null before the first one and after that one is destroyed.
TWinPrtCartForm* WinPrtCartForm = nullptr;

namespace {

// FormCreate counts up from here: ten address fields take 100 to 109 and the three card fields 110
// to 112. The run has to stay below 120, where the fixed ids begin.
constexpr int IdEditsFirst = 100; // the edit fields, in tab order
constexpr int IdEmailCheckBox = 120;
constexpr int IdPayment = 121;
constexpr int IdEuroCard = 122;
constexpr int IdVisa = 123;
constexpr int IdOK = 124;
constexpr int IdCancel = 125;

constexpr int ClientWidth = 604;

TOrderDate LocalToday()
{
    // Local time rather than UTC, so an order printed just after midnight carries the user's own
    // day.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// A check box or radio button as wide as its text needs (the box and its gap
// included), at least DesignWidth and up to Right at most.
void FitToText(HWND button, int designWidth, int right)
{
    const std::wstring text = Wide(WinTextOf(button));
    const HDC dc = GetDC(button);
    // A fresh device context holds the system font; without the button's own font the text would
    // be measured at the wrong width. The old font goes back before the context is released.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    RECT extent{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    RECT at{};
    GetWindowRect(button, &at);
    // GetWindowRect answers in screen coordinates, while the right limit is in the parent's.
    // Mapping both corners makes them comparable.
    MapWindowPoints(nullptr, GetParent(button), reinterpret_cast<POINT*>(&at), 2);
    const int needed = extent.right + GetSystemMetrics(SM_CXMENUCHECK) + 6;
    // The inner max keeps the upper bound from falling below designWidth, which std::clamp
    // requires. A button already too close to the limit therefore keeps its design width.
    const int width = std::clamp(needed, designWidth, std::max(designWidth, right - int(at.left)));
    SetWindowPos(button, nullptr, 0, 0, width, at.bottom - at.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// Today holds the function, not a date: the day is asked for at each printout, so a form kept open
// past midnight uses the new day.
TWinPrtCartForm::TWinPrtCartForm(TWinForm* owner)
    : TWinForm(owner, {.clientWidth = ClientWidth, .clientHeight = 453, .color = RGB(255, 255, 255)}),
      Today(LocalToday)
{
    WinPrtCartForm = this;
}

TWinPrtCartForm::~TWinPrtCartForm()
{
    // Cleared only if it still points here, so destroying an older form does not cut off a newer
    // one.
    if (WinPrtCartForm == this)
        WinPrtCartForm = nullptr;
    // A control does not take over a font given to it by WM_SETFONT, so the form deletes the two
    // it made.
    for (HFONT font : {boldFont_, smallFont_})
        if (font)
            DeleteObject(font);
}

void TWinPrtCartForm::FormCreate()
{
    label1_ = NewWinLabel(*this, nullptr, 12, 8, "");
    boldFont_ = NewWinFont(WinWindowFontName(), Design().fontPoints, Design().fontPixels, true);
    SendMessageW(label1_, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);

    // In the order of the tab chain: each caption, then its field.
    int id = IdEditsFirst;
    // Returns the edit and hands the caption back through label. The shared id moves on by one per
    // call, so the order of these calls also numbers the fields.
    auto field = [this, &id](HWND& label, int lx, int ly, int x, int y, int width) {
        label = NewWinLabel(*this, nullptr, lx, ly, "");
        return NewWinEdit(*this, nullptr, x, y, width, 19, id++);
    };
    nameEdit_ = field(label2_, 12, 32, 120, 30, 369);
    companyEdit_ = field(label3_, 12, 55, 120, 55, 369);
    streetEdit_ = field(label4_, 12, 81, 120, 81, 369);
    zipEdit_ = field(label5_, 12, 105, 120, 105, 70);
    townEdit_ = field(label6_, 201, 105, 232, 105, 257);
    countryEdit_ = field(label8_, 12, 129, 120, 129, 369);
    phoneEdit_ = field(label9_, 12, 153, 120, 153, 153);
    faxEdit_ = field(label19_, 284, 153, 336, 153, 153);
    customerEdit_ = field(label20_, 12, 177, 120, 177, 153);
    label21_ = NewWinLabel(*this, nullptr, 284, 181, "");
    emailEdit_ = field(label10_, 12, 201, 120, 201, 369);
    emailCheckBox_ = AddControl(L"BUTTON", "", WS_TABSTOP | BS_AUTOCHECKBOX, 122, 224, 367, 17,
                                IdEmailCheckBox);
    SendMessageW(emailCheckBox_, BM_SETCHECK, BST_CHECKED, 0);
    label7_ = NewWinLabel(*this, nullptr, 12, 248, "");
    // For a drop-down list the height of 120 includes the opened list; closed, the box is only one
    // line high and leaves room for the shipping line at 272.
    paymentComboBox_ = AddControl(L"COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                  120, 248, 369, 120, IdPayment);

    // The shipping line: fixed size, wrapping, in the design's small font
    // (Tahoma where the windows use it).
    infoLabel_ = AddControl(L"STATIC", "", SS_LEFT, 120, 272, 361, 25, 0);
    smallFont_ = NewWinFont(WinWindowFontName() == "Tahoma" ? "Tahoma" : "Small Fonts", 0, 9);
    SendMessageW(infoLabel_, WM_SETFONT, reinterpret_cast<WPARAM>(smallFont_), FALSE);

    // The payment notebook: three pages, one shown at a time, each with a panel.
    notebook_ = NewWinPanel(Handle(), 120, 304, 369, 137, TWinBevel::None);
    // Returns the outer panel, which covers the whole notebook and is what gets shown or hidden.
    // The etched inner panel comes back through inner and is the parent of the page's controls, so
    // they appear and vanish with the page.
    auto page = [this](const RECT& panel, HWND& inner) {
        const HWND p = NewWinPanel(notebook_, 0, 0, 369, 137, TWinBevel::None);
        inner = NewWinPanel(p, panel.left, panel.top, panel.right - panel.left,
                            panel.bottom - panel.top, TWinBevel::Etched);
        return p;
    };
    HWND chequePanel = nullptr, codPanel = nullptr;
    chequePage_ = page({0, 0, 369, 47}, chequePanel);
    // SS_NOPREFIX shows an ampersand in the text as it is instead of underlining the next letter.
    checkLabel_ = NewWinLabel(*this, chequePanel, 8, 8, Logic.ChequeText, SS_NOPREFIX);
    label13_ = NewWinLabel(*this, chequePanel, 8, 24, TPrtCartLogic::ForeignChequeText());

    codPage_ = page({0, 0, 369, 49}, codPanel);
    label11_ = NewWinLabel(*this, codPanel, 8, 8, "");
    label14_ = NewWinLabel(*this, codPanel, 8, 24, "");

    cardPage_ = page({0, 8, 369, 8 + 129}, cardPanel_);
    label12_ = NewWinLabel(*this, cardPanel_, 8, 10, "");
    // WS_GROUP opens the group in which the two automatic radio buttons switch each other off.
    // VISA has no tab stop of its own; the arrow keys reach it.
    euroCardRadio_ = AddControl(L"BUTTON", "Eurocard/Mastercard",
                                WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 176, 10, 121, 17,
                                IdEuroCard, cardPanel_);
    visaRadio_ = AddControl(L"BUTTON", "VISA", BS_AUTORADIOBUTTON, 312, 10, 49, 17, IdVisa, cardPanel_);
    SendMessageW(euroCardRadio_, BM_SETCHECK, BST_CHECKED, 0);
    label15_ = NewWinLabel(*this, cardPanel_, 8, 34, "");
    // The counter goes on from the address fields, so this edit gets 110.
    cardEdit_ = NewWinEdit(*this, cardPanel_, 96, 32, 257, 20, id++);
    // The radio buttons' group ends here.
    SetWindowLongPtrW(cardEdit_, GWL_STYLE, GetWindowLongPtrW(cardEdit_, GWL_STYLE) | WS_GROUP);
    label16_ = NewWinLabel(*this, cardPanel_, 8, 56, "");
    validEdit_ = NewWinEdit(*this, cardPanel_, 96, 56, 257, 20, id++);
    label17_ = NewWinLabel(*this, cardPanel_, 8, 80, "");
    cardHolderEdit_ = NewWinEdit(*this, cardPanel_, 96, 80, 257, 20, id++);
    label18_ = NewWinLabel(*this, cardPanel_, 96, 104, "");
    // The cheque page stays visible until FormShow applies the first payment of the list.
    ShowWindow(codPage_, SW_HIDE);
    ShowWindow(cardPage_, SW_HIDE);

    okButton_ = AddControl(L"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, 504, 8, 89, 25, IdOK);
    cancelButton_ = AddControl(L"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, 504, 40, 89, 25, IdCancel);
    SetDefaultButton(okButton_);
    SetCancelButton(cancelButton_);

    // Runs last because it writes to the controls made above. Language 1 gives the texts of
    // SetEnglish, any other value those of SetGerman.
    ApplyTexts(TPrtCartLogic::Texts(Language == 1));
}

// --- texts --------------------------------------------------------------------

void TWinPrtCartForm::ApplyTexts(const TPrtCartTexts& t)
{
    SetCaption(t.caption);
    // The cheque and shipping lines are absent because PaymentComboBoxChange fills them from
    // Logic. label13_ keeps the text it got in FormCreate.
    const std::pair<HWND, const char*> labels[] = {
        {label1_, t.label1},   {label2_, t.label2},   {label3_, t.label3},   {label4_, t.label4},
        {label5_, t.label5},   {label6_, t.label6},   {label8_, t.label8},   {label9_, t.label9},
        {label19_, t.label19}, {label20_, t.label20}, {label21_, t.label21}, {label10_, t.label10},
        {label7_, t.label7},   {label12_, t.label12}, {label11_, t.label11}, {label14_, t.label14},
        {label15_, t.label15}, {label16_, t.label16}, {label17_, t.label17}, {label18_, t.label18},
    };
    for (const auto& [label, caption] : labels)
        WinSetLabel(label, caption);
    WinSetText(emailCheckBox_, t.emailCheckBox);
    WinSetText(okButton_, t.okButton);
    WinSetText(cancelButton_, t.cancelButton);
    // Has to follow the new texts, since it measures what the buttons now say.
    FitCheckBoxes();
}

// Each width is worked out from the design width, not the present one, so a button that grew for a
// long text shrinks again for a shorter one.
void TWinPrtCartForm::FitCheckBoxes()
{
    // The design's widths hold the texts in the design's font; where the
    // font runs wider, the boxes grow towards what lies to their right.
    FitToText(emailCheckBox_, 367, ClientWidth - 8);
    // The limits are in the card panel's coordinates, each with a gap of 4. Eurocard, at 176, may
    // grow from 121 to 132 before it nears VISA at 312; VISA may grow from 49 to 53 within the
    // panel's 369.
    FitToText(euroCardRadio_, 121, 312 - 4);
    FitToText(visaRadio_, 49, 369 - 4);
}

void TWinPrtCartForm::SetEnglish()
{
    // The window has to exist before ApplyTexts can write to its controls.
    Create();
    ApplyTexts(TPrtCartLogic::Texts(true));
}

void TWinPrtCartForm::SetGerman()
{
    Create();
    ApplyTexts(TPrtCartLogic::Texts(false));
}

// --- the entries --------------------------------------------------------------

TPayment TWinPrtCartForm::Payment() const
{
    // The list position is all that identifies a payment, so the order of the items from
    // Logic.Show must agree with PaymentAt. With nothing selected, CB_GETCURSEL gives -1 and that
    // is passed on.
    return TPrtCartLogic::PaymentAt(int(SendMessageW(paymentComboBox_, CB_GETCURSEL, 0, 0)));
}

// Takes a snapshot of the controls. The card fields are read even while their page is hidden; the
// payment is not part of the result and travels beside it.
TOrderEntries TWinPrtCartForm::Entries() const
{
    TOrderEntries e;
    e.Name = WinTextOf(nameEdit_);
    e.Company = WinTextOf(companyEdit_);
    e.Street = WinTextOf(streetEdit_);
    e.Zip = WinTextOf(zipEdit_);
    e.Town = WinTextOf(townEdit_);
    e.Country = WinTextOf(countryEdit_);
    e.Phone = WinTextOf(phoneEdit_);
    e.Fax = WinTextOf(faxEdit_);
    e.Email = WinTextOf(emailEdit_);
    e.Customer = WinTextOf(customerEdit_);
    e.EmailWanted = Checked(emailCheckBox_);
    // Derived from the other button: one of the two is checked from the start, so Eurocard being
    // off means VISA.
    e.Visa = !Checked(euroCardRadio_);
    e.CardNumber = WinTextOf(cardEdit_);
    e.ValidThrough = WinTextOf(validEdit_);
    e.CardHolder = WinTextOf(cardHolderEdit_);
    return e;
}

HWND TWinPrtCartForm::FieldEdit(TOrderField field) const
{
    switch (field) {
    case TOrderField::Name: return nameEdit_;
    case TOrderField::Street: return streetEdit_;
    case TOrderField::Town: return townEdit_;
    case TOrderField::Email: return emailEdit_;
    case TOrderField::CardNumber: return cardEdit_;
    case TOrderField::ValidThrough: return validEdit_;
    case TOrderField::CardHolder: return cardHolderEdit_;
    }
    // A field without a case above falls back to the name edit, so the caller still gets a window
    // to focus.
    return nameEdit_;
}

// --- showing ------------------------------------------------------------------

void TWinPrtCartForm::FormShow()
{
    // The entries stay from one showing to the next; the payment list is built anew.
    const std::vector<std::string> payments = Logic.Show();
    // Without this, every showing would append the payments again and the positions would no
    // longer match.
    SendMessageW(paymentComboBox_, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : payments)
        SendMessageW(paymentComboBox_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    SendMessageW(paymentComboBox_, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the page and texts for the first item have to be
    // brought up by hand.
    PaymentComboBoxChange();
}

void TWinPrtCartForm::FormActivate() { SetFocus(nameEdit_); }

// --- payment ------------------------------------------------------------------

void TWinPrtCartForm::PaymentComboBoxChange()
{
    // The order form has no currency choice of its own: the cart window's choice counts.
    const std::string currency = WinCartForm ? WinCartForm->Logic.CurrencyItem() : std::string("EUR");
    const int position = int(SendMessageW(paymentComboBox_, CB_GETCURSEL, 0, 0));
    // Comes before the two texts are read, as they depend on this choice. The currency is EUR when
    // there is no cart window.
    const TPayment payment = Logic.ChoosePayment(position, currency);
    WinSetText(infoLabel_, Logic.ShippingText);
    WinSetLabel(checkLabel_, Logic.ChequeText);
    // Any payment other than card or cash on delivery gets the cheque page.
    const HWND shown = payment == TPayment::CreditCard       ? cardPage_
                       : payment == TPayment::CashOnDelivery ? codPage_
                                                             : chequePage_;
    for (HWND p : {chequePage_, codPage_, cardPage_})
        ShowWindow(p, p == shown ? SW_SHOW : SW_HIDE);
}

// --- printing -----------------------------------------------------------------

void TWinPrtCartForm::OKButtonClick()
{
    // Entries and payment are read once, so what was checked is exactly what gets printed.
    const TOrderEntries entries = Entries();
    const TPayment payment = Payment();
    // The card check throws where the number is no number: reported, nothing printed.
    const TPrintCheck check = Logic.CheckBeforePrint(entries, payment);
    switch (check.Step) {
    case TPrintCheck::TStep::FieldEmpty:
        WinProgramMessageBox(Handle(), check.Message, MB_ICONERROR | MB_OK);
        // Set after the message box has closed, because closing it gives the focus back to this
        // window.
        SetFocus(FieldEdit(check.Field));
        return;
    case TPrintCheck::TStep::AskCard:
        // Anything but Yes returns to the form with the entries untouched; Yes goes on to print.
        if (WinProgramMessageBox(Handle(), check.Message, MB_ICONQUESTION | MB_YESNO) != IDYES)
            return;
        break;
    case TPrintCheck::TStep::Print: break;
    }
    const TOrderForm form = Logic.OrderForm(entries, payment, Today());
    // Returns only when the dialog is answered and the document is handed over or has failed. The
    // newer print dialog needs a valid owner window, which Handle() supplies.
    const TWinPrintResult result =
        WinPrintPage(Handle(), TPrtCartLogic::DocumentTitle(), OrderFormPage(form));
    switch (result.Outcome) {
    case TWinPrintOutcome::Printed:
        Logic.PrintDone(); // the cart is emptied
        Close();
        break;
    case TWinPrintOutcome::Failed:
        // Nothing was printed: the cart and the entries stay.
        WinProgramMessageBox(Handle(), PrintErrorText(result.Error), MB_ICONERROR | MB_OK);
        break;
    // Needs no message, since the user left the dialog on purpose; the form stays open.
    case TWinPrintOutcome::Cancelled: break;
    }
}

// True means the id belongs to this form, even if the notification is ignored. A combo box also
// reports opening, closing and focus changes, hence the test of code. The radio buttons and the
// check box get false: their state is read in Entries.
bool TWinPrtCartForm::Command(int id, int code, HWND)
{
    switch (id) {
    case IdPayment:
        if (code == CBN_SELCHANGE)
            PaymentComboBoxChange();
        return true;
    case IdOK:
        if (code == BN_CLICKED)
            OKButtonClick();
        return true;
    case IdCancel:
        if (code == BN_CLICKED)
            Close();
        return true;
    default: return false;
    }
}
