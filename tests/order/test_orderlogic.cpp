// The ordering windows' logic without their controls: the cart's rows and
// total, the quantity rules, the add-to-cart proposal, the leave-with-cart
// choices, and the order form's payment list, shipping rules and checks.
#include "OrderState.h"
#include "ProgramState.h"
#include "core/Globals.h"

#include "order/AddcartLogic.h"
#include "order/CartItems.h"
#include "order/CartLogic.h"
#include "order/ExitcartLogic.h"
#include "order/PrtcartLogic.h"
#include "order/StrToInt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Runs the logic behind the cart, add-to-cart, leave and order form windows without opening one,
// and compares the texts, totals and outcomes it gives. The tests set counts in the global
// CartItems table and the global Language, call a logic object as its window would, then read its
// fields or the table back. Both globals outlive a single test, so each test starts with a
// ProgramStateGuard. The order of calls matters: a currency is selected before the rows are built,
// Propose names the product that Confirm stores, and Show clears the outcome of the last showing.
Strings Texts(const TCartRowView& row) { return {row.Quantity, row.Name, row.UnitPrice, row.Amount}; }

// A negative count is in the cart like any other: its row shows and its
// amount counts in the total.
TEST(CartLogic, RowsOfEveryNonZeroCountInTableOrderWithTheTotal)
{
    ProgramStateGuard guard;
    // The counts are set in the order 13, 11, 2, so rows that come out as 2, 11, 13 show that
    // BuildRows follows the table and not the order of the changes.
    CartItems[13].Count = 3;
    CartItems[11].Count = -2;
    CartItems[2].Count = 2;
    TCartLogic cart;
    cart.SelectCurrency(0);
    // BuildRows also computes Total, so Total and TotalText are read only after it.
    const std::vector<TCartRowView> rows = cart.BuildRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Row, 2);
    EXPECT_EQ(rows[1].Row, 11);
    EXPECT_EQ(rows[2].Row, 13);
    EXPECT_EQ(Texts(rows[0]), (Strings{"2", "Personal Quillpad 2000", "@ EUR 79,95", "EUR 159,90"}));
    EXPECT_EQ(Texts(rows[1]), (Strings{"-2", "Glyphora XXL", "@ EUR 59,95", "EUR -119,90"}));
    EXPECT_EQ(Texts(rows[2]), (Strings{"3", "Fontkiste Profi-CD 5", "@ EUR 7,99", "EUR 23,97"}));
    // In euros 159.90 - 119.90 + 23.97 = 63.97. The comparison is exact, so the terms stand in
    // table order, the order of the rows: floating-point sums can differ in the last bits when the
    // order changes.
    EXPECT_EQ(cart.Total, 2 * 79.95L - 2 * 59.95L + 3 * 7.99L);
    EXPECT_EQ(cart.TotalText(), "EUR 63,97");

    // Swiss francs, German: every amount converted as one, the total anew.
    Language = 0;
    cart.SelectCurrency(1);
    const std::vector<TCartRowView> swiss = cart.BuildRows();
    // The line amount is 23.97 euros converted in one step, which gives 39,08. Three times the
    // rounded unit price of 13,03 would give 39,09.
    EXPECT_EQ(Texts(swiss[2]), (Strings{"3", "Fontkiste Profi-CD 5", "à sFr 13,03", "sFr 39,08"}));
    EXPECT_EQ(cart.TotalText(), AmtFormat(cart.Total, "CHF"));

    // Nothing in the cart: no rows, a total of 0.
    ClearCart();
    // Total is set anew by this call; without it the field would still hold the sum of the earlier
    // rows.
    EXPECT_TRUE(cart.BuildRows().empty());
    EXPECT_EQ(cart.Total, 0);
}

TEST(CartLogic, NoCurrencyChosenShowsEurosAndReportsIt)
{
    ProgramStateGuard guard;
    CurrencyFailures failures;
    TCartLogic cart;
    cart.SelectCurrency(-1); // the choice emptied
    // Index -1 selects no entry, so the amount falls back to euros instead of failing, and the
    // failed lookup is recorded once.
    EXPECT_EQ(cart.AmtFormat(8), "EUR 8,00");
    EXPECT_EQ(failures.codes, Strings{""});
    cart.SelectCurrency(2);
    EXPECT_EQ(cart.CurrencyItem(), "USD US$ (customers outside ECU and Switzerland)");
}

