// The order form window and its printout: the cart window's Continue, the
// payment list and shipping rules, the checks before printing, and the
// printed order form read back from the PDF (pdftotext).
#include "core/Globals.h"
#include "order/Cart.h"
#include "order/CartItems.h"
#include "order/OrderWindows.h"
#include "order/Prtcart.h"
#include "ui/Controls.h"
#include "ui/PrintDialog.h"
#include "FakePlatform.h"
#include "PdfReadBack.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// What the customer types into the order form.
struct Entries {
    // The defaults describe a complete German customer who passes the checks before printing, so
    // Fill({}) gives a printable form and a test changes only the entries it is about.
    std::string name = "Erika Mustermann";
    std::string company = "Muster GmbH";
    std::string street = "Hauptstraße 5";
    std::string zip = "10115";
    std::string town = "Berlin";
    std::string country = "Deutschland";
    std::string phone = "030 123456";
    std::string fax = "030 123457";
    std::string email = "erika@example.org";
    std::string customer = "K-4711";
    // Decides whether the e-mail address is required: with the box checked an empty address stops
    // the printing, with it unchecked the address may be empty and the line about news by e-mail
    // is not printed.
    bool emailWanted = true;
    // Independent of the card number: the default number is recognized as VISA while Eurocard is
    // selected here, and the form accepts that pair without a question.
    bool visa = false;
    // Passes the form's plausibility check. The tests change the last digit to 2 to get a number
    // that fails it.
    std::string card = "4111 1111 1111 1111";
    std::string valid = "12/27";
    std::string holder = "Erika Mustermann";
};

// Puts the entries into the global PrtCartForm, so the order windows must exist. The payment
// method is left alone; that is ChoosePayment's part. The card fields are filled even when another
// payment page is showing, which lets the cheque printout prove that card data stay off the paper.
void Fill(const Entries& e)
{
    TPrtCartForm* f = PrtCartForm;
    // The pairs point into e instead of copying its strings. That is sound for a temporary as
    // well, as in Fill({}), because it lives until the call has returned.
    const std::pair<QLineEdit*, const std::string*> fields[] = {
        {f->NameEdit, &e.name},         {f->CompanyEdit, &e.company}, {f->StreetEdit, &e.street},
        {f->ZipEdit, &e.zip},           {f->TownEdit, &e.town},       {f->CountryEdit, &e.country},
        {f->PhoneEdit, &e.phone},       {f->FaxEdit, &e.fax},         {f->EmailEdit, &e.email},
        {f->CustomerEdit, &e.customer}, {f->CardEdit, &e.card},       {f->ValidEdit, &e.valid},
        {f->CardHolderEdit, &e.holder},
    };
    for (const auto& [edit, text] : fields)
        edit->setText(QString::fromStdString(*text));
    f->EmailCheckBox->setChecked(e.emailWanted);
    (e.visa ? f->VisaRadioButton : f->EuroCardRadioButton)->setChecked(true);
}

// The user picks a payment method from the list.
void ChoosePayment(int position)
{
    PrtCartForm->PaymentComboBox->setCurrentIndex(position);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
    // Without this line, code connected to that signal would not run and the page and shipping
    // cost could stay those of the previous method.
    emit PrtCartForm->PaymentComboBox->activated(position);
}

std::vector<std::string> Items(const QComboBox* box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(box->itemText(i).toStdString());
    return items;
}

// Names the payment page by its object name: Scheck, Kreditkarte or Nachnahme. These names are the
// same in both languages, so the tests can compare them whatever the texts on the window say.
std::string PageShown() { return PrtCartForm->PaymentNotebook->currentWidget()->objectName().toStdString(); }

