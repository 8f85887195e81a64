/*
 * Builds and runs the font installation window: a notebook of three pages, each with a font list,
 * a sample picture over a coloured backdrop, and install and close buttons. Decisions lie in Logic
 * (TFontInstLogic), while this code owns the widgets: FormActivate fetches the lists, Clicked
 * turns a control into an action, and RunInstallation carries out an installation behind a
 * progress dialog. The pages share one set of code, chosen by FontGroup, and the handlers only add
 * their page. Each list item carries its raw text beside the visible one, and that raw text is
 * what Logic is asked with. The selected rows decide what is installed, the current row which
 * sample is painted.
 */
#include "fonts/FontInst.h"

#include "core/Globals.h"
#include "fonts/FontInstall.h"
#include "fonts/FontInstTexts.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"
#include "ui/Dialogs.h"
#include "ui/WaitCursor.h"
#include "ui/zkImgMan.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

TFontInstForm* FontInstForm = nullptr;

namespace {

QColor ToColor(TRgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// The item data slot for the undecoded bytes of an item's text. The visible text is a UTF-8
// conversion of them and must not be used for lookups in Logic.
constexpr int RawTextRole = Qt::UserRole;

// Puts one language's captions on the window. Needs the controls from CreateControls, since it
// uses their pointers unchecked, and relies on the tabs standing in the same order as
// captions.tabs.
void ShowCaptions(TFontInstForm& form, const TFontWindowCaptions& captions)
{
    form.setWindowTitle(Q(captions.caption));
    for (int page = 0; page < TFontInstLogic::PageCount; ++page)
        form.TabbedNotebook1->setTabText(page, Q(captions.tabs[page]));
    for (QPushButton* b :
         {form.InstallMainButton, form.InstallSerialsButton, form.PrintworksInstallButton})
        b->setText(Q(captions.install));
    for (QPushButton* b : {form.Button3, form.Button1, form.PrintworksCloseButton})
        b->setText(Q(captions.close));
}

} // namespace

// --- TFontListBox ---------------------------------------------------------------

TFontListBox::TFontListBox(QWidget* parent) : TListBox(parent)
{
    // Several rows can be selected at once, and RunInstallation takes all of them. The current row
    // is separate from the selection: it can lie on a row that is not selected.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// Gives the bytes that AddItem was passed, unconverted. An index outside the list, such as a
// current row of -1, makes item() return null and yields an empty string.
std::string TFontListBox::RawItemText(int index) const
{
    const QListWidgetItem* it = item(index);
    if (!it)
        return {};
    return it->data(RawTextRole).toByteArray().toStdString();
}

// Stores the text twice: converted from code page 1252 for display, and as raw bytes for Logic.
// The bytes are set before the item joins the list, so no listed row lacks them. The list owns the
// item from addItem on and deletes it in clear().
void TFontListBox::AddItem(const std::string& rawText)
{
    auto* it = new QListWidgetItem(Q(Cp1252ToUtf8(rawText)));
    it->setData(RawTextRole, QByteArray::fromStdString(rawText));
    addItem(it);
}

// --- the window -----------------------------------------------------------------

TFontInstForm::TFontInstForm(QWidget* parent) : TForm(parent, {.clientSize = {630, 475}})
{
    RegisterAs(FontInstForm);
    // The handlers and the caption code use the control pointers without null checks, so the
    // controls are made before the creation is finished.
    CreateControls();
    FinishCreation();
}

void TFontInstForm::CreateControls()
{
    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setGeometry(4, 8, 624, 461);
    QFont tabFont(Q("MS Sans Serif"));
    tabFont.setPointSize(8);
    SetDesignFont(TabbedNotebook1->tabBar(), tabFont);
    QPalette tabPal = TabbedNotebook1->tabBar()->palette();
    // Tab captions may be drawn with either palette role depending on the style; giving WindowText
    // the colour of ButtonText makes both the same.
    tabPal.setColor(QPalette::WindowText, tabPal.color(QPalette::ButtonText));
    TabbedNotebook1->tabBar()->setPalette(tabPal);

    struct PageControls {
        TShape* shape;
        TPaintBox* paintBox;
        TFontListBox* list;
        QPushButton* install;
        QPushButton* close;
    };
    // Builds one page and returns its widgets, which the caller then stores in the members. The
    // order of the calls fixes the tab indexes (0 Main, 1 Serials, 2 Printworks) that the button
    // arrays and keyPressEvent count on. The page starts without a parent; addTab hands it to the
    // notebook, and the controls belong to the page.
    auto newPage = [this](FontGroup group, int listWidth, int closeLeft) {
        auto* p = new QWidget;
        PageControls c;
        c.shape = new TShape(p);
        c.shape->setGeometry(218, 8, 387, 410);
        c.shape->SetBrushColor(ToColor(TFontInstLogic::DesignedBackdrop(group)));
        c.shape->SetPenColor(Qt::black);
        c.paintBox = new TPaintBox(p);
        // One pixel inside the shape on every side: the shape spans 218 to 605 across, the paint
        // box 219 to 604. The shape's black outline thus stays visible around the picture, and its
        // brush shows wherever nothing is painted.
        c.paintBox->setGeometry(219, 9, 385, 408);
        c.list = new TFontListBox(p);
        c.list->setGeometry(16, 9, listWidth, 376);
        c.list->SetItemHeight(13);
        c.install = new QPushButton(p);
        c.install->setGeometry(16, 393, 89, 25);
        c.install->setCursor(Qt::PointingHandCursor);
        c.close = new QPushButton(p);
        // closeLeft lines the button's right edge up with the list's: 16 + 190 = 117 + 89 = 206 on
        // the first page, 16 + 193 = 120 + 89 = 209 on the others. Change it together with
        // listWidth.
        c.close->setGeometry(closeLeft, 393, 89, 25);
        c.close->setCursor(Qt::PointingHandCursor);
        // The tab has no text until ShowCaptions sets it.
        TabbedNotebook1->addTab(p, QString());
        return c;
    };
    const PageControls p1 = newPage(FontGroup::Main, 190, 117);
    const PageControls p2 = newPage(FontGroup::Serials, 193, 120);
    const PageControls p3 = newPage(FontGroup::Printworks, 193, 120);
    Shape1 = p1.shape; MainPaintBox = p1.paintBox; MainListBox = p1.list;
    InstallMainButton = p1.install; Button3 = p1.close;
    Shape2 = p2.shape; SerialsPaintBox = p2.paintBox; SerialsListBox = p2.list;
    InstallSerialsButton = p2.install; Button1 = p2.close;
    Shape3 = p3.shape; PrintworksPaintBox = p3.paintBox; PrintworksListbox = p3.list;
    PrintworksInstallButton = p3.install; PrintworksCloseButton = p3.close;

    // The install button of the visible page is the default button.
    auto defaultForPage = [this](int index) {
        QPushButton* buttons[] = {InstallMainButton, InstallSerialsButton,
                                  PrintworksInstallButton};
        // currentChanged reports -1 when the notebook has no current page, which must not index
        // the array.
        if (index >= 0 && index < 3)
            buttons[index]->setDefault(true);
    };
    // The first addTab already made page 0 current, before this connection existed, so the first
    // state has to be set by hand. The same holds for cancelForPage below.
    defaultForPage(0);
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this, defaultForPage);
    // Pages 1 and 2 close through their cancel buttons on Escape; page 3 has none.
    auto cancelForPage = [this](int index) {
        SetCancelButton(index == 0 ? Button3 : index == 1 ? Button1 : nullptr);
    };
    cancelForPage(0);
    connect(TabbedNotebook1, &QTabWidget::currentChanged, this, cancelForPage);

    // The click event also comes when the arrow keys move the current item.
    connect(MainListBox, &QListWidget::currentRowChanged, this, Handler(&TFontInstForm::MainListBoxClick));
    // A click on the row that is already current changes no row and is reported by this signal
    // alone. A click on another row emits both signals, so the handler has to bear running twice.
    connect(MainListBox, &QListWidget::itemClicked, this, Handler(&TFontInstForm::MainListBoxClick));
    connect(MainListBox, &TFontListBox::KeyPress, this, Handler(&TFontInstForm::MainListBoxKeyPress));
    connect(SerialsListBox, &QListWidget::currentRowChanged, this, Handler(&TFontInstForm::SerialsListBoxClick));
    connect(SerialsListBox, &QListWidget::itemClicked, this, Handler(&TFontInstForm::SerialsListBoxClick));
    connect(SerialsListBox, &TFontListBox::KeyPress, this, Handler(&TFontInstForm::SerialsListBoxKeyPress));
    connect(PrintworksListbox, &QListWidget::currentRowChanged, this, Handler(&TFontInstForm::PrintworksListBoxClick));
    connect(PrintworksListbox, &QListWidget::itemClicked, this, Handler(&TFontInstForm::PrintworksListBoxClick));
    connect(PrintworksListbox, &TFontListBox::KeyPress, this, Handler(&TFontInstForm::PrintworksListBoxKeyPress));

    MainListBox->SetDrawItem([this](QPainter& c, int i, const QRect& r, TOwnerDrawState s) {
        MainListBoxDrawItem(c, i, r, s);
    });
    SerialsListBox->SetDrawItem([this](QPainter& c, int i, const QRect& r, TOwnerDrawState s) {
        SerialsListBoxDrawItem(c, i, r, s);
    });
    PrintworksListbox->SetDrawItem([this](QPainter& c, int i, const QRect& r, TOwnerDrawState s) {
        PrintworksListboxDrawItem(c, i, r, s);
    });

    connect(MainPaintBox, &TPaintBox::Paint, this, &TFontInstForm::MainPaintBoxPaint);
    connect(SerialsPaintBox, &TPaintBox::Paint, this, &TFontInstForm::SerialsPaintBoxPaint);
    connect(PrintworksPaintBox, &TPaintBox::Paint, this, &TFontInstForm::PrintworksPaintBoxPaint);

    connect(Button3, &QPushButton::clicked, this, Handler(&TFontInstForm::CancelButtonClick));
    connect(Button1, &QPushButton::clicked, this, Handler(&TFontInstForm::Button1Click));
    connect(PrintworksCloseButton, &QPushButton::clicked, this, Handler(&TFontInstForm::CancelButtonClick));
    connect(InstallMainButton, &QPushButton::clicked, this, Handler(&TFontInstForm::InstallMainButtonClick));
    connect(InstallSerialsButton, &QPushButton::clicked, this, Handler(&TFontInstForm::InstallSerialsButtonClick));
    connect(PrintworksInstallButton, &QPushButton::clicked, this, Handler(&TFontInstForm::PrintworksInstallButtonClick));
}

// --- texts ----------------------------------------------------------------------

void TFontInstForm::SetEnglish() { ShowCaptions(*this, TFontInstLogic::Captions(true)); }

void TFontInstForm::SetGerman() { ShowCaptions(*this, TFontInstLogic::Captions(false)); }

// --- creation, showing, activation ----------------------------------------------

void TFontInstForm::FormCreate()
{
    AdaptWindowFonts(this);
    // Qt's controls have the three-dimensional look already.
    Logic.Create();
}

void TFontInstForm::FormShow()
{
    CheckImageLibrary(); // at the first showing: whether the samples can be drawn
    // Replaces the designed colour that CreateControls gave the first page; the shapes of the
    // other two pages keep theirs.
    Shape1->SetBrushColor(ToColor(Logic.Backdrop(FontGroup::Main)));
}

void TFontInstForm::FormActivate()
{
    // The lists are rebuilt only when Logic asks for it, since a rebuild loses the user's
    // selection. The messages come last, so that the new lists already stand behind the boxes.
    const TFontListsRead read = Logic.Activate();
    if (read.rebuild)
        BuildLists();
    for (const TFontWindowMessage& message : read.messages)
        Show(message);
}

void TFontInstForm::Show(const TFontWindowMessage& message)
{
    using K = TFontWindowMessage::Kind;
    // Kind None shows nothing, so callers can pass on whatever message Logic returns without
    // testing it first.
    switch (message.kind) {
    case K::None: break;
    case K::Confirmation: ProgramMessageBox(this, message.text, MB_OK); break;
    case K::Information: ProgramMessageBox(this, message.text, MB_ICONINFORMATION | MB_OK); break;
    case K::Warning: ProgramMessageBox(this, message.text, MB_ICONWARNING | MB_OK); break;
    case K::Error: ProgramErrorBox(message.text); break;
    }
}

void TFontInstForm::BuildLists()
{
    // clear() also drops the selection and the current row, so after a rebuild PaintSample starts
    // again from the first item. The paint boxes are only marked with update() at the end and are
    // drawn once the lists are filled.
    for (int page = 0; page < TFontInstLogic::PageCount; ++page)
        ListOf(TFontInstLogic::PageGroup(page))->clear();
    for (int page = 0; page < TFontInstLogic::PageCount; ++page) {
        const FontGroup group = TFontInstLogic::PageGroup(page);
        for (const std::string& text : Logic.PageItems(group))
            ListOf(group)->AddItem(text);
    }
    MainPaintBox->update();
    SerialsPaintBox->update();
    PrintworksPaintBox->update();
}

TFontListBox* TFontInstForm::ListOf(FontGroup page) const
{
    // There is no default label, so that a compiler can warn when a new FontGroup is not handled.
    // Main, and any value outside the enumeration, gets the main list; PaintBoxOf works the same
    // way.
    switch (page) {
    case FontGroup::Serials: return SerialsListBox;
    case FontGroup::Printworks: return PrintworksListbox;
    case FontGroup::Main: break;
    }
    return MainListBox;
}

TPaintBox* TFontInstForm::PaintBoxOf(FontGroup page) const
{
    switch (page) {
    case FontGroup::Serials: return SerialsPaintBox;
    case FontGroup::Printworks: return PrintworksPaintBox;
    case FontGroup::Main: break;
    }
    return MainPaintBox;
}

// --- clicks ---------------------------------------------------------------------

void TFontInstForm::Clicked(FontGroup page, TFontWindowControl control)
{
    // The action names the page it applies to, and that page is used below rather than the one
    // clicked. repaint() draws at once instead of queueing, so the picture follows the current row
    // without delay; it must therefore not be reached from inside a painting.
    const TFontWindowAction action = TFontInstLogic::Click(page, control);
    switch (action.kind) {
    case TFontWindowAction::Kind::RepaintPicture: PaintBoxOf(action.page)->repaint(); break;
    case TFontWindowAction::Kind::Install: RunInstallation(action.page); break;
    case TFontWindowAction::Kind::Close: close(); break;
    }
}

void TFontInstForm::MainListBoxClick() { Clicked(FontGroup::Main, TFontWindowControl::List); }
void TFontInstForm::MainListBoxKeyPress(QChar) { Clicked(FontGroup::Main, TFontWindowControl::List); }
void TFontInstForm::SerialsListBoxClick() { Clicked(FontGroup::Serials, TFontWindowControl::List); }
void TFontInstForm::SerialsListBoxKeyPress(QChar)
{
    Clicked(FontGroup::Serials, TFontWindowControl::List);
}
void TFontInstForm::PrintworksListBoxClick()
{
    Clicked(FontGroup::Printworks, TFontWindowControl::List);
}
void TFontInstForm::PrintworksListBoxKeyPress(QChar)
{
    Clicked(FontGroup::Printworks, TFontWindowControl::List);
}

// --- list items -----------------------------------------------------------------

void TFontInstForm::DrawListItem(FontGroup page, QPainter& canvas, int index, const QRect& rect,
                                 TOwnerDrawState state)
{
    const TFontListBox* list = ListOf(page);
    if (index < 0 || index >= list->count())
        return;
    const QPalette& pal = list->palette();
    // The background is filled before the name is looked up, so a row without a display name
    // appears blank, but still shows whether it is selected.
    canvas.fillRect(rect, pal.color(state.selected ? QPalette::Highlight : QPalette::Base));
    const std::optional<std::string> name = Logic.ItemDisplayName(page, list->RawItemText(index));
    if (!name)
        return;
    // Strips bold, italic, underline and strikeout from the list's font, so that rows look alike
    // whatever style the list has been given.
    QFont plain = list->font();
    plain.setBold(false);
    plain.setItalic(false);
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    canvas.setFont(plain);
    canvas.setPen(state.selected ? pal.color(QPalette::HighlightedText) : QColor(Qt::black));
    // The text is indented by two pixels and the width reduced by the same two, which keeps the
    // right edge: a row 190 wide from 0 gives text from 2 with a width of 188.
    canvas.drawText(QRect(rect.left() + 2, rect.top(), rect.width() - 2, rect.height()),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Q(*name));
    canvas.setPen(Qt::black);
}

void TFontInstForm::MainListBoxDrawItem(QPainter& canvas, int index, const QRect& rect,
                                        TOwnerDrawState state)
{
    DrawListItem(FontGroup::Main, canvas, index, rect, state);
}

void TFontInstForm::SerialsListBoxDrawItem(QPainter& canvas, int index, const QRect& rect,
                                           TOwnerDrawState state)
{
    DrawListItem(FontGroup::Serials, canvas, index, rect, state);
}

void TFontInstForm::PrintworksListboxDrawItem(QPainter& canvas, int index, const QRect& rect,
                                              TOwnerDrawState state)
{
    DrawListItem(FontGroup::Printworks, canvas, index, rect, state);
}

// --- sample pictures --------------------------------------------------------------

void TFontInstForm::PaintSample(FontGroup page, QPainter& canvas)
{
    if (!Logic.ShowsPictures(page))
        return;
    TFontListBox* list = ListOf(page);
    if (list->count() == 0)
        return;
    if (list->currentRow() < 0) {
        // The first item becomes the focus item without being selected; no
        // click event, since this is the painting already.
        const QSignalBlocker quiet(list);
        // NoUpdate keeps the item unselected; otherwise merely painting the page would mark the
        // first font for installation. Without the blocker, currentRowChanged would reach Clicked
        // and could call repaint() from within this painting.
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                                QItemSelectionModel::NoUpdate);
    }
    // The current row, not the selection, picks the sample. An empty path means there is no
    // picture, and the backdrop stays.
    const std::string picture = Logic.SamplePicture(page, list->RawItemText(list->currentRow()));
    if (!picture.empty())
        PaintMyPants(canvas, picture);
}

