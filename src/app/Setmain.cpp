#include "app/Setmain.h"

#include "app/Startup.h"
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
#include "ui/Pictures.h"
#include "ui/zkImgMan.h"

#include <QKeyEvent>

#include <iterator>
#include <optional>

TForm1* Form1 = nullptr;
std::function<bool()> TForm1::CloseGuard;
std::function<void()> TForm1::ShowFontWindow;
std::vector<TTextWindow*> TForm1::TextWindows;

namespace {

const QColor Silver(192, 192, 192);
const QColor BarFill(0, 64, 128);
const QColor BarHover(0, 128, 192);
const QColor BarDesignOutline(127, 127, 0);

QString GermanPhoneLine()
{
    return Q("Telefon ") + Q(Vendor::Phone) + Q(", Telefax ") + Q(Vendor::Fax);
}
QString EnglishPhoneLine()
{
    return Q("phone ") + Q(Vendor::PhoneIntl) + Q(", fax ") + Q(Vendor::FaxIntl);
}

// The main window's messages; its captions are in MainCaptions.
enum class T { NotFromCd, NotFromCdTitle, Welcome, NoBrowser };

const char* Text(T text)
{
    switch (text) {
    // Before the language is known: German only.
    case T::NotFromCd: return "Dieses Programm kann nur von einem CD-ROM aus gestartet werden";
    case T::NotFromCdTitle: return "Software von Quillmark";
    case T::Welcome:
        return GermanOrEnglish(
            "Willkommen zur Glyphora Starter Edition mit 50 hochwertigen Schriften. Die Glyphora "
            "Starter Edition ist der \"kleine Bruder\" der Glyphora XXL, die sage und schreibe "
            "10.000 Schriften enthält - und das für nur EUR 59,95!",
            "Welcome to Glyphora Starter Edition. This package contains 50 sample fonts - just a "
            "small subset of the 10,000 typefaces of our Glyphora XXL package.");
    // %1: the catalog page.
    case T::NoBrowser:
        return GermanOrEnglish(
            "Der Katalog konnte nicht geöffnet werden, weil sich kein Webbrowser starten ließ. "
            "Sie können ihn selbst in Ihrem Browser öffnen:\n%1",
            "The catalog could not be opened because no web browser could be started. You can "
            "open it in your browser yourself:\n%1");
    }
    return "";
}

// --- the menu's keys -----------------------------------------------------------

constexpr TMenuStop MenuStops[] = {TMenuStop::Entry1,     TMenuStop::Entry2,
                                   TMenuStop::Entry3,     TMenuStop::Entry4,
                                   TMenuStop::GermanFlag, TMenuStop::EnglishFlag};
constexpr int MenuStopCount = int(std::size(MenuStops));

bool StopShows(TMenuStop stop, int language)
{
    if (stop == TMenuStop::GermanFlag)
        return language != 0;
    if (stop == TMenuStop::EnglishFlag)
        return language == 0;
    return true;
}

// The menu key a key press stands for; none for every other key, and for
// keys held with Ctrl, Alt or Meta.
std::optional<TMenuKey> MenuKeyOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Down: return TMenuKey::Next;
    case Qt::Key_Up: return TMenuKey::Previous;
    case Qt::Key_Tab:
        return (mods & Qt::ShiftModifier) ? TMenuKey::Previous : TMenuKey::Next;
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
    QPalette p = panel->parentWidget()->palette();
    if (focused) {
        p.setColor(QPalette::Window, BarHover);
        p.setColor(QPalette::WindowText, Qt::white);
    }
    panel->setPalette(p);
}

} // namespace

TMenuStop TMenuFocus::Press(TMenuKey key, int language)
{
    if (key == TMenuKey::Activate)
        return focus_;
    const int step = key == TMenuKey::Next ? 1 : -1;
    int i = focus_ == TMenuStop::None ? (step > 0 ? -1 : MenuStopCount)
                                      : int(focus_) - int(TMenuStop::Entry1);
    do
        i = (i + step + MenuStopCount) % MenuStopCount;
    while (!StopShows(MenuStops[i], language));
    focus_ = MenuStops[i];
    return TMenuStop::None;
}

void TMenuFocus::LanguageSwitched(int language)
{
    if (focus_ == TMenuStop::GermanFlag || focus_ == TMenuStop::EnglishFlag)
        focus_ = language != 0 ? TMenuStop::GermanFlag : TMenuStop::EnglishFlag;
}

