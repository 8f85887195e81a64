#pragma once
// The font window: three tabbed pages (main group, Serials, Printworks), each
// with an owner-drawn list of fonts, the sample picture of the current font on
// a coloured backdrop, an install button and a close button. What it shows and
// does is decided by its logic (FontInstLogic.h); the window shows it.
#include "fonts/FontInstLogic.h"
#include "fonts/FontList.h"
#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/zkImgMan.h"

#include <set>
#include <string>

class QPaintDevice;
class QPushButton;
class QProgressDialog;
class QTabWidget;
class TPaintBox;
class TShape;

// List box of font items: extended selection, fixed item height, items drawn
// by the window, character key search (TListBox). Items keep the text the
// list file gives them (Windows ANSI bytes), e.g. "A12", and show it decoded.
class TFontListBox : public TListBox {
    Q_OBJECT
public:
    explicit TFontListBox(QWidget* parent = nullptr);
    std::string RawItemText(int index) const;
    void AddItem(const std::string& rawText);
};

class TFontInstForm : public TForm, public TTextWindow {
    Q_OBJECT
public:
    explicit TFontInstForm(QWidget* parent = nullptr);

    // The window's state and decisions.
    TFontInstLogic Logic;

    QTabWidget* TabbedNotebook1;
    // page 1: main group
    TShape* Shape1;
    TPaintBox* MainPaintBox;
    TFontListBox* MainListBox;
    QPushButton* InstallMainButton;
    QPushButton* Button3;
    // page 2: Serials
    TShape* Shape2;
    TPaintBox* SerialsPaintBox;
    TFontListBox* SerialsListBox;
    QPushButton* InstallSerialsButton;
    QPushButton* Button1;
    // page 3: Printworks
    TShape* Shape3;
    TPaintBox* PrintworksPaintBox;
    TFontListBox* PrintworksListbox;
    QPushButton* PrintworksInstallButton;
    QPushButton* PrintworksCloseButton;

    // The group tables (the logic's); entries are numbered from 1 in file order.
    TFontTable& MainFonts = Logic.MainFonts;
    TFontTable& SerialsFonts = Logic.SerialsFonts;
    TFontTable& PrintworksFonts = Logic.PrintworksFonts;
    std::size_t MainCount() const { return MainFonts.Count(); }
    std::size_t SerialsCount() const { return SerialsFonts.Count(); }
    std::size_t PrintworksCount() const { return PrintworksFonts.Count(); }

    // Progress of the current or last installation (null before the first).
    QProgressDialog* Progress = nullptr;

    void SetEnglish() override;
    void SetGerman() override;

    // Draws the picture file at PicturePath unscaled into the top left corner.
    // The pictures of the pages' current entries stay decoded between paints.
    void PaintMyPants(QPainter& dc, const std::string& picturePath);
    void BuildLists();
    // Installs one style's file (base name) from Folder below the media root.
    void installFont(const std::string& fileName, const std::string& folder);

public slots:
    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;

    void MainListBoxClick();
    void MainListBoxKeyPress(QChar key);
    void SerialsListBoxClick();
    void SerialsListBoxKeyPress(QChar key);
    void PrintworksListBoxClick();
    void PrintworksListBoxKeyPress(QChar key);

    void MainListBoxDrawItem(QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state);
    void SerialsListBoxDrawItem(QPainter& canvas, int index, const QRect& rect,
                                TOwnerDrawState state);
    void PrintworksListboxDrawItem(QPainter& canvas, int index, const QRect& rect,
                                   TOwnerDrawState state);

    void MainPaintBoxPaint(QPainter& canvas);
    void SerialsPaintBoxPaint(QPainter& canvas);
    void PrintworksPaintBoxPaint(QPainter& canvas);

    void CancelButtonClick();
    void Button1Click();

    void InstallMainButtonClick();
    void InstallSerialsButtonClick();
    void PrintworksInstallButtonClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    TFontListBox* ListOf(FontGroup page) const;
    TPaintBox* PaintBoxOf(FontGroup page) const;
    // Carries out what a click on a page's control leads to.
    void Clicked(FontGroup page, TFontWindowControl control);
    void DrawListItem(FontGroup page, QPainter& canvas, int index, const QRect& rect,
                      TOwnerDrawState state);
    void PaintSample(FontGroup page, QPainter& canvas);
    // Installs the selected entries of a page and tells the user how it went.
    void RunInstallation(FontGroup page);
    void Show(const TFontWindowMessage& message);
    void TellPictureFailure(const std::string& path, TPictureFailure failure);
    // The decoded picture of each page's current entry, by paint box.
    TPictureCache& PictureCacheFor(const QPaintDevice* paintBox);
    TPictureCache pictures_[3];
    std::set<std::string> pictureFailureTold_;
};

extern TFontInstForm* FontInstForm;