void TFontInstForm::MainPaintBoxPaint(QPainter& canvas) { PaintSample(FontGroup::Main, canvas); }

void TFontInstForm::SerialsPaintBoxPaint(QPainter& canvas)
{
    PaintSample(FontGroup::Serials, canvas);
}

void TFontInstForm::PrintworksPaintBoxPaint(QPainter& canvas)
{
    PaintSample(FontGroup::Printworks, canvas);
}

void TFontInstForm::PaintMyPants(QPainter& dc, const std::string& picturePath)
{
    // Missing file, unreadable picture or no image library: the backdrop shows.
    const TPictureCache::Drawn drawn = PictureCacheFor(dc.device()).Draw(dc, picturePath, 0);
    if (drawn.loaded)
        TellPictureFailure(picturePath, drawn.failure);
}

TPictureCache& TFontInstForm::PictureCacheFor(const QPaintDevice* paintBox)
{
    // Each paint box has a cache of its own, so drawing one page does not displace another's
    // picture. The painter's device tells them apart; any device other than the second and third
    // box uses the first cache. The comparison is by QPaintDevice address, to which the widget
    // pointers convert.
    if (paintBox == SerialsPaintBox)
        return pictures_[1];
    if (paintBox == PrintworksPaintBox)
        return pictures_[2];
    return pictures_[0];
}

