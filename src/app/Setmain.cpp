/*
 * Builds the main window and turns mouse and key input into actions. The handlers report an entry
 * or key to logic_, which answers with a TMenuAction, and CarryOut performs it, so both ways of
 * input share one state and one set of effects. A language change runs through SwitchLanguage,
 * which updates the logic first, then this window, then the windows listed in TextWindows. The
 * media root has to be set before pictures are prepared, and the language is chosen before the
 * window first paints.
 */
#include "app/Setmain.h"

#include "app/Startup.h"
#include "core/CdLayout.h"
#include "core/Globals.h"
#include "platform/Platform.h"
#include "ui/ColorDepth.h"
#include "ui/Controls.h"
#include "ui/DialogFonts.h"
#include "ui/Dialogs.h"
#include "ui/Pictures.h"
#include "ui/zkImgMan.h"

#include <QKeyEvent>

#include <optional>

TForm1* Form1 = nullptr;
// The three callbacks are set from outside and may be empty; each is tested before it is called.
std::function<bool()> TForm1::CloseGuard;
std::function<void()> TForm1::ShowFontWindow;
std::vector<TTextWindow*> TForm1::TextWindows;
std::function<void()> TForm1::AfterFirstPaint;

namespace {

const QColor Silver(192, 192, 192);
const QColor BarFill(0, 64, 128);
const QColor BarHover(0, 128, 192);
// Outline of a bar as it is built. Highlight and Unhighlight both set the pen to Silver, so it is
// gone after the first pass over the bars.
const QColor BarDesignOutline(127, 127, 0);

constexpr TMenuStop MenuEntries[] = {TMenuStop::Entry1, TMenuStop::Entry2, TMenuStop::Entry3,
                                     TMenuStop::Entry4};

// The menu key a key press stands for; none for every other key, and for
// keys held with Ctrl, Alt or Meta.
std::optional<TMenuKey> MenuKeyOf(const QKeyEvent& event)
{
    // Shift is left out of the test below, since Shift with Tab has to get through as a step
    // backwards.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Down: return TMenuKey::Next;
    case Qt::Key_Up: return TMenuKey::Previous;
    case Qt::Key_Tab:
        return (mods & Qt::ShiftModifier) ? TMenuKey::Previous : TMenuKey::Next;
    // Qt usually reports Shift+Tab as this key of its own, so both forms lead to Previous.
    case Qt::Key_Backtab: return TMenuKey::Previous;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return TMenuKey::Activate;
    default: return std::nullopt;
    }
}

// A flag panel with the focus looks like a lit bar: the bar's hover colour
// behind white text.
void LightFlagPanel(TPanel* panel, bool focused)
{
    // Starting from the parent's palette means that a call without focus restores the plain look,
    // with no need to remember the former colours.
    QPalette p = panel->parentWidget()->palette();
    if (focused) {
        p.setColor(QPalette::Window, BarHover);
        p.setColor(QPalette::WindowText, Qt::white);
    }
    panel->setPalette(p);
}

} // namespace

// Built once, at the first call: four menu entries and the phone line give five rows. The company
// and web lines have no row and keep their text in both languages. The third text is "?"
// throughout, so a caption of just "?" would take the text of the first row.
const std::vector<TCaptionTriple>& TForm1::MainCaptions()
{
    static const std::vector<TCaptionTriple> table = [] {
        std::vector<TCaptionTriple> rows;
        for (TMenuStop entry : MenuEntries)
            rows.push_back({Q(SetmainLogic::Caption(entry, 0)), Q(SetmainLogic::Caption(entry, 1)),
                            Q("?")});
        rows.push_back({Q(SetmainLogic::ContactPhone(0)), Q(SetmainLogic::ContactPhone(1)), Q("?")});
        return rows;
    }();
    return table;
}

TForm1::TForm1(QWidget* parent)
    : TForm(parent, {.clientSize = {620, 425},
                     .color = Silver,
                     .frame = TFormFrame::MainWindow,
                     .fontPixels = 11})
{
    // StartupRefused is asked right after construction, so FormCreate must have run by then. It
    // loads into TitleImage, which is why the controls are created before FinishCreation.
    RegisterAs(Form1);
    CreateControls();
    FinishCreation();
}

