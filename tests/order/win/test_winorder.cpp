// The ordering windows of the Windows program, driven through their window
// messages (under Wine in CI; without a display Wine's windows go to its null
// graphics driver): the cart window's rows, amounts, currencies and edits, the
// add-to-cart and leave-with-cart dialogs and the close guard, and the order
// form's payment rules, checks and printing. Message boxes, modal showings
// and printing are answered by the tests.
#include "core/Globals.h"
#include "order/CartItems.h"
#include "order/OrderTexts.h"
#include "order/StrToInt.h"
#include "order/win/WinAddcart.h"
#include "order/win/WinCart.h"
#include "order/win/WinExitcart.h"
#include "order/win/WinOrderControls.h"
#include "order/win/WinOrderWindows.h"
#include "order/win/WinPrint.h"
#include "order/win/WinPrtcart.h"
#include "order/zkEuro.h"
#include "ui/win/WinDialogs.h"
#include "ui/win/WinForm.h"
#include "FakePlatform.h"
#include "ProgramState.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Text(HWND window) { return WinTextOf(window); }

// The user replaces a field's text, as one change.
void Type(HWND edit, const std::string& text)
{
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

void Click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }

// The user picks an item of a drop-down list.
void Choose(HWND combo, int index)
{
    ::SendMessageW(combo, CB_SETCURSEL, index, 0);
    ::SendMessageW(::GetParent(combo), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
}

std::vector<std::string> Items(HWND combo)
{
    std::vector<std::string> items;
    const int count = int(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(Narrow(text));
    }
    return items;
}

// A key pressed in a window, through the message loop.
void PressKey(HWND window, WPARAM key)
{
    ::PostMessageW(window, WM_KEYDOWN, key, 0);
    ::PostMessageW(window, WM_KEYUP, key, 0);
    WinProcessMessages();
}

RECT RectIn(HWND control, HWND parent)
{
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool Checked(HWND button) { return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The texts of a product row on screen: quantity, name, unit price, line
// amount, remove button.
std::vector<std::string> RowTexts(int row)
{
    for (const TWinCartForm::TRowControls& r : WinCartForm->Rows())
        if (r.Row == row)
            return {Text(r.Quantity), Text(r.Name), Text(r.UnitPrice), Text(r.Amount), Text(r.Remove)};
    return {};
}

bool PageHas(const TPrintPage& page, const std::string& text)
{
    for (const TPrintItem& item : page.Items)
        if (item.Text.find(text) != std::string::npos)
            return true;
    return false;
}

struct PrintCall {
    HWND owner;
    std::string title;
    TPrintPage page;
};

class WinOrderTest : public ::testing::Test {
protected:
    WinOrderTest()
    {
        SetWinMessageBoxHook([this](const WinMessageBoxRequest& box) {
            boxes.push_back(box);
            if (onBox)
                onBox(box);
            if (!answers.empty()) {
                const int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return (box.style & MB_YESNO) == MB_YESNO ? IDNO : IDOK;
        });
        // Every modal showing runs the next step; a showing without one, or
        // still open when its step is over, is closed.
        SetWinModalHook([this](HWND window) {
            shown.push_back(window);
            TWinForm* form = TWinForm::FromHandle(window);
            if (steps.empty()) {
                ++unscripted;
                form->Close();
                return;
            }
            const auto step = std::move(steps.front());
            steps.pop_front();
            step(window);
            if (!form->Closed()) {
                ++leftOpen;
                form->Close();
            }
        });
        SetWinPrintHook([this](HWND owner, const std::string& title, const TPrintPage& page) {
            prints.push_back({owner, title, page});
            return printResult;
        });
        windows = std::make_unique<TWinOrderWindows>(nullptr);
    }
    ~WinOrderTest() override
    {
        windows.reset();
        SetWinPrintHook(nullptr);
        SetWinModalHook(nullptr);
        SetWinMessageBoxHook(nullptr);
    }

    void SetLanguage(int language)
    {
        Language = language;
        for (TWinTextWindow* w : windows->TextWindows())
            language == 0 ? w->SetGerman() : w->SetEnglish();
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes)
            texts.push_back(box.text);
        return texts;
    }
    // What the required fields need, for a cheque or a card.
    static void Fill(bool card = true)
    {
        TWinPrtCartForm* f = WinPrtCartForm;
        Type(f->NameEdit(), "Erika Mustermann");
        Type(f->StreetEdit(), "Heidestraße 17");
        Type(f->TownEdit(), "Köln");
        Type(f->EmailEdit(), "erika@example.org");
        if (card) {
            Type(f->CardEdit(), "4111 1111 1111 1111");
            Type(f->ValidEdit(), "12/27");
            Type(f->CardHolderEdit(), "E. Mustermann");
        }
    }
    // Shows the order form as the cart window would, without a modal loop.
    static void ShowForm(Money total, bool germanAddress)
    {
        WinPrtCartForm->Logic.GoodsTotal = total;
        WinPrtCartForm->Logic.GermanAddress = germanAddress;
        WinPrtCartForm->Show();
    }

    ProgramStateGuard state;
    FakePlatform platform; // the window font: whether Tahoma is installed
    ScopedPlatform use{&platform};
    std::vector<WinMessageBoxRequest> boxes;
    std::deque<int> answers; // for the boxes in turn; then OK, or No for a question
    std::function<void(const WinMessageBoxRequest&)> onBox;
    std::deque<std::function<void(HWND)>> steps;
    std::vector<HWND> shown; // the windows shown modally, in turn
    int unscripted = 0;      // modal showings that found no step
    int leftOpen = 0;        // modal showings still open when their step was over
    std::vector<PrintCall> prints;
    TWinPrintResult printResult{TWinPrintOutcome::Printed, {}};
    std::unique_ptr<TWinOrderWindows> windows;
};

// --- the cart window --------------------------------------------------------------------

TEST_F(WinOrderTest, CartRowsInTableOrderWithAmountsTotalAndScrollRange)
{
    SetLanguage(1);
    CartItems[13].Count = 3;
    CartItems[2].Count = 2;
    const HWND content = WinScrollContent(WinCartForm->ScrollBox());
    steps.push_back([&](HWND) {
        EXPECT_EQ(WinCartForm->RowsShown(), (std::vector<int>{2, 13}));
        EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"2", "Personal Quillpad 2000",
                                                         "@ EUR 79,95", "EUR 159,90", "Entfernen"}));
        EXPECT_EQ(RowTexts(13), (std::vector<std::string>{"3", "Fontkiste Profi-CD 5", "@ EUR 7,99",
                                                          "EUR 23,97", "Entfernen"}));
        EXPECT_EQ(Text(WinCartForm->SumLabel()), "EUR 183,87");
        EXPECT_EQ(WinCartForm->Logic.Total, 2 * 79.95L + 3 * 7.99L);
        EXPECT_TRUE(::IsWindowEnabled(WinCartForm->PrintButton()));
        EXPECT_EQ(WinCartForm->DefaultButton(), WinCartForm->PrintButton());

        // the field at 4,y, 30 wide; the labels at y + 3; the button 55 x 22 at 420,y
        const auto& first = WinCartForm->Rows()[0];
        const RECT field = RectIn(first.Quantity, content);
        const int height = field.bottom - field.top;
        EXPECT_EQ(field.left, 4);
        EXPECT_EQ(field.top, 10);
        EXPECT_EQ(field.right - field.left, 30);
        EXPECT_EQ(RectIn(first.Name, content).left, 40);
        EXPECT_EQ(RectIn(first.Name, content).top, 13);
        EXPECT_EQ(RectIn(first.UnitPrice, content).left, 260);
        EXPECT_EQ(RectIn(first.Amount, content).left, 342);
        const RECT remove = RectIn(first.Remove, content);
        EXPECT_EQ(remove.left, 420);
        EXPECT_EQ(remove.top, 10);
        EXPECT_EQ(remove.right - remove.left, 55);
        EXPECT_EQ(remove.bottom - remove.top, 22);
        EXPECT_EQ(RectIn(WinCartForm->Rows()[1].Quantity, content).top, 10 + height + 4);
        EXPECT_EQ(WinScrollRange(WinCartForm->ScrollBox()), 10 + 2 * (height + 4));
        PressKey(first.Quantity, VK_ESCAPE); // the back button
    });
    WinCartForm->ShowModal();
    EXPECT_EQ(unscripted + leftOpen, 0);
    EXPECT_TRUE(WinCartForm->RowsShown().empty()); // closed: the rows are gone

    // all fifteen in table order; the box scrolls down to the last one
    for (int row = FirstCartRow; row <= LastCartRow; ++row)
        CartItems[row].Count = 1;
    SetLanguage(0);
    steps.push_back([&](HWND) {
        const std::vector<int> all = WinCartForm->RowsShown();
        ASSERT_EQ(all.size(), 15u);
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
        EXPECT_EQ(RowTexts(1)[2], "à EUR 99,00");
        const HWND box = WinCartForm->ScrollBox();
        const HWND last = WinCartForm->Rows().back().Quantity;
        RECT client{};
        ::GetClientRect(box, &client);
        EXPECT_GT(RectIn(last, box).bottom, client.bottom); // below the box's bottom
        ::SendMessageW(box, WM_VSCROLL, SB_BOTTOM, 0);
        EXPECT_GT(WinScrollPosition(box), 0);
        EXPECT_LE(RectIn(last, box).bottom, client.bottom); // now in view
        EXPECT_GE(RectIn(last, box).top, 0);
        // Tab into a row out of view brings it into view, its field or its button.
        const TWinCartForm::TRowControls& first = WinCartForm->Rows().front();
        ::SetFocus(first.Quantity);
        EXPECT_EQ(WinScrollPosition(box), 0);
        ::SetFocus(last);
        EXPECT_GT(WinScrollPosition(box), 0);
        EXPECT_LE(RectIn(last, box).bottom, client.bottom);
        ::SendMessageW(box, WM_VSCROLL, SB_TOP, 0);
        PressKey(last, VK_TAB);
        ASSERT_EQ(::GetFocus(), WinCartForm->Rows().back().Remove);
        EXPECT_LE(RectIn(WinCartForm->Rows().back().Remove, box).bottom, client.bottom);
        EXPECT_GE(RectIn(WinCartForm->Rows().back().Remove, box).top, 0);
        Click(WinCartForm->BackButton());
    });
    WinCartForm->ShowModal();
    EXPECT_EQ(unscripted + leftOpen, 0);
    EXPECT_TRUE(boxes.empty());
}

