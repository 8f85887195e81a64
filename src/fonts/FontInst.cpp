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
#include <QKeyEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <optional>

bool ListsBuilt = false;
TFontInstForm* FontInstForm = nullptr;

namespace {

const QColor DarkBlue(0, 0, 160);
const QColor Maroon(128, 0, 0);
const QColor Green(0, 128, 64);

constexpr int RawTextRole = Qt::UserRole;

} // namespace

// --- TFontListBox ---------------------------------------------------------------

TFontListBox::TFontListBox(QWidget* parent) : TListBox(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

std::string TFontListBox::RawItemText(int index) const
{
    const QListWidgetItem* it = item(index);
    if (!it)
        return {};
    return it->data(RawTextRole).toByteArray().toStdString();
}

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
    CreateControls();
    FinishCreation();
}

void TFontInstForm::CreateControls()
{
    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setGeometry(4, 8, 624, 461);
    QFont tabFont(Q("MS Sans Serif"));
    tabFont.setPointSize(8);
    TabbedNotebook1->tabBar()->setFont(tabFont);
    QPalette tabPal = TabbedNotebook1->tabBar()->palette();
    tabPal.setColor(QPalette::WindowText, tabPal.color(QPalette::ButtonText));
    TabbedNotebook1->tabBar()->setPalette(tabPal);

    struct PageControls {
        TShape* shape;
        TPaintBox* paintBox;
        TFontListBox* list;
        QPushButton* install;
        QPushButton* close;
    };
    auto newPage = [this](const QColor& backdrop, int listWidth, int closeLeft) {
        auto* p = new QWidget;
        PageControls c;
        c.shape = new TShape(p);
        c.shape->setGeometry(218, 8, 387, 410);
        c.shape->SetBrushColor(backdrop);
        c.shape->SetPenColor(Qt::black);
        c.paintBox = new TPaintBox(p);
        c.paintBox->setGeometry(219, 9, 385, 408);
        c.list = new TFontListBox(p);
        c.list->setGeometry(16, 9, listWidth, 376);
        c.list->SetItemHeight(13);
        c.install = new QPushButton(p);
        c.install->setGeometry(16, 393, 89, 25);
        c.install->setCursor(Qt::PointingHandCursor);
        c.close = new QPushButton(p);
        c.close->setGeometry(closeLeft, 393, 89, 25);
        c.close->setCursor(Qt::PointingHandCursor);
        TabbedNotebook1->addTab(p, QString());
        return c;
    };
    const PageControls p1 = newPage(DarkBlue, 190, 117);
    const PageControls p2 = newPage(Maroon, 193, 120);
    const PageControls p3 = newPage(Green, 193, 120);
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
        if (index >= 0 && index < 3)
            buttons[index]->setDefault(true);
    };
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

void TFontInstForm::SetEnglish()
{
    setWindowTitle(Q("Install typefaces"));
    TabbedNotebook1->setTabText(0, Q("Main"));
    TabbedNotebook1->setTabText(1, Q("Serials"));
    TabbedNotebook1->setTabText(2, Q("Printworks"));
    for (QPushButton* b : {InstallMainButton, InstallSerialsButton, PrintworksInstallButton})
        b->setText(Q("&Install"));
    for (QPushButton* b : {Button3, Button1, PrintworksCloseButton})
        b->setText(Q("&Close"));
}

void TFontInstForm::SetGerman()
{
    setWindowTitle(Q("Schriften"));
    TabbedNotebook1->setTabText(0, Q("Hauptgruppe"));
    TabbedNotebook1->setTabText(1, Q("Serials"));
    TabbedNotebook1->setTabText(2, Q("Printworks"));
    for (QPushButton* b : {InstallMainButton, InstallSerialsButton, PrintworksInstallButton})
        b->setText(Q("&Installieren"));
    for (QPushButton* b : {Button3, Button1, PrintworksCloseButton})
        b->setText(Q("S&chließen"));
}

// --- creation, showing, activation ----------------------------------------------

void TFontInstForm::FormCreate()
{
    AdaptWindowFonts(this);
    // Qt's controls have the three-dimensional look already.
    ListsBuilt = false;
    MainFonts.Clear();
    SerialsFonts.Clear();
    PrintworksFonts.Clear();
}