const std::vector<TCaptionTriple>& TForm1::MainCaptions()
{
    static const std::vector<TCaptionTriple> table = {
        {Q("50 kostenlose Schriften installieren"), Q("View && install 50 free typefaces"), Q("?")},
        {Q("So kommen Sie zu viel mehr Schriften!"), Q("Get many more typefaces!"), Q("?")},
        {Q("50 Bonus-Schriften installieren"), Q("View && install 50 bonus typefaces"),
         Q("?")},
        {Q("Beenden"), Q("Exit"), Q("?")},
        {GermanPhoneLine(), EnglishPhoneLine(), Q("?")},
    };
    return table;
}

TForm1::TForm1(QWidget* parent)
    : TForm(parent, {.clientSize = {620, 425},
                     .color = Silver,
                     .frame = TFormFrame::MainWindow,
                     .fontPixels = 11})
{
    RegisterAs(Form1);
    CreateControls();
    FinishCreation();
}

void TForm1::CreateControls()
{
    setWindowTitle(Q(ProgramTitle));

    auto newBar = [this](int top) {
        auto* s = new TShape(this);
        s->setGeometry(296, top, 289, 21);
        s->SetBrushColor(BarFill);
        s->SetPenColor(BarDesignOutline);
        s->setCursor(Qt::PointingHandCursor);
        return s;
    };
    QFont captionFont(Q("Arial"));
    captionFont.setPixelSize(13);
    auto newCaption = [this, &captionFont](int top, const QString& text) {
        auto* l = new TLabel(this);
        l->setFont(captionFont);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        l->move(310, top);
        l->SetCaption(text);
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    auto newLine = [this](int top, const QString& text) {
        auto* l = new TLabel(this);
        l->move(296, top);
        l->SetCaption(text);
        return l;
    };

    TitleImage = new TImage(this);
    TitleImage->setGeometry(0, 0, 620, 426);
    Box10 = newBar(302);
    Box1 = newBar(224);
    Menu1Label = newCaption(226, MainCaptions()[0].German);
    Box2 = newBar(250);
    Menu2Label = newCaption(252, MainCaptions()[1].German);
    Box8 = newBar(276);
    Menu8Label = newCaption(278, MainCaptions()[2].German);
    Menu10Label = newCaption(304, MainCaptions()[3].German);
    Label1 = newLine(336, Q(Vendor::Company));
    Label2 = newLine(352, MainCaptions()[4].German);
    Label3 = newLine(368, Q("Internet: ") + Q(Vendor::Web) + Q("     E-Mail: ") + Q(Vendor::Mail));

    auto newPanel = [this]() {
        auto* p = new TPanel(this);
        p->setGeometry(472, 400, 193, 28);
        p->setCursor(Qt::PointingHandCursor);
        return p;
    };
    auto newFlag = [](QWidget* parent, int left, const QPixmap& pm) {
        auto* i = new TImage(parent);
        i->setGeometry(left, 6, 24, 16);
        i->SetPicture(pm);
        i->setCursor(Qt::ArrowCursor);
        return i;
    };
    auto newPanelText = [](QWidget* parent, int left, const char* text) {
        auto* l = new TLabel(parent, Q(text));
        l->move(left, 6);
        l->setCursor(Qt::ArrowCursor);
        return l;
    };
    GermanPanel = newPanel();
    Image1 = newFlag(GermanPanel, 8, FlagGermany());
    Label4 = newPanelText(GermanPanel, 40, "Switch to German");
    GermanPanel->hide();
    EnglishPanel = newPanel();
    Image3 = newFlag(EnglishPanel, 8, FlagUS());
    Image4 = newFlag(EnglishPanel, 34, FlagUK());
    Label5 = newPanelText(EnglishPanel, 61, "Switch to English");

    connect(TitleImage->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::TitleImageMouseMove));
    connect(Box1->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Box1MouseMove));
    connect(Box2->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Box2MouseMove));
    connect(Box8->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Box8MouseMove));
    connect(Box10->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Box10MouseMove));
    connect(Menu1Label->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Menu1LabelMouseMove));
    connect(Menu2Label->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Menu2LabelMouseMove));
    connect(Menu8Label->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Menu8LabelMouseMove));
    connect(Menu10Label->Mouse(), &TMouseEvents::MouseMove, this, Handler(&TForm1::Menu10LabelMouseMove));

    connect(Menu1Label->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Menu1LabelClick));
    connect(Box1->Mouse(), &TMouseEvents::MouseUp, this, Handler(&TForm1::Box1MouseUp));
    connect(Menu2Label->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Menu2LabelClick));
    connect(Box2->Mouse(), &TMouseEvents::MouseDown, this, Handler(&TForm1::Box2MouseDown));
    connect(Menu8Label->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Menu8LabelClick));
    connect(Box8->Mouse(), &TMouseEvents::MouseDown, this, Handler(&TForm1::Box8MouseDown));
    connect(Menu10Label->Mouse(), &TMouseEvents::Click, this, Handler(&TForm1::Menu10LabelClick));
    connect(Box10->Mouse(), &TMouseEvents::MouseUp, this, Handler(&TForm1::Box10MouseUp));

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

    std::vector<std::string> params;
    for (int i = 1; i <= ParamCount(); ++i)
        params.push_back(ParamStr(i));
    SetMediaRoot(ComputeMediaRoot(ParamStr(0), params));

    if (!HasSystemFolder(MediaRoot)) {
        startupRefused_ = true;
        ShowMessageBox(nullptr, Text(T::NotFromCd), Text(T::NotFromCdTitle), MB_OK);
        return;
    }

    LoadImageLibrary(MediaRoot + ImageLibraryFolder());
    // The showing chooses the language and loads that title picture; until
    // then the German one is only read and checked, not decoded.
    LoadTitlePicture(false, TPictureDecode::WhenShown);
}