TEST(CartLogic, QuantityEditsAndRemoval)
{
    ProgramStateGuard guard;
    // Blanks around a number are dropped and a blank text counts as 0. A number outside 0 to 999
    // becomes 1 and is not cut to the nearest limit: "1000" gives 1, while "999" is still taken as
    // it is.
    const struct {
        const char* text;
        int count;
    } cases[] = {{"1000", 1}, {"-5", 1}, {" 7 ", 7}, {"999", 999}, {"0", 0}, {"", 0}, {" \t ", 0}, {"+12", 12}};
    for (const auto& c : cases) {
        // Starting from 2, a count no case expects, makes an edit that changed nothing show up as
        // a failure.
        CartItems[4].Count = 2;
        TCartLogic::EditQuantity(4, c.text);
        EXPECT_EQ(CartItems[4].Count, c.count) << c.text;
    }
    CartItems[4].Count = 2;
    // A lone sign or a blank between digits is no number. The conversion throws before the count
    // is written, so the 2 set above must still be there afterwards.
    EXPECT_THROW(TCartLogic::EditQuantity(4, "-"), EConvertError);
    EXPECT_THROW(TCartLogic::EditQuantity(4, "1 2"), EConvertError);
    EXPECT_EQ(CartItems[4].Count, 2);
    TCartLogic::Remove(4);
    EXPECT_TRUE(CartIsEmpty());
}

TEST(AddCartLogic, ProposesOneMoreAndStoresTheNumberAsEntered)
{
    ProgramStateGuard guard;
    TAddCartLogic add;
    CartItems[11].Count = 2;
    add.Show();
    const TAddCartProposal proposal = add.Propose(11);
    // The proposal is the current count plus one, here 2 + 1.
    EXPECT_EQ(proposal.Quantity, "3");
    EXPECT_EQ(proposal.Product, "Glyphora XXL");
    // Confirm replaces the count and does not add to it. The 0 to 999 rule of EditQuantity does
    // not apply here, so -4000 is stored as entered.
    add.Confirm("-4000");
    EXPECT_TRUE(add.Confirmed);
    EXPECT_EQ(CartItems[11].Count, -4000);

    // The largest count proposes a number beyond the cart's range, which OK refuses.
    CartItems[5].Count = 2147483647;
    add.Show();
    EXPECT_FALSE(add.Confirmed);
    // The sum 2147483647 + 1 does not fit a 32-bit int, so it has to be formed in a wider type;
    // otherwise the text could not read 2147483648.
    EXPECT_EQ(add.Propose(5).Quantity, "2147483648");
    EXPECT_THROW(add.Confirm("2147483648"), EConvertError);
    // Confirm takes no leading blank, unlike EditQuantity, which reads " 7 " as 7.
    EXPECT_THROW(add.Confirm(" 4"), EConvertError);
    EXPECT_FALSE(add.Confirmed);
    EXPECT_EQ(CartItems[5].Count, 2147483647);
    // A refused number does not end the proposal: product 5 is still the one being confirmed, and
    // 0 takes it out of the cart.
    add.Confirm("0");
    EXPECT_EQ(CartItems[5].Count, 0);
    add.Cancel();
    EXPECT_FALSE(add.Confirmed);
}