// The order of the tests matters: a path is remembered only if its failure is worth telling, so a
// minor failure does not silence a later serious one for the same file.
void TFontInstForm::TellPictureFailure(const std::string& path, TPictureFailure failure)
{
    // A file that only a damaged or hostile disc has is told about, once; not
    // from inside the painting, which a message box must not interrupt.
    if (!IsPictureFailureWorthTelling(failure) || !pictureFailureTold_.insert(path).second)
        return;
    // The call runs after the painting has returned, so path and failure are captured as copies.
    // Passing this as the context drops the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this, path, failure] {
        ProgramMessageBox(this, PictureErrorText(path, failure), MB_ICONWARNING | MB_OK);
    });
}

// --- keys and closing ---------------------------------------------------------------

void TFontInstForm::keyPressEvent(QKeyEvent* event)
{
    const int page = TabbedNotebook1->currentIndex();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Return presses the focused button if there is one, so it closes the window when the
        // close button has the focus. With the focus elsewhere, such as in a list, it starts the
        // visible page's installation.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
        } else {
            QPushButton* install[] = {InstallMainButton, InstallSerialsButton,
                                      PrintworksInstallButton};
            if (page >= 0 && page < 3)
                install[page]->click();
        }
        // The key counts as handled even if nothing was pressed and does not reach TForm; all
        // other keys do, through the call at the end.
        event->accept();
        return;
    }
    default:
        break;
    }
    TForm::keyPressEvent(event);
}