// Gives each test its own order windows, temporary folder, fake platform and message box answers.
// The print dialog is replaced by a hook that counts its calls and answers with `choice`, so a
// test sets `choice` and `pageSize` before it presses Print and afterwards looks at the boxes, the
// cart, the form or the PDF file.
class OrderFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt widgets can be created only once the application object exists. This is why the
        // windows are made here and not in a member initializer, which would run before SetUp.
        TestApp();
        ASSERT_TRUE(dir.isValid());
        windows = std::make_unique<TOrderWindows>(nullptr);
        // A fixed day makes the first printed line predictable. It comes out as 5.03.2024, with no
        // leading zero for the day but one for the month.
        PrtCartForm->Today = [] { return QDate(2024, 3, 5); };
        SetPrintDialogHook([this](QPrinter& p) {
            ++dialogs;
            // The layout of a PDF file, whatever the system's default queue
            // (CUPS_SERVER) would give the printer: its own paper and margins.
            p.setOutputFormat(QPrinter::PdfFormat);
            // With an empty pageSize the printer keeps the paper it already has.
            if (pageSize)
                p.setPageSize(QPageSize(*pageSize));
            // Read last, because the output format and the paper size both affect the printable
            // area. FifteenProductsLoseNothingAtThePageBottom compares the printed words with its
            // lower edge.
            paint = p.pageLayout().paintRect(QPageLayout::Point);
            return choice;
        });
    }
    void TearDown() override
    {
        // The hook holds the address of this fixture, which is destroyed after the test. Left in
        // place, it would write to a dead object the next time a print dialog is asked for.
        SetPrintDialogHook(nullptr);
        windows.reset();
    }

    void SetLanguage(int language)
    {
        // Both steps belong together: Language is the program-wide setting, and the loop puts the
        // matching texts into each window. Here 0 is German and any other number English.
        Language = language;
        for (TTextWindow* w : windows->TextWindows())
            language == 0 ? w->SetGerman() : w->SetEnglish();
    }
    // Shows the order form as the cart window would, without a modal loop.
    void ShowForm(Money total, bool germanAddress)
    {
        // Both values have to be in place before show(), since the payment list, the shipping cost
        // and the visible page are settled when the form appears. Because show() returns at once,
        // a test can work on the form directly and has to close it itself.
        PrtCartForm->Logic.GoodsTotal = total;
        PrtCartForm->Logic.GermanAddress = germanAddress;
        PrtCartForm->show();
    }
    std::string File(const std::string& name) const
    {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // The cart window's Continue, the German-address question answered, the
    // order form filled by Fill and Print pressed; the print dialog answers
    // with `choice`.
    struct Showings {
        std::vector<QDialog*> shown; // the windows shown modally
        int leftOpen = 0;            // of them, those still open when their step ended
    };
    Showings OrderThroughCart(bool germanAddress, const std::function<void()>& fill)
    {
        // Continue asks about the address before it opens the order form, so this answer must be
        // waiting before the first click.
        boxes.answers.push_back(germanAddress ? IDYES : IDNO);
        // ShowModal returns only when the cart window has closed, so the clicks are queued
        // beforehand. The first step runs in the cart window; its click on Continue opens the
        // order form, and the second step runs there.
        ModalScript modal;
        modal.steps.push_back([](QDialog*) { CartForm->PrintButton->click(); });
        modal.steps.push_back([&](QDialog*) {
            fill();
            PrtCartForm->OKButton->click();
        });
        CartForm->ShowModal();
        EXPECT_EQ(modal.hiddenWhileModal, 0);
        return {modal.shown, modal.leftOpen};
    }
    // Prints an order through the cart window into a PDF file and reads it back.
    PdfContent PrintToPdf(const std::string& name, bool germanAddress, int payment,
                          const Entries& entries)
    {
        choice = ChoosePdfFile(File(name));
        // The payment is chosen inside the step, when the form is already showing, because the
        // entries of the list depend on the language and the address and a position means nothing
        // before that.
        const Showings showings = OrderThroughCart(germanAddress, [&] {
            Fill(entries);
            ChoosePayment(payment);
        });
        // A successful print also empties the cart, so a test that prints more than once has to
        // set its counts in CartItems again before each call.
        EXPECT_TRUE(PrtCartForm->Logic.Printed) << ::testing::PrintToString(boxes.Texts());
        // printed: the order form closed, and with it the cart window
        EXPECT_EQ(showings.shown, (std::vector<QDialog*>{CartForm, PrtCartForm}));
        EXPECT_EQ(showings.leftOpen, 0);
        EXPECT_FALSE(CartForm->isVisible());
        return ReadPdf(File(name));
    }

    ProgramStateGuard state;
    // Declared before `use`, which keeps a pointer to it: members are destroyed in reverse order,
    // so the platform outlives its user.
    FakePlatform platform;
    ScopedPlatform use{&platform};
    BoxAnswerer boxes;
    QTemporaryDir dir;
    std::unique_ptr<TOrderWindows> windows;
    // Unless a test chooses otherwise the print dialog is cancelled. The form then stays open, and
    // `dialogs` shows whether the checks before it let the order through.
    PrintDialogChoice choice = CancelPrinting();
    std::optional<QPageSize::PageSizeId> pageSize = QPageSize::A4;
    int dialogs = 0; // print dialogs shown
    QRectF paint;    // the printable area the last print dialog left, in points
};