// The user's edits of a quantity: the count is set (out of 0..999: 1), the
// rows are built anew and the new field has the focus with the caret at the end.
TEST_F(WinOrderTest, QuantityEditsSetTheCountAndKeepTheFocus)
{
    const struct {
        const char* text;
        int count;
    } cases[] = {{"1000", 1}, {"-5", 1}, {" 7 ", 7}, {"999", 999}, {"0", 0}, {"", 0}, {"  ", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        CartItems = InitialCartItems();
        CartItems[4].Count = 2;
        CartItems[9].Count = 5;
        WinCartForm->Show();
        const HWND before = WinCartForm->QuantityField(9); // the second row
        ::SetFocus(before);
        Type(before, c.text);
        EXPECT_EQ(CartItems[9].Count, c.count);
        EXPECT_EQ(CartItems[4].Count, 2);
        const HWND after = WinCartForm->QuantityField(9);
        if (c.count == 0) {
            EXPECT_EQ(after, nullptr);
            EXPECT_EQ(WinCartForm->RowsShown(), std::vector<int>{4});
            EXPECT_EQ(Text(WinCartForm->SumLabel()), "EUR 159,90");
        } else {
            ASSERT_NE(after, nullptr);
            EXPECT_NE(after, before);
            EXPECT_EQ(Text(after), std::to_string(c.count));
            EXPECT_EQ(::GetFocus(), after);
            DWORD start = 0, end = 0;
            ::SendMessageW(after, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            EXPECT_EQ(start, Text(after).size());
            EXPECT_EQ(end, start);
        }
        EXPECT_TRUE(WinCartForm->Visible());
        WinCartForm->Close();
    }
    EXPECT_TRUE(boxes.empty());
}

// Every key typed rebuilds the rows; the field that took it survives its own
// change, the next key goes to the new field, and the old ones are released.
TEST_F(WinOrderTest, TypedKeysRebuildAndSurviveTheirOwnField)
{
    CartItems[11].Count = 1;
    WinCartForm->Show();
    const HWND first = WinCartForm->QuantityField(11);
    ::SetFocus(first);
    ::SendMessageW(first, EM_SETSEL, 0, -1);
    ::SendMessageW(first, WM_CHAR, L'1', 0);
    ::SendMessageW(::GetFocus(), WM_CHAR, L'2', 0);
    EXPECT_EQ(CartItems[11].Count, 12);
    const HWND now = WinCartForm->QuantityField(11);
    EXPECT_EQ(Text(now), "12");
    EXPECT_EQ(::GetFocus(), now);
    WinProcessMessages();
    EXPECT_FALSE(::IsWindow(first)); // released once the change was over
    int controls = 0;
    for (HWND c = ::GetWindow(WinScrollContent(WinCartForm->ScrollBox()), GW_CHILD); c;
         c = ::GetWindow(c, GW_HWNDNEXT))
        ++controls;
    EXPECT_EQ(controls, 5);
    WinCartForm->Close();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WinOrderTest, QuantityThatIsNoWholeNumberIsReportedAndChangesNothing)
{
    for (int language : {0, 1}) {
        SetLanguage(language);
        boxes.clear();
        CartItems[2].Count = 2;
        WinCartForm->Show();
        const HWND field = WinCartForm->QuantityField(2);
        Type(field, "-");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, language == 0 ? "'-' ist kein gültiger ganzzahliger Wert"
                                               : "'-' is not a valid integer value");
        EXPECT_EQ(boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
        EXPECT_EQ(CartItems[2].Count, 2);
        EXPECT_EQ(WinCartForm->QuantityField(2), field); // the rows stay as they were
        EXPECT_EQ(Text(field), "-");
        EXPECT_TRUE(WinCartForm->Visible());
        WinCartForm->Close();
    }
}

TEST_F(WinOrderTest, RemovingRowsAndTheLastOneClosesWithTheEmptyCartMessage)
{
    CartItems[3].Count = 1;
    CartItems[15].Count = 4;
    steps.push_back([&](HWND window) {
        Click(WinCartForm->RemoveButton(3));
        EXPECT_EQ(CartItems[3].Count, 0);
        EXPECT_EQ(WinCartForm->RowsShown(), std::vector<int>{15});
        EXPECT_EQ(Text(WinCartForm->SumLabel()), "EUR 39,96");
        EXPECT_TRUE(boxes.empty());
        Click(WinCartForm->RemoveButton(15));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, window);
    });
    WinCartForm->ShowModal(); // ends by itself
    EXPECT_TRUE(CartIsEmpty());
    EXPECT_EQ(unscripted + leftOpen, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ihr Einkaufskorb ist leer"});
    EXPECT_EQ(boxes[0].style, unsigned(MB_ICONINFORMATION | MB_OK));
    EXPECT_FALSE(WinCartForm->Visible());
    EXPECT_FALSE(::IsWindowEnabled(WinCartForm->PrintButton()));
}

// Shown with an empty cart, the window says so over itself (already in its
// place) and ends without a modal loop that nobody would end.
TEST_F(WinOrderTest, ShowingAnEmptyCartReportsItOverTheWindowAndReturns)
{
    SetLanguage(1);
    RECT at{};
    bool visible = false;
    onBox = [&](const WinMessageBoxRequest& box) {
        visible = ::IsWindowVisible(box.owner) != FALSE;
        ::GetWindowRect(box.owner, &at);
    };
    EXPECT_EQ(WinCartForm->ShowModal(), IDCANCEL);
    EXPECT_TRUE(shown.empty()); // the script was never asked
    EXPECT_FALSE(WinCartForm->Visible());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ihr Einkaufskorb ist leer"});
    EXPECT_EQ(boxes[0].owner, WinCartForm->Handle());
    EXPECT_TRUE(visible);
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_LE(std::abs((at.left + at.right) / 2 - (area.left + area.right) / 2), 8);
    EXPECT_LE(std::abs((at.top + at.bottom) / 2 - (area.top + area.bottom) / 2), 8);

    // the next showing with a product stays open until it is closed
    CartItems[5].Count = 1;
    steps.push_back([](HWND) {
        WinProcessMessages();
        EXPECT_TRUE(WinCartForm->Visible());
        WinCartForm->Close();
    });
    WinCartForm->ShowModal();
    EXPECT_EQ(shown, std::vector<HWND>{WinCartForm->Handle()});
    EXPECT_EQ(unscripted + leftOpen, 0);
    EXPECT_EQ(boxes.size(), 1u);
}

// However large the total, all of it shows: sign, currency and digits. A
// total wider than the design's label grows to the left, its caption before it.
TEST_F(WinOrderTest, TheTotalIsNeverCut)
{
    SetLanguage(0);
    struct Case {
        int count;
        int currency; // position in the currency list
    };
    for (const Case c : {Case{1, 0}, Case{INT_MIN, 0}, Case{INT_MIN, 1}, Case{INT_MIN, 2},
                         Case{INT_MAX, 2}}) {
        SCOPED_TRACE(std::to_string(c.count) + " in currency " + std::to_string(c.currency));
        CartItems[11].Count = c.count;
        WinCartForm->Show();
        Choose(WinCartForm->CurrencyComboBox(), c.currency);
        const HWND sum = WinCartForm->SumLabel();
        const std::string text = Text(sum);
        if (c.count < 0) {
            EXPECT_NE(text.find('-'), std::string::npos) << text;
        }
        const RECT rect = RectIn(sum, WinCartForm->Handle());
        const HDC dc = ::GetDC(sum);
        const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(sum, WM_GETFONT, 0, 0)));
        SIZE extent{};
        const std::wstring wide = Wide(text);
        ::GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(sum, dc);
        EXPECT_GE(rect.right - rect.left, extent.cx) << text;
        EXPECT_EQ(rect.right, 344 + 89); // the right edge stays
        EXPECT_GE(rect.left, 0);
        const RECT caption = RectIn(WinCartForm->Label3(), WinCartForm->Handle());
        EXPECT_LE(caption.right, rect.left); // "Summe:" gives way, not covered
        if (c.count == 1) {
            EXPECT_EQ(caption.left, 296);
            EXPECT_EQ(rect.left, 344);
            EXPECT_EQ(rect.top, 288);
            EXPECT_EQ(rect.bottom - rect.top, 13);
        }
        WinCartForm->Close();
        Choose(WinCartForm->CurrencyComboBox(), 0);
    }
}

