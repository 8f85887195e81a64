#pragma once
// The font window: three tabbed pages (main group, Serials, Printworks), each
// with an owner-drawn list of fonts, the sample picture of the current font on
// a coloured backdrop, an install button and a close button.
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
class TFontInstallRun;
class TPaintBox;
class TShape;

// Set when the font window has read its list files; cleared when the window
// is created and on every activation while the bonus set is used.
extern bool ListsBuilt;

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

    // The group tables; entries are numbered from 1 in file order.
    TFontTable MainFonts{MainFontsCapacity};
    TFontTable SerialsFonts{SerialsFontsCapacity};
    TFontTable PrintworksFonts{PrintworksFontsCapacity};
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
    void DrawListItem(TFontListBox* list, const TFontTable& table, QPainter& canvas, int index,
                      const QRect& rect, TOwnerDrawState state);
    void PaintSample(TFontListBox* list, const TFontTable& table, FontGroup group,
                     QPainter& canvas);
    // Installs the selected entries; a failure is reported in the error box.
    void InstallSelected(TFontListBox* list, const TFontTable& table, FontGroup group);
    void RunInstallation(TFontListBox* list, const TFontTable& table, FontGroup group);
    void TellTruncated(const std::string& path, const TFontListReadResult& result);
    void TellPictureFailure(const std::string& path, TPictureFailure failure);
    std::set<std::string> truncationTold_;
    // The decoded picture of each page's current entry, by paint box.
    TPictureCache& PictureCacheFor(const QPaintDevice* paintBox);
    TPictureCache pictures_[3];
    std::set<std::string> pictureFailureTold_;
    TFontInstallRun* run_ = nullptr;
};

extern TFontInstForm* FontInstForm;