TEST_F(OrderFormTest, ContinueAsksForTheAddressAndHandsTheTotalOver)
{
    SetLanguage(0);
    CartItems[11].Count = 2;
    CartItems[14].Count = 1;
    for (bool german : {true, false}) {
        SCOPED_TRACE(german);
        boxes.boxes.clear();
        boxes.answers.push_back(german ? IDYES : IDNO);
        ModalScript modal;
        modal.steps.push_back([](QDialog*) {
            // click() returns only after the order form opened by it has been closed again in the
            // second step. The next line therefore sees the cart window as a cancelled order
            // leaves it.
            CartForm->PrintButton->click();
            EXPECT_TRUE(CartForm->isVisible()); // cancelled: the cart stays
            CartForm->BackButton->click();
        });
        modal.steps.push_back([&](QDialog* d) {
            EXPECT_EQ(d, PrtCartForm);
            // Rows 11 and 14 give 2 * 59.95 + 7.99 = 127.89, without shipping, which the order
            // form adds itself.
            EXPECT_EQ(PrtCartForm->Logic.GoodsTotal, 2 * 59.95L + 7.99L);
            EXPECT_EQ(PrtCartForm->Logic.GermanAddress, german);
            PrtCartForm->CancelButton->click();
        });
        CartForm->ShowModal();
        EXPECT_EQ(modal.shown, (std::vector<QDialog*>{CartForm, PrtCartForm}));
        EXPECT_EQ(modal.leftOpen, 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, "Soll die Lieferung an eine Adresse innerhalb Deutschlands erfolgen?");
        EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONQUESTION | MB_YESNO));
        EXPECT_EQ(boxes.boxes[0].owner, CartForm);
        EXPECT_FALSE(PrtCartForm->Logic.Printed);
        EXPECT_EQ(CartItems[11].Count, 2);
    }
    SetLanguage(1);
    ModalScript modal;
    // This round leaves both windows by other ways than the first: close() in place of BackButton,
    // and the Escape key in place of CancelButton.
    modal.steps.push_back([](QDialog*) {
        CartForm->PrintButton->click();
        CartForm->close();
    });
    modal.steps.push_back([](QDialog*) { QTest::keyClick(PrtCartForm, Qt::Key_Escape); });
    CartForm->ShowModal();
    EXPECT_EQ(boxes.boxes.back().text, "Shall the product(s) be shipped to a German address?");
    EXPECT_EQ(modal.shown, (std::vector<QDialog*>{CartForm, PrtCartForm}));
    EXPECT_EQ(modal.leftOpen, 0); // Escape cancelled the order form
}

TEST_F(OrderFormTest, TextsFollowTheLanguageAndCheckBoxesShowTheirWholeText)
{
    // English comes first so that the German round has to replace English texts and cannot pass on
    // the texts the windows started with.
    for (int language : {1, 0}) {
        SetLanguage(language);
        EXPECT_EQ(PrtCartForm->windowTitle(), language == 0 ? "Bestellschein ausdrucken" : "Order form");
        EXPECT_EQ(PrtCartForm->Label8->text(), language == 0 ? "Land:" : "State, country:");
        EXPECT_EQ(PrtCartForm->OKButton->text(), language == 0 ? "Drucken" : "Print");
        // This label is the exception: it shows the same German sentence in both languages.
        EXPECT_EQ(PrtCartForm->Label13->text(), "Kunden aus dem Ausland senden bitte einen EURO-CHEQUE ein.");
        // grown past the design's width where the font needs it, up to what lies to their right
        QCheckBox* email = PrtCartForm->EmailCheckBox;
        // The box must be as wide as its text needs, but has to end 8 pixels before the window's
        // right edge, and min() takes the smaller of the two. In a window 600 wide with the box at
        // x = 100 the cap would be 492, so a text needing 520 would pass at 492.
        EXPECT_GE(email->width(), std::min(email->sizeHint().width(), PrtCartForm->width() - 8 - email->x()));
        EXPECT_GE(email->width(), 367);
        EXPECT_LE(email->geometry().right(), PrtCartForm->width() - 8);
        QRadioButton* euro = PrtCartForm->EuroCardRadioButton;
        const int visa = PrtCartForm->VisaRadioButton->x();
        // The same rule with a nearer neighbour: the button may grow up to 4 pixels before the
        // VISA button, and the next check makes sure that the two never overlap.
        EXPECT_GE(euro->width(), std::min(euro->sizeHint().width(), visa - 4 - euro->x()));
        EXPECT_LT(euro->geometry().right(), visa);
    }
}

// The payment pages' labels and controls are in the window's font, like the
// labels above them.
TEST_F(OrderFormTest, PaymentPagesUseTheWindowsFont)
{
    // QFontInfo describes the font that is really used, while QFont holds only what was asked for.
    // Comparing the former catches a page that ends up with another font or size on screen.
    const QFontInfo window(PrtCartForm->Label2->font());
    for (QWidget* page : {PrtCartForm->ChequePage, PrtCartForm->CodPage, PrtCartForm->CardPage})
        for (QWidget* w : page->findChildren<QWidget*>()) {
            SCOPED_TRACE(w->metaObject()->className() + std::string(" on ") +
                         page->objectName().toStdString());
            const QFontInfo font(w->font());
            EXPECT_EQ(font.pixelSize(), window.pixelSize());
            EXPECT_EQ(font.family(), window.family());
        }
}