TEST_F(WinOrderTest, CurrencyChoiceRelabelsEveryAmountAndKeepsTheTotal)
{
    SetLanguage(1);
    CartItems[2].Count = 1;
    CartItems[13].Count = 3;
    WinCartForm->Show();
    const Money total = WinCartForm->Logic.Total;
    Choose(WinCartForm->CurrencyComboBox(), 1);
    EXPECT_EQ(RowTexts(2)[2], "@ sFr 130,33");
    EXPECT_EQ(RowTexts(2)[3], "sFr 130,33");
    EXPECT_EQ(RowTexts(13)[2], "@ sFr 13,03");
    EXPECT_EQ(RowTexts(13)[3], "sFr 39,08"); // 23.97 converted as one amount
    EXPECT_EQ(Text(WinCartForm->SumLabel()), AmtFormat(total, "CHF"));
    EXPECT_EQ(WinCartForm->Logic.Total, total);
    EXPECT_EQ(CartItems[2].Price, 79.95L);
    Choose(WinCartForm->CurrencyComboBox(), 2);
    EXPECT_EQ(RowTexts(2)[3], "US$ 79,95");
    EXPECT_EQ(Text(WinCartForm->SumLabel()), "US$ 103,92");
    WinCartForm->Close();

    // a language switch selects EUR again, in the new language
    Choose(WinCartForm->CurrencyComboBox(), 1);
    SetLanguage(0);
    EXPECT_EQ(::SendMessageW(WinCartForm->CurrencyComboBox(), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Items(WinCartForm->CurrencyComboBox()),
              (std::vector<std::string>{"EUR Euro (alle Kunden)",
                                        "CHF Schweizer Franken (nur Schweizer Kunden)",
                                        "USD US Dollar (Kunden außerhalb EWU und Schweiz)"}));
    EXPECT_EQ(WinCartForm->Logic.CurrencyItem(), "EUR Euro (alle Kunden)");
    EXPECT_TRUE(boxes.empty());
}

// --- texts and the windows' connections ---------------------------------------------------

TEST_F(WinOrderTest, TextsFollowTheLanguageInEveryWindow)
{
    const struct {
        int language;
        std::vector<std::string> captions; // add-to-cart, cart, order form, leave-with-cart
        const char* copies;
        const char* cartContinue;
        const char* orderName;
        const char* leaveToCart;
    } cases[] = {
        {0,
         {"In den Einkaufskorb legen", "Ihr Einkaufskorb", "Bestellschein ausdrucken", "Ihr Einkaufskorb"},
         "Stück", "&Weiter...", "Ihr Name:", "Zum Einkaufskorb"},
        {1,
         {"Add to your shopping cart", "What's in your shopping cart", "Order form", "Your shopping cart"},
         "Copies:", "C&ontinue...", "Name:", "Go to shopping cart"},
    };
    for (const auto& c : cases) {
        SetLanguage(c.language);
        std::vector<std::string> captions;
        for (TWinTextWindow* w : windows->TextWindows())
            captions.push_back(dynamic_cast<TWinForm*>(w)->Caption());
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(Text(WinAddCartForm->Label2()), c.copies);
        EXPECT_EQ(Text(WinCartForm->PrintButton()), c.cartContinue);
        EXPECT_EQ(Text(WinPrtCartForm->Label2()), c.orderName);
        EXPECT_EQ(Text(WinExitCartForm->Button2()), c.leaveToCart);
        EXPECT_EQ(Text(WinCartForm->Label22()), "Alle Preise inkl. Mehrwertsteuer zzgl. Versandkosten");
    }
}

// While the windows exist, a currency that is not found is reported in the
// program's error box and conversion errors are worded; the wording that was
// there before answers for every other error, and comes back afterwards.
TEST_F(WinOrderTest, CurrencyHandlerAndErrorWordingLiveWithTheWindows)
{
    EXPECT_EQ(FindCurrency("eur"), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Währung nicht gefunden");
    EXPECT_EQ(boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
    EXPECT_EQ(boxes[0].owner, nullptr); // the focused window owns it

    windows.reset();
    const ExceptionWording before = SetExceptionWording(
        [](const std::exception&) -> std::optional<std::string> { return "earlier wording"; });
    windows = std::make_unique<TWinOrderWindows>(nullptr);
    boxes.clear();
    WinRunHandler([] { throw EConvertError("x1"); });
    WinRunHandler([] { throw std::runtime_error("other"); });
    windows.reset();
    WinRunHandler([] { throw EConvertError("x2"); });
    FindCurrency("usd"); // no box: the handler went with the windows
    SetExceptionWording(before);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"'x1' is not a valid integer value",
                                                    "earlier wording", "earlier wording"}));
}

