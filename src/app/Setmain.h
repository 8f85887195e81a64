#pragma once
// The main window: a picture menu with four entries over the title picture,
// the publisher's contact lines and the language flag panel.
#include "app/Language.h"
#include "ui/Controls.h"
#include "ui/Form.h"

#include <functional>
#include <vector>

class QKeyEvent;
class TImage;
class TShape;
class TLabel;
class TPanel;

// The main menu's keyboard focus: where it is and what a key does with it.
// Plain logic; the window shows the focus and carries out the actions.
//
// The keys go through the four entries and then the language switch, round
// and round. Of the two flags only the one that shows is a stop: the German
// flag while the language is English, the English flags while it is German.
enum class TMenuStop { None, Entry1, Entry2, Entry3, Entry4, GermanFlag, EnglishFlag };
enum class TMenuKey {
    Next,     // Down, Tab
    Previous, // Up, Shift+Tab
    Activate, // Return, Enter, Space
};

class TMenuFocus {
public:
    TMenuStop Focus() const { return focus_; }
    // The mouse puts the focus on the entry it points at (or on none, over
    // the title picture), and the showing on entry 1.
    void Set(TMenuStop stop) { focus_ = stop; }
    // Next and Previous move the focus (from none: to the first or the last
    // stop) and return None; Activate returns the stop to act on, None when
    // nothing has the focus. Language: 0 German, 1 English.
    TMenuStop Press(TMenuKey key, int language);
    // After a language switch a focused flag hands the focus to the flag
    // that shows now, so that the focus stays on the switch.
    void LanguageSwitched(int language);

private:
    TMenuStop focus_ = TMenuStop::Entry1;
};

class TForm1 : public TForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Start-up refused (no QMSYS under the media root): the program ends with 0.
    bool StartupRefused() const { return startupRefused_; }

    // Controls, bottom to top.
    TImage* TitleImage;
    TShape* Box10;
    TShape* Box1;
    TLabel* Menu1Label;
    TShape* Box2;
    TLabel* Menu2Label;
    TShape* Box8;
    TLabel* Menu8Label;
    TLabel* Menu10Label;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TPanel* GermanPanel;
    TImage* Image1;
    TLabel* Label4;
    TPanel* EnglishPanel;
    TImage* Image3;
    TImage* Image4;
    TLabel* Label5;

    static const std::vector<TCaptionTriple>& MainCaptions();

    // The close guard of the ordering: may refuse the close (a filled cart).
    // Allows when unset.
    static std::function<bool()> CloseGuard;
    // Shows the font window modally (entries 1 and 3); set when the font window exists.
    static std::function<void()> ShowFontWindow;
    // The other windows, in the order a language switch tells them: sample
    // pages, font window, add-to-cart, cart, order form, leave-with-cart.
    static std::vector<TTextWindow*> TextWindows;

    // Sets the language from the system and every window's texts with it, as
    // the first showing does before the welcome.
    void ChooseLanguage();

public slots:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose() override;

    void Highlight(TShape* shape);
    void Unhighlight(TShape* except);

    void TitleImageMouseMove();
    void Box1MouseMove();
    void Box2MouseMove();
    void Box8MouseMove();
    void Box10MouseMove();
    void Menu1LabelMouseMove();
    void Menu2LabelMouseMove();
    void Menu8LabelMouseMove();
    void Menu10LabelMouseMove();

    void Menu1LabelClick();
    void Box1MouseUp(Qt::MouseButton button);
    void Menu2LabelClick();
    void Box2MouseDown(Qt::MouseButton button);
    void Menu8LabelClick();
    void Box8MouseDown(Qt::MouseButton button);
    void Menu10LabelClick();
    void Box10MouseUp(Qt::MouseButton button);

    void SwitchToEnglish();
    void SwitchToGerman();
    void EnglishPanelClick();
    void Image3Click();
    void Image4Click();
    void Label5Click();
    void GermanPanelClick();
    void Image1Click();
    void Label4Click();

protected:
    bool event(QEvent* event) override;

private:
    void MenuKeyPress(TMenuKey key);
    void ShowMenuFocus();
    void ShowFlagFocus();
    void HoverEntry(TMenuStop entry);
    void OpenCatalog();
    void SwitchLanguage(int language);
    void Welcome();
    void LoadTitlePicture(bool english, TPictureDecode decode = TPictureDecode::Now);
    void CreateControls();
    bool startupRefused_ = false;
    TMenuFocus menuFocus_;
};

extern TForm1* Form1;