void TForm1::LoadTitlePicture(bool english, TPictureDecode decode)
{
    TitleImage->LoadFromFile(PictureForColorDepth(TitlePictures(english)), decode);
}

void TForm1::FormShow()
{
    // The texts are set before the window first paints; the welcome waits
    // until the window is on the screen, so that it appears over it and
    // building it does not hold up the window's first paint.
    ChooseLanguage();
    menuFocus_.Set(TMenuStop::Entry1);
    ShowMenuFocus();
    WhenPainted([this] { Welcome(); });
}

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
    ProgramMessageBox(nullptr, Text(T::Welcome), MB_ICONINFORMATION | MB_OK);
}

// --- closing ----------------------------------------------------------------

void TForm1::FormCloseQuery(bool& canClose)
{
    canClose = CloseGuard ? CloseGuard() : true;
}

void TForm1::FormClose() { UnloadImageLibrary(); }

// --- bars -------------------------------------------------------------------

void TForm1::Highlight(TShape* shape)
{
    shape->SetBrushColor(BarHover);
    shape->SetPenColor(Silver);
}

void TForm1::Unhighlight(TShape* except)
{
    for (TShape* s : {Box1, Box2, Box8, Box10}) {
        if (s == except)
            continue;
        s->SetBrushColor(BarFill);
        s->SetPenColor(Silver);
    }
}

// The mouse takes the keyboard focus along: onto the entry it lights, and
// away over the title picture, which lights none.
void TForm1::TitleImageMouseMove()
{
    Unhighlight(nullptr);
    menuFocus_.Set(TMenuStop::None);
    ShowMenuFocus();
}
void TForm1::HoverEntry(TMenuStop entry)
{
    menuFocus_.Set(entry);
    ShowMenuFocus();
}
void TForm1::Box1MouseMove() { HoverEntry(TMenuStop::Entry1); }
void TForm1::Box2MouseMove() { HoverEntry(TMenuStop::Entry2); }
void TForm1::Box8MouseMove() { HoverEntry(TMenuStop::Entry3); }
void TForm1::Box10MouseMove() { HoverEntry(TMenuStop::Entry4); }
void TForm1::Menu1LabelMouseMove() { Box1MouseMove(); }
void TForm1::Menu2LabelMouseMove() { Box2MouseMove(); }
void TForm1::Menu8LabelMouseMove() { Box8MouseMove(); }
void TForm1::Menu10LabelMouseMove() { Box10MouseMove(); }

// --- entries ----------------------------------------------------------------

void TForm1::Menu1LabelClick()
{
    if (ShowFontWindow)
        ShowFontWindow();
}
void TForm1::Box1MouseUp(Qt::MouseButton) { Menu1LabelClick(); }

void TForm1::Menu2LabelClick() { OpenCatalog(); }
void TForm1::Box2MouseDown(Qt::MouseButton) { Menu2LabelClick(); }

void TForm1::Menu8LabelClick()
{
    UseBonusSet = true;
    if (ShowFontWindow)
        ShowFontWindow();
}
void TForm1::Box8MouseDown(Qt::MouseButton) { Menu8LabelClick(); }