TEST(ExitCartLogic, AsksOnlyWithProductsAndEachChoiceLeadsOn)
{
    ProgramStateGuard guard;
    EXPECT_FALSE(TExitCartLogic::MustAsk());
    // A count of -1 is enough to ask, because the test is for a count other than zero, not for a
    // positive one.
    CartItems[15].Count = -1;
    EXPECT_TRUE(TExitCartLogic::MustAsk());

    TExitCartLogic exit;
    const struct {
        std::int32_t choice;
        bool ends;
        bool cart;
    } cases[] = {
        {TExitCartLogic::ReturnToProgram, false, false},
        {TExitCartLogic::GoToCart, false, true},
        {TExitCartLogic::QuitAnyway, true, false},
    };
    // One object serves all choices, so Show has to clear the last outcome each time. "Quit" comes
    // last in the table and leaves ProgramEnds set for the check after the loop.
    for (const auto& c : cases) {
        exit.Show();
        exit.Choose(c.choice);
        EXPECT_EQ(exit.Outcome().ProgramEnds, c.ends) << c.choice;
        EXPECT_EQ(exit.Outcome().ShowCart, c.cart) << c.choice;
    }
    exit.Show(); // the close box after "quit" in the last showing
    EXPECT_FALSE(exit.Outcome().ProgramEnds);
    EXPECT_FALSE(exit.Outcome().ShowCart);
}

TEST(PrtCartLogic, PaymentListByLanguageAndDestination)
{
    ProgramStateGuard guard;
    // Cheques are offered only in German and cash on delivery only for a German address, so an
    // index means different things: 0 is the cheque in German but the credit card in English.
    const struct {
        int language;
        bool germanAddress;
        Strings items;
        std::vector<TPayment> payments;
    } cases[] = {
        {0, true, {"Scheck liegt der Bestellung bei", "Kreditkarte (Eurocard, Mastercard, Visa)",
                   "Nachnahme (nur innerhalb Deutschlands)"},
         {TPayment::Cheque, TPayment::CreditCard, TPayment::CashOnDelivery}},
        {0, false, {"Scheck liegt der Bestellung bei", "Kreditkarte (Eurocard, Mastercard, Visa)"},
         {TPayment::Cheque, TPayment::CreditCard}},
        {1, true, {"Credit card (Mastercard, Visa, Eurocard)", "C.O.D. (shipping address in Germany)"},
         {TPayment::CreditCard, TPayment::CashOnDelivery}},
        {1, false, {"Credit card (Mastercard, Visa, Eurocard)"}, {TPayment::CreditCard}},
    };
    for (const auto& c : cases) {
        Language = c.language;
        TPrtCartLogic form;
        form.GermanAddress = c.germanAddress;
        form.Printed = true;
        EXPECT_EQ(form.Show(), c.items) << c.language << c.germanAddress;
        EXPECT_FALSE(form.Printed);
        // PaymentAt is static and cannot see GermanAddress. It still fits both lists of a language
        // because cash on delivery stands last: leaving it out moves no other entry.
        for (std::size_t i = 0; i < c.payments.size(); ++i)
            EXPECT_EQ(TPrtCartLogic::PaymentAt(static_cast<int>(i)), c.payments[i]) << i;
    }
}

