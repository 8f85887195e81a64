/*
 * Decides what the order form window offers, charges and accepts, and lays out the printed page.
 * Show gives the payment list, ChoosePayment turns a position in it into a payment method and sets
 * the shipping cost, CheckBeforePrint tests the entries, OrderForm takes a snapshot of entries,
 * totals and cart, and OrderFormPage turns that snapshot into a page. PrintDone then empties the
 * cart. The payment must be chosen before the snapshot is taken, since OrderForm copies
 * ShippingCost as it stands. The language and the cart rows are globals; OrderFormPage reads
 * neither and works from its argument and constant texts.
 */
#include "order/PrtcartLogic.h"

#include "core/Globals.h"
#include "core/TextUtils.h"
#include "core/Texts.h"
#include "core/Vendor.h"
#include "order/Ccard.h"
#include "order/OrderTexts.h"
#include "order/zkEuro.h"

#include <cstdio>

// The printout's texts in one language.
struct TOrderFormTexts {
    // Both tables below fill these members by position, and all are plain text pointers, so a
    // member added or moved here needs the same change in both tables; two swapped texts still
    // compile and print in the wrong places.
    const char* title;
    const char* mailTo;
    const char* billTo;
    const char* customer;
    const char* vendorCountry; // under the vendor's town; null: none
    const char* phone;
    const char* fax;
    const char* email;
    const char* emailWanted;
    const char* pleaseSend;
    const char* unitPrice;
    const char* shipping;
    const char* total;
    const char* cardPayment;
    const char* cardEuro;
    const char* cardVisa;
    const char* cardNumber;
    const char* cardNumberUnverified;
    const char* unverified;
    const char* validThrough;
    const char* cardHolder;
    const char* codPayment;
    const char* signature;
    const char* faxLine;
    const char* faxNumber;
};

namespace {

constexpr TPrtCartTexts EnglishTexts = {
    "Order form",
    "Please enter your name and shipping address:",
    "Name:",
    "Company:",
    "Address:",
    "ZIP:",
    "City:",
    "State, country:",
    "Phone #:",
    "Fax #:",
    "Your customer #:",
    "(if available)",
    "Your e-mail address:",
    "I want to receive news about updates via e-mail",
    "Payment terms:",
    "Please choose your credit card:",
    "You will pay COD (cash-on-delivery).",
    "PLEASE NOTE: this is possible only for German shipping addresses!",
    "Card #:",
    "Exp. date:",
    "Name on card:",
    "Please double-check the credit card number!",
    "Print",
    "Cancel",
};

constexpr TPrtCartTexts GermanTexts = {
    "Bestellschein ausdrucken",
    "Bitte geben Sie nun Ihren Namen und Ihre Adresse an:",
    "Ihr Name:",
    "Firma:",
    "Straße:",
    "PLZ:",
    "Ort:",
    "Land:",
    "Telefon:",
    "Telefax:",
    "Ihre Kundennummer:",
    "(sofern bekannt)",
    "e-Mail-Adresse:",
    "Ich möchte per e-Mail über Neuerungen von Quillmark informiert werden",
    "Zahlungsart:",
    "Bitte wählen Sie Ihre Kreditkarte:",
    "Sie erhalten die Lieferung per Post-Nachnahme.",
    "ACHTUNG: Nur innerhalb Deutschlands möglich!",
    "Kartennummer:",
    "Karte gültig bis:",
    "Karteninhaber:",
    "Bitte überprüfen Sie Ihre Eingaben auf Tippfehler!",
    "Drucken",
    "Abbrechen",
};

constexpr TOrderFormTexts GermanPrintout = {
    "Bestellung",
    "Einsenden an:",
    "Absender und Lieferadresse:",
    "Kundennummer: ",
    nullptr,
    "Telefon: ",
    "Telefax: ",
    "e-Mail: ",
    "(Infos per e-Mail gewünscht)",
    "Hiermit bestelle ich:",
    "à EUR ",
    "+ Versandkosten",
    "Gesamtbetrag",
    "Die Bezahlung erfolgt per Kreditkarte:",
    "Typ: Eurocard/Mastercard",
    "Typ: VISA",
    "Kartennummer ",
    "Kartennummer ",
    " (nicht verifiziert!)",
    "Karte gültig bis: ",
    "Karteninhaber: ",
    "Die Bezahlung erfolgt per Nachnahme (nur innerhalb Deutschlands möglich)",
    "Unterschrift",
    "Oder faxen Sie Ihre Bestellung an ",
    Vendor::VendorFax,
};

constexpr TOrderFormTexts EnglishPrintout = {
    "Order form",
    "Mail this order form to:",
    "Bill and ship to:",
    "Customer # ",
    "Germany",
    "Phone ",
    "Fax ",
    "e-mail ",
    "(I want to receive news about updates via e-mail)",
    "Please send me:",
    "@ EUR ",
    "+ shipping & handling",
    "Total",
    "Payment: by credit card:",
    "Type: Mastercard/Eurocard",
    "Type: VISA",
    "Card #",
    "Card # ",
    " (not verified!)",
    "Valid through: ",
    "Name on card: ",
    "Payment: Cash on delivery (COD; only for shipping addresses in Germany)",
    "Name, signature",
    "Or fax this order form to ",
    Vendor::VendorFaxIntl,
};

// Payment list items, by position.
const char* const EnglishPayments[] = {
    "Credit card (Mastercard, Visa, Eurocard)",
    "C.O.D. (shipping address in Germany)",
};
// The German list has a cheque entry in front, so credit card stands at 1 here but at 0 in the
// English list. PaymentAt repeats this order and has to change with it.
const char* const GermanPayments[] = {
    "Scheck liegt der Bestellung bei",
    "Kreditkarte (Eurocard, Mastercard, Visa)",
    "Nachnahme (nur innerhalb Deutschlands)",
};

// The shipping cost line.
struct TShippingTexts {
    // The doubled ampersands are meant for a label, where a single one marks a shortcut letter;
    // the printout's texts use a single one.
    const char* free;      // German address, from EUR 45
    const char* cost;      // followed by the amount
    const char* codCost;   // cash on delivery, followed by the amount
    const char* threshold; // after the amount of a German address below EUR 45
};
constexpr TShippingTexts EnglishShipping = {
    "NO CHARGES for shipping && handling",
    "Shipping && handling: ",
    "Shipping && handling: ",
    ". Free from an order value of EUR 45.",
};
constexpr TShippingTexts GermanShipping = {
    "Die Lieferung erfolgt VERSANDKOSTENFREI.",
    "Die Versandkosten betragen ",
    "Die Versandkosten betragen bei Nachnahmelieferung ",
    ". Ab Bestellwert EUR 45 würden diese entfallen.",
};

// Amounts in euros. A total of exactly this limit already counts, and the shipping lines above
// spell out the 45, so a new limit needs new texts too.
constexpr Money FreeShippingFrom = 45;
constexpr Money GermanShippingCost = 4;
constexpr Money ShippingCostAbroad = 8; // and for cash on delivery

bool English() { return Language == 1; }

// The date as the order form prints it: 5.03.2024.
std::string DateText(const TOrderDate& date)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d.%04d", date.Day, date.Month, date.Year);
    return text;
}