// Serves the close buttons of both the first and the third page, so Logic is told Main for either.
void TFontInstForm::CancelButtonClick()
{
    Clicked(FontGroup::Main, TFontWindowControl::CloseButton);
}

void TFontInstForm::Button1Click() { Clicked(FontGroup::Serials, TFontWindowControl::CloseButton); }

// --- installation -------------------------------------------------------------------

void TFontInstForm::InstallMainButtonClick()
{
    Clicked(FontGroup::Main, TFontWindowControl::InstallButton);
}

void TFontInstForm::InstallSerialsButtonClick()
{
    Clicked(FontGroup::Serials, TFontWindowControl::InstallButton);
}

void TFontInstForm::PrintworksInstallButtonClick()
{
    Clicked(FontGroup::Printworks, TFontWindowControl::InstallButton);
}

// Installs a single file as a run of its own, without Logic, progress dialog or message.
void TFontInstForm::installFont(const std::string& fileName, const std::string& folder)
{
    TFontInstallRun run;
    run.Install(fileName, folder);
    run.Finish();
}

namespace {
// The progress of an installation. Its label names the file being installed
// only while the dialog shows: setting a label measures the text for the
// dialog's size, which for a dialog that stays hidden (a run that takes only
// a moment) would cost more than the file's copy.
class TInstallProgress : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    void SetFileText(const QString& text)
    {
        // The text is always kept, but put on the label only while the dialog is visible;
        // showEvent catches up when it appears.
        fileText_ = text;
        if (isVisible())
            setLabelText(text);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        // Set before the base class handles the event, so the dialog comes up naming the current
        // file rather than an outdated one.
        setLabelText(fileText_);
        QProgressDialog::showEvent(event);
    }

private:
    QString fileText_;
};
} // namespace

