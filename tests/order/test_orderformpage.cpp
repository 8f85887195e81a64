// The printed order form as a page description: what each line says, in
// which font and where, made from the entries and the cart without printing.
// (The same order forms printed into PDFs: test_orderform.cpp.)
#include "ProgramState.h"

#include "order/PrintPage.h"
#include "order/PrtcartLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Kind = TPrintItem::TKind;

// The printed lines, each its texts and rules joined by a blank, without the
// empty ones.
Strings Lines(const TPrintPage& page)
{
    std::map<int, std::string> lines;
    for (const TPrintItem& item : page.Items)
        if (item.Kind != Kind::NewLine) {
            std::string& line = lines[item.Line];
            line += (line.empty() ? "" : " ") + item.Text;
        }
    Strings result;
    for (const auto& [number, line] : lines)
        result.push_back(line);
    return result;
}

// The first text or rule that is Text.
const TPrintItem& Item(const TPrintPage& page, const std::string& text)
{
    const auto found = std::find_if(page.Items.begin(), page.Items.end(), [&](const TPrintItem& i) {
        return i.Kind != Kind::NewLine && i.Text == text;
    });
    if (found == page.Items.end())
        throw std::runtime_error("not printed: " + text);
    return *found;
}

bool Printed(const TPrintPage& page, const std::string& text)
{
    return std::any_of(page.Items.begin(), page.Items.end(),
                       [&](const TPrintItem& i) { return i.Kind != Kind::NewLine && i.Text == text; });
}

TOrderForm GermanChequeOrder()
{
    TOrderForm form;
    TOrderEntries& e = form.Entries;
    e.Name = "Erika Mustermann";
    e.Company = "Muster GmbH";
    e.Street = "Hauptstraße 5";
    e.Zip = "10115";
    e.Town = "Berlin";
    e.Country = "Deutschland";
    e.Phone = "030 123456";
    e.Fax = "030 123457";
    e.Email = "erika@example.org";
    e.Customer = "K-4711";
    e.CardNumber = "4111 1111 1111 1111";
    e.ValidThrough = "12/27";
    e.CardHolder = "Erika Mustermann";
    form.Payment = TPayment::Cheque;
    form.GoodsTotal = 79.95L + 3 * 7.99L;
    form.Date = {2024, 3, 5};
    form.Rows = {{1, "Personal Quillpad 2000", 79.95L}, {0, "Pixelhaus 6 + Vectorhaus 6", 7.99L},
                 {3, "Fontkiste Profi-CD 5", 7.99L}};
    return form;
}

TOrderForm EnglishCardOrder(bool verified)
{
    TOrderForm form;
    TOrderEntries& e = form.Entries;
    e.Name = e.CardHolder = "John Smith";
    e.Street = "12 Main Street";
    e.Zip = "02134";
    e.Town = "Boston";
    e.Country = "USA";
    e.Phone = "+1 617 555 0100";
    e.Email = "john@example.com";
    e.Customer = "   ";
    e.Visa = true;
    e.CardNumber = verified ? "4111 1111 1111 1111" : "4111 1111 1111 1112";
    e.ValidThrough = "12/27";
    form.Payment = TPayment::CreditCard;
    form.CardUnverified = !verified;
    form.GoodsTotal = 59.95L;
    form.ShippingCost = 8;
    form.Date = {2024, 3, 5};
    form.English = true;
    form.Rows = {{1, "Glyphora XXL", 59.95L}};
    return form;
}

const TPrintFont Times10{"Times New Roman", 10, false};