std::string Euros(Money amount) { return "EUR " + MoneyToStr(amount); }

} // namespace

const TPrtCartTexts& TPrtCartLogic::Texts(bool english) { return english ? EnglishTexts : GermanTexts; }

const char* TPrtCartLogic::ForeignChequeText()
{
    // German in both languages, because only the German payment list offers the cheque.
    return "Kunden aus dem Ausland senden bitte einen EURO-CHEQUE ein.";
}

const char* TPrtCartLogic::DocumentTitle()
{
    return English() ? EnglishPrintout.title : GermanPrintout.title;
}

std::vector<std::string> TPrtCartLogic::Show()
{
    // Cleared on each showing, because the cart window reads it after this window has closed to
    // decide whether to close as well.
    Printed = false;
    std::vector<std::string> items;
    if (English())
        items = {EnglishPayments[0]};
    else
        items = {GermanPayments[0], GermanPayments[1]};
    // Cash on delivery comes last, so leaving it out for an address abroad does not move the
    // positions that PaymentAt expects for the others.
    if (GermanAddress)
        items.emplace_back(English() ? EnglishPayments[1] : GermanPayments[2]);
    return items;
}

TPayment TPrtCartLogic::PaymentAt(int position)
{
    // Every position other than 0 counts as cash on delivery here, even -1 for no selection; the
    // German switch does the same with everything but 0 and 1.
    if (English())
        return position == 0 ? TPayment::CreditCard : TPayment::CashOnDelivery;
    switch (position) {
    case 0: return TPayment::Cheque;
    case 1: return TPayment::CreditCard;
    default: return TPayment::CashOnDelivery;
    }
}