void TFontInstForm::RunInstallation(FontGroup page)
{
    const TFontListBox* list = ListOf(page);
    TWaitCursor wait;
    // Raw texts of the selected rows, in list order. An empty selection is not stopped here:
    // Logic.Install gets the empty list, and its outcome decides the message.
    std::vector<std::string> selected;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            selected.push_back(list->RawItemText(row));
    // The progress counts files, not list rows: two selected fonts with three style files each
    // make a range of 0 to 6.
    const std::size_t total = StyleFiles(Logic.SelectedEntries(page, selected)).size();

    if (!Progress) {
        Progress = new TInstallProgress(this);
        Progress->setWindowModality(Qt::WindowModal);
        // With either of these left on, the dialog would reset or close itself on reaching the
        // maximum; here the end of the run decides. The dialog is made once and reused by later
        // runs.
        Progress->setAutoReset(false);
        Progress->setAutoClose(false);
        Progress->setMinimumDuration(400);
    }
    Progress->setWindowTitle(Q(ProgramTitle));
    Progress->setCancelButtonText(Q(TFontInstLogic::CancelText()));
    // Clears the cancelled state of an earlier run, which would otherwise make cancelRequested
    // stop this one at its start.
    Progress->reset();
    Progress->setRange(0, static_cast<int>(total));
    Progress->setValue(0); // the dialog appears once the run takes longer than a moment
    // Takes the dialog down on every way out, also when Logic.Install throws. In the normal case
    // the same is done by hand further down, since this destructor runs only after the closing
    // message box; doing it twice does no harm.
    struct EndProgress {
        QProgressDialog* dialog;
        // reset also stops the timer that would show the dialog later
        ~EndProgress() { dialog->reset(); dialog->hide(); }
    } endProgress{Progress};

    TFontInstallHooks hooks;
    hooks.cancelRequested = [this] { return Progress->wasCanceled(); };
    hooks.beginFile = [this](const std::string& file, std::size_t, std::size_t) {
        // The cast holds because Progress is created above as a TInstallProgress; assigning
        // another kind of dialog to it would break this.
        static_cast<TInstallProgress*>(Progress)->SetFileText(Q(TFontInstLogic::ProgressText(file)));
    };
    // While the dialog is hidden, the progress is told and the windows kept
    // painted after the first file and then ten times a second: a font takes
    // well under a millisecond, and both cost a sizeable part of that. Nothing
    // in the windows changes before the dialog shows, so only a part another
    // window uncovered waits, a tenth of a second at most.
    QElapsedTimer sinceTold;
    // Holds sinceTold by reference, so this hook must not be called after RunInstallation has
    // returned.
    hooks.fileDone = [this, &sinceTold](std::size_t done, std::size_t) {
        constexpr qint64 HiddenIntervalMs = 100;
        // The timer is invalid until its first start, which lets the first file through. With the
        // dialog hidden and files done 0, 40, 90 and 130 ms after the first, only those at 0 and
        // 130 are told, and the next 100 ms count from there. Once the dialog shows, every file is
        // told.
        if (!Progress->isVisible() && sinceTold.isValid() && sinceTold.elapsed() < HiddenIntervalMs)
            return;
        sinceTold.start();
        // Comes before the event processing because setValue may show the dialog, and its
        // visibility then decides whether user input is let in. Only with input let in can a press
        // on the cancel button arrive.
        Progress->setValue(static_cast<int>(done));
        // Keeps the windows painted. Until the progress dialog is up (and
        // blocks the font window) the user's input waits, so that no second
        // press or close can come in the middle of a run.
        QApplication::processEvents(Progress->isVisible() ? QEventLoop::AllEvents
                                                          : QEventLoop::ExcludeUserInputEvents);
    };
    const TFontInstallOutcome outcome = Logic.Install(page, selected, hooks);
    // The dialog and the wait cursor must be gone before the message box opens, because Show
    // returns only when the user has answered it.
    endProgress.dialog->reset();
    endProgress.dialog->hide();
    wait.Restore();
    Show(TFontInstLogic::InstallMessage(outcome));
}
