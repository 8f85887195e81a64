#pragma once
// The sample pages window: the type-sample pages of the CD as a list of
// pictures, one per page; a click (or Return or Space on the selected page)
// opens the page's PDF document in the viewer the system has registered for
// PDF documents. What the list does is decided by PdfLogic; the window shows
// it and carries it out.
#include "samples/PdfLogic.h"
#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/zkImgMan.h"

#include <string>

class TLabel;

class TPdfForm : public TForm, public TTextWindow {
    Q_OBJECT
public:
    explicit TPdfForm(QWidget* parent = nullptr);

    TLabel* Label1;
    // Items "1" to "19", drawn as the pages' pictures; item i stands for page i + 1.
    TListBox* ListBox;

    void SetEnglish() override;
    void SetGerman() override;

public slots:
    void FormCreate() override;
    void FormShow() override;
    void FormKeyPress(QChar key) override;
    void ListBoxClick();
    void ListBoxKeyPress(QChar key);
    void ListBoxDrawItem(QPainter& canvas, int index, const QRect& rect, TOwnerDrawState state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CarryOut(const TPdfOutcome& outcome);
    void FitToScreen();
    // The pages' pictures, each decoded when it is first drawn and kept (they
    // are small), so that scrolling and repainting read no file again.
    TPictureCache pagePictures_;
};

extern TPdfForm* PdfForm;