// Tab walks the fields in a sensible order, into the cart's rows and the
// order form's payment page and out again.
TEST_F(WinOrderTest, TabWalksTheControlsInOrder)
{
    auto walk = [](HWND from, std::size_t steps) {
        std::vector<HWND> focused;
        ::SetFocus(from);
        for (std::size_t i = 0; i < steps; ++i) {
            PressKey(::GetFocus(), VK_TAB);
            focused.push_back(::GetFocus());
        }
        return focused;
    };
    CartItems[2].Count = 1;
    CartItems[13].Count = 3;
    WinCartForm->Show();
    const auto& rows = WinCartForm->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(walk(rows[0].Quantity, 6),
              (std::vector<HWND>{rows[0].Remove, rows[1].Quantity, rows[1].Remove,
                                 WinCartForm->CurrencyComboBox(), WinCartForm->PrintButton(),
                                 WinCartForm->BackButton()}));
    WinCartForm->Close();

    TWinPrtCartForm* f = WinPrtCartForm;
    ShowForm(59.95L, false); // English: the card page
    EXPECT_EQ(walk(f->NameEdit(), 17),
              (std::vector<HWND>{f->CompanyEdit(), f->StreetEdit(), f->ZipEdit(), f->TownEdit(),
                                 f->CountryEdit(), f->PhoneEdit(), f->FaxEdit(), f->CustomerEdit(),
                                 f->EmailEdit(), f->EmailCheckBox(), f->PaymentComboBox(),
                                 f->EuroCardRadioButton(), f->CardEdit(), f->ValidEdit(),
                                 f->CardHolderEdit(), f->OKButton(), f->CancelButton()}));
    f->Close();
}

