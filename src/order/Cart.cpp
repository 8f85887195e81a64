#include "order/Cart.h"

#include "order/OrderTexts.h"
#include "order/Prtcart.h"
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
    QFont bold = DesignFontOf(this);
    bold.setBold(true);
    SetDesignFont(SumLabel, bold);

    Label22 = NewLabel(this, 297, 305);
    SetDesignFont(Label22, PixelFont("Arial", 9));
    Label22->SetCaption(Q(TCartLogic::PricesNote()));

    InfoLabel = NewLabel(this, 297, 314);
    InfoLabel->SetAutoSize(false);
    InfoLabel->resize(225, 12);
    InfoLabel->setWordWrap(true);
    SetDesignFont(InfoLabel, PixelFont("Small Fonts", 9));

    PrintButton = new QPushButton(this);
    PrintButton->setGeometry(67, 360, 185, 25);
    PrintButton->setDefault(true);
    BackButton = new QPushButton(this);
    BackButton->setGeometry(267, 360, 185, 25);

    removed_ = new QWidget(this);
    removed_->hide();

    ApplyTexts(TCartLogic::Texts(false)); // the design's texts, until the language is known

    // The logic follows the choice, whoever makes it; only the user's choice
    // shows the rows anew.
    connect(CurrencyComboBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { Logic.SelectCurrency(index); });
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
    ApplyTexts(TCartLogic::Texts(true));
    FillCurrencies();
}

void TCartForm::SetGerman()
{
    ApplyTexts(TCartLogic::Texts(false));
    FillCurrencies();
}

void TCartForm::FillCurrencies()
{
    CurrencyComboBox->clear();
    for (const std::string& item : Logic.CurrencyItems())
        CurrencyComboBox->addItem(Q(item));
    CurrencyComboBox->setCurrentIndex(0);
}

// --- creation, showing, hiding ------------------------------------------------

void TCartForm::FormCreate()
{
    AdaptDialogFonts(this);
    FillCurrencies();
}

void TCartForm::FormShow()
{
    Logic.ClosePending = false;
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
    if (Logic.ClosePending)
        QTimer::singleShot(0, this, [this] {
            if (Logic.ClosePending && isVisible())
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
        if (Logic.ClosePending)
            close();
    });
}

// --- the rows -----------------------------------------------------------------

void TCartForm::CreateControls()
{
    const std::vector<TCartRowView> shown = Logic.BuildRows();
    int y = 10;
    QWidget* previous = nullptr;
    for (const TCartRowView& row : shown) {
        auto* quantity = new QLineEdit(rows_);
        quantity->setProperty(RowProperty, row.Row);
        quantity->setText(Q(row.Quantity)); // not an edit: no EditOnChange
        quantity->setGeometry(4, y, 30, quantity->sizeHint().height());
        connect(quantity, &QLineEdit::textEdited, this,
                [this, quantity] { RunHandler([&] { EditOnChange(quantity); }); });

        auto* name = NewLabel(rows_, 40, y + 3);
        name->SetCaption(Q(row.Name));
        auto* price = NewLabel(rows_, 260, y + 3);
        price->SetCaption(Q(row.UnitPrice));
        auto* lineAmount = NewLabel(rows_, 342, y + 3);
        lineAmount->SetCaption(Q(row.Amount));

        auto* remove = new QPushButton(Q(TCartLogic::RemoveCaption()), rows_);
        remove->setProperty(RowProperty, row.Row);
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

        y += quantity->height() + 4;
        rows_->resize(rows_->width(), y);
    }
    if (previous) {
        QWidget::setTabOrder(previous, CurrencyComboBox);
        QWidget::setTabOrder(CurrencyComboBox, PrintButton);
        QWidget::setTabOrder(PrintButton, BackButton);
    }
    ShowTotal();
    if (shown.empty()) {
        ProgramMessageBox(this, OrderText(TOrderText::CartEmpty), MB_ICONINFORMATION | MB_OK);
        Logic.ClosePending = true;
        CloseWhenShown();
    }
    PrintButton->setEnabled(!shown.empty());
}

void TCartForm::ShowTotal()
{
    // The whole amount is always seen: a total wider than the design's label
    // grows to the left, its right edge staying where the design has it; the
    // sign and the currency are never cut off.
    const QString text = Q(Logic.TotalText());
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
    TCartLogic::EditQuantity(row, sender->text().toStdString()); // no whole number: reported, nothing changes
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
    TCartLogic::Remove(RowOf(sender));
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
    PrtCartForm->Logic.GoodsTotal = Logic.Total;
    const int answer = ProgramMessageBox(this, OrderText(TOrderText::GermanAddressQuestion),
                                         MB_ICONQUESTION | MB_YESNO);
    PrtCartForm->Logic.GermanAddress = answer == IDYES;
    PrtCartForm->ShowModal();
    if (PrtCartForm->Logic.Printed) // printed, and the cart emptied
        close();
}
