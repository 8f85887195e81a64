#pragma once
// The font window of the Windows program, drawn with Win32 and GDI: three
// tabbed pages (main group, Serials, Printworks), each with an owner-drawn
// list of fonts, the sample picture of the current font on a coloured
// backdrop, an install button and a close button. What it shows and does is
// decided by its logic (fonts/FontInstLogic.h), as in the Qt window.
//
// The pages' controls are children of the window itself, laid over the tab
// control's display area; a page change shows one page's controls and hides
// the others'. The window is closed by hiding it, never destroyed while the
// program runs.
#include "fonts/FontInstLogic.h"
#include "ui/win/WinForm.h"
#include "ui/win/WinPictures.h"

#include <windows.h>

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The progress of an installation run: a line naming the file, a bar, and a
// button that cancels the run before its next file. Closing the window
// cancels as well.
class TWinFontInstProgress : public TWinForm {
public:
    explicit TWinFontInstProgress(TWinForm* owner);

    // A new run of Total files: nothing done, not cancelled, the texts of the
    // current language. The window stays as it is (hidden until shown).
    void Start(std::size_t total);
    void SetText(const std::string& text);
    void SetDone(std::size_t done);
    // The run is over: the window may close, and is hidden.
    void Finish();
    bool CancelRequested() const { return cancelRequested_; }

    HWND TextLabel() const { return text_; }
    HWND Bar() const { return bar_; }

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;
    bool Command(int id, int code, HWND control) override;

private:
    HWND text_ = nullptr;
    HWND bar_ = nullptr;
    HWND cancel_ = nullptr;
    bool running_ = false;
    bool cancelRequested_ = false;
};

class TWinFontInstForm : public TWinForm, public TWinTextWindow {
public:
    explicit TWinFontInstForm(TWinForm* owner = nullptr);
    ~TWinFontInstForm() override;

    // The window's state and decisions.
    TFontInstLogic Logic;

    // The progress window appears once a run has taken this long.
    static constexpr DWORD ProgressDelayMs = 400;

    HWND TabControl() const { return tab_; }
    HWND ListBox(FontGroup page) const { return Page(page).list; }
    HWND InstallButton(FontGroup page) const { return Page(page).install; }
    HWND CloseButton(FontGroup page) const { return Page(page).close; }
    HWND PaintBox(FontGroup page) const { return Page(page).paintBox; }
    // The visible page.
    FontGroup CurrentPage() const;

    // The text of a list item as the list file gives it (Windows ANSI), and
    // those of the selected items in list order.
    std::string RawItemText(FontGroup page, int index) const;
    std::vector<std::string> SelectedItems(FontGroup page) const;

    // The progress window of the current or last installation (null before the first).
    TWinFontInstProgress* Progress() const { return progress_.get(); }

    void SetEnglish() override;
    void SetGerman() override;

    // Fills the three lists anew from the logic's tables.
    void BuildLists();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool Command(int id, int code, HWND control) override;
    std::optional<LRESULT> Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct PageControls {
        HWND list = nullptr;
        HWND paintBox = nullptr;
        HWND install = nullptr;
        HWND close = nullptr;
        std::vector<std::string> rawItems; // the items' texts, by index
        TRgb backdrop{};
        // The decoded picture of the page's current entry, kept between paints.
        std::string picturePath;
        TWinPicture picture;
    };
    const PageControls& Page(FontGroup page) const { return pages_[static_cast<int>(page)]; }
    PageControls& Page(FontGroup page) { return pages_[static_cast<int>(page)]; }

    void CreatePage(FontGroup group, int listWidth, int closeLeft);
    void ShowCaptions(const TFontWindowCaptions& captions);
    void ShowPageControls(int index);
    // Carries out what a click on a page's control leads to.
    void Clicked(FontGroup page, TFontWindowControl control);
    void DrawListItem(const DRAWITEMSTRUCT& item);
    void PaintSample(FontGroup page, HDC dc, int width, int height);
    // Installs the selected entries of a page and tells the user how it went.
    void RunInstallation(FontGroup page);
    void Tell(const TFontWindowMessage& message);
    void TellPictureFailure(const std::string& path, TPictureFailure failure);

    HWND tab_ = nullptr;
    HFONT tabFont_ = nullptr;
    std::array<PageControls, TFontInstLogic::PageCount> pages_;
    std::unique_ptr<TWinFontInstProgress> progress_;
    bool installing_ = false;
    std::set<std::string> pictureFailureTold_;
    std::deque<std::string> pictureFailuresToTell_;
};