// --- add to cart, leave with cart -----------------------------------------------------------

TEST_F(WinOrderTest, AddToCartProposesOneMoreAndStoresTheNumberAsEntered)
{
    SetLanguage(0);
    CartItems[11].Count = 2;
    std::string proposed, product;
    steps.push_back([&](HWND) {
        proposed = Text(WinAddCartForm->NumEdit());
        product = Text(WinAddCartForm->ProductLabel());
        EXPECT_EQ(::GetFocus(), WinAddCartForm->NumEdit());
        DWORD start = 0, end = 0;
        ::SendMessageW(WinAddCartForm->NumEdit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u); // all of it selected: typing replaces it
        EXPECT_EQ(end, 1u);
        ::SendMessageW(WinAddCartForm->NumEdit(), WM_CHAR, L'3', 0);
        PressKey(WinAddCartForm->NumEdit(), VK_RETURN); // OK is the default button
    });
    steps.push_back([&](HWND window) {
        EXPECT_EQ(window, WinCartForm->Handle());
        EXPECT_EQ(WinCartForm->RowsShown(), std::vector<int>{11});
        Click(WinCartForm->BackButton());
    });
    WinAddCartForm->AddToCart(11);
    EXPECT_EQ(proposed, "3");
    EXPECT_EQ(product, "Glyphora XXL");
    EXPECT_EQ(CartItems[11].Count, 3); // not 5
    EXPECT_EQ(shown, (std::vector<HWND>{WinAddCartForm->Handle(), WinCartForm->Handle()}));

    // a product not in the cart proposes 1; any whole number is stored as it is
    steps.push_back([&](HWND) {
        proposed = Text(WinAddCartForm->NumEdit());
        Type(WinAddCartForm->NumEdit(), "-4000");
        Click(WinAddCartForm->OKButton());
    });
    steps.push_back([](HWND) { WinCartForm->Close(); });
    WinAddCartForm->AddToCart(1);
    EXPECT_EQ(proposed, "1");
    EXPECT_EQ(CartItems[1].Count, -4000);
    EXPECT_EQ(unscripted + leftOpen, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WinOrderTest, AddToCartCancelledClosedOrRefusedChangesNothing)
{
    CartItems[13].Count = 2;
    const std::vector<std::function<void(HWND)>> endings = {
        [](HWND) { Click(WinAddCartForm->CancelButton()); },
        [](HWND) { PressKey(WinAddCartForm->NumEdit(), VK_ESCAPE); },
        [](HWND window) { ::SendMessageW(window, WM_CLOSE, 0, 0); }, // the close box
        // not a whole number: reported, the dialog stays open; then the close box
        [](HWND window) {
            Type(WinAddCartForm->NumEdit(), " 4");
            Click(WinAddCartForm->OKButton());
            EXPECT_TRUE(WinAddCartForm->Visible());
            ::SendMessageW(window, WM_CLOSE, 0, 0);
        },
    };
    for (const auto& ending : endings) {
        steps.push_back(ending);
        WinAddCartForm->AddToCart(13);
        EXPECT_EQ(CartItems[13].Count, 2);
        EXPECT_FALSE(WinAddCartForm->Logic.Confirmed);
    }
    EXPECT_EQ(shown, std::vector<HWND>(endings.size(), WinAddCartForm->Handle())); // no cart window
    EXPECT_EQ(unscripted + leftOpen, 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"' 4' is not a valid integer value"});
}

