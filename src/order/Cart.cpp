#include "order/Cart.h"

#include "core/TextUtils.h"
#include "core/Texts.h"
#include "order/CartItems.h"
#include "order/OrderTexts.h"
#include "order/Prtcart.h"
#include "order/StrToInt.h"
#include "order/zkEuro.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

TCartForm* CartForm = nullptr;

namespace {

// The product row a row control belongs to.
const char* const RowProperty = "cartRow";

// The total's label in the design: its left edge and width.
constexpr int SumLabelLeft = 344;
constexpr int SumLabelWidth = 89;

int RowOf(const QObject* control)
{
    return control->property(RowProperty).toInt();
}

} // namespace

struct TCartTexts {
    const char* caption;
    const char* label1;
    const char* label3;
    const char* infoLabel;
    const char* label4;
    const char* printButton;
    const char* backButton;
};

namespace {

constexpr TCartTexts EnglishTexts = {
    "What's in your shopping cart",
    "The following items are in your shopping cart right now:",
    "Total:",
    "plus shipping && handling (see next page)",
    "Select currency:",
    "C&ontinue...",
    "&Close",
};

constexpr TCartTexts GermanTexts = {
    "Ihr Einkaufskorb",
    "In Ihrem Einkaufskorb befinden sich gegenwärtig folgende Artikel:",
    "Summe:",
    "zzgl. Versandkosten (siehe nächste Seite)",
    "Beträge anzeigen in",
    "&Weiter...",
    "S&chließen",
};

// The same in both languages.
const char* const PricesNote = "Alle Preise inkl. Mehrwertsteuer zzgl. Versandkosten";
const char* const RemoveCaption = "Entfernen";

constexpr int DesignScrollRange = 300;

QFont PixelFont(const char* family, int pixels)
{
    QFont font(Q(family));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TCartForm::TCartForm(QWidget* parent)
    : TForm(parent, {.clientSize = {535, 397}, .color = Qt::white, .fontPoints = 8})
{
    RegisterAs(CartForm);
    CreateDesignControls();
    FinishCreation();
}

void TCartForm::CreateDesignControls()
{
    Label1 = NewLabel(this, 16, 16);

    Panel1 = new TPanel(this);
    Panel1->setGeometry(16, 40, 502, 241);
    // lowered outer and raised inner bevel
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(0);

    ScrollBox = new QScrollArea(Panel1);
    ScrollBox->setGeometry(8, 8, 478, 225);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setWidgetResizable(false);
    ScrollBox->viewport()->setAutoFillBackground(false);
    rows_ = new QWidget;
    rows_->resize(ScrollBox->width(), DesignScrollRange);
    ScrollBox->setWidget(rows_);

    Label4 = NewLabel(this, 16, 288);
    CurrencyComboBox = new QComboBox(this);
    CurrencyComboBox->setGeometry(16, 304, 273, 21);

    Label3 = NewLabel(this, 296, 288);
    SumLabel = NewLabel(this, SumLabelLeft, 288);
    SumLabel->SetAutoSize(false);
    SumLabel->resize(SumLabelWidth, 13);
    SumLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont bold = font();
    bold.setBold(true);
    SumLabel->setFont(bold);

    Label22 = NewLabel(this, 297, 305);
    Label22->setFont(PixelFont("Arial", 9));
    Label22->SetCaption(Q(PricesNote));

    InfoLabel = NewLabel(this, 297, 314);
    InfoLabel->SetAutoSize(false);
    InfoLabel->resize(225, 12);
    InfoLabel->setWordWrap(true);
    InfoLabel->setFont(PixelFont("Small Fonts", 9));

    PrintButton = new QPushButton(this);
    PrintButton->setGeometry(67, 360, 185, 25);
    PrintButton->setDefault(true);
    BackButton = new QPushButton(this);
    BackButton->setGeometry(267, 360, 185, 25);

    removed_ = new QWidget(this);
    removed_->hide();

    ApplyTexts(GermanTexts); // the design's texts, until the language is known

    connect(CurrencyComboBox, &QComboBox::activated, this,
            Handler(&TCartForm::CurrencyComboBoxChange));
    connect(BackButton, &QPushButton::clicked, this, Handler(&TCartForm::BackButtonClick));
    SetCancelButton(BackButton);
    connect(PrintButton, &QPushButton::clicked, this, Handler(&TCartForm::PrintButtonClick));
}

// --- texts --------------------------------------------------------------------

void TCartForm::ApplyTexts(const TCartTexts& texts)
{
    setWindowTitle(Q(texts.caption));
    Label1->SetCaption(Q(texts.label1));
    Label3->SetCaption(Q(texts.label3));
    InfoLabel->SetCaption(Q(texts.infoLabel));
    Label4->SetCaption(Q(texts.label4));
    PrintButton->setText(Q(texts.printButton));
    BackButton->setText(Q(texts.backButton));
}

void TCartForm::SetEnglish()
{
    ApplyTexts(EnglishTexts);
    FillCurrencies();
}

void TCartForm::SetGerman()
{
    ApplyTexts(GermanTexts);
    FillCurrencies();
}

void TCartForm::FillCurrencies()
{
    CurrencyComboBox->clear();
    for (const std::string& item : GetCurrencyList())
        CurrencyComboBox->addItem(Q(item));
    CurrencyComboBox->setCurrentIndex(0);
}

std::string TCartForm::AmtFormat(Money value) const
{
    return ::AmtFormat(value, CurrencyComboBox->currentText().toStdString());
}

// --- creation, showing, hiding ------------------------------------------------

void TCartForm::FormCreate()
{
    AdaptDialogFonts(this);
    FillCurrencies();
}

void TCartForm::FormShow()
{
    ClosePending = false;
    CreateControls();
}

void TCartForm::FormHide() { DeleteControls(); }

void TCartForm::hideEvent(QHideEvent* event)
{
    TForm::hideEvent(event);
    if (!event->spontaneous())
        RunHandler([this] { FormHide(); });
}

void TCartForm::FormPaint()
{
    // Not from inside the painting: once it is over.
    if (ClosePending)
        QTimer::singleShot(0, this, [this] {
            if (ClosePending && isVisible())
                close();
        });
}

void TCartForm::paintEvent(QPaintEvent* event)
{
    TForm::paintEvent(event);
    RunHandler([this] { FormPaint(); });
}

void TCartForm::CloseWhenShown()
{
    // Closing inside the showing would hide the window before its modal loop
    // runs, and nothing would end that loop: the close waits for the showing.
    // A later showing that finds products clears ClosePending, and a close
    // still waiting then leaves it alone.
    WhenShown([this] {
        if (ClosePending)
            close();
    });
}

// --- the rows -----------------------------------------------------------------

void TCartForm::CreateControls()
{
    Total = 0;
    int y = 10;
    QWidget* previous = nullptr;
    for (int row = FirstCartRow; row <= LastCartRow; ++row) {
        const TCart& item = CartItems[row];
        if (item.Count == 0)
            continue;
        const Money amount = static_cast<Money>(item.Count) * item.Price;

        auto* quantity = new QLineEdit(rows_);
        quantity->setProperty(RowProperty, row);
        quantity->setText(QString::number(item.Count)); // not an edit: no EditOnChange
        quantity->setGeometry(4, y, 30, quantity->sizeHint().height());
        connect(quantity, &QLineEdit::textEdited, this,
                [this, quantity] { RunHandler([&] { EditOnChange(quantity); }); });

        auto* name = NewLabel(rows_, 40, y + 3);
        name->SetCaption(Q(std::string(item.Name)));
        auto* price = NewLabel(rows_, 260, y + 3);
        price->SetCaption(Q(GermanOrEnglish("à ", "@ ") + AmtFormat(item.Price)));
        auto* lineAmount = NewLabel(rows_, 342, y + 3);
        lineAmount->SetCaption(Q(AmtFormat(amount)));

        auto* remove = new QPushButton(Q(RemoveCaption), rows_);
        remove->setProperty(RowProperty, row);
        remove->setGeometry(420, y, 55, 22);
        connect(remove, &QPushButton::clicked, this,
                [this, remove] { RunHandler([&] { BtnOnClick(remove); }); });

        for (QWidget* w : {static_cast<QWidget*>(quantity), static_cast<QWidget*>(name),
                           static_cast<QWidget*>(price), static_cast<QWidget*>(lineAmount),
                           static_cast<QWidget*>(remove)})
            w->show();
        // The rows come first when tabbing through the window.
        if (previous)
            QWidget::setTabOrder(previous, quantity);
        QWidget::setTabOrder(quantity, remove);
        previous = remove;

        Total += amount;
        y += quantity->height() + 4;
        rows_->resize(rows_->width(), y);
    }
    if (previous) {
        QWidget::setTabOrder(previous, CurrencyComboBox);
        QWidget::setTabOrder(CurrencyComboBox, PrintButton);
        QWidget::setTabOrder(PrintButton, BackButton);
    }
    ShowTotal();
    if (!previous) {
        ProgramMessageBox(this, OrderText(TOrderText::CartEmpty), MB_ICONINFORMATION | MB_OK);
        ClosePending = true;
        CloseWhenShown();
    }
    PrintButton->setEnabled(previous != nullptr);
}

void TCartForm::ShowTotal()
{
    // The whole amount is always seen: a total wider than the design's label
    // grows to the left, its right edge staying where the design has it; the
    // sign and the currency are never cut off.
    const QString text = Q(AmtFormat(Total));
    SumLabel->SetCaption(text);
    const int right = SumLabelLeft + SumLabelWidth;
    const int width = std::max(SumLabelWidth, SumLabel->fontMetrics().horizontalAdvance(text) + 1);
    SumLabel->setGeometry(right - width, SumLabel->y(), width, SumLabel->height());
}

void TCartForm::DeleteControls()
{
    // A removed control may still be busy (the field whose change rebuilds the
    // rows): it leaves the scroll box at once and is released once the event
    // that is running has ended; the window releases what is left with itself.
    while (true) {
        const QList<QWidget*> controls =
            rows_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (controls.isEmpty())
            break;
        QWidget* first = controls.front();
        first->hide();
        first->setParent(removed_);
        first->deleteLater();
    }
}

QLineEdit* TCartForm::QuantityField(int row) const
{
    for (QLineEdit* field : rows_->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (RowOf(field) == row)
            return field;
    return nullptr;
}

std::vector<int> TCartForm::RowsShown() const
{
    std::vector<int> rows;
    for (QLineEdit* field : rows_->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        rows.push_back(RowOf(field));
    return rows;
}

void TCartForm::EditOnChange(QLineEdit* sender)
{
    const int row = RowOf(sender);
    const std::string text = TrimText(sender->text().toStdString());
    if (text.empty()) {
        CartItems[row].Count = 0;
    } else {
        std::int32_t count = StrToInt(text); // not a whole number: reported, nothing changes
        if (count < 0 || count > 999)
            count = 1;
        CartItems[row].Count = count;
    }
    DeleteControls();
    CreateControls();
    if (QLineEdit* field = QuantityField(row)) {
        field->setFocus();
        field->deselect();
        field->setCursorPosition(static_cast<int>(field->text().size()));
    }
}

void TCartForm::BtnOnClick(QPushButton* sender)
{
    CartItems[RowOf(sender)].Count = 0;
    DeleteControls();
    CreateControls();
}

void TCartForm::CurrencyComboBoxChange()
{
    DeleteControls();
    CreateControls();
}

void TCartForm::BackButtonClick() { close(); }

void TCartForm::PrintButtonClick()
{
    PrtCartForm->GoodsTotal = Total;
    const int answer = ProgramMessageBox(this, OrderText(TOrderText::GermanAddressQuestion),
                                         MB_ICONQUESTION | MB_YESNO);
    PrtCartForm->GermanAddress = answer == IDYES;
    PrtCartForm->ShowModal();
    if (PrtCartForm->Printed) // printed, and the cart emptied
        close();
}
