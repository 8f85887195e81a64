#pragma once
// The Windows program's main window: the picture menu with four entries over
// the title picture, the publisher's contact lines and the language flag
// panel, all painted by the window itself. What the menu does is decided by
// SetmainLogic; the window shows it and carries it out.
#include "app/SetmainLogic.h"
#include "ui/win/WinForm.h"
#include "ui/win/WinPictures.h"

#include <functional>
#include <vector>

class TWinForm1 : public TWinForm {
public:
    TWinForm1();
    ~TWinForm1() override;

    // Start-up refused (no QMSYS under the media root): the program ends with 0.
    bool StartupRefused() const { return startupRefused_; }

    // The menu's state and decisions.
    SetmainLogic Logic;
    // The title picture shown (empty when it could not be loaded).
    const TWinPicture& TitlePicture() const { return title_; }

    // The close guard of the ordering: may refuse the close. Allows when unset.
    static std::function<bool()> CloseGuard;
    // Shows the font window modally (entries 1 and 3); set when it exists.
    static std::function<void()> ShowFontWindow;
    // The other windows, in the order a language switch tells them.
    static std::vector<TWinTextWindow*> TextWindows;

    // Sets the language from the system and every window's texts with it, as
    // the first showing does before the welcome.
    void ChooseLanguage();
    void SwitchLanguage(int language);

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void Paint(HDC dc) override;
    bool KeyDown(WPARAM key, HWND control) override;
    std::optional<LRESULT> Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void CarryOut(TMenuAction action);
    void OpenCatalog();
    void Welcome();
    void LoadTitlePicture(int language);
    void PaintFlagPanel(HDC dc);
    bool startupRefused_ = false;
    TWinPicture title_;
    HFONT captionFont_ = nullptr;
};

extern TWinForm1* WinForm1;
