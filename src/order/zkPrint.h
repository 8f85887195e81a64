#pragma once
// The page helper of the order form printout: lays out lines of text on the
// pages of a print job (see PrintJob.h for the job itself).
#include "order/PrintPage.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <string>

// Lays out lines of text on the pages of a print job. Horizontal positions are
// layout units: 150 are the width of an "A" of the base font (Times New Roman,
// 12 points); vertical positions are device pixels. Automatic page breaks at
// Y 6500 are optional; independently of them a text that would run past the
// bottom of the printable area goes to the top of a new page.
class TZkPrint {
public:
    TZkPrint(QPainter& canvas, QPagedPaintDevice& printer);

    int CharWidth = 0;  // device pixels: width of "A" in the base font
    int BaseHeight = 0; // device pixels: height of "A" in the base font
    int X = 0;          // layout units: position of the last text placed
    int Y = 0;          // device pixels: top of the current line
    int TopMargin = 0;  // device pixels: Y of the first line of every page
    int LeftMargin = 0; // layout units, added to every position
    bool AutoBreak = false;

    // Measures the base font and places the first line.
    void Setup(bool autoBreak);
    void SetSize(int points);
    void SetFont(const std::string& face, int points);
    void TimesFont(int points);
    void ArialFont(int points);
    void BoldOn();
    void BoldOff();
    void SetX(int value) { X = value; }
    void SetY(int value) { Y = value; }
    // Prints Text (UTF-8) on the current line at Pos. A text that holds the two
    // characters backslash and "n" loses its last two characters and is
    // followed by a new line.
    void TextAt(int pos, std::string text);
    void NewLine();
    void LineAt(int pos, const std::string& text);
    // The same for what the user entered: printed exactly as it is, a
    // backslash followed by "n" included.
    void EntryAt(int pos, const std::string& text);
    void EntryLineAt(int pos, const std::string& text);
    void NewPage();

    // Lays out a printout described as data: Setup, then every item in its
    // font, new lines and page breaks as the calls above make them.
    void Print(const TPrintPage& page);

    // Pages begun so far, the first one included.
    int Pages() const { return pages_; }

private:
    void DrawAt(int pos, const QString& line);
    int TextHeight() const; // height of "A" in the current font
    int PageBottom() const; // bottom of the printable area in canvas coordinates

    QPainter& canvas_;
    QPagedPaintDevice& printer_;
    int pages_ = 1;
};
