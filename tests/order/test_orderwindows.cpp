// The ordering windows: the cart window, the add-to-cart and leave-with-cart
// dialogs and the close guard, driven through the modal and message box hooks.
#include "core/Globals.h"
#include "order/Addcart.h"
#include "order/Cart.h"
#include "order/CartItems.h"
#include "order/Exitcart.h"
#include "order/OrderWindows.h"
#include "order/Prtcart.h"
#include "order/StrToInt.h"
#include "order/zkEuro.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"
#include "ui/Dialogs.h"
#include "FakePlatform.h"
#include "ProgramState.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace {

// Drives the real ordering windows through key presses, clicks and emitted signals, and checks the
// cart table, the shown texts and the message boxes that follow. SetUp creates the windows, which
// the tests reach through globals such as CartForm and AddCartForm. A test sets counts in
// CartItems, queues steps in a ModalScript and then calls ShowModal, AddToCart or CartCloseGuard;
// a step runs while its dialog is modal, so the expectations inside it see the open window. Steps
// must be queued before the call, in the order the dialogs appear. Message boxes are answered and
// recorded by the BoxAnswerer.
class OrderWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt widgets need a running application object, so this comes before the windows are
        // created.
        TestApp();
        windows = std::make_unique<TOrderWindows>(nullptr);
    }
    // The windows go while the platform, the box answerer and the state guard still exist, as
    // those members are destroyed only after TearDown.
    void TearDown() override { windows.reset(); }

    void SetLanguage(int language)
    {
        // Language is set first, so code that reads it while the windows change their texts
        // already finds the new value. The switch also puts the currency back to EUR.
        Language = language;
        for (TTextWindow* w : windows->TextWindows())
            language == 0 ? w->SetGerman() : w->SetEnglish();
    }
    // The texts the cart window shows for a product row: quantity, name,
    // unit price, line amount, remove button.
    static std::vector<std::string> RowTexts(int row)
    {
        std::vector<std::string> texts;
        QLineEdit* field = CartForm->QuantityField(row);
        if (!field)
            return texts;
        texts.push_back(field->text().toStdString());
        for (QWidget* w : field->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Labels sit 3 pixels below the top of the field and the button level with it, so for
            // a field at y = 10 the widgets from 10 to 13 belong to the row. The next row starts a
            // whole field height plus 4 further down. The texts come in the order in which the
            // widgets were created.
            if (w == field || w->y() < field->y() || w->y() > field->y() + 3)
                continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                texts.push_back(l->text().toStdString());
            else if (auto* b = qobject_cast<QPushButton*>(w))
                texts.push_back(b->text().toStdString());
        }
        return texts;
    }
    // The user types Text over the whole field, as one change.
    static void UserEdits(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        // setText does not emit textEdited, which Qt keeps for changes by the user, so the signal
        // is sent by hand. An accepted edit replaces the row, so callers fetch the field again
        // afterwards.
        emit field->textEdited(text);
    }
    static void ChooseCurrency(int index)
    {
        CartForm->CurrencyComboBox->setCurrentIndex(index);
        // A change of index by the program does not emit activated; without this line the window
        // would not take the change for a choice by the user.
        emit CartForm->CurrencyComboBox->activated(index);
    }

    // Members are destroyed from the last to the first. The platform therefore has to stand before
    // the scope object that points to it, and the windows come last.
    ProgramStateGuard state;
    FakePlatform platform;
    ScopedPlatform use{&platform};
    BoxAnswerer boxes;
    std::unique_ptr<TOrderWindows> windows;
};

