#pragma once
// The sample pages window of the Windows program, drawn with Win32 and GDI:
// the type-sample pages of the CD as an owner-drawn list of pictures, one per
// page, under a line that says what to do. A click on a page (or Return or
// Space on the selected one) opens the page's PDF document in the viewer
// Windows has registered for PDF documents; Escape closes the window. What
// the list does is decided by PdfLogic, as in the Qt window.
//
// The window is as high as the screen leaves room for, and the list runs
// down to near its lower edge; both are fitted on every showing.
#include "samples/PdfLogic.h"
#include "ui/win/WinForm.h"
#include "ui/win/WinPictures.h"

#include <windows.h>

#include <deque>
#include <optional>
#include <string>

class TWinPdfForm : public TWinForm, public TWinTextWindow {
public:
    explicit TWinPdfForm(TWinForm* owner = nullptr);
    ~TWinPdfForm() override;

    HWND Label() const { return label_; }
    // Items "1" to "19", drawn as the pages' pictures; item i stands for page i + 1.
    HWND ListBox() const { return list_; }

    void SetEnglish() override;
    void SetGerman() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    bool KeyDown(WPARAM key, HWND control) override;
    std::optional<LRESULT> Message(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowTexts(int language);
    void FitToScreen();
    void DrawListItem(const DRAWITEMSTRUCT& item);
    // The page picture at Path, decoded when it is first asked for and kept.
    const TWinPicture& PagePicture(const std::string& path);
    // The list's current item and whether it is selected.
    int CurrentItem() const;
    bool CurrentSelected() const;
    void ListClicked();
    void CarryOut(const TPdfOutcome& outcome);
    // The list's own mouse handling, seen first: a click is a press and a
    // release on the same item, whether or not it changes the selection.
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);

    HWND label_ = nullptr;
    HWND list_ = nullptr;
    int pressedItem_ = -1; // the item the left button went down on; -1 for none

    // The pages' pictures, the most recently drawn first, at most one per
    // item: they are small, and scrolling and repainting read no file again.
    struct CachedPicture {
        std::string path;
        TWinPicture picture; // empty when the file could not be read or decoded
    };
    std::deque<CachedPicture> pictures_;
};