TEST_F(OrderFormTest, PaymentListByLanguageAndDestination)
{
    // The list has no fixed positions: the cheque is offered only in German and cash on delivery
    // only for a German address. Position 1 is therefore the credit card in German but cash on
    // delivery in English, which matters wherever these tests pass a position to ChoosePayment.
    const struct {
        int language;
        bool germanAddress;
        std::vector<std::string> items;
        std::string page; // of position 0
    } cases[] = {
        {0, true, {"Scheck liegt der Bestellung bei", "Kreditkarte (Eurocard, Mastercard, Visa)",
                   "Nachnahme (nur innerhalb Deutschlands)"}, "Scheck"},
        {0, false, {"Scheck liegt der Bestellung bei", "Kreditkarte (Eurocard, Mastercard, Visa)"}, "Scheck"},
        {1, true, {"Credit card (Mastercard, Visa, Eurocard)", "C.O.D. (shipping address in Germany)"}, "Kreditkarte"},
        {1, false, {"Credit card (Mastercard, Visa, Eurocard)"}, "Kreditkarte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.language << " " << c.germanAddress);
        SetLanguage(c.language);
        ShowForm(100, c.germanAddress);
        // Only the active window has a focus widget, so the check of NameEdit below would fail by
        // chance without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(PrtCartForm));
        EXPECT_EQ(Items(PrtCartForm->PaymentComboBox), c.items);
        EXPECT_EQ(PrtCartForm->PaymentComboBox->currentIndex(), 0);
        EXPECT_EQ(PageShown(), c.page);
        EXPECT_TRUE(PrtCartForm->NameEdit->hasFocus());
        // Leaves the form on its last entry, so that the next round shows whether opening it goes
        // back to position 0.
        ChoosePayment(PrtCartForm->PaymentComboBox->count() - 1); // the last one, then back
        PrtCartForm->close();
    }
}

TEST_F(OrderFormTest, ShippingCostAndLineByPaymentDestinationAndTotal)
{
    // Shipping is free from exactly 45.00, and only for a German address paid by cheque or card;
    // 44.99 still costs 4. Cash on delivery and foreign addresses cost 8 whatever the total, even
    // at 200.
    const struct {
        int language;
        bool germanAddress;
        Money total;
        int payment;  // position in the list
        // Changes the wording of the shipping line but not the cost, which stays in euros: 8 is
        // shown as sFr 13,04 and 4 as sFr 6,52, a rate of 1.63. The limit of EUR 45 is not
        // converted.
        int currency; // in the cart window
        Money cost;
        const char* info;
        const char* page;
    } cases[] = {
        {0, true, 44.99L, 1, 0, 4, "Die Versandkosten betragen EUR 4,00. Ab Bestellwert EUR 45 würden diese entfallen.", "Kreditkarte"},
        {0, true, 45.00L, 1, 0, 0, "Die Lieferung erfolgt VERSANDKOSTENFREI.", "Kreditkarte"},
        {0, true, 45.00L, 0, 0, 0, "Die Lieferung erfolgt VERSANDKOSTENFREI.", "Scheck"},
        {0, false, 200, 1, 0, 8, "Die Versandkosten betragen EUR 8,00", "Kreditkarte"},
        {0, false, 10, 0, 0, 8, "Die Versandkosten betragen EUR 8,00", "Scheck"},
        {0, true, 200, 2, 0, 8, "Die Versandkosten betragen bei Nachnahmelieferung EUR 8,00", "Nachnahme"},
        {0, true, 10, 2, 0, 8, "Die Versandkosten betragen bei Nachnahmelieferung EUR 8,00", "Nachnahme"},
        {1, true, 44.99L, 0, 0, 4, "Shipping & handling: EUR 4,00. Free from an order value of EUR 45.", "Kreditkarte"},
        {1, true, 45.00L, 0, 0, 0, "NO CHARGES for shipping & handling", "Kreditkarte"},
        {1, false, 30, 0, 1, 8, "Shipping & handling: sFr 13,04", "Kreditkarte"},
        {1, true, 80, 1, 2, 8, "Shipping & handling: US$ 8,00", "Nachnahme"},
        {0, true, 44.99L, 1, 1, 4, "Die Versandkosten betragen sFr 6,52. Ab Bestellwert EUR 45 würden diese entfallen.", "Kreditkarte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.language << " " << c.germanAddress << " "
                                          << static_cast<double>(c.total) << " " << c.payment);
        SetLanguage(c.language);
        CartForm->CurrencyComboBox->setCurrentIndex(c.currency);
        ShowForm(c.total, c.germanAddress);
        ChoosePayment(c.payment);
        EXPECT_EQ(PrtCartForm->Logic.ShippingCost, c.cost);
        EXPECT_EQ(PrtCartForm->InfoLabel->text().toStdString(), c.info);
        EXPECT_EQ(PageShown(), c.page);
        PrtCartForm->close();
    }

    // A total of 0 changes neither the cost nor the line.
    SetLanguage(0);
    ShowForm(0, false);
    // The 4 and the sFr 6,52 are left over from the last row of the table, a German address with
    // 44.99. A foreign address would otherwise give 8. Anyone who adds a row at the end of the
    // table has to adapt these expectations.
    EXPECT_EQ(PrtCartForm->Logic.ShippingCost, 4);
    EXPECT_EQ(PrtCartForm->InfoLabel->text().toStdString(),
              "Die Versandkosten betragen sFr 6,52. Ab Bestellwert EUR 45 würden diese entfallen.");
    EXPECT_EQ(PageShown(), "Scheck");
    // The cheque page still adds up: goods of 0 plus the retained 4, named in euros although the
    // cart window is set to francs.
    EXPECT_EQ(PrtCartForm->CheckLabel->text().toStdString(), "Bitte legen Sie einen Scheck über EUR 4,00 bei.");
}

TEST_F(OrderFormTest, ChequeAmountIsTheGrandTotalInEuros)
{
    SetLanguage(0);
    // Goods plus shipping: 50 is above the limit and stays 50, 30 within Germany becomes 30 + 4 =
    // 34, and 30 abroad becomes 30 + 8 = 38.
    const struct {
        Money total;
        bool germanAddress;
        int currency;
        const char* label;
    } cases[] = {
        {50, true, 0, "Bitte legen Sie einen Scheck über EUR 50,00 bei."},
        {30, true, 0, "Bitte legen Sie einen Scheck über EUR 34,00 bei."},
        {30, false, 1, "Bitte legen Sie einen Scheck über EUR 38,00 bei."}, // sFr in the cart window
    };
    for (const auto& c : cases) {
        CartForm->CurrencyComboBox->setCurrentIndex(c.currency);
        ShowForm(c.total, c.germanAddress);
        EXPECT_EQ(PageShown(), "Scheck");
        EXPECT_EQ(PrtCartForm->CheckLabel->text().toStdString(), c.label);
        PrtCartForm->close();
    }
}

// Print is refused at the first empty required field, in the order of the
// form, with the field named in the message and the focus on it; the cart,
// the window and the entries stay as they were.
TEST_F(OrderFormTest, RequiredFieldsInOrderWithMessageAndFocus)
{
    CartItems[11].Count = 1;
    // The rows stand in the order in which the form checks its fields. The loop fills each field
    // after its message, so the next click must stop at the next row. A new required field has to
    // go in at its place in that order.
    const struct {
        // A pointer to member lets the row name the field, while the widget itself is looked up in
        // PrtCartForm when it is needed.
        QLineEdit* TPrtCartForm::*field;
        const char* german;
        const char* english;
    } required[] = {
        {&TPrtCartForm::NameEdit, "Das Feld \"Ihr Name\" ist leer", "The field \"Name\" is empty"},
        {&TPrtCartForm::StreetEdit, "Das Feld \"Straße\" ist leer", "The field \"Street\" is empty"},
        {&TPrtCartForm::TownEdit, "Das Feld \"Ort\" ist leer", "The field \"City\" is empty"},
        {&TPrtCartForm::EmailEdit, "Das Feld \"e-Mail-Adresse\" ist leer", "The field \"e-mail\" is empty"},
        {&TPrtCartForm::CardEdit, "Das Feld \"Kartennummer\" ist leer", "The field \"Credit card number\" is empty"},
        {&TPrtCartForm::ValidEdit, "Das Feld \"Karte gültig bis\" ist leer", "The field \"Expiration date\" is empty"},
        {&TPrtCartForm::CardHolderEdit, "Das Feld \"Karteninhaber\" ist leer", "The field \"Name on card\" is empty"},
    };
    for (int language : {0, 1}) {
        SetLanguage(language);
        ShowForm(59.95L, true);
        ASSERT_TRUE(QTest::qWaitForWindowActive(PrtCartForm));
        // The last three rows need this, since the card fields are checked only when the credit
        // card is the chosen payment.
        ChoosePayment(language == 0 ? 1 : 0); // credit card
        Fill({});
        // All of them blank (blanks and a tab count as empty): the first one is named.
        for (const auto& r : required)
            (PrtCartForm->*r.field)->setText(" \t ");
        for (const auto& r : required) {
            SCOPED_TRACE(r.english);
            boxes.boxes.clear();
            // A real mouse press, unlike click(), can move the focus to the button. The focus
            // check below then shows that the form brought it back to the empty field.
            QTest::mouseClick(PrtCartForm->OKButton, Qt::LeftButton);
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, language == 0 ? r.german : r.english);
            EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
            EXPECT_EQ(boxes.boxes[0].owner, PrtCartForm);
            EXPECT_TRUE((PrtCartForm->*r.field)->hasFocus());
            // Blanks count as empty for the check, but the entry itself must not be trimmed or
            // cleared.
            EXPECT_EQ((PrtCartForm->*r.field)->text(), " \t ");
            (PrtCartForm->*r.field)->setText("x");
        }
        // The last field is filled after the last click, so no click met a complete form and the
        // print dialog must not have come up.
        EXPECT_EQ(dialogs, 0);
        EXPECT_TRUE(PrtCartForm->isVisible());
        EXPECT_EQ(CartItems[11].Count, 1);
        PrtCartForm->close();
    }
}