TEST_F(OrderWindowsTest, RowsInTableOrderWithAmountsTotalAndGrowingScrollRange)
{
    SetLanguage(1);
    CartItems[13].Count = 3;
    CartItems[2].Count = 2;
    ModalScript modal;
    std::vector<int> heights;
    modal.steps.push_back([&](QDialog*) {
        // The checks run inside the step because the rows exist only while the window is shown.
        EXPECT_EQ(CartForm->RowsShown(), (std::vector<int>{2, 13}));
        EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"2", "Personal Quillpad 2000",
                                                         "@ EUR 79,95", "EUR 159,90", "Entfernen"}));
        EXPECT_EQ(RowTexts(13), (std::vector<std::string>{"3", "Fontkiste Profi-CD 5",
                                                          "@ EUR 7,99", "EUR 23,97", "Entfernen"}));
        EXPECT_EQ(CartForm->SumLabel->text(), "EUR 183,87");
        EXPECT_EQ(CartForm->Logic.Total, 2 * 79.95L + 3 * 7.99L);
        EXPECT_TRUE(CartForm->PrintButton->isEnabled());
        EXPECT_TRUE(CartForm->PrintButton->isDefault());

        // positions: field at 4,y; labels at y + 3; button 55 x 22 at 420,y
        QLineEdit* first = CartForm->QuantityField(2);
        QLineEdit* second = CartForm->QuantityField(13);
        EXPECT_EQ(first->geometry().topLeft(), QPoint(4, 10));
        EXPECT_EQ(first->width(), 30);
        // Each row takes the field height plus 4, below a margin of 10; the field height itself
        // depends on the font and is therefore measured.
        EXPECT_EQ(second->y(), 10 + first->height() + 4);
        QWidget* rows = first->parentWidget();
        EXPECT_EQ(rows->height(), 10 + 2 * (first->height() + 4));
        std::map<int, QRect> others;
        // The filter on y = 10 and y = 13 keeps only the first row. The x positions then tell its
        // parts apart: 40 name, 260 unit price, 342 amount, 420 button.
        for (QWidget* w : rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->y() == 13 || w->y() == 10)
                others[w->x()] = w->geometry();
        EXPECT_EQ(others[40].top(), 13);
        EXPECT_EQ(others[260].top(), 13);
        EXPECT_EQ(others[342].top(), 13);
        EXPECT_EQ(others[420], QRect(420, 10, 55, 22));
        CartForm->BackButton->click();
    });
    // Runs the queued step and returns once the dialog is closed. A leftOpen of 0 afterwards means
    // that the step closed it itself.
    CartForm->ShowModal();
    EXPECT_EQ(modal.leftOpen, 0);
    // hidden: the rows are gone
    EXPECT_TRUE(CartForm->RowsShown().empty());

    // one row more, added before the others in table order
    CartItems[1].Count = 1;
    modal.steps.push_back([&](QDialog*) {
        EXPECT_EQ(CartForm->RowsShown(), (std::vector<int>{1, 2, 13}));
        QLineEdit* first = CartForm->QuantityField(1);
        // Three rows now make the area 10 + 3 times the row height, so the scroll range follows
        // the number of rows at each showing.
        EXPECT_EQ(first->parentWidget()->height(), 10 + 3 * (first->height() + 4));
        CartForm->close();
    });
    SetLanguage(0);
    CartForm->ShowModal();
    EXPECT_EQ(modal.leftOpen, 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OrderWindowsTest, GermanRowsAndTextsShowOneAmpersand)
{
    SetLanguage(0);
    CartItems[2].Count = 2;
    // Shown without a modal loop, so no script step is needed and the checks can follow directly.
    CartForm->show();
    EXPECT_EQ(RowTexts(2)[2], "à EUR 79,95");
    EXPECT_EQ(CartForm->windowTitle(), "Ihr Einkaufskorb");
    EXPECT_EQ(CartForm->PrintButton->text(), "&Weiter...");
    EXPECT_EQ(CartForm->InfoLabel->text(), "zzgl. Versandkosten (siehe nächste Seite)");
    EXPECT_EQ(CartForm->CurrencyComboBox->itemText(1).toStdString(),
              "CHF Schweizer Franken (nur Schweizer Kunden)");
    CartForm->close();

    SetLanguage(1);
    EXPECT_EQ(CartForm->InfoLabel->text(), "plus shipping & handling (see next page)");
    EXPECT_EQ(CartForm->PrintButton->text(), "C&ontinue...");
    EXPECT_EQ(CartForm->Label22->text(), "Alle Preise inkl. Mehrwertsteuer zzgl. Versandkosten");
    EXPECT_EQ(AddCartForm->Label2->text(), "Copies:");
    EXPECT_EQ(ExitCartForm->Button2->text(), "Go to shopping cart");
}