void TFontInstForm::FormShow()
{
    Shape1->SetBrushColor(UseBonusSet ? Maroon : DarkBlue);
}

void TFontInstForm::FormActivate()
{
    if (UseBonusSet)
        ListsBuilt = false;
    if (ListsBuilt)
        return;
    ListsBuilt = true;

    // The three lists are read into new tables and take effect together, so
    // that no list item ever names an entry of a table it was not built from.
    TFontTable main(MainFontsCapacity);
    TFontTable serials(SerialsFontsCapacity);
    TFontTable printworks(PrintworksFontsCapacity);
    std::vector<std::pair<std::string, TFontListReadResult>> results;
    try {
        const std::string mainPath = FontListPath(FontGroup::Main, UseBonusSet);
        results.emplace_back(mainPath, ReadFontList(mainPath, main));
        const std::string serialsPath = FontListPath(FontGroup::Serials, UseBonusSet);
        results.emplace_back(serialsPath, ReadFontList(serialsPath, serials));
        const std::string printworksPath = FontListPath(FontGroup::Printworks, UseBonusSet);
        results.emplace_back(printworksPath, ReadFontList(printworksPath, printworks));
    } catch (const EFontListError& e) {
        // What an earlier build showed no longer belongs to what is on the disc.
        MainFonts.Clear();
        SerialsFonts.Clear();
        PrintworksFonts.Clear();
        BuildLists();
        ProgramErrorBox(ListErrorText(e));
        return;
    }
    MainFonts = std::move(main);
    SerialsFonts = std::move(serials);
    PrintworksFonts = std::move(printworks);
    BuildLists();
    for (const auto& [path, result] : results)
        TellTruncated(path, result);
}

void TFontInstForm::TellTruncated(const std::string& path, const TFontListReadResult& result)
{
    if (!result.Truncated() || !truncationTold_.insert(path).second)
        return;
    const std::string kept = std::to_string(result.read);
    const std::string all = std::to_string(result.read + result.dropped);
    ProgramMessageBox(this, FontWindowText(TFontWindowText::ListTooLong, {path, all, kept}),
                      MB_ICONWARNING | MB_OK);
}

void TFontInstForm::BuildLists()
{
    MainListBox->clear();
    SerialsListBox->clear();
    PrintworksListbox->clear();
    for (const TFontListItem& item : ListItems(MainFonts, UseBonusSet))
        MainListBox->AddItem(item.text);
    if (!UseBonusSet) {
        for (const TFontListItem& item : ListItems(SerialsFonts, false))
            SerialsListBox->AddItem(item.text);
        for (const TFontListItem& item : ListItems(PrintworksFonts, false))
            PrintworksListbox->AddItem(item.text);
    }
    MainPaintBox->update();
    SerialsPaintBox->update();
    PrintworksPaintBox->update();
}

// --- lists ----------------------------------------------------------------------

void TFontInstForm::MainListBoxClick() { MainPaintBox->repaint(); }
void TFontInstForm::MainListBoxKeyPress(QChar) { MainPaintBox->repaint(); }
void TFontInstForm::SerialsListBoxClick() { SerialsPaintBox->repaint(); }
void TFontInstForm::SerialsListBoxKeyPress(QChar) { SerialsPaintBox->repaint(); }
void TFontInstForm::PrintworksListBoxClick() { PrintworksPaintBox->repaint(); }
void TFontInstForm::PrintworksListBoxKeyPress(QChar) { PrintworksPaintBox->repaint(); }

void TFontInstForm::DrawListItem(TFontListBox* list, const TFontTable& table, QPainter& canvas,
                                 int index, const QRect& rect, TOwnerDrawState state)
{
    if (index < 0 || index >= list->count())
        return;
    const QPalette& pal = list->palette();
    canvas.fillRect(rect, pal.color(state.selected ? QPalette::Highlight : QPalette::Base));
    const TFontEntry* entry = table.Entry(ItemEntryNumber(list->RawItemText(index)));
    if (!entry)
        return;
    QFont plain = list->font();
    plain.setBold(false);
    plain.setItalic(false);
    plain.setUnderline(false);
    plain.setStrikeOut(false);
    canvas.setFont(plain);
    canvas.setPen(state.selected ? pal.color(QPalette::HighlightedText) : QColor(Qt::black));
    canvas.drawText(QRect(rect.left() + 2, rect.top(), rect.width() - 2, rect.height()),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    Q(Cp1252ToUtf8(entry->DisplayName)));
    canvas.setPen(Qt::black);
}