void TForm1::Menu10LabelClick() { close(); }
void TForm1::Box10MouseUp(Qt::MouseButton) { Menu10LabelClick(); }

void TForm1::OpenCatalog()
{
    const std::string page = MediaPath(MediaRoot + CatalogFile());
    const auto cut = page.rfind(PathDelim);
    const std::string folder = page.substr(0, cut);
    const std::string file = page.substr(cut + 1);
    // Nothing could be started (no opener, no browser): the user gets the
    // page's address to open it by hand. What a started browser then does is
    // its own business.
    if (!CurrentPlatform().OpenDocument(file, folder, true))
        ProgramMessageBox(this, FormatText(Text(T::NoBrowser), {page}),
                          MB_ICONWARNING | MB_OK);
}

// --- keys -------------------------------------------------------------------

bool TForm1::event(QEvent* event)
{
    // Before the window's own handling, which would take Tab for moving
    // between controls and Return for a default button.
    if (event->type() == QEvent::KeyPress) {
        if (const std::optional<TMenuKey> key = MenuKeyOf(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            RunHandler([this, k = *key] { MenuKeyPress(k); });
            return true;
        }
    }
    return TForm::event(event);
}

// Return and Space act like a click on the focused entry or flag. The
// captions carry no "&" mnemonics, so Alt with a letter stays without effect.
void TForm1::MenuKeyPress(TMenuKey key)
{
    switch (menuFocus_.Press(key, Language)) {
    case TMenuStop::None: ShowMenuFocus(); break;
    case TMenuStop::Entry1: Menu1LabelClick(); break;
    case TMenuStop::Entry2: Menu2LabelClick(); break;
    case TMenuStop::Entry3: Menu8LabelClick(); break;
    case TMenuStop::Entry4: Menu10LabelClick(); break;
    case TMenuStop::GermanFlag: GermanPanelClick(); break;
    case TMenuStop::EnglishFlag: EnglishPanelClick(); break;
    }
}

// The focused entry's bar in the mouse's hover look; a focused flag panel lit.
void TForm1::ShowMenuFocus()
{
    TShape* bar = nullptr;
    switch (menuFocus_.Focus()) {
    case TMenuStop::Entry1: bar = Box1; break;
    case TMenuStop::Entry2: bar = Box2; break;
    case TMenuStop::Entry3: bar = Box8; break;
    case TMenuStop::Entry4: bar = Box10; break;
    case TMenuStop::GermanFlag:
    case TMenuStop::EnglishFlag: Unhighlight(nullptr); break;
    case TMenuStop::None: break;
    }
    if (bar) {
        Unhighlight(bar);
        Highlight(bar);
    }
    ShowFlagFocus();
}

void TForm1::ShowFlagFocus()
{
    LightFlagPanel(GermanPanel, menuFocus_.Focus() == TMenuStop::GermanFlag);
    LightFlagPanel(EnglishPanel, menuFocus_.Focus() == TMenuStop::EnglishFlag);
}

// --- language ---------------------------------------------------------------

void TForm1::SwitchToEnglish() { SwitchLanguage(1); }
void TForm1::SwitchToGerman() { SwitchLanguage(0); }

void TForm1::SwitchLanguage(int language)
{
    Language = language;
    UseQtTranslation(language); // Qt's own dialogs (printing) speak the same language
    EnglishPanel->setVisible(language == 0);
    GermanPanel->setVisible(language != 0);
    menuFocus_.LanguageSwitched(language);
    ShowFlagFocus();
    TranslateCaptions(this, Language, MainCaptions());
    // A title picture that cannot be loaded is reported; the other windows
    // still change their language. The picture shown so far goes first, so
    // that it is not held while the next one is read and decoded.
    TitleImage->SetPicture(QPixmap());
    try {
        LoadTitlePicture(language != 0);
    } catch (...) {
        TitleImage->SetPicture(QPixmap());
        ShowCurrentException();
    }
    for (TTextWindow* w : TextWindows) {
        if (language == 0)
            w->SetGerman();
        else
            w->SetEnglish();
    }
}

void TForm1::EnglishPanelClick() { SwitchToEnglish(); }
void TForm1::Image3Click() { SwitchToEnglish(); }
void TForm1::Image4Click() { SwitchToEnglish(); }
void TForm1::Label5Click() { SwitchToEnglish(); }
void TForm1::GermanPanelClick() { SwitchToGerman(); }
void TForm1::Image1Click() { SwitchToGerman(); }
void TForm1::Label4Click() { SwitchToGerman(); }