// The user's edits of a quantity: the count is set (out of 0..999: 1), the
// rows are built anew and the new field has the focus with the caret at the end.
TEST_F(OrderWindowsTest, QuantityEditsSetTheCountAndKeepTheFocus)
{
    const struct {
        const char* text;
        int count;
    } cases[] = {{"1000", 1}, {"-5", 1}, {" 7 ", 7}, {"999", 999}, {"0", 0}, {"", 0}, {"  ", 0}};
    for (const auto& c : cases) {
        // The whole table is reset for each case, since the case before may have taken product 4
        // out or changed its count.
        CartItems = InitialCartItems();
        CartItems[4].Count = 2;
        CartItems[9].Count = 5;
        CartForm->show();
        // A field can report the focus only in an active window, so the focus checks below depend
        // on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(CartForm));
        QLineEdit* before = CartForm->QuantityField(4);
        before->setFocus();
        UserEdits(before, c.text);
        EXPECT_EQ(CartItems[4].Count, c.count) << c.text;
        EXPECT_EQ(CartItems[9].Count, 5) << c.text;
        QLineEdit* after = CartForm->QuantityField(4);
        if (c.count == 0) {
            EXPECT_EQ(after, nullptr) << c.text;
            EXPECT_EQ(CartForm->RowsShown(), std::vector<int>{9});
            // Only product 9 is left: 5 times 199,95.
            EXPECT_EQ(CartForm->SumLabel->text(), "EUR 999,75");
        } else {
            ASSERT_NE(after, nullptr) << c.text;
            // The old field is released later, not at once, so its address cannot have been reused
            // and a different pointer proves that the row was built anew.
            EXPECT_NE(after, before);
            // The new field shows the stored count and not the typed text: "1000" comes back as
            // "1" and " 7 " as "7".
            EXPECT_EQ(after->text().toStdString(), std::to_string(c.count));
            EXPECT_TRUE(after->hasFocus()) << c.text;
            // With the caret at the end and nothing selected, the next key adds to the number
            // instead of replacing it.
            EXPECT_EQ(after->cursorPosition(), after->text().size());
            EXPECT_FALSE(after->hasSelectedText());
        }
        EXPECT_TRUE(CartForm->isVisible());
        CartForm->close();
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OrderWindowsTest, TypedKeysRebuildAndSurviveTheirOwnField)
{
    CartItems[11].Count = 1;
    CartForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(CartForm));
    QLineEdit* field = CartForm->QuantityField(11);
    field->setFocus();
    // The field already holds "1". Selecting it lets the first key replace it, so the two keys
    // give 12 and not 112.
    field->selectAll();
    // every key press rebuilds the rows; the next key goes to the new field
    QTest::keyClick(field, Qt::Key_1);
    // The field is looked up again because the first key has already replaced the one in the local
    // variable.
    QTest::keyClicks(CartForm->QuantityField(11), "2");
    EXPECT_EQ(CartItems[11].Count, 12);
    EXPECT_EQ(CartForm->QuantityField(11)->text(), "12");
    // Deferred deletions wait for the event loop, to which this test does not return, so they are
    // delivered by hand before the fields are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CartForm->findChildren<QLineEdit*>().size(), 1); // the removed fields are released

    // a currency set by the program (a language switch does) is no choice of
    // the user: nothing is rebuilt
    QLineEdit* shown = CartForm->QuantityField(11);
    CartForm->CurrencyComboBox->setCurrentIndex(1);
    EXPECT_EQ(CartForm->QuantityField(11), shown);
    CartForm->close();
}

TEST_F(OrderWindowsTest, QuantityThatIsNoWholeNumberIsReportedAndChangesNothing)
{
    for (int language : {0, 1}) {
        SetLanguage(language);
        CartItems[2].Count = 2;
        CartForm->show();
        QLineEdit* field = CartForm->QuantityField(2);
        // A lone minus is what the field holds while a negative number is being typed. It cannot
        // be converted, so the edit ends in the error box before the count or the rows are
        // touched.
        UserEdits(field, "-"); // the error report words it in the current language
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, language == 0 ? "'-' ist kein gültiger ganzzahliger Wert"
                                                     : "'-' is not a valid integer value");
        EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
        EXPECT_EQ(CartItems[2].Count, 2);
        EXPECT_EQ(CartForm->QuantityField(2), field); // the rows stay as they were
        EXPECT_EQ(field->text(), "-");
        EXPECT_TRUE(CartForm->isVisible());
        CartForm->close();
        // The answerer keeps collecting, so it is emptied for the check on exactly one box to hold
        // in the second language as well.
        boxes.boxes.clear();
    }
}