TEST(OrderFormPage, GermanChequeOrder)
{
    const TPrintPage page = OrderFormPage(GermanChequeOrder());
    EXPECT_FALSE(page.AutoBreak);
    EXPECT_EQ(Lines(page), (Strings{
        "Bestellung 5.03.2024 pravixel",
        "Einsenden an: Absender und Lieferadresse:",
        "Kundennummer: K-4711",
        "Quillmark Software GmbH Erika Mustermann",
        "Bestellservice Muster GmbH",
        "Lindenallee 14 Hauptstraße 5",
        "79098 Freiburg 10115 Berlin",
        "Deutschland",
        "Telefon: 030 123456",
        "Telefax: 030 123457",
        "e-Mail: erika@example.org",
        "(Infos per e-Mail gewünscht)",
        "Hiermit bestelle ich:",
        "1 * Personal Quillpad 2000 à EUR 79,95 EUR 79,95",
        "3 * Fontkiste Profi-CD 5 à EUR 7,99 EUR 23,97",
        "+ Versandkosten EUR 0,00",
        "__________",
        "Gesamtbetrag EUR 103,92",
        "__________",
        "Die Bezahlung erfolgt mit beiliegendem Scheck über EUR 103,92.",
        "______________________________________",
        "Unterschrift",
    }));

    // Fonts: the title in Arial 18, the date in Times 10, the channel in Times 8;
    // the vendor's town and the customer's town line in bold, the total too.
    EXPECT_EQ(Item(page, "Bestellung").Font, (TPrintFont{"Arial", 18, false}));
    EXPECT_EQ(Item(page, "5.03.2024").Font, Times10);
    EXPECT_EQ(Item(page, "pravixel").Font, (TPrintFont{"Times New Roman", 8, false}));
    EXPECT_EQ(Item(page, "Einsenden an:").Font, (TPrintFont{"Times New Roman", 8, false}));
    EXPECT_EQ(Item(page, "Erika Mustermann").Font, Times10);
    for (const char* bold : {"79098 Freiburg", "10115 Berlin", "Deutschland", "Gesamtbetrag", "EUR 103,92"})
        EXPECT_TRUE(Item(page, bold).Font.Bold) << bold;
    EXPECT_FALSE(Item(page, "Telefon: 030 123456").Font.Bold);
    EXPECT_FALSE(Item(page, "Unterschrift").Font.Bold);

    // Columns: the vendor and the products at 420, the customer and the unit
    // prices at 5500, the amounts and the sum rules at 7500.
    EXPECT_EQ(Item(page, "Quillmark Software GmbH").X, 420);
    EXPECT_EQ(Item(page, "3 * Fontkiste Profi-CD 5").X, 420);
    EXPECT_EQ(Item(page, "Kundennummer: K-4711").X, 5500);
    EXPECT_EQ(Item(page, "à EUR 7,99").X, 5500);
    EXPECT_EQ(Item(page, "EUR 23,97").X, 7500);
    const TPrintItem& sumRule = Item(page, "__________");
    EXPECT_EQ(sumRule.Kind, Kind::Rule);
    EXPECT_EQ(sumRule.X, 7500);
    EXPECT_EQ(Item(page, std::string(38, '_')).Kind, Kind::Rule);
    EXPECT_EQ(Item(page, std::string(38, '_')).X, 420);

    // The lines: the title, four blank lines in Times 8, the address block
    // three lines further down; the vendor's name beside the customer's.
    EXPECT_EQ(Item(page, "Einsenden an:").Line, 5);
    EXPECT_EQ(Item(page, "Kundennummer: K-4711").Line, 9);
    EXPECT_EQ(Item(page, "Quillmark Software GmbH").Line, Item(page, "Erika Mustermann").Line);
    EXPECT_EQ(Item(page, "1 * Personal Quillpad 2000").Line + 1, Item(page, "3 * Fontkiste Profi-CD 5").Line);
    // A new line advances by the height of the font in effect: the title's in Times 10.
    const auto firstNewLine = std::find_if(page.Items.begin(), page.Items.end(),
                                           [](const TPrintItem& i) { return i.Kind == Kind::NewLine; });
    ASSERT_NE(firstNewLine, page.Items.end());
    EXPECT_EQ(firstNewLine->Font, Times10);
}

TEST(OrderFormPage, EnglishCardOrderWithTheUnverifiedMark)
{
    for (bool verified : {true, false}) {
        SCOPED_TRACE(verified);
        const TPrintPage page = OrderFormPage(EnglishCardOrder(verified));
        EXPECT_EQ(Lines(page), (Strings{
            "Order form 5.03.2024 pravixel",
            "Mail this order form to: Bill and ship to:",
            "Quillmark Software GmbH John Smith",
            "Bestellservice",
            "Lindenallee 14 12 Main Street",
            "79098 Freiburg 02134 Boston",
            "Germany USA",
            "Phone +1 617 555 0100",
            "Fax ", // the label with its blank, and an empty fax number
            "e-mail john@example.com",
            "(I want to receive news about updates via e-mail)",
            "Please send me:",
            "1 * Glyphora XXL @ EUR 59,95 EUR 59,95",
            "+ shipping & handling EUR 8,00",
            "__________",
            "Total EUR 67,95",
            "__________",
            "Payment: by credit card:",
            "Type: VISA",
            verified ? "Card #4111 1111 1111 1111" : "Card # 4111 1111 1111 1112 (not verified!)",
            "Valid through: 12/27",
            "Name on card: John Smith",
            "______________________________________",
            "Name, signature",
            "Or fax this order form to +49 761 38 27 49",
        }));
        EXPECT_TRUE(Item(page, "Germany").Font.Bold);
        EXPECT_EQ(Item(page, "Type: VISA").X, 620);
        const TPrintItem& fax = Item(page, "Or fax this order form to +49 761 38 27 49");
        EXPECT_EQ(fax.Font, (TPrintFont{"Arial", 18, false}));
        EXPECT_EQ(fax.X, 420);
    }
}