// The order of creation is the stacking order, as Qt puts a later sibling on top: the title
// picture comes first and each caption after its bar. Box8 and Menu8Label stand for Entry3, Box10
// and Menu10Label for Entry4. All texts start in German, column 0, until a language is chosen.
void TForm1::CreateControls()
{
    setWindowTitle(Q(ProgramTitle));

    auto newBar = [this](TMenuStop entry) {
        const TMenuRect r = SetmainLogic::BarRect(entry);
        auto* s = new TShape(this);
        s->setGeometry(r.left, r.top, r.width, r.height);
        s->SetBrushColor(BarFill);
        s->SetPenColor(BarDesignOutline);
        s->setCursor(Qt::PointingHandCursor);
        return s;
    };
    // The size is in pixels, so the captions keep their fit on the bars, which are placed in
    // pixels too.
    QFont captionFont(Q("Arial"));
    captionFont.setPixelSize(13);
    auto newCaption = [this, &captionFont](TMenuStop entry) {
        const TMenuRect r = SetmainLogic::CaptionRect(entry);
        auto* l = new TLabel(this);
        SetDesignFont(l, captionFont);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        l->move(r.left, r.top);
        l->SetCaption(Q(SetmainLogic::Caption(entry, 0)));
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    // The contact lines share the left edge of the first bar and differ only in their top.
    auto newLine = [this](int top, const std::string& text) {
        auto* l = new TLabel(this);
        l->move(SetmainLogic::BarRect(TMenuStop::Entry1).left, top);
        l->SetCaption(Q(text));
        return l;
    };

    TitleImage = new TImage(this);
    // One pixel higher than the client area of 425, so the picture covers it down to the last row.
    TitleImage->setGeometry(0, 0, 620, 426);
    Box10 = newBar(TMenuStop::Entry4);
    Box1 = newBar(TMenuStop::Entry1);
    Menu1Label = newCaption(TMenuStop::Entry1);
    Box2 = newBar(TMenuStop::Entry2);
    Menu2Label = newCaption(TMenuStop::Entry2);
    Box8 = newBar(TMenuStop::Entry3);
    Menu8Label = newCaption(TMenuStop::Entry3);
    Menu10Label = newCaption(TMenuStop::Entry4);
    Label1 = newLine(336, SetmainLogic::Text(TMenuText::ContactCompany));
    Label2 = newLine(352, SetmainLogic::ContactPhone(0));
    Label3 = newLine(368, SetmainLogic::Text(TMenuText::ContactWeb));

    // Both flag panels take the same rectangle, so only one of them should be visible at a time;
    // SwitchLanguage asks the logic which one.
    auto newPanel = [this]() {
        const TMenuRect r = SetmainLogic::FlagPanelRect();
        auto* p = new TPanel(this);
        p->setGeometry(r.left, r.top, r.width, r.height);
        p->setCursor(Qt::PointingHandCursor);
        return p;
    };
    // Left counts from the panel's edge. A flag is 24 wide: the first at 8 ends at 32, the second
    // at 34 ends at 58, and the English text follows at 61. With a single flag the German text
    // starts at 40.
    auto newFlag = [](QWidget* parent, int left, const QPixmap& pm) {
        auto* i = new TImage(parent);
        i->setGeometry(left, 6, 24, 16);
        i->SetPicture(pm);
        i->setCursor(Qt::ArrowCursor);
        return i;
    };
    auto newPanelText = [](QWidget* parent, int left, TMenuText text) {
        auto* l = new TLabel(parent, Q(SetmainLogic::Text(text)));
        l->move(left, 6);
        l->setCursor(Qt::ArrowCursor);
        return l;
    };
    GermanPanel = newPanel();
    Image1 = newFlag(GermanPanel, 8, FlagGermany());
    Label4 = newPanelText(GermanPanel, 40, TMenuText::SwitchToGerman);
    // The texts start in German, so the offer to switch to German is hidden at first.
    GermanPanel->hide();
    EnglishPanel = newPanel();
    Image3 = newFlag(EnglishPanel, 8, FlagUS());
    Image4 = newFlag(EnglishPanel, 34, FlagUK());
    Label5 = newPanelText(EnglishPanel, 61, TMenuText::SwitchToEnglish);

    // The captions are connected as well as the bars, because a caption lies over its bar and
    // receives the mouse there.
    connect(TitleImage->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::TitleImageMouseMove));
    connect(Box1->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Box1MouseMove));
    connect(Box2->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Box2MouseMove));
    connect(Box8->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Box8MouseMove));
    connect(Box10->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Box10MouseMove));
    connect(Menu1Label->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Menu1LabelMouseMove));
    connect(Menu2Label->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Menu2LabelMouseMove));
    connect(Menu8Label->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Menu8LabelMouseMove));
    connect(Menu10Label->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Menu10LabelMouseMove));

    // A caption acts on a click. The bars of entries 1 and 4 act when the button is released,
    // those of entries 2 and 3 already when it is pressed.
    connect(Menu1Label->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Menu1LabelClick));
    connect(Box1->Mouse(), &TMouseEvents::MouseUp, this, Handler(&TForm1::Box1MouseUp));
    connect(Menu2Label->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Menu2LabelClick));
    connect(Box2->Mouse(), &TMouseEvents::MouseDown, this, Handler(&TForm1::Box2MouseDown));
    connect(Menu8Label->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Menu8LabelClick));
    connect(Box8->Mouse(), &TMouseEvents::MouseDown, this, Handler(&TForm1::Box8MouseDown));
    connect(Menu10Label->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Menu10LabelClick));
    connect(Box10->Mouse(), &TMouseEvents::MouseUp, this, Handler(&TForm1::Box10MouseUp));

    // Flags and text are child controls that receive their own clicks, so each is connected along
    // with its panel; otherwise only the bare area of the panel would react.
    connect(EnglishPanel->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::EnglishPanelClick));
    connect(Image3->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Image3Click));
    connect(Image4->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Image4Click));
    connect(Label5->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Label5Click));
    connect(GermanPanel->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::GermanPanelClick));
    connect(Image1->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Image1Click));
    connect(Label4->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Label4Click));
}