void TFontInstForm::MainListBoxDrawItem(QPainter& canvas, int index, const QRect& rect,
                                        TOwnerDrawState state)
{
    DrawListItem(MainListBox, MainFonts, canvas, index, rect, state);
}

void TFontInstForm::SerialsListBoxDrawItem(QPainter& canvas, int index, const QRect& rect,
                                           TOwnerDrawState state)
{
    DrawListItem(SerialsListBox, SerialsFonts, canvas, index, rect, state);
}

void TFontInstForm::PrintworksListboxDrawItem(QPainter& canvas, int index, const QRect& rect,
                                              TOwnerDrawState state)
{
    DrawListItem(PrintworksListbox, PrintworksFonts, canvas, index, rect, state);
}

// --- sample pictures --------------------------------------------------------------

void TFontInstForm::PaintSample(TFontListBox* list, const TFontTable& table, FontGroup group,
                                QPainter& canvas)
{
    if (list->count() == 0)
        return;
    if (list->currentRow() < 0) {
        // The first item becomes the focus item without being selected; no
        // click event, since this is the painting already.
        const QSignalBlocker quiet(list);
        list->selectionModel()->setCurrentIndex(list->model()->index(0, 0),
                                                QItemSelectionModel::NoUpdate);
    }
    const TFontEntry* entry = table.Entry(ItemEntryNumber(list->RawItemText(list->currentRow())));
    if (!entry || !IsSafeFontFileName(entry->RegularFile))
        return;
    PaintMyPants(canvas, MediaRoot + SamplePictureFile(group, UseBonusSet,
                                                       Cp1252ToUtf8(entry->RegularFile)));
}

void TFontInstForm::MainPaintBoxPaint(QPainter& canvas)
{
    PaintSample(MainListBox, MainFonts, FontGroup::Main, canvas);
}

void TFontInstForm::SerialsPaintBoxPaint(QPainter& canvas)
{
    if (!UseBonusSet)
        PaintSample(SerialsListBox, SerialsFonts, FontGroup::Serials, canvas);
}

void TFontInstForm::PrintworksPaintBoxPaint(QPainter& canvas)
{
    if (!UseBonusSet)
        PaintSample(PrintworksListbox, PrintworksFonts, FontGroup::Printworks, canvas);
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
    if (paintBox == SerialsPaintBox)
        return pictures_[1];
    if (paintBox == PrintworksPaintBox)
        return pictures_[2];
    return pictures_[0];
}

void TFontInstForm::TellPictureFailure(const std::string& path, TPictureFailure failure)
{
    // A file that only a damaged or hostile disc has is told about, once; not
    // from inside the painting, which a message box must not interrupt.
    if (!IsPictureFailureWorthTelling(failure) || !pictureFailureTold_.insert(path).second)
        return;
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
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
            focused->click();
        } else {
            QPushButton* install[] = {InstallMainButton, InstallSerialsButton,
                                      PrintworksInstallButton};
            if (page >= 0 && page < 3)
                install[page]->click();
        }
        event->accept();
        return;
    }
    default:
        break;
    }
    TForm::keyPressEvent(event);
}

void TFontInstForm::CancelButtonClick() { close(); }
void TFontInstForm::Button1Click() { close(); }

// --- installation -------------------------------------------------------------------

void TFontInstForm::InstallMainButtonClick()
{
    InstallSelected(MainListBox, MainFonts, FontGroup::Main);
}

void TFontInstForm::InstallSerialsButtonClick()
{
    InstallSelected(SerialsListBox, SerialsFonts, FontGroup::Serials);
}

void TFontInstForm::PrintworksInstallButtonClick()
{
    InstallSelected(PrintworksListbox, PrintworksFonts, FontGroup::Printworks);
}

void TFontInstForm::installFont(const std::string& fileName, const std::string& folder)
{
    if (run_) {
        run_->Install(fileName, folder);
        return;
    }
    TFontInstallRun run;
    run.Install(fileName, folder);
    run.Finish();
}