TEST(PrtCartLogic, ShippingCostLineAndChequeAmount)
{
    ProgramStateGuard guard;
    // Cash on delivery costs 8 even at a total of 200, and so does an address outside Germany at
    // 45. Otherwise a German address pays 4 below 45 and nothing from 45 on, hence the pair 44.99
    // and 45.00. The cost stays in euros and only the line is converted: 4 becomes sFr 6,52. A
    // doubled ampersand stands for a single one in a caption.
    const struct {
        int language;
        bool germanAddress;
        Money total;
        int payment;
        const char* currency;
        Money cost;
        const char* line;
        TPayment page;
    } cases[] = {
        {0, true, 44.99L, 0, "EUR", 4, "Die Versandkosten betragen EUR 4,00. Ab Bestellwert EUR 45 würden diese entfallen.", TPayment::Cheque},
        {0, true, 45.00L, 1, "EUR", 0, "Die Lieferung erfolgt VERSANDKOSTENFREI.", TPayment::CreditCard},
        {0, false, 45.00L, 0, "EUR", 8, "Die Versandkosten betragen EUR 8,00", TPayment::Cheque},
        {0, true, 10, 2, "EUR", 8, "Die Versandkosten betragen bei Nachnahmelieferung EUR 8,00", TPayment::CashOnDelivery},
        {0, true, 200, 2, "EUR", 8, "Die Versandkosten betragen bei Nachnahmelieferung EUR 8,00", TPayment::CashOnDelivery},
        {1, true, 44.99L, 0, "CHF", 4, "Shipping && handling: sFr 6,52. Free from an order value of EUR 45.", TPayment::CreditCard},
        {1, false, 30, 0, "USD", 8, "Shipping && handling: US$ 8,00", TPayment::CreditCard},
        {1, true, 45.00L, 0, "EUR", 0, "NO CHARGES for shipping && handling", TPayment::CreditCard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Language = c.language;
        TPrtCartLogic form;
        form.GoodsTotal = c.total;
        form.GermanAddress = c.germanAddress;
        EXPECT_EQ(form.ChoosePayment(c.payment, c.currency), c.page);
        EXPECT_EQ(form.ShippingCost, c.cost);
        EXPECT_EQ(form.ShippingText, c.line);
    }

    // The cheque amount is the grand total, always in euros; a total of 0
    // leaves the cost and the line as they were.
    Language = 0;
    TPrtCartLogic form;
    form.GoodsTotal = 30;
    form.ChoosePayment(1, "CHF");
    EXPECT_EQ(form.ChequeText, "Bitte legen Sie Ihrer Bestellung einen Scheck bei."); // a card: untouched
    // The address is left at its default, which costs 8 here, so the cheque is 30 + 8 = 38 euros
    // although francs are chosen for the shipping line.
    form.ChoosePayment(0, "CHF");
    EXPECT_EQ(form.ChequeText, "Bitte legen Sie einen Scheck über EUR 38,00 bei.");
    // The cheque text is still worked out anew from the kept cost: 0 + 8 = 8 euros.
    form.GoodsTotal = 0;
    form.ChoosePayment(0, "CHF");
    EXPECT_EQ(form.ShippingCost, 8);
    EXPECT_EQ(form.ShippingText, "Die Versandkosten betragen sFr 13,04");
    EXPECT_EQ(form.ChequeText, "Bitte legen Sie einen Scheck über EUR 8,00 bei.");
}

// Entries that pass the checks before printing for a card payment; tests blank or change single
// fields. EmailWanted keeps its default, under which an empty e-mail field is reported.
TOrderEntries Filled()
{
    TOrderEntries e;
    e.Name = e.CardHolder = "Erika Mustermann";
    e.Street = "Hauptstraße 5";
    e.Town = "Berlin";
    e.Email = "erika@example.org";
    e.CardNumber = "4111 1111 1111 1111";
    e.ValidThrough = "12/27";
    return e;
}

// The first empty required field (blanks and tabs count as empty) in the
// order of the form; e-mail only when wanted, the card fields only for a card.
TEST(PrtCartLogic, RequiredFieldsInOrder)
{
    ProgramStateGuard guard;
    const struct {
        std::string TOrderEntries::*field;
        TOrderField named;
        const char* german;
    } required[] = {
        {&TOrderEntries::Name, TOrderField::Name, "Das Feld \"Ihr Name\" ist leer"},
        {&TOrderEntries::Street, TOrderField::Street, "Das Feld \"Straße\" ist leer"},
        {&TOrderEntries::Town, TOrderField::Town, "Das Feld \"Ort\" ist leer"},
        {&TOrderEntries::Email, TOrderField::Email, "Das Feld \"e-Mail-Adresse\" ist leer"},
        {&TOrderEntries::CardNumber, TOrderField::CardNumber, "Das Feld \"Kartennummer\" ist leer"},
        {&TOrderEntries::ValidThrough, TOrderField::ValidThrough, "Das Feld \"Karte gültig bis\" ist leer"},
        {&TOrderEntries::CardHolder, TOrderField::CardHolder, "Das Feld \"Karteninhaber\" ist leer"},
    };
    Language = 0;
    TPrtCartLogic form;
    TOrderEntries e = Filled();
    for (const auto& r : required)
        e.*r.field = " \t ";
    // All seven fields start blank and one is filled after each check, so each round must report
    // the next field of the table. The card number is "x" by the time the later card fields are
    // reported, so empty fields are looked for before the number itself is examined.
    for (const auto& r : required) {
        const TPrintCheck check = form.CheckBeforePrint(e, TPayment::CreditCard);
        EXPECT_EQ(check.Step, TPrintCheck::TStep::FieldEmpty) << r.german;
        EXPECT_EQ(check.Field, r.named) << r.german;
        EXPECT_EQ(check.Message, r.german);
        e.*r.field = "x";
    }

    // The card fields stay empty here, which must not matter for a cheque or cash on delivery.
    TOrderEntries optional;
    optional.Name = "A";
    optional.Street = "B";
    optional.Town = "C";
    optional.EmailWanted = false;
    for (TPayment payment : {TPayment::Cheque, TPayment::CashOnDelivery})
        EXPECT_EQ(form.CheckBeforePrint(optional, payment).Step, TPrintCheck::TStep::Print);
    optional.EmailWanted = true;
    EXPECT_EQ(form.CheckBeforePrint(optional, TPayment::Cheque).Field, TOrderField::Email);
}

TEST(PrtCartLogic, AnImplausibleCardIsAskedAboutAndMarked)
{
    ProgramStateGuard guard;
    Language = 1;
    TPrtCartLogic form;
    TOrderEntries e = Filled();
    // Only the last digit differs from the number in Filled. The Luhn sum rises from 30 to 31 and
    // is no longer a multiple of ten, while the leading 4 still identifies the card as VISA.
    e.CardNumber = "4111 1111 1111 1112";
    const TPrintCheck ask = form.CheckBeforePrint(e, TPayment::CreditCard);
    EXPECT_EQ(ask.Step, TPrintCheck::TStep::AskCard);
    EXPECT_EQ(ask.Message,
              "The credit card number failed a plausibility check. Please check the number again.\r\n"
              "Credit card recognized: VISA\r\n\r\nUse the credit card number anyway?");
    EXPECT_TRUE(form.CardUnverified);
    // The mark set by the check travels into the order form, so an order sent in spite of the
    // question carries it.
    EXPECT_TRUE(form.OrderForm(e, TPayment::CreditCard, {}).CardUnverified);

    // the same number with a cheque is not checked; a plausible one clears the mark
    EXPECT_EQ(form.CheckBeforePrint(e, TPayment::Cheque).Step, TPrintCheck::TStep::Print);
    EXPECT_FALSE(form.CardUnverified);
    // The cheque has just cleared the mark, so it is set by hand to show that a plausible card
    // clears it too.
    form.CardUnverified = true;
    EXPECT_EQ(form.CheckBeforePrint(Filled(), TPayment::CreditCard).Step, TPrintCheck::TStep::Print);
    EXPECT_FALSE(form.CardUnverified);

    // A letter inside the number is a conversion error and does not lead to the question, whereas
    // the blanks between the groups are accepted.
    e.CardNumber = "4111x111 1111 1111";
    EXPECT_THROW(form.CheckBeforePrint(e, TPayment::CreditCard), EConvertError);
}

TEST(PrtCartLogic, TheOrderFormTakesTheCartAndPrintingEmptiesIt)
{
    ProgramStateGuard guard;
    Language = 1;
    CartItems[13].Count = 3;
    CartItems[2].Count = -1;
    TPrtCartLogic form;
    form.GoodsTotal = 3 * 7.99L - 79.95L;
    form.ShippingCost = 8;
    // The form is taken before PrintDone, which empties the cart its rows come from. The rows
    // follow the table, so product 2 with its count of -1 precedes product 13.
    const TOrderForm order = form.OrderForm(Filled(), TPayment::CreditCard, {2024, 3, 5});
    ASSERT_EQ(order.Rows.size(), 2u);
    EXPECT_EQ(order.Rows[0].Name, "Personal Quillpad 2000");
    EXPECT_EQ(order.Rows[0].Count, -1);
    EXPECT_EQ(order.Rows[1].Count, 3);
    EXPECT_TRUE(order.English);
    EXPECT_EQ(order.GoodsTotal, form.GoodsTotal);
    EXPECT_EQ(order.ShippingCost, 8);
    EXPECT_EQ(order.Date.Day, 5);
    EXPECT_EQ(TPrtCartLogic::DocumentTitle(), std::string("Order form"));

    form.PrintDone();
    EXPECT_TRUE(form.Printed);
    EXPECT_TRUE(CartIsEmpty());
}

} // namespace