TEST_F(WinOrderTest, ConfirmedZeroTakesTheProductOutAndTheCartSaysItIsEmpty)
{
    CartItems[7].Count = 1;
    steps.push_back([](HWND) {
        Type(WinAddCartForm->NumEdit(), "0");
        Click(WinAddCartForm->OKButton());
    });
    WinAddCartForm->AddToCart(7);
    EXPECT_TRUE(CartIsEmpty());
    EXPECT_EQ(shown, std::vector<HWND>{WinAddCartForm->Handle()}); // the cart ended before its loop
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ihr Einkaufskorb ist leer"});
    EXPECT_FALSE(WinCartForm->Visible());
}

TEST_F(WinOrderTest, CloseGuardOnEveryChoice)
{
    // empty cart: no dialog
    EXPECT_TRUE(WinCartCloseGuard());
    EXPECT_TRUE(shown.empty());

    CartItems[2].Count = 1;
    const struct {
        const char* name;
        std::function<void(HWND)> answer;
        bool closes;
        bool cartShown;
    } cases[] = {
        {"return", [](HWND) { Click(WinExitCartForm->Button1()); }, false, false},
        {"cart", [](HWND) { Click(WinExitCartForm->Button2()); }, false, true},
        {"quit", [](HWND) { Click(WinExitCartForm->Button3()); }, true, false},
        // after "quit" above: the choice of an earlier showing does not count.
        // Escape chooses nothing: the dialog stays until its close box.
        {"close box",
         [](HWND window) {
             PressKey(WinExitCartForm->Button1(), VK_ESCAPE);
             EXPECT_TRUE(WinExitCartForm->Visible());
             ::SendMessageW(window, WM_CLOSE, 0, 0);
         },
         false, false},
    };
    for (const auto& c : cases) {
        shown.clear();
        steps.push_back(c.answer);
        if (c.cartShown)
            steps.push_back([](HWND) {
                EXPECT_EQ(WinCartForm->RowsShown(), std::vector<int>{2});
                WinCartForm->Close();
            });
        EXPECT_EQ(WinCartCloseGuard(), c.closes) << c.name;
        std::vector<HWND> expected{WinExitCartForm->Handle()};
        if (c.cartShown)
            expected.push_back(WinCartForm->Handle());
        EXPECT_EQ(shown, expected) << c.name;
        EXPECT_EQ(CartItems[2].Count, 1) << c.name; // the cart is kept while the program runs
    }
    EXPECT_EQ(unscripted + leftOpen, 0);
}

// --- the order form ---------------------------------------------------------------------