TEST_F(OrderWindowsTest, RemovingRowsAndTheLastOneClosesWithTheEmptyCartMessage)
{
    CartItems[3].Count = 1;
    CartItems[15].Count = 4;
    ModalScript modal;
    modal.steps.push_back([&](QDialog* d) {
        // The remove buttons have no name to look for, so the one at the same height as the
        // quantity field is taken.
        auto removeButton = [](int row) {
            QWidget* rows = CartForm->QuantityField(row)->parentWidget();
            for (QPushButton* b : rows->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
                if (b->y() == CartForm->QuantityField(row)->y())
                    return b;
            // The cast gives both returns the same type; a bare nullptr would keep the lambda's
            // return type from being deduced.
            return static_cast<QPushButton*>(nullptr);
        };
        QTest::mouseClick(removeButton(3), Qt::LeftButton);
        EXPECT_EQ(CartItems[3].Count, 0);
        EXPECT_EQ(CartForm->RowsShown(), std::vector<int>{15});
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(boxes.boxes.empty());
        QTest::mouseClick(removeButton(15), Qt::LeftButton);
        // Removing the last product closes the window from within the click; the step does not
        // close it, and leftOpen still has to be 0 below.
        EXPECT_FALSE(d->isVisible());
    });
    CartForm->ShowModal();
    EXPECT_TRUE(CartIsEmpty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Ihr Einkaufskorb ist leer");
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONINFORMATION | MB_OK));
    EXPECT_EQ(boxes.boxes[0].owner, CartForm);
    EXPECT_FALSE(CartForm->PrintButton->isEnabled());
    EXPECT_EQ(modal.leftOpen, 0);
}

