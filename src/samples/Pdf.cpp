#include "samples/Pdf.h"

#include "core/CdLayout.h"
#include "core/Globals.h"
#include "core/Texts.h"
#include "core/Vendor.h"
#include "files/MediaPath.h"
#include "platform/Platform.h"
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

TPdfForm* PdfForm = nullptr;

namespace {

constexpr int PageItemHeight = 146;
constexpr int ScreenReserve = 96; // of the screen's height, left free by the window
constexpr int ListBottomGap = 32; // between the list and the window's lower edge
constexpr char16_t Escape = 27;
constexpr char16_t Return = 13;

// The window's messages.
enum class T {
    NoAcrobat,   // Windows: no viewer registered; %1 the reader's download page
    NoPdfViewer, // elsewhere: no default application for PDF documents
};

const char* Text(T text)
{
    switch (text) {
    case T::NoAcrobat:
        return GermanOrEnglish("Der Adobe Acrobat Reader, der zur Anzeige dieses Dokuments "
                               "erforderlich ist, ist auf Ihrem System nicht installiert. Sie "
                               "können ihn unter %1 kostenlos herunterladen.",
                               "Adobe Acrobat Reader is required to display this document but "
                               "cannot be found on your computer. Please download a free copy "
                               "of Acrobat Reader at %1");
    case T::NoPdfViewer:
        return GermanOrEnglish("Zur Anzeige dieses Dokuments ist ein PDF-Betrachter "
                               "erforderlich, der auf Ihrem System nicht installiert ist. "
                               "Installieren Sie zum Beispiel das Debian-Paket evince "
                               "(sudo apt-get install evince).",
                               "A PDF viewer is required to display this document but none is "
                               "installed on your computer. Install one, for example the Debian "
                               "package evince (sudo apt-get install evince).");
    }
    return "";
}

// The advice fits the system: the reader's download page on Windows, a
// package of the distribution elsewhere.
std::string NoViewerText()
{
    if (CurrentPlatform().GetVersion().platformId == VerPlatformOther)
        return Text(T::NoPdfViewer);
    return FormatText(Text(T::NoAcrobat), {GermanOrEnglish(Vendor::PdfReaderDownloadGerman,
                                                           Vendor::PdfReaderWeb)});
}

} // namespace

TPdfForm::TPdfForm(QWidget* parent)
    : TForm(parent, {.clientSize = {615, 449}, .color = Qt::white, .fontPixels = 11}),
      pagePictures_(SamplePageCount)
{
    RegisterAs(PdfForm);
    Label1 = new TLabel(this);
    Label1->move(8, 8);
    ListBox = new TListBox(this);
    ListBox->setGeometry(8, 32, 597, 408);
    ListBox->setFrameShape(QFrame::NoFrame);
    ListBox->SetItemHeight(PageItemHeight);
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
    setWindowTitle(Q("Glyphora Euro Edition: type samples"));
    Label1->SetCaption(Q("Click on a sample page to view it:"));
}

void TPdfForm::SetGerman()
{
    setWindowTitle(Q("Schriftmuster"));
    Label1->SetCaption(
        Q("Bitte klicken Sie auf die gewünschte Schriftmusterseite, um diese anzuzeigen:"));
}

// --- creation and showing -------------------------------------------------------

void TPdfForm::FormCreate() { AdaptWindowFonts(this); }

void TPdfForm::FormShow()
{
    {
        const QSignalBlocker quiet(ListBox); // refilling is no click
        ListBox->clear();
        for (int page = 1; page <= SamplePageCount; ++page)
            ListBox->addItem(QString::number(page));
    }
    FitToScreen();
}

void TPdfForm::FitToScreen()
{
    const QScreen* s = screen();
    if (!s)
        return;
    const int outerHeight = s->geometry().height() - ScreenReserve;
    SetOuterHeight(outerHeight);
    ListBox->resize(ListBox->width(), outerHeight - ListBox->y() - ListBottomGap);
}

// --- the list -------------------------------------------------------------------

void TPdfForm::ListBoxDrawItem(QPainter& canvas, int index, const QRect& rect,
                               TOwnerDrawState state)
{
    // The item's background is left as it is: only the picture is drawn.
    if (index < 0 || index >= ListBox->count())
        return;
    const std::string picture = PictureForColorDepth(SamplePagePictures(index + 1));
    const QSize size = pagePictures_.Draw(canvas, picture, rect.top()).size;
    if (size.isEmpty() || !state.selected)
        return;
    // A red frame inside the item over the picture's rows.
    const QRect drawn(QPoint(0, rect.top()), size);
    const int left = 2;
    const int right = rect.right() + 1 - 2;
    QPen pen(Qt::red, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    canvas.setPen(pen);
    canvas.setBrush(Qt::NoBrush);
    const QPoint outline[] = {{left, drawn.top() + 1},
                              {right, drawn.top() + 1},
                              {right, drawn.bottom()},
                              {left, drawn.bottom()}};
    canvas.drawPolygon(outline, 4);
}

void TPdfForm::ListBoxClick()
{
    const int index = ListBox->currentRow();
    if (index < 0)
        return;
    if (OpenPdfInViewer(SamplePageDocument(index + 1)))
        return;
    ProgramMessageBox(this, NoViewerText(), MB_ICONERROR | MB_OK);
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
    else if ((key == QChar(Return) || key == QChar(u' ')) && !ListBox->selectedItems().isEmpty())
        ListBoxClick();
}

bool TPdfForm::eventFilter(QObject* watched, QEvent* event)
{
    // The list's own key handling passes neither Escape nor Return on as a
    // character (Space it does).
    if (watched == ListBox && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        QChar character;
        if (key->key() == Qt::Key_Escape)
            character = QChar(Escape);
        else if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            character = QChar(Return);
        if (!character.isNull()) {
            RunHandler([this, character] { ListBoxKeyPress(character); });
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

// --- the viewer -----------------------------------------------------------------

bool OpenPdfInViewer(const std::string& fileName)
{
    Platform& platform = CurrentPlatform();
    const std::string viewer = platform.PdfViewer();
    if (viewer.empty())
        return false;
    TWaitCursor starting;
    platform.StartPdfViewer(viewer, MediaPath(MediaRoot + fileName));
    return true;
}