// The fax line shows for every payment but the German cheque, in the
// language's form of the number; the card type follows the choice.
TEST(OrderFormPage, FaxLineByLanguageAndPayment)
{
    const std::string german = "Oder faxen Sie Ihre Bestellung an 0761 / 38 27 49";
    const std::string english = "Or fax this order form to +49 761 38 27 49";
    const struct {
        bool english;
        TPayment payment;
        bool fax;
    } cases[] = {
        {false, TPayment::Cheque, false},        {false, TPayment::CreditCard, true},
        {false, TPayment::CashOnDelivery, true}, {true, TPayment::CreditCard, true},
        {true, TPayment::CashOnDelivery, true},
        {true, TPayment::Cheque, true}, // not offered in English; the English form always has the line
    };
    for (const auto& c : cases) {
        TOrderForm form = GermanChequeOrder();
        form.English = c.english;
        form.Payment = c.payment;
        const Strings lines = Lines(OrderFormPage(form));
        SCOPED_TRACE(::testing::PrintToString(lines));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), german), !c.english && c.fax);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), english), c.english && c.fax);
    }
    TOrderForm form = GermanChequeOrder();
    form.Payment = TPayment::CreditCard;
    EXPECT_TRUE(Printed(OrderFormPage(form), "Typ: Eurocard/Mastercard"));
    form.Payment = TPayment::CashOnDelivery;
    EXPECT_TRUE(Printed(OrderFormPage(form),
                        "Die Bezahlung erfolgt per Nachnahme (nur innerhalb Deutschlands möglich)"));
}

// What the user typed prints exactly as typed, a backslash followed by "n"
// included; a blank customer number leaves its line empty, and a blank postal
// code is trimmed away.
TEST(OrderFormPage, EntriesPrintAsTypedAndABlankCustomerNumberLeavesAnEmptyLine)
{
    const TPrintPage plain = OrderFormPage(GermanChequeOrder());
    TOrderForm form = GermanChequeOrder();
    form.Entries.Customer = " ";
    form.Entries.Name = "C:\\neu Mustermann";
    form.Entries.Company = "Muster\\n";
    form.Entries.Zip = "  ";
    form.Entries.EmailWanted = false;
    const TPrintPage page = OrderFormPage(form);
    const Strings lines = Lines(page);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Kundennummer") != std::string::npos; }),
              0);
    EXPECT_EQ(Item(page, "C:\\neu Mustermann").Line, Item(plain, "Erika Mustermann").Line);
    EXPECT_EQ(Item(page, "Muster\\n").Line, Item(plain, "Muster GmbH").Line);
    EXPECT_EQ(Item(page, "Telefon: 030 123456").Line, Item(plain, "Telefon: 030 123456").Line);
    EXPECT_TRUE(Printed(page, "Berlin"));
    EXPECT_FALSE(Printed(page, "(Infos per e-Mail gewünscht)"));
}

// The program's own texts keep the page helper's rule: a text holding a
// backslash and "n" loses its last two characters (not bytes) and ends the line.
TEST(PrintPageWriter, BackslashNInTheProgramsTextsOnly)
{
    TPrintPageWriter p;
    p.TextAt(100, "Grüße\\nü");
    p.EntryAt(200, "Grüße\\nü");
    p.TextAt(300, "x");
    const std::vector<TPrintItem>& items = p.Page().Items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Text, "Grüße\\");
    EXPECT_EQ(items[1].Kind, Kind::NewLine);
    EXPECT_EQ(items[2].Text, "Grüße\\nü");
    EXPECT_EQ(items[2].Line, 1);
    EXPECT_EQ(items[3].Line, 1);
}

} // namespace