TEST_F(OrderWindowsTest, ShowingAnEmptyCartReportsItAndReturns)
{
    ModalScript modal;
    SetLanguage(1);
    // No step is queued: the window has to report the empty cart and end its modal loop by itself,
    // otherwise leftOpen would count it.
    CartForm->ShowModal();
    EXPECT_EQ(modal.hiddenWhileModal, 0);
    EXPECT_EQ(modal.leftOpen, 0);
    EXPECT_FALSE(CartForm->isVisible());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Ihr Einkaufskorb ist leer"});
    EXPECT_FALSE(CartForm->PrintButton->isEnabled());

    // the next showing with a product stays open: once it has painted, a
    // close left waiting (after a showing, after a paint) has had its turn
    CartItems[5].Count = 1;
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The comparison adds 1 for a paint event and 0 for others. Returning false passes the
            // event on, so the dialog still paints normally.
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    modal.steps.push_back([&](QDialog* d) {
        d->installEventFilter(&counter);
        // Keeps the event loop running until the window has painted, which gives a waiting close
        // the chance to arrive.
        QTRY_VERIFY(counter.paints > 0 && d->isVisible());
        EXPECT_GT(counter.paints, 0);
        d->removeEventFilter(&counter);
    });
    CartForm->ShowModal();
    EXPECT_EQ(modal.leftOpen, 1); // closed by the script, not by a close left waiting
    // The one box is still that of the first, empty showing; the second showing added none.
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

// The empty-cart message belongs to the cart window where it appears: the
// window is already in its place (centred) when the message is asked for,
// also at its very first showing.
TEST_F(OrderWindowsTest, TheEmptyCartMessageAppearsOverItsWindow)
{
    SetLanguage(1);
    QRect ownerAt;
    // This hook takes the place of the fixture's answerer. It reads the owner's geometry at the
    // moment of the request, since the window is closed again before ShowModal returns.
    SetMessageBoxHook([&](const MessageBoxRequest& box) {
        if (box.owner)
            ownerAt = box.owner->geometry();
        return IDOK;
    });
    ModalScript modal;
    CartForm->ShowModal();
    // The hook refers to local variables of this test, so it is taken out before they go out of
    // scope.
    SetMessageBoxHook(nullptr);
    const QRect screen = CartForm->screen()->availableGeometry();
    EXPECT_EQ(ownerAt.size(), QSize(535, 397));
    // The horizontal and vertical offsets are added, so a window 4 pixels off in both directions
    // is just within the limit.
    EXPECT_LE((ownerAt.center() - screen.center()).manhattanLength(), 8)
        << "the window was at " << ownerAt.x() << "," << ownerAt.y();
}

// However large the total, all of it shows: sign, currency and digits. A
// total wider than the design's label grows to the left.
TEST_F(OrderWindowsTest, TheTotalIsNeverCut)
{
    SetLanguage(0);
    struct Case {
        int count;
        int currency; // position in the currency list
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    // At 59.95 each it makes a total of about -128.7 thousand million euros, and francs give still
    // more digits.
    for (const Case c : {Case{1, 0}, Case{-2147483647 - 1, 0}, Case{-2147483647 - 1, 1},
                         Case{-2147483647 - 1, 2}, Case{2147483647, 2}}) {
        SCOPED_TRACE(std::to_string(c.count) + " in currency " + std::to_string(c.currency));
        CartItems[11].Count = c.count;
        ModalScript modal;
        modal.steps.push_back([&](QDialog*) {
            ChooseCurrency(c.currency);
            const TLabel* sum = CartForm->SumLabel;
            const QString text = sum->text();
            if (c.count < 0) {
                EXPECT_TRUE(text.contains('-')) << text.toStdString();
            }
            // The inner width of the label is compared with the measured width of the text, so
            // borders do not count as room for digits.
            EXPECT_GE(sum->contentsRect().width(), sum->fontMetrics().horizontalAdvance(text))
                << text.toStdString();
            // QRect::right is x + width - 1, here 432. A label that grows has to move its left
            // edge by as much as it gains in width.
            EXPECT_EQ(sum->geometry().right(), 344 + 89 - 1); // the right edge stays
            EXPECT_GE(sum->x(), 0);
            if (c.count == 1) {
                // A short amount such as EUR 59,95 leaves the label at its design size, so it
                // grows only when needed.
                EXPECT_EQ(sum->geometry(), QRect(344, 288, 89, 13));
            }
            CartForm->close();
        });
        CartForm->ShowModal();
        EXPECT_EQ(modal.leftOpen, 0);
        // The same window serves all cases, so the choice goes back to the first currency before
        // the next showing.
        ChooseCurrency(0);
    }
}

TEST_F(OrderWindowsTest, CurrencyChoiceRelabelsEveryAmountAndKeepsTheTotal)
{
    SetLanguage(1);
    CartItems[2].Count = 1;
    CartItems[13].Count = 3;
    CartForm->show();
    // Kept from before the choice, to show that Total stays in euros and only the texts are
    // converted.
    const Money total = CartForm->Logic.Total;
    ChooseCurrency(1);
    EXPECT_EQ(RowTexts(2)[2], "@ sFr 130,33");
    EXPECT_EQ(RowTexts(2)[3], "sFr 130,33");
    EXPECT_EQ(RowTexts(13)[2], "@ sFr 13,03");
    EXPECT_EQ(RowTexts(13)[3], "sFr 39,08"); // 23.97 converted as one amount
    EXPECT_EQ(CartForm->SumLabel->text(), AmtFormat(total, "CHF").c_str());
    EXPECT_EQ(CartForm->Logic.Total, total);
    EXPECT_EQ(CartItems[2].Price, 79.95L);
    ChooseCurrency(2);
    EXPECT_EQ(RowTexts(2)[3], "US$ 79,95");
    // The dollar amounts carry the same figures as the euro ones: 79,95 + 23,97 = 103,92.
    EXPECT_EQ(CartForm->SumLabel->text(), "US$ 103,92");
    CartForm->close();

    // a language switch selects EUR again, in the new language
    ChooseCurrency(1);
    // Francs were chosen just before, so index 0 afterwards comes from the switch and not from an
    // earlier state.
    SetLanguage(0);
    EXPECT_EQ(CartForm->CurrencyComboBox->currentIndex(), 0);
    EXPECT_EQ(CartForm->CurrencyComboBox->currentText().toStdString(), "EUR Euro (alle Kunden)");
    EXPECT_EQ(CartForm->CurrencyComboBox->count(), 3);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OrderWindowsTest, UnknownCurrencyIsReportedInTheErrorBox)
{
    // The search is case-sensitive, so the lower-case code is not found. The caller gets -1 in
    // addition to the message box.
    EXPECT_EQ(FindCurrency("eur"), -1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Währung nicht gefunden");
    EXPECT_EQ(boxes.boxes[0].style, unsigned(MB_ICONERROR | MB_OK));
    EXPECT_EQ(boxes.boxes[0].owner, nullptr); // the focused window owns it
}

TEST_F(OrderWindowsTest, AddToCartProposesOneMoreAndStoresTheNumberAsEntered)
{
    SetLanguage(0);
    CartItems[11].Count = 2;
    ModalScript modal;
    std::string proposed, product;
    // AddToCart shows two dialogs after each other, its own and, once confirmed, the cart. The two
    // steps are queued in that order.
    modal.steps.push_back([&](QDialog* d) {
        proposed = AddCartForm->NumEdit->text().toStdString();
        product = AddCartForm->ProductLabel->text().toStdString();
        // Focus and selection are checked next and keys are typed, all of which need the dialog to
        // be active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_TRUE(AddCartForm->NumEdit->hasFocus());
        // The proposal is selected as a whole, so typing replaces it. If it were not, the "3"
        // typed below would make 33.
        EXPECT_EQ(AddCartForm->NumEdit->selectedText(), "3");
        QTest::keyClicks(AddCartForm->NumEdit, "3"); // replaces the selection
        QTest::keyClick(AddCartForm->NumEdit, Qt::Key_Return); // OK is the default button
    });
    modal.steps.push_back([&](QDialog* d) {
        EXPECT_EQ(d, CartForm);
        EXPECT_EQ(CartForm->RowsShown(), std::vector<int>{11});
        CartForm->BackButton->click();
    });
    AddCartForm->AddToCart(11);
    EXPECT_EQ(proposed, "3");
    EXPECT_EQ(product, "Glyphora XXL");
    EXPECT_EQ(CartItems[11].Count, 3); // not 5
    EXPECT_EQ(modal.shown, (std::vector<QDialog*>{AddCartForm, CartForm}));

    // a product not in the cart proposes 1; any whole number is stored as it is
    modal.steps.push_back([&](QDialog*) {
        proposed = AddCartForm->NumEdit->text().toStdString();
        AddCartForm->NumEdit->setText("-4000");
        AddCartForm->OKButton->click();
    });
    modal.steps.push_back([](QDialog* d) { d->close(); });
    AddCartForm->AddToCart(1);
    EXPECT_EQ(proposed, "1");
    EXPECT_EQ(CartItems[1].Count, -4000);
    EXPECT_EQ(modal.leftOpen, 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OrderWindowsTest, AddToCartCancelledOrClosedOrRefusedChangesNothing)
{
    CartItems[13].Count = 2;
    ModalScript modal;
    // Four ways to end the dialog without a valid OK. Each must leave the count at 2 and Confirmed
    // false, which keeps the cart window from following.
    const std::vector<ModalScript::Step> endings = {
        [](QDialog*) { AddCartForm->CancelButton->click(); },
        [](QDialog*) { QTest::keyClick(AddCartForm->NumEdit, Qt::Key_Escape); },
        [](QDialog* d) { d->close(); }, // the close box
        // not a whole number: reported, the dialog stays open; then the close box
        [](QDialog* d) {
            // The leading blank is refused here, although the quantity field in the cart accepts
            // blanks around a number.
            AddCartForm->NumEdit->setText(" 4");
            AddCartForm->OKButton->click();
            EXPECT_TRUE(d->isVisible());
            d->close();
        },
    };
    for (const auto& ending : endings) {
        modal.steps.push_back(ending);
        AddCartForm->AddToCart(13);
        EXPECT_EQ(CartItems[13].Count, 2);
        EXPECT_FALSE(AddCartForm->Logic.Confirmed);
    }
    EXPECT_EQ(modal.shown, std::vector<QDialog*>(endings.size(), AddCartForm)); // no cart window
    EXPECT_EQ(modal.leftOpen, 0);
    // One box in all: only the refused number is reported, while cancelling and closing say
    // nothing.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"' 4' is not a valid integer value"});
}

TEST_F(OrderWindowsTest, EscapeIsTheCartsBackButtonAndLeavesTheLeaveDialogOpen)
{
    CartItems[2].Count = 1;
    ModalScript modal;
    modal.steps.push_back([](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    CartForm->ShowModal();
    // The leave dialog has no cancel button: only a choice ends it.
    modal.steps.push_back([](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        // The step goes on to click Button1, the return choice, as the dialog would otherwise stay
        // open.
        EXPECT_TRUE(d->isVisible());
        ExitCartForm->Button1->click();
    });
    // False keeps the program running, which is what the return choice asks for.
    EXPECT_FALSE(CartCloseGuard());
    EXPECT_EQ(modal.shown, (std::vector<QDialog*>{CartForm, ExitCartForm}));
    EXPECT_EQ(modal.leftOpen, 0);
}

TEST_F(OrderWindowsTest, ConfirmedZeroTakesTheProductOutAndTheCartSaysItIsEmpty)
{
    CartItems[7].Count = 1;
    ModalScript modal;
    // Only one step is queued although two dialogs appear: the cart finds itself empty, says so
    // and closes without help.
    modal.steps.push_back([](QDialog*) {
        AddCartForm->NumEdit->setText("0");
        AddCartForm->OKButton->click();
    });
    AddCartForm->AddToCart(7);
    EXPECT_TRUE(CartIsEmpty());
    EXPECT_EQ(modal.shown, (std::vector<QDialog*>{AddCartForm, CartForm}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Ihr Einkaufskorb ist leer"});
    EXPECT_EQ(modal.hiddenWhileModal + modal.leftOpen, 0);
}

TEST_F(OrderWindowsTest, CloseGuardOnEveryChoice)
{
    // empty cart: no dialog
    ModalScript modal;
    // True lets the program end at once, with no step queued because no dialog may appear.
    EXPECT_TRUE(CartCloseGuard());
    EXPECT_TRUE(modal.shown.empty());

    CartItems[2].Count = 1;
    const struct {
        const char* name;
        ModalScript::Step answer;
        bool closes;
        bool cartShown;
    } cases[] = {
        {"return", [](QDialog*) { ExitCartForm->Button1->click(); }, false, false},
        {"cart", [](QDialog*) { ExitCartForm->Button2->click(); }, false, true},
        {"quit", [](QDialog*) { ExitCartForm->Button3->click(); }, true, false},
        // after "quit" above: the choice of an earlier showing does not count
        {"close box", [](QDialog* d) { d->close(); }, false, false},
    };
    for (const auto& c : cases) {
        // Cleared for each case, since the list of shown dialogs is compared as a whole.
        modal.shown.clear();
        modal.steps.push_back(c.answer);
        // The choice of the cart opens it from within the guard, so a second step must be waiting
        // before the guard is called. The guard then returns false once the cart is closed.
        if (c.cartShown)
            modal.steps.push_back([](QDialog* d) {
                EXPECT_EQ(CartForm->RowsShown(), std::vector<int>{2});
                d->close();
            });
        EXPECT_EQ(CartCloseGuard(), c.closes) << c.name;
        std::vector<QDialog*> expected{ExitCartForm};
        if (c.cartShown)
            expected.push_back(CartForm);
        EXPECT_EQ(modal.shown, expected) << c.name;
        EXPECT_EQ(CartItems[2].Count, 1) << c.name; // the cart is kept while the program runs
    }
    EXPECT_EQ(modal.leftOpen, 0);
}

TEST_F(OrderWindowsTest, DialogFontsAdaptedAtCreation)
{
    // The old windows go first because assigning make_unique directly would build the new set
    // while the old one still existed, and both use the same globals.
    windows.reset();
    // Filled before the windows are built, because the fonts are adapted during creation and a
    // later change would not reach them.
    SetDialogFontCache({.dialogTested = true, .dialogAvailable = true, .dialogFontName = "Tahoma"});
    windows = std::make_unique<TOrderWindows>(nullptr);
    for (QWidget* w : {static_cast<QWidget*>(AddCartForm), static_cast<QWidget*>(CartForm),
                       static_cast<QWidget*>(ExitCartForm), static_cast<QWidget*>(PrtCartForm)})
        EXPECT_EQ(DesignFace(w), "Tahoma");
    EXPECT_EQ(DesignFace(PrtCartForm->InfoLabel), "Tahoma"); // was Small Fonts
    // Only the face is replaced; the small size of 9 pixels and the bold style of other labels
    // stay as designed.
    EXPECT_EQ(PrtCartForm->InfoLabel->font().pixelSize(), 9);
    EXPECT_TRUE(PrtCartForm->Label1->font().bold());
    EXPECT_EQ(DesignFace(CartForm->InfoLabel), "Tahoma"); // was Small Fonts
    EXPECT_EQ(CartForm->InfoLabel->font().pixelSize(), 9);
    // A label designed in Arial keeps its face, so not all fonts are replaced by the dialog font.
    EXPECT_EQ(DesignFace(CartForm->Label22), "Arial");
    EXPECT_TRUE(CartForm->SumLabel->font().bold());
    EXPECT_EQ(DesignFace(CartForm->SumLabel), "Tahoma");
}

} // namespace