// --- start-up ---------------------------------------------------------------

void TForm1::FormCreate()
{
    AdaptWindowFonts(this);

    // The library path below is built on MediaRoot, so start-up ends here without one.
    // CreateWindows reads the flag and destroys the window again.
    if (!SetMediaRootFromCommandLine()) {
        startupRefused_ = true;
        ShowMessageBox(nullptr, SetmainLogic::Text(TMenuText::NotFromCd),
                       SetmainLogic::Text(TMenuText::NotFromCdTitle), MB_OK);
        return;
    }

    // The library is tried when a window that draws pictures is first shown.
    PrepareImageLibrary(MediaRoot + ImageLibraryFolder());
    // The showing chooses the language and loads that title picture; until
    // then only the German one's header is read and checked.
    LoadTitlePicture(0, TPictureDecode::ReadWhenShown);
}

// The picture is chosen by language and by colour depth. A load may fail with an exception, which
// SwitchLanguage is prepared for.
void TForm1::LoadTitlePicture(int language, TPictureDecode decode)
{
    TitleImage->LoadFromFile(PictureForColorDepth(SetmainLogic::TitlePicture(language)), decode);
}

void TForm1::FormShow()
{
    // The texts are set before the window first paints; the welcome waits
    // until the window is on the screen, so that it appears over it and
    // building it does not hold up the window's first paint.
    ChooseLanguage();
    // ChooseLanguage has already told the logic the language, so its answer to the showing can
    // rest on it. That answer is carried out like the one to a click.
    CarryOut(logic_.Shown());
    WhenPainted([this] {
        // The welcome returns once it is answered, so the remaining windows are built only after
        // that and do not delay it.
        Welcome();
        if (AfterFirstPaint)
            AfterFirstPaint();
    });
}

// Runs at each showing and overwrites Language with the system's choice. Every value other than 0
// leads to English.
void TForm1::ChooseLanguage()
{
    DetectSystemLanguage();
    if (Language != 0)
        SwitchToEnglish();
    else
        SwitchToGerman();
}

void TForm1::Welcome()
{
    ProgramMessageBox(nullptr, SetmainLogic::Text(TMenuText::Welcome), MB_ICONINFORMATION | MB_OK);
}

// --- closing ----------------------------------------------------------------

void TForm1::FormCloseQuery(bool& canClose)
{
    canClose = CloseGuard ? CloseGuard() : true;
}

// Counterpart of PrepareImageLibrary in FormCreate.
void TForm1::FormClose() { UnloadImageLibrary(); }

