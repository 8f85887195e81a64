#pragma once
// The main window: a picture menu with four entries over the title picture,
// the publisher's contact lines and the language flag panel. What the menu
// does is decided by SetmainLogic; the window shows it and carries it out.
#include "app/Language.h"
#include "app/SetmainLogic.h"
#include "ui/Controls.h"
#include "ui/Form.h"

#include <functional>
#include <vector>

class QKeyEvent;
class TImage;
class TShape;
class TLabel;
class TPanel;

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
    // Runs once the window's contents are on the screen after a showing and
    // the welcome was answered: what start-up leaves until then.
    static std::function<void()> AfterFirstPaint;

    // Whether the window has set a language yet (its first showing does);
    // until then the other windows keep the texts they were built with.
    bool LanguageChosen() const { return languageChosen_; }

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
    void CarryOut(TMenuAction action);
    void ShowMenuFocus();
    void ShowFlagFocus();
    void HoverEntry(TMenuStop entry);
    void OpenCatalog();
    void SwitchLanguage(int language);
    void Welcome();
    void LoadTitlePicture(int language, TPictureDecode decode = TPictureDecode::Now);
    void CreateControls();
    bool startupRefused_ = false;
    bool languageChosen_ = false;
    SetmainLogic logic_;
};

extern TForm1* Form1;