TPayment TPrtCartLogic::ChoosePayment(int position, const std::string& currencyItem)
{
    const TShippingTexts& texts = English() ? EnglishShipping : GermanShipping;
    const TPayment payment = PaymentAt(position);
    const bool byPost = payment != TPayment::CashOnDelivery;
    const Money total = GoodsTotal;
    auto amount = [&](Money value) { return AmtFormat(value, currencyItem); };
    // Abroad, and cash on delivery at any total.
    auto chargeFull = [&] {
        // The cost is stored first because the line below formats the stored value. ShippingCost
        // stays in euros; only the text follows the currency item.
        ShippingCost = ShippingCostAbroad;
        ShippingText = (byPost ? texts.cost : texts.codCost) + amount(ShippingCost);
    };
    // A total of 0 changes neither the cost nor the line.
    if (total >= FreeShippingFrom) {
        // With a German address and a card, a total of 45 ships free and 44 costs 4; with cash on
        // delivery both cost 8.
        if (byPost && GermanAddress) {
            ShippingCost = 0;
            ShippingText = texts.free;
        } else {
            chargeFull();
        }
    } else if (total != 0) {
        if (byPost && GermanAddress) {
            ShippingCost = GermanShippingCost;
            ShippingText = texts.cost + amount(ShippingCost) + texts.threshold;
        } else {
            chargeFull();
        }
    }
    // Runs after the cost is settled, since the sum includes it: a total of 30 to a German address
    // asks for a cheque over 34.
    if (payment == TPayment::Cheque) // always in euros, whatever the cart window shows
        ChequeText = "Bitte legen Sie einen Scheck über EUR " + MoneyToStr(total + ShippingCost) + " bei.";
    return payment;
}

TPrintCheck TPrtCartLogic::CheckBeforePrint(const TOrderEntries& e, TPayment payment)
{
    const bool card = payment == TPayment::CreditCard;
    // The row order is the order of checking, so it decides which empty field is reported first.
    // The e-mail is required only when news is wanted, the three card fields only for a card. The
    // rows point into the caller's entries instead of copying them.
    const struct {
        TOrderField field;
        const std::string* text;
        bool required;
        const char* german;
        const char* english;
    } fields[] = {
        {TOrderField::Name, &e.Name, true, "Ihr Name", "Name"},
        {TOrderField::Street, &e.Street, true, "Straße", "Street"},
        {TOrderField::Town, &e.Town, true, "Ort", "City"},
        {TOrderField::Email, &e.Email, e.EmailWanted, "e-Mail-Adresse", "e-mail"},
        {TOrderField::CardNumber, &e.CardNumber, card, "Kartennummer", "Credit card number"},
        {TOrderField::ValidThrough, &e.ValidThrough, card, "Karte gültig bis", "Expiration date"},
        {TOrderField::CardHolder, &e.CardHolder, card, "Karteninhaber", "Name on card"},
    };
    // Stops at the first empty field; blanks alone count as empty.
    for (const auto& f : fields)
        if (f.required && TrimText(*f.text).empty())
            return {TPrintCheck::TStep::FieldEmpty, f.field,
                    FieldEmptyText(GermanOrEnglish(f.german, f.english))};
    // Reset before the card check, so a number corrected since the last attempt, or a change to
    // another payment, no longer prints as unverified.
    CardUnverified = false;
    if (card && !CardNumberPlausible(e.CardNumber)) {
        // Marked before the user answers, because after a yes OrderForm copies the mark onto the
        // printout without a second check.
        CardUnverified = true;
        return {TPrintCheck::TStep::AskCard, TOrderField::CardNumber,
                CardUnverifiedQuestion(CardTypeName(e.CardNumber))};
    }
    return {};
}

TOrderForm TPrtCartLogic::OrderForm(const TOrderEntries& entries, TPayment payment, TOrderDate date) const
{
    // Filled by position, in the order of the members of TOrderForm. The language is stored too,
    // so the page keeps the one in force now.
    TOrderForm form{entries, payment, CardUnverified, GoodsTotal, ShippingCost, date, English(), {}};
    // Both bounds belong to the cart. The rows are copied, so the form keeps them when PrintDone
    // empties the cart.
    for (int row = FirstCartRow; row <= LastCartRow; ++row)
        if (CartItems[row].Count != 0)
            form.Rows.push_back(CartItems[row]);
    return form;
}

void TPrtCartLogic::PrintDone()
{
    ClearCart();
    Printed = true;
}