// Continue hands the total over and asks where the order goes; the answer
// decides whether the payment list offers cash on delivery.
TEST_F(WinOrderTest, ContinueAsksForAGermanAddressAndThePaymentListFollows)
{
    CartItems[2].Count = 1;
    const struct {
        int language;
        int answer;
        std::vector<std::string> payments;
    } cases[] = {
        {0, IDYES,
         {"Scheck liegt der Bestellung bei", "Kreditkarte (Eurocard, Mastercard, Visa)",
          "Nachnahme (nur innerhalb Deutschlands)"}},
        {0, IDNO, {"Scheck liegt der Bestellung bei", "Kreditkarte (Eurocard, Mastercard, Visa)"}},
        {1, IDYES, {"Credit card (Mastercard, Visa, Eurocard)", "C.O.D. (shipping address in Germany)"}},
        {1, IDNO, {"Credit card (Mastercard, Visa, Eurocard)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + (c.answer == IDYES ? " yes" : " no"));
        SetLanguage(c.language);
        boxes.clear();
        shown.clear();
        answers = {c.answer};
        std::vector<std::string> payments;
        steps.push_back([](HWND) { Click(WinCartForm->PrintButton()); });
        steps.push_back([&](HWND) {
            payments = Items(WinPrtCartForm->PaymentComboBox());
            EXPECT_EQ(::SendMessageW(WinPrtCartForm->PaymentComboBox(), CB_GETCURSEL, 0, 0), 0);
            EXPECT_EQ(::GetFocus(), WinPrtCartForm->NameEdit());
            PressKey(WinPrtCartForm->NameEdit(), VK_ESCAPE); // Cancel
        });
        leftOpen = 0;
        WinCartForm->ShowModal();
        EXPECT_EQ(leftOpen, 1); // the cart window stays open after a cancelled order form
        EXPECT_EQ(payments, c.payments);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.language == 0
                                     ? "Soll die Lieferung an eine Adresse innerhalb Deutschlands erfolgen?"
                                     : "Shall the product(s) be shipped to a German address?");
        EXPECT_EQ(boxes[0].style, unsigned(MB_ICONQUESTION | MB_YESNO));
        EXPECT_EQ(boxes[0].owner, WinCartForm->Handle());
        EXPECT_EQ(WinPrtCartForm->Logic.GoodsTotal, 79.95L);
        EXPECT_EQ(WinPrtCartForm->Logic.GermanAddress, c.answer == IDYES);
        EXPECT_FALSE(WinPrtCartForm->Logic.Printed);
        EXPECT_EQ(shown, (std::vector<HWND>{WinCartForm->Handle(), WinPrtCartForm->Handle()}));
        EXPECT_EQ(CartItems[2].Count, 1);
    }
}

// The page of the payment method, the shipping line and the cheque amount,
// by language, destination, total and the cart window's currency.
TEST_F(WinOrderTest, PaymentPagesShippingLineAndChequeAmount)
{
    TWinPrtCartForm* f = WinPrtCartForm;
    const struct {
        int language;
        bool germanAddress;
        Money total;
        int position;
        int currency; // in the cart window
        HWND page;
        const char* shipping;
        Money cost;
        const char* cheque; // when the cheque page shows
    } cases[] = {
        {0, true, 44.99L, 1, 0, f->CardPage(),
         "Die Versandkosten betragen EUR 4,00. Ab Bestellwert EUR 45 würden diese entfallen.", 4, nullptr},
        {0, true, 45, 1, 0, f->CardPage(), "Die Lieferung erfolgt VERSANDKOSTENFREI.", 0, nullptr},
        {0, true, 50, 0, 0, f->ChequePage(), "Die Lieferung erfolgt VERSANDKOSTENFREI.", 0,
         "Bitte legen Sie einen Scheck über EUR 50,00 bei."},
        {0, true, 30, 0, 0, f->ChequePage(),
         "Die Versandkosten betragen EUR 4,00. Ab Bestellwert EUR 45 würden diese entfallen.", 4,
         "Bitte legen Sie einen Scheck über EUR 34,00 bei."},
        {0, true, 100, 2, 0, f->CodPage(), "Die Versandkosten betragen bei Nachnahmelieferung EUR 8,00", 8,
         nullptr},
        // abroad: 8 at any total, the line in the cart window's currency, the cheque in euros
        {0, false, 30, 0, 1, f->ChequePage(), "Die Versandkosten betragen sFr 13,04", 8,
         "Bitte legen Sie einen Scheck über EUR 38,00 bei."},
        {1, false, 100, 0, 0, f->CardPage(), "Shipping && handling: EUR 8,00", 8, nullptr},
        {1, true, 100, 1, 0, f->CodPage(), "Shipping && handling: EUR 8,00", 8, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + " " + std::to_string(double(c.total)) + " position " +
                     std::to_string(c.position));
        SetLanguage(c.language);
        Choose(WinCartForm->CurrencyComboBox(), c.currency);
        ShowForm(c.total, c.germanAddress);
        Choose(f->PaymentComboBox(), c.position);
        for (HWND page : {f->ChequePage(), f->CodPage(), f->CardPage()})
            EXPECT_EQ(::IsWindowVisible(page) != FALSE, page == c.page);
        EXPECT_EQ(Text(f->InfoLabel()), c.shipping);
        EXPECT_EQ(f->Logic.ShippingCost, c.cost);
        EXPECT_EQ(f->Payment(), c.page == f->CardPage()   ? TPayment::CreditCard
                                : c.page == f->CodPage() ? TPayment::CashOnDelivery
                                                         : TPayment::Cheque);
        if (c.cheque) {
            EXPECT_EQ(Text(f->CheckLabel()), c.cheque);
        }
        f->Close();
    }
    EXPECT_TRUE(boxes.empty());
}

// The required fields in their order, each with its message and the focus;
// the other fields may stay empty, the e-mail only when news are wanted, the
// card's fields only for a card.
TEST_F(WinOrderTest, RequiredFieldsAreReportedInOrderAndTakeTheFocus)
{
    SetLanguage(1);
    TWinPrtCartForm* f = WinPrtCartForm;
    ShowForm(59.95L, false); // a card, the only payment in English
    const struct {
        HWND fill; // filled before Print is pressed
        const char* message;
        HWND focus;
    } steps[] = {
        {nullptr, "The field \"Name\" is empty", f->NameEdit()},
        {f->NameEdit(), "The field \"Street\" is empty", f->StreetEdit()},
        {f->StreetEdit(), "The field \"City\" is empty", f->TownEdit()},
        {f->TownEdit(), "The field \"e-mail\" is empty", f->EmailEdit()},
        {f->EmailCheckBox(), "The field \"Credit card number\" is empty", f->CardEdit()},
        {f->CardEdit(), "The field \"Expiration date\" is empty", f->ValidEdit()},
        {f->ValidEdit(), "The field \"Name on card\" is empty", f->CardHolderEdit()},
    };
    for (const auto& s : steps) {
        if (s.fill == f->EmailCheckBox())
            Click(f->EmailCheckBox()); // no news: the e-mail may stay empty
        else if (s.fill == f->CardEdit())
            Type(s.fill, "4111 1111 1111 1111");
        else if (s.fill)
            Type(s.fill, "x");
        boxes.clear();
        Click(f->OKButton());
        ASSERT_EQ(boxes.size(), 1u) << s.message;
        EXPECT_EQ(boxes[0].text, s.message);
        EXPECT_EQ(boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
        EXPECT_EQ(boxes[0].owner, f->Handle());
        EXPECT_EQ(::GetFocus(), s.focus) << s.message;
    }
    EXPECT_FALSE(Checked(f->EmailCheckBox()));
    EXPECT_TRUE(prints.empty());
    EXPECT_TRUE(f->Visible());
    f->Close();

    // German names; a blank counts as empty
    SetLanguage(0);
    Type(f->NameEdit(), "  ");
    ShowForm(59.95L, false);
    boxes.clear();
    Click(f->OKButton());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Das Feld \"Ihr Name\" ist leer"});
    f->Close();
}