// --- bars -------------------------------------------------------------------

void TForm1::Highlight(TShape* shape)
{
    shape->SetBrushColor(BarHover);
    shape->SetPenColor(Silver);
}

void TForm1::Unhighlight(TShape* except)
{
    // The excepted bar is left untouched, so a lit bar is not switched off and on again. With a
    // null pointer all four go dark, which ShowMenuFocus uses when no entry is lit.
    for (TShape* s : {Box1, Box2, Box8, Box10}) {
        if (s == except)
            continue;
        s->SetBrushColor(BarFill);
        s->SetPenColor(Silver);
    }
}

// The mouse takes the keyboard focus along: onto the entry it lights, and
// away over the title picture, which lights none.
void TForm1::TitleImageMouseMove() { HoverEntry(TMenuStop::None); }
// The logic holds the one focus that mouse and keys share, so an arrow key continues from the
// entry the mouse last lit. The bars stay untouched when the answer is None.
void TForm1::HoverEntry(TMenuStop entry) { CarryOut(logic_.MouseOver(entry)); }
void TForm1::Box1MouseMove() { HoverEntry(TMenuStop::Entry1); }
void TForm1::Box2MouseMove() { HoverEntry(TMenuStop::Entry2); }
void TForm1::Box8MouseMove() { HoverEntry(TMenuStop::Entry3); }
void TForm1::Box10MouseMove() { HoverEntry(TMenuStop::Entry4); }
// A caption hands the move to its bar's handler, so crossing from bar to text keeps the same entry
// lit.
void TForm1::Menu1LabelMouseMove() { Box1MouseMove(); }
void TForm1::Menu2LabelMouseMove() { Box2MouseMove(); }
void TForm1::Menu8LabelMouseMove() { Box8MouseMove(); }
void TForm1::Menu10LabelMouseMove() { Box10MouseMove(); }

// --- entries ----------------------------------------------------------------

void TForm1::Menu1LabelClick() { CarryOut(logic_.Click(TMenuStop::Entry1)); }
// The button is not looked at, and the bar takes the same way as its caption.
void TForm1::Box1MouseUp(Qt::MouseButton) { Menu1LabelClick(); }

void TForm1::Menu2LabelClick() { CarryOut(logic_.Click(TMenuStop::Entry2)); }
void TForm1::Box2MouseDown(Qt::MouseButton) { Menu2LabelClick(); }

void TForm1::Menu8LabelClick() { CarryOut(logic_.Click(TMenuStop::Entry3)); }
void TForm1::Box8MouseDown(Qt::MouseButton) { Menu8LabelClick(); }

void TForm1::Menu10LabelClick() { CarryOut(logic_.Click(TMenuStop::Entry4)); }
void TForm1::Box10MouseUp(Qt::MouseButton) { Menu10LabelClick(); }

void TForm1::OpenCatalog()
{
    const SetmainLogic::TCatalogPage page = SetmainLogic::CatalogPage();
    // Nothing could be started (no opener, no browser): the user gets the
    // page's address to open it by hand. What a started browser then does is
    // its own business.
    if (!CurrentPlatform().OpenDocument(page.file, page.folder, true))
        ProgramMessageBox(this, SetmainLogic::CatalogFailure(page.path), MB_ICONWARNING | MB_OK);
}

// What a click or key on the menu leads to.
void TForm1::CarryOut(TMenuAction action)
{
    // The one place where menu actions take effect, for clicks, mouse moves, keys and the showing
    // alike. A new TMenuAction needs a case here, or it does nothing.
    switch (action) {
    case TMenuAction::None: break;
    case TMenuAction::ShowFocus: ShowMenuFocus(); break;
    case TMenuAction::ShowBonusFonts:
        // Has to be set before the window is shown: ShowFontWindow runs it modally and comes back
        // only after it has closed.
        UseBonusSet = true;
        [[fallthrough]];
    case TMenuAction::ShowFonts:
        // Without the callback the entry does nothing. CreateWindows sets one that builds the font
        // window first if need be.
        if (ShowFontWindow)
            ShowFontWindow();
        break;
    case TMenuAction::OpenCatalog: OpenCatalog(); break;
    // Only a request: the close guard may refuse it, and the window then stays open.
    case TMenuAction::Exit: close(); break;
    case TMenuAction::SwitchToGerman: SwitchToGerman(); break;
    case TMenuAction::SwitchToEnglish: SwitchToEnglish(); break;
    }
}