TEST_F(OrderFormTest, OptionalFieldsEmailOnlyWhenWantedCardFieldsOnlyForCards)
{
    SetLanguage(0);
    ShowForm(59.95L, true);
    Entries e;
    e.company = e.zip = e.country = e.phone = e.fax = e.customer = "";
    e.email = "";
    e.card = e.valid = e.holder = "";
    Fill(e);
    PrtCartForm->OKButton->click(); // cheque: the card fields do not count
    // The e-mail address is the only complaint although company, postal code, country, phone, fax
    // and customer number are empty too, so none of these is required.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Das Feld \"e-Mail-Adresse\" ist leer"});
    EXPECT_EQ(dialogs, 0);
    PrtCartForm->EmailCheckBox->setChecked(false);
    PrtCartForm->OKButton->click();
    // Still the one box from before: the second click raised no message and went straight to the
    // print dialog.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(dialogs, 1); // cancelled
    ChoosePayment(2);      // cash on delivery: no card fields either
    PrtCartForm->OKButton->click();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    PrtCartForm->close();
}

TEST_F(OrderFormTest, ImplausibleCardIsAskedAboutAndOnlyYesGoesOn)
{
    SetLanguage(1);
    // In English the credit card is at position 0 and so already selected; the German part below
    // has to choose position 1.
    ShowForm(59.95L, false);
    Entries e;
    e.card = "4111 1111 1111 1112";
    Fill(e);
    boxes.answers = {IDNO};
    PrtCartForm->OKButton->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "The credit card number failed a plausibility check. Please check the number again.\r\n"
              "Credit card recognized: VISA\r\n\r\nUse the credit card number anyway?");
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(boxes.boxes[0].owner, PrtCartForm);
    // The mark is set by the failed check, not by the answer, so it stands even after No. It is
    // what later prints "(not verified!)" next to the number.
    EXPECT_TRUE(PrtCartForm->Logic.CardUnverified);
    EXPECT_EQ(dialogs, 0);

    boxes.answers = {IDYES};
    PrtCartForm->OKButton->click();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(PrtCartForm->Logic.CardUnverified);

    // a plausible number: no question, and the mark is cleared
    PrtCartForm->CardEdit->setText("4111 1111 1111 1111");
    PrtCartForm->OKButton->click();
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(PrtCartForm->Logic.CardUnverified);

    // not a number where the check converts it: reported, nothing printed
    PrtCartForm->CardEdit->setText("4111x111 1111 1111");
    PrtCartForm->OKButton->click();
    // The message quotes only the piece being converted, not the whole entry. The error ends the
    // attempt before the print dialog, so the count stays at 2 and the form remains open for a
    // correction.
    EXPECT_EQ(boxes.boxes.back().text, "'4111x111' is not a valid integer value");
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(PrtCartForm->isVisible());
    PrtCartForm->close();

    // German wording of the question
    SetLanguage(0);
    PrtCartForm->CardEdit->setText("1234 5678 9012 3456");
    // Opening the form again keeps its entries, so the number set just before is the one that gets
    // checked.
    ShowForm(59.95L, false);
    ChoosePayment(1);
    boxes.answers = {IDNO};
    PrtCartForm->OKButton->click();
    EXPECT_EQ(boxes.boxes.back().text,
              "Die Kreditkartennummer scheint ungültig zu sein. Bitte prüfen Sie auf Tippfehler.\r\n"
              "Erkannte Kreditkarte: <Kartenanbieter unbekannt>\r\n\r\nDennoch diese Nummer verwenden?");
    PrtCartForm->close();
}

