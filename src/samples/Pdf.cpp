/*
 * Builds the sample pages window and turns input on its list into opened documents. A click
 * arrives as a list signal; a key comes through the list's KeyPress signal or, for Escape and
 * Return, through the event filter. Escape closes the window, while the rest goes through PdfLogic
 * to CarryOut, which opens the document or reports that no viewer is registered. The list is
 * filled and sized in FormShow, not in the constructor.
 */
#include "samples/Pdf.h"

#include "core/CdLayout.h"
#include "core/Globals.h"
#include "samples/OpenPdf.h"
#include "samples/PdfLogic.h"
#include "ui/ColorDepth.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"
#include "ui/Dialogs.h"
#include "ui/WaitCursor.h"
#include "ui/zkImgMan.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>

#include <functional>

TPdfForm* PdfForm = nullptr;

namespace {

constexpr char16_t Escape = 27;
constexpr char16_t Return = 13;

} // namespace

TPdfForm::TPdfForm(QWidget* parent)
    : TForm(parent, {.clientSize = {615, 449}, .color = Qt::white, .fontPixels = 11}),
      pagePictures_(PdfLogic::ItemCount)
{
    RegisterAs(PdfForm);
    Label1 = new TLabel(this);
    Label1->move(8, 8);
    ListBox = new TListBox(this);
    ListBox->setGeometry(8, 32, 597, 408);
    ListBox->setFrameShape(QFrame::NoFrame);
    ListBox->SetItemHeight(PdfLogic::ItemHeight);
    ListBox->SetDrawItem([this](QPainter& c, int i, const QRect& r, TOwnerDrawState s) {
        ListBoxDrawItem(c, i, r, s);
    });
    // The list's own key handling does not pass Escape on as a character.
    ListBox->installEventFilter(this);
    SetGerman();

    connect(ListBox, &QListWidget::itemClicked, this, Handler(&TPdfForm::ListBoxClick));
    connect(ListBox, &TListBox::KeyPress, this, Handler(&TPdfForm::ListBoxKeyPress));
    FinishCreation();
}

// --- texts ----------------------------------------------------------------------

void TPdfForm::SetEnglish()
{
    setWindowTitle(Q(PdfLogic::Title(1)));
    Label1->SetCaption(Q(PdfLogic::Prompt(1)));
}

void TPdfForm::SetGerman()
{
    setWindowTitle(Q(PdfLogic::Title(0)));
    Label1->SetCaption(Q(PdfLogic::Prompt(0)));
}

// --- creation and showing -------------------------------------------------------

void TPdfForm::FormCreate() { AdaptWindowFonts(this); }

void TPdfForm::FormShow()
{
    CheckImageLibrary(); // at the first showing: whether the pages' pictures can be drawn
    {
        const QSignalBlocker quiet(ListBox); // refilling is no click
        ListBox->clear();
        for (int item = 0; item < PdfLogic::ItemCount; ++item)
            ListBox->addItem(Q(PdfLogic::ItemText(item)));
    }
    FitToScreen();
}

void TPdfForm::FitToScreen()
{
    const QScreen* s = screen();
    if (!s)
        return;
    // The screen's whole geometry counts here, panels and taskbars included; only the reserve that
    // OuterHeight subtracts keeps the window shorter than the screen.
    const int outerHeight = PdfLogic::OuterHeight(s->geometry().height());
    SetOuterHeight(outerHeight);
    ListBox->resize(ListBox->width(), PdfLogic::ListHeight(outerHeight, ListBox->y()));
}

// --- the list -------------------------------------------------------------------

void TPdfForm::ListBoxDrawItem(QPainter& canvas, int index, const QRect& rect,
                               TOwnerDrawState state)
{
    // The item's background is left as it is: only the picture is drawn.
    if (index < 0 || index >= ListBox->count())
        return;
    const std::string picture = PictureForColorDepth(PdfLogic::ItemPicture(index));
    // The returned size gives the frame below its height, so the frame follows the picture and not
    // the item's fixed height.
    const QSize size = pagePictures_.Draw(canvas, picture, rect.top()).size;
    if (size.isEmpty() || !state.selected)
        return;
    // A red frame inside the item over the picture's rows.
    const QRect drawn(QPoint(0, rect.top()), size);
    const int left = 2;
    // QRect::right() is the last column inside the rectangle, so adding 1 gives the outer edge
    // before the inset of 2 is taken off, as on the left. For an item 597 wide starting at 0,
    // right() is 596 and the line runs at 595.
    const int right = rect.right() + 1 - 2;
    QPen pen(Qt::red, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    canvas.setPen(pen);
    // drawPolygon fills its shape with the current brush, so a brush left on the painter would
    // cover the picture just drawn.
    canvas.setBrush(Qt::NoBrush);
    const QPoint outline[] = {{left, drawn.top() + 1},
                              {right, drawn.top() + 1},
                              {right, drawn.bottom()},
                              {left, drawn.bottom()}};
    canvas.drawPolygon(outline, 4);
}

void TPdfForm::ListBoxClick() { CarryOut(PdfLogic::Click(ListBox->currentRow())); }

void TPdfForm::CarryOut(const TPdfOutcome& outcome)
{
    if (outcome.action != TPdfAction::OpenPage)
        return;
    // The cursor object lives just as long as the call to start, so it is gone once the launch has
    // returned.
    const auto waiting = [](const std::function<void()>& start) {
        TWaitCursor starting;
        start();
    };
    // False means only that no viewer is registered, so a launch that fails does not bring up the
    // message below.
    if (OpenPdfInViewer(outcome.document, waiting))
        return;
    ProgramMessageBox(this, PdfLogic::NoViewerText(), MB_ICONERROR | MB_OK);
}

// --- keys -----------------------------------------------------------------------

void TPdfForm::FormKeyPress(QChar key)
{
    if (key == QChar(Escape))
        close();
}

// Return and Space open the selected page, as a click does; without a
// selected page they do nothing.
void TPdfForm::ListBoxKeyPress(QChar key)
{
    if (key == QChar(Escape))
        close();
    else
        CarryOut(PdfLogic::KeyPress(key.unicode(), ListBox->currentRow(),
                                    !ListBox->selectedItems().isEmpty()));
}

bool TPdfForm::eventFilter(QObject* watched, QEvent* event)
{
    // The list's own key handling passes neither Escape nor Return on as a
    // character (Space it does).
    if (watched == ListBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as
        // plain. Return with Shift, Ctrl or Alt is left to the list, whereas Escape is taken with
        // any modifier.
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        QChar character;
        if (key->key() == Qt::Key_Escape)
            character = QChar(Escape);
        else if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            character = QChar(Return);
        if (!character.isNull()) {
            RunHandler([this, character] { ListBoxKeyPress(character); });
            // Returning true ends the event here, so the list does not handle the same key a
            // second time.
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}