TPrintPage OrderFormPage(const TOrderForm& form)
{
    // Every text that holds what the user entered is printed as it is (Entry…);
    // the program's own texts go through TextAt and LineAt.
    const TOrderFormTexts& t = form.English ? EnglishPrintout : GermanPrintout;
    const TOrderEntries& e = form.Entries;
    const Money grandTotal = form.GoodsTotal + form.ShippingCost;
    TPrintPageWriter p(false); // one page: no automatic breaks

    // The title line with the date and the order channel.
    p.ArialFont(18);
    // Three columns carry the page: 420 at the left margin, 5500 for the customer and the unit
    // prices, 7500 for the amounts.
    p.TextAt(420, t.title);
    p.TimesFont(10);
    p.TextAt(5500, DateText(form.Date));
    p.TimesFont(8);
    p.TextAt(7500, "pravixel");
    p.TimesFont(10);
    p.NewLine();
    p.TimesFont(8);
    p.NewLine(4);

    // The vendor beside the customer.
    p.TextAt(420, t.mailTo);
    p.LineAt(5500, t.billTo);
    p.TimesFont(10);
    p.NewLine(3);
    // A blank customer number prints an empty entry instead of a label without a number; the call
    // is made either way, so the customer's lines keep their places beside the vendor's.
    p.EntryLineAt(5500, TrimText(e.Customer).empty() ? std::string() : t.customer + e.Customer);
    p.TextAt(420, Vendor::Company);
    p.EntryLineAt(5500, e.Name);
    p.TextAt(420, "Bestellservice");
    p.EntryLineAt(5500, e.Company);
    p.TextAt(420, Vendor::VendorStreet);
    p.EntryLineAt(5500, e.Street);
    p.NewLine();
    p.BoldOn();
    p.TextAt(420, Vendor::VendorTown);
    // The ZIP code may be empty; trimming then removes the blank in front, so an empty ZIP and the
    // town Bonn give just Bonn.
    p.EntryLineAt(5500, TrimText(e.Zip + " " + e.Town));
    if (t.vendorCountry)
        p.TextAt(420, t.vendorCountry);
    p.EntryLineAt(5500, e.Country);
    p.BoldOff();
    p.NewLine();
    p.EntryLineAt(5500, t.phone + e.Phone);
    p.EntryLineAt(5500, t.fax + e.Fax);
    p.EntryLineAt(5500, t.email + e.Email);
    if (e.EmailWanted)
        p.LineAt(5500, t.emailWanted);
    p.NewLine(6);

    // The products, shipping and the total, always in euros.
    p.LineAt(420, t.pleaseSend);
    p.NewLine();
    for (const TCart& item : form.Rows) {
        // OrderForm drops such rows already; the test also covers a form filled by another caller.
        if (item.Count == 0)
            continue;
        p.TextAt(420, std::to_string(item.Count) + " * " + std::string(item.Name));
        p.TextAt(5500, t.unitPrice + MoneyToStr(item.Price));
        p.TextAt(7500, Euros(static_cast<Money>(item.Count) * item.Price));
        p.NewLine();
    }
    p.NewLine();
    if (form.GoodsTotal != 0) {
        p.TextAt(5500, t.shipping);
        p.LineAt(7500, Euros(form.ShippingCost));
    }
    p.RuleLineAt(7500, 10);
    p.NewLine();
    p.BoldOn();
    p.TextAt(5500, t.total);
    p.TextAt(7500, Euros(grandTotal));
    p.NewLine();
    p.RuleAt(7500, 10);
    p.BoldOff();
    p.NewLine(3);

    // How the customer pays.
    switch (form.Payment) {
    case TPayment::Cheque:
        // No English wording is needed, because PaymentAt never gives a cheque while English is
        // set.
        p.LineAt(420, "Die Bezahlung erfolgt mit beiliegendem Scheck über " + Euros(grandTotal) + ".");
        break;
    case TPayment::CreditCard:
        p.LineAt(420, t.cardPayment);
        p.NewLine();
        p.LineAt(620, e.Visa ? t.cardVisa : t.cardEuro);
        if (form.CardUnverified)
            p.EntryLineAt(620, t.cardNumberUnverified + e.CardNumber + t.unverified);
        else
            p.EntryLineAt(620, t.cardNumber + e.CardNumber);
        p.EntryLineAt(620, t.validThrough + e.ValidThrough);
        p.EntryLineAt(620, t.cardHolder + e.CardHolder);
        break;
    case TPayment::CashOnDelivery: p.LineAt(420, t.codPayment); break;
    }

    // Signature and, where the payment allows it, the fax number.
    p.NewLine(3);
    p.RuleLineAt(420, 38);
    p.LineAt(420, t.signature);
    p.NewLine(3);
    p.ArialFont(18);
    // A cheque has to travel with the paper, so the German form leaves the fax number out for it;
    // an English form gets the line with any payment.
    if (form.English || form.Payment != TPayment::Cheque)
        p.LineAt(420, std::string(t.faxLine) + t.faxNumber);
    return p.Page();
}