// Cancelling the print dialog or a printer that fails: the cart, the window
// and the entries stay; a failure names the printer and the reason.
TEST_F(OrderFormTest, CancelledOrFailedPrintChangesNothing)
{
    // Set once for all four rounds, since neither a cancelled nor a failed print may touch the
    // cart.
    CartItems[11].Count = 1;
    for (int language : {0, 1}) {
        SetLanguage(language);
        // The folder "nirgends" is not created in the temporary folder, so the file cannot be
        // created in it and the print fails.
        const std::string missing = File("nirgends/bestellung.pdf");
        for (const PrintDialogChoice& c : {CancelPrinting(), ChoosePdfFile(missing)}) {
            boxes.boxes.clear();
            choice = c;
            const Showings showings = OrderThroughCart(true, [] { Fill({}); });
            EXPECT_EQ(showings.shown, (std::vector<QDialog*>{CartForm, PrtCartForm}));
            EXPECT_EQ(showings.leftOpen, 2); // both still open when their steps ended
            EXPECT_FALSE(PrtCartForm->Logic.Printed);
            EXPECT_EQ(CartItems[11].Count, 1);
            EXPECT_EQ(PrtCartForm->NameEdit->text(), "Erika Mustermann");
            // The address question is the first box in each round; only the failed print adds a
            // second one.
            ASSERT_EQ(boxes.boxes.size(), c.kind == PrintDialogChoice::Cancel ? 1u : 2u);
            if (c.kind == PrintDialogChoice::Cancel)
                continue;
            const MessageBoxRequest& box = boxes.boxes[1];
            EXPECT_EQ(box.style, unsigned(MB_ICONERROR | MB_OK));
            EXPECT_EQ(box.owner, PrtCartForm);
            const std::string expected = language == 0
                ? "Die Datei \"" + missing + "\" kann nicht angelegt werden.\nGrund: "
                : "The file \"" + missing + "\" cannot be created.\nReason: ";
            // Only the beginning is compared, because the reason that follows is not fixed by the
            // test.
            EXPECT_EQ(box.text.substr(0, expected.size()), expected) << box.text;
            EXPECT_NE(box.text.find(language == 0 ? "Die Bestellung wurde nicht gedruckt"
                                                  : "The order form has not been printed"),
                      std::string::npos);
        }
    }
    // Two languages with two choices each: the failing file also went through the print dialog
    // before the error appeared.
    EXPECT_EQ(dialogs, 4);
}

