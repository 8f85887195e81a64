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
enum class T { NotFromCd, NotFromCdTitle, Welcome };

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
    }
    return "";
}

} // namespace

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

    auto bar = [this](int top) {
        auto* s = new TShape(this);
        s->setGeometry(296, top, 289, 21);
        s->SetBrushColor(BarFill);
        s->SetPenColor(BarDesignOutline);
        s->setCursor(Qt::PointingHandCursor);
        return s;
    };
    QFont captionFont(Q("Arial"));
    captionFont.setPixelSize(13);
    auto caption = [this, &captionFont](int top, const QString& text) {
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
    auto line = [this](int top, const QString& text) {
        auto* l = new TLabel(this);
        l->move(296, top);
        l->SetCaption(text);
        return l;
    };

    TitleImage = new TImage(this);
    TitleImage->setGeometry(0, 0, 620, 426);
    Box10 = bar(302);
    Box1 = bar(224);
    Menu1Label = caption(226, MainCaptions()[0].German);
    Box2 = bar(250);
    Menu2Label = caption(252, MainCaptions()[1].German);
    Box8 = bar(276);
    Menu8Label = caption(278, MainCaptions()[2].German);
    Menu10Label = caption(304, MainCaptions()[3].German);
    Label1 = line(336, Q(Vendor::Company));
    Label2 = line(352, MainCaptions()[4].German);
    Label3 = line(368, Q("Internet: ") + Q(Vendor::Web) + Q("     E-Mail: ") + Q(Vendor::Mail));

    auto panel = [this]() {
        auto* p = new TPanel(this);
        p->setGeometry(472, 400, 193, 28);
        p->setCursor(Qt::PointingHandCursor);
        return p;
    };
    auto flag = [](QWidget* parent, int left, const QPixmap& pm) {
        auto* i = new TImage(parent);
        i->setGeometry(left, 6, 24, 16);
        i->SetPicture(pm);
        i->setCursor(Qt::ArrowCursor);
        return i;
    };
    auto panelText = [](QWidget* parent, int left, const char* text) {
        auto* l = new TLabel(parent, Q(text));
        l->move(left, 6);
        l->setCursor(Qt::ArrowCursor);
        return l;
    };
    GermanPanel = panel();
    Image1 = flag(GermanPanel, 8, FlagGermany());
    Label4 = panelText(GermanPanel, 40, "Switch to German");
    GermanPanel->hide();
    EnglishPanel = panel();
    Image3 = flag(EnglishPanel, 8, FlagUS());
    Image4 = flag(EnglishPanel, 34, FlagUK());
    Label5 = panelText(EnglishPanel, 61, "Switch to English");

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

void TForm1::TitleImageMouseMove() { Unhighlight(nullptr); }
void TForm1::Box1MouseMove() { Unhighlight(Box1); Highlight(Box1); }
void TForm1::Box2MouseMove() { Unhighlight(Box2); Highlight(Box2); }
void TForm1::Box8MouseMove() { Unhighlight(Box8); Highlight(Box8); }
void TForm1::Box10MouseMove() { Unhighlight(Box10); Highlight(Box10); }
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
    // The result is not examined: without a browser nothing happens.
    const std::string page = MediaPath(MediaRoot + CatalogFile());
    const auto cut = page.rfind(PathDelim);
    const std::string folder = page.substr(0, cut);
    const std::string file = page.substr(cut + 1);
    CurrentPlatform().OpenDocument(file, folder, true);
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