// --- keys -------------------------------------------------------------------

bool TForm1::event(QEvent* event)
{
    // Before the window's own handling, which would take Tab for moving
    // between controls and Return for a default button.
    if (event->type() == QEvent::KeyPress) {
        if (const std::optional<TMenuKey> key = MenuKeyOf(*static_cast<QKeyEvent*>(event))) {
            // Accepting the event and returning true ends its handling here; keys without a
            // meaning for the menu go on to TForm.
            event->accept();
            RunHandler([this, k = *key] { CarryOut(logic_.Key(k)); });
            return true;
        }
    }
    return TForm::event(event);
}

// The captions carry no "&" mnemonics, so Alt with a letter stays without effect.

// The focused entry's bar in the mouse's hover look; a focused flag panel lit.
void TForm1::ShowMenuFocus()
{
    // Stays null when the focus is on a flag or nowhere, and then no bar is lit.
    TShape* bar = nullptr;
    switch (logic_.LitEntry()) {
    case TMenuStop::Entry1: bar = Box1; break;
    case TMenuStop::Entry2: bar = Box2; break;
    case TMenuStop::Entry3: bar = Box8; break;
    case TMenuStop::Entry4: bar = Box10; break;
    default: break;
    }
    Unhighlight(bar);
    if (bar)
        Highlight(bar);
    ShowFlagFocus();
}

void TForm1::ShowFlagFocus()
{
    // Both panels are set each time, so the one that lost the focus gets its plain look back.
    LightFlagPanel(GermanPanel, logic_.Focus() == TMenuStop::GermanFlag);
    LightFlagPanel(EnglishPanel, logic_.Focus() == TMenuStop::EnglishFlag);
}

// --- language ---------------------------------------------------------------

void TForm1::SwitchToEnglish() { SwitchLanguage(1); }
void TForm1::SwitchToGerman() { SwitchLanguage(0); }

void TForm1::SwitchLanguage(int language)
{
    // From here on BuildOtherWindows tells windows built later the current language.
    languageChosen_ = true;
    // Comes before the steps below, which ask the logic for the visible flag and the focus.
    logic_.SwitchLanguage(language);
    // The result is not used: without the German translation Qt's dialogs stay English and the
    // rest of the switch goes on.
    UseQtTranslation(language); // Qt's own dialogs (printing) speak the same language
    EnglishPanel->setVisible(logic_.FlagShows(TMenuStop::EnglishFlag));
    GermanPanel->setVisible(logic_.FlagShows(TMenuStop::GermanFlag));
    ShowFlagFocus();
    // The column comes from the global Language and not from the parameter, so Language must hold
    // the new value by now. For column 1, a caption equal to a row's German text gets its English
    // one.
    TranslateCaptions(this, Language, MainCaptions());
    // A title picture that cannot be loaded is reported; the other windows
    // still change their language. The picture shown so far goes first, so
    // that it is not held while the next one is read and decoded.
    TitleImage->SetPicture(QPixmap());
    // An exception leaving this function would skip the loop below and leave the other windows in
    // the old language, so everything is caught here.
    try {
        LoadTitlePicture(language);
    } catch (...) {
        // Leaves the picture empty after a failure, whatever the load had set before it.
        TitleImage->SetPicture(QPixmap());
        ShowCurrentException();
    }
    // Empty until BuildOtherWindows has run. The list does not own the windows, so DestroyWindows
    // clears it before it deletes them.
    for (TTextWindow* w : TextWindows) {
        if (language == 0)
            w->SetGerman();
        else
            w->SetEnglish();
    }
}

// Clicks on the flags call the switch directly and not through logic_.Click. Keys get to the same
// function through CarryOut, and SwitchLanguage keeps the logic in step for both.
void TForm1::EnglishPanelClick() { SwitchToEnglish(); }
void TForm1::Image3Click() { SwitchToEnglish(); }
void TForm1::Image4Click() { SwitchToEnglish(); }
void TForm1::Label5Click() { SwitchToEnglish(); }
void TForm1::GermanPanelClick() { SwitchToGerman(); }
void TForm1::Image1Click() { SwitchToGerman(); }
void TForm1::Label4Click() { SwitchToGerman(); }