// --- the printout ---------------------------------------------------------------

TEST_F(OrderFormTest, GermanChequeOrderPrintsInEurosWithoutFaxLine)
{
    SetLanguage(0);
    CartItems[2].Count = 1;
    CartItems[13].Count = 3;
    // The printout must stay in euros whatever the cart window shows. The sum is 79.95 + 3 * 7.99
    // = 103.92, above 45, so the shipping line reads EUR 0,00.
    CartForm->CurrencyComboBox->setCurrentIndex(1); // Swiss francs on screen
    const PdfContent pdf = PrintToPdf("de.pdf", true, 0, Entries{});
    EXPECT_EQ(pdf.pages.size(), 1u);
    // The page has two columns and each line read back runs across both: in "79098 Freiburg 10115
    // Berlin" the recipient's town is on the left and the customer's on the right.
    EXPECT_EQ(pdf.Lines(), (std::vector<std::string>{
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
    // the columns: products at 420, unit prices and the customer at 5500, amounts at 7500
    const auto x = [&](const std::string& word) { return pdf.Find(word).at(0).xMin; };
    // "EUR" also stands before the unit prices and in the sentence about the payment. The
    // rightmost one belongs to the column of amounts.
    double amounts = 0;
    for (const PdfWord& w : pdf.Find("EUR"))
        amounts = std::max(amounts, w.xMin);
    EXPECT_NEAR(x("1"), x("Quillmark"), 0.2);
    EXPECT_NEAR(x("à"), x("Erika"), 0.2);
    EXPECT_NEAR(x("+"), x("Erika"), 0.2);
    EXPECT_NEAR(amounts, x("__________"), 0.2);
    // The comparisons above would also hold if the columns had collapsed onto each other; this one
    // demands more than 100 points between unit prices and amounts.
    EXPECT_GT(amounts, x("à") + 100);

    EXPECT_TRUE(CartIsEmpty());
    EXPECT_FALSE(PrtCartForm->isVisible());
    EXPECT_EQ(boxes.boxes.size(), 1u); // the address question only
}

TEST_F(OrderFormTest, EnglishCardOrderPrintsGermanyFaxLineAndTheUnverifiedMark)
{
    SetLanguage(1);
    for (bool verified : {true, false}) {
        SCOPED_TRACE(verified);
        CartItems[11].Count = 1;
        Entries e;
        e.name = e.holder = "John Smith";
        e.company = "";
        e.street = "12 Main Street";
        e.zip = "02134";
        e.town = "Boston";
        e.country = "USA";
        e.phone = "+1 617 555 0100";
        e.fax = "";
        e.email = "john@example.com";
        e.customer = "   ";
        e.visa = true;
        if (!verified)
            e.card = "4111 1111 1111 1112";
        const PdfContent pdf = PrintToPdf(verified ? "en.pdf" : "en2.pdf", false, 0, e);
        EXPECT_EQ(pdf.pages.size(), 1u);
        // Empty entries are treated differently: the fax line keeps its label without a number,
        // while a blank customer number leaves no text at all. Shipping is 8 although 59.95 is
        // above 45, because the address is abroad, and gives the total of 67.95.
        EXPECT_EQ(pdf.Lines(), (std::vector<std::string>{
            "Order form 5.03.2024 pravixel",
            "Mail this order form to: Bill and ship to:",
            "Quillmark Software GmbH John Smith",
            "Bestellservice",
            "Lindenallee 14 12 Main Street",
            "79098 Freiburg 02134 Boston",
            "Germany USA",
            "Phone +1 617 555 0100",
            "Fax",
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
        EXPECT_TRUE(CartIsEmpty());
    }
}

TEST_F(OrderFormTest, GermanCardAndCashOnDeliveryPrintTheFaxLine)
{
    SetLanguage(0);
    for (int payment : {1, 2}) {
        CartItems[10].Count = 1;
        Entries e;
        e.emailWanted = false;
        const std::vector<std::string> lines = PrintToPdf("fax.pdf", true, payment, e).Lines();
        ASSERT_GE(lines.size(), 3u);
        // Orders by card or cash on delivery end with the fax number, whereas the cheque order
        // above ends with the signature line.
        EXPECT_EQ(lines.back(), "Oder faxen Sie Ihre Bestellung an 0761 / 38 27 49");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "(Infos per e-Mail gewünscht)"), 0);
        // 7.99 to a German address: 4 for shipping, 8 for cash on delivery
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            payment == 1 ? "+ Versandkosten EUR 4,00" : "+ Versandkosten EUR 8,00"),
                  lines.end());
        if (payment == 1)
            EXPECT_NE(std::find(lines.begin(), lines.end(), "Typ: Eurocard/Mastercard"), lines.end());
        else
            EXPECT_NE(std::find(lines.begin(), lines.end(),
                                "Die Bezahlung erfolgt per Nachnahme (nur innerhalb Deutschlands möglich)"),
                      lines.end());
    }
}

// Entries print exactly as typed: a blank customer number leaves its line
// empty, and a backslash followed by "n" is no line break.
TEST_F(OrderFormTest, EntriesPrintAsTypedAndABlankCustomerNumberLeavesAnEmptyLine)
{
    SetLanguage(0);
    // Prints an order and returns the distance from the "Einsenden" line down to the "Quillmark"
    // line. The customer number is printed between the two, so the distance shows whether its row
    // keeps its height.
    auto rowGap = [&](const std::string& customer, const std::string& name) {
        CartItems[10].Count = 1;
        Entries e;
        e.customer = customer;
        e.name = name;
        const PdfContent pdf = PrintToPdf("c.pdf", true, 0, e);
        EXPECT_EQ(pdf.Find("Kundennummer:").size(), customer == " " ? 0u : 1u);
        return pdf.Find("Quillmark").at(0).yMin - pdf.Find("Einsenden").at(0).yMin;
    };
    const double withNumber = rowGap("K-1", "Erika");
    EXPECT_NEAR(rowGap(" ", "Erika"), withNumber, 0.01);
    CartItems[10].Count = 1;
    Entries e;
    e.name = "C:\\neu Mustermann";
    e.zip = "  ";
    const std::vector<std::string> lines = PrintToPdf("bs.pdf", true, 0, e).Lines();
    EXPECT_EQ(lines.at(3), "Quillmark Software GmbH C:\\neu Mustermann");
    EXPECT_EQ(lines.at(6), "79098 Freiburg Berlin"); // the blank postal code trimmed away
}

// Fifteen products come close to the bottom of a Letter page: whatever does
// not fit continues on a second page, nothing is cut off.
TEST_F(OrderFormTest, FifteenProductsLoseNothingAtThePageBottom)
{
    SetLanguage(0);
    // Letter is 792 points high and A4 about 842, so the same order that just fits on A4 needs a
    // second page on Letter.
    for (QPageSize::PageSizeId size : {QPageSize::Letter, QPageSize::A4}) {
        SCOPED_TRACE(size);
        pageSize = size;
        for (int row = FirstCartRow; row <= LastCartRow; ++row)
            CartItems[row].Count = row;
        // Payment 1 is the credit card, which adds the card data and the fax line that a cheque
        // order does not have, and so makes the printout longer.
        const PdfContent pdf = PrintToPdf("long.pdf", true, 1, Entries{});
        const std::vector<std::string> lines = pdf.Lines();
        EXPECT_EQ(pdf.pages.size(), size == QPageSize::Letter ? 2u : 1u);
        // A count of exactly one catches a line lost at the page break as well as one printed on
        // both pages. Row 15 has 15 pieces at 9.99, which makes 149.85.
        for (const char* line : {"15 * Pinguinpaket 2.0 à EUR 9,99 EUR 149,85",
                                 "Gesamtbetrag EUR 7631,13", "Karteninhaber: Erika Mustermann",
                                 "Unterschrift", "Oder faxen Sie Ihre Bestellung an 0761 / 38 27 49"})
            EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
        // A word's box as pdftotext reads it may reach a fraction of a point
        // past the font's descent; a line that is really cut reaches past the
        // bottom by most of its height (about 10 points).
        for (const PdfWord& w : pdf.words)
            EXPECT_LE(w.yMax, paint.bottom() + 1.0) << w.text;
    }
}

} // namespace