void TFontInstForm::InstallSelected(TFontListBox* list, const TFontTable& table, FontGroup group)
{
    try {
        RunInstallation(list, table, group);
    } catch (const EFontInstallError& e) {
        ProgramErrorBox(InstallErrorText(e));
    }
}

void TFontInstForm::RunInstallation(TFontListBox* list, const TFontTable& table, FontGroup group)
{
    const std::string folder = FontFolder(group, UseBonusSet);
    TWaitCursor wait;
    bool installed = false;
    std::vector<std::string> files;
    for (int row = 0; row < list->count(); ++row) {
        if (!list->item(row)->isSelected())
            continue;
        const TFontEntry* entry = table.Entry(ItemEntryNumber(list->RawItemText(row)));
        if (!entry)
            continue;
        installed = true;
        for (const std::string* file :
             {&entry->RegularFile, &entry->ItalicFile, &entry->BoldFile, &entry->BoldItalicFile})
            if (!file->empty())
                files.push_back(*file);
    }

    if (!Progress) {
        Progress = new QProgressDialog(this);
        Progress->setWindowModality(Qt::WindowModal);
        Progress->setAutoReset(false);
        Progress->setAutoClose(false);
        Progress->setMinimumDuration(400);
    }
    Progress->setWindowTitle(Q(ProgramTitle));
    Progress->setCancelButtonText(Q(FontWindowText(TFontWindowText::Cancel)));
    Progress->reset();
    Progress->setRange(0, static_cast<int>(files.size()));
    Progress->setValue(0); // the dialog appears once the run takes longer than a moment
    struct EndProgress {
        QProgressDialog* dialog;
        // reset also stops the timer that would show the dialog later
        ~EndProgress() { dialog->reset(); dialog->hide(); }
    } endProgress{Progress};

    TFontInstallRun run;
    run_ = &run;
    struct EndRun {
        TFontInstallRun*& run;
        ~EndRun() { run = nullptr; }
    } endRun{run_};

    std::size_t done = 0;
    std::optional<EFontInstallError> failure;
    try {
        for (const std::string& file : files) {
            if (Progress->wasCanceled())
                break;
            Progress->setLabelText(
                Q(FontWindowText(TFontWindowText::Installing, {Cp1252ToUtf8(file)})));
            installFont(file, folder);
            Progress->setValue(static_cast<int>(++done));
            // Keeps the windows painted. Until the progress dialog is up (and
            // blocks the font window) the user's input waits, so that no second
            // press or close can come in the middle of a run.
            QApplication::processEvents(Progress->isVisible() ? QEventLoop::AllEvents
                                                              : QEventLoop::ExcludeUserInputEvents);
        }
    } catch (const EFontInstallError& e) {
        failure = e;
    }
    // What was installed before a failure stays installed, so it is announced
    // all the same.
    std::optional<EFontInstallError> finishFailure;
    try {
        run.Finish();
    } catch (const EFontInstallError& e) {
        finishFailure = e;
    }
    const bool canceled = !failure && done < files.size();
    endProgress.dialog->reset();
    endProgress.dialog->hide();
    wait.Restore();

    if (failure) {
        std::string text = InstallErrorText(*failure);
        if (!run.InstalledFonts().empty()) {
            text += "\n\n" + FontWindowText(TFontWindowText::InstalledBefore);
            for (const TFontInstallRun::Installed& font : run.InstalledFonts())
                text += "\n" + font.fullName;
        }
        if (finishFailure)
            text += "\n\n" + InstallErrorText(*finishFailure);
        ProgramErrorBox(text);
        return;
    }
    if (finishFailure)
        throw *finishFailure;
    if (canceled)
        ProgramMessageBox(this,
                          FontWindowText(TFontWindowText::Cancelled,
                                         {std::to_string(done), std::to_string(files.size())}),
                          MB_ICONINFORMATION | MB_OK);
    else if (installed && files.empty())
        ProgramMessageBox(this, FontWindowText(TFontWindowText::NoFontFiles),
                          MB_ICONINFORMATION | MB_OK);
    else if (installed)
        // Only here did every font of the selection arrive.
        ProgramMessageBox(this, FontWindowText(TFontWindowText::Installed), MB_OK);
}