// An implausible card number is asked about: No prints nothing, Yes prints
// with the number marked; a number that is no number is reported.
TEST_F(WinOrderTest, ImplausibleCardIsAskedAboutAndOnlyYesPrints)
{
    SetLanguage(1);
    CartItems[11].Count = 1;
    TWinPrtCartForm* f = WinPrtCartForm;
    ShowForm(59.95L, false);
    Fill();
    Type(f->CardEdit(), "4111 1111 1111 1112");
    const struct {
        const char* number;
        int answer;
        const char* box; // null: no box
        bool printed;
    } cases[] = {
        {"4111 1111 1111 1112", IDNO,
         "The credit card number failed a plausibility check. Please check the number again.\r\n"
         "Credit card recognized: VISA\r\n\r\nUse the credit card number anyway?",
         false},
        {"4111x111 1111 1111", IDYES, "'4111x111' is not a valid integer value", false},
        {"4111 1111 1111 1112", IDYES, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        boxes.clear();
        answers = {c.answer};
        Type(f->CardEdit(), c.number);
        Click(f->OKButton());
        ASSERT_EQ(boxes.size(), 1u);
        if (*c.box) {
            EXPECT_EQ(boxes[0].text, c.box);
        }
        EXPECT_EQ(prints.size(), c.printed ? 1u : 0u);
        EXPECT_EQ(f->Visible(), !c.printed);
    }
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_TRUE(PageHas(prints[0].page, "(not verified!)"));
    EXPECT_TRUE(f->Logic.Printed);
    EXPECT_TRUE(CartIsEmpty());
}

// Through the cart: Return in a field prints; the printout holds the entries,
// the cart and the day; the cart is emptied and both windows close.
TEST_F(WinOrderTest, SuccessfulPrintEmptiesTheCartAndClosesBothWindows)
{
    SetLanguage(0);
    CartItems[2].Count = 1;
    CartItems[13].Count = 3;
    WinPrtCartForm->Today = [] { return TOrderDate{2024, 3, 5}; };
    answers = {IDYES};
    steps.push_back([](HWND) { Click(WinCartForm->PrintButton()); });
    steps.push_back([](HWND) {
        Fill(false); // a cheque, the first payment in German
        PressKey(WinPrtCartForm->NameEdit(), VK_RETURN);
    });
    WinCartForm->ShowModal();
    EXPECT_EQ(shown, (std::vector<HWND>{WinCartForm->Handle(), WinPrtCartForm->Handle()}));
    EXPECT_EQ(unscripted + leftOpen, 0); // both closed by the printout
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].owner, WinPrtCartForm->Handle());
    EXPECT_EQ(prints[0].title, "Bestellung");
    for (const char* text : {"Erika Mustermann", "Heidestraße 17", "Köln", "5.03.2024",
                             "Personal Quillpad 2000", "Fontkiste Profi-CD 5"})
        EXPECT_TRUE(PageHas(prints[0].page, text)) << text;
    EXPECT_TRUE(WinPrtCartForm->Logic.Printed);
    EXPECT_TRUE(CartIsEmpty());
    EXPECT_FALSE(WinCartForm->Visible());
    EXPECT_EQ(BoxTexts().size(), 1u); // the address question only
}

// A printer that fails: its name and reason are shown, the cart, the window
// and the entries stay. A cancelled print dialog changes nothing and says nothing.
TEST_F(WinOrderTest, FailedOrCancelledPrintKeepsCartAndEntries)
{
    CartItems[11].Count = 1;
    for (int language : {0, 1}) {
        SetLanguage(language);
        for (TWinPrintOutcome outcome : {TWinPrintOutcome::Failed, TWinPrintOutcome::Cancelled}) {
            SCOPED_TRACE(std::to_string(language) + (outcome == TWinPrintOutcome::Failed ? " failed" : " cancelled"));
            boxes.clear();
            printResult = {outcome, {PrintFailure::Rejected, "Laser im Flur", false, "offline"}};
            answers = {IDYES};
            std::vector<std::string> during;
            steps.push_back([](HWND) { Click(WinCartForm->PrintButton()); });
            steps.push_back([&](HWND) {
                Fill();
                Click(WinPrtCartForm->OKButton());
                EXPECT_TRUE(WinPrtCartForm->Visible());
                EXPECT_EQ(Text(WinPrtCartForm->NameEdit()), "Erika Mustermann");
                Click(WinPrtCartForm->CancelButton());
            });
            WinCartForm->ShowModal();
            EXPECT_FALSE(WinPrtCartForm->Logic.Printed);
            EXPECT_EQ(CartItems[11].Count, 1);
            const std::size_t expected = outcome == TWinPrintOutcome::Failed ? 2 : 1;
            ASSERT_EQ(boxes.size(), expected);
            if (outcome == TWinPrintOutcome::Failed) {
                EXPECT_EQ(boxes[1].text, PrintErrorText(printResult.Error));
                EXPECT_NE(boxes[1].text.find("\"Laser im Flur\""), std::string::npos);
                EXPECT_NE(boxes[1].text.find("offline"), std::string::npos);
                EXPECT_EQ(boxes[1].style, unsigned(MB_ICONERROR | MB_OK));
                EXPECT_EQ(boxes[1].owner, WinPrtCartForm->Handle());
            }
        }
    }
    EXPECT_EQ(prints.size(), 4u);
    EXPECT_EQ(leftOpen, 4); // the cart window each time; the order form was cancelled
    EXPECT_EQ(unscripted, 0);
}

} // namespace
