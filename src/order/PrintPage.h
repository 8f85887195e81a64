#pragma once
// A printout as data: the texts and rules of a printout in the order they are
// laid out, each with its horizontal position, its font and its line. The
// page helper (zkPrint.h) replays it on a print job; it alone turns lines
// into device pixels (the advance of a line follows the font's height) and
// starts a new page where a line would run past the bottom.
#include <string>
#include <vector>

// A font of the printout. Points at the printer's resolution.
struct TPrintFont {
    std::string Face; // "Times New Roman" or "Arial"
    int Points = 12;
    bool Bold = false;
    bool operator==(const TPrintFont&) const = default;
};

struct TPrintItem {
    enum class TKind {
        Text,    // Text at X on the current line
        Rule,    // a line of underscores at X on the current line (Text holds them)
        NewLine, // the next line; the advance is the height of Font
    };
    TKind Kind = TKind::Text;
    int Line = 0;     // new lines before this item; 0 is the first line of the page
    int X = 0;        // layout units: 150 are the width of an "A" in Times New Roman, 12 points
    std::string Text; // UTF-8, printed exactly as it stands
    TPrintFont Font;  // the font in effect
    bool operator==(const TPrintItem&) const = default;
};

struct TPrintPage {
    bool AutoBreak = false; // also break after Y 6500 device pixels (see zkPrint.h)
    std::vector<TPrintItem> Items;
};

// Writes a printout item by item, as the page helper's calls did: a font in
// effect until the next one, texts placed on the current line, new lines.
class TPrintPageWriter {
public:
    explicit TPrintPageWriter(bool autoBreak = false);

    void TimesFont(int points) { SetFont("Times New Roman", points); }
    void ArialFont(int points) { SetFont("Arial", points); }
    void SetFont(const std::string& face, int points);
    void BoldOn() { font_.Bold = true; }
    void BoldOff() { font_.Bold = false; }

    // The program's own text at Pos. A text that holds the two characters
    // backslash and "n" loses its last two characters and is followed by a
    // new line.
    void TextAt(int pos, const std::string& text);
    void LineAt(int pos, const std::string& text);
    // What the user entered: printed exactly as it is.
    void EntryAt(int pos, const std::string& text);
    void EntryLineAt(int pos, const std::string& text);
    // A rule of Length underscores at Pos.
    void RuleAt(int pos, int length);
    void RuleLineAt(int pos, int length);
    void NewLine(int count = 1);

    const TPrintPage& Page() const { return page_; }

private:
    void Add(TPrintItem::TKind kind, int pos, const std::string& text);
    TPrintPage page_;
    TPrintFont font_{"Times New Roman", 12, false};
    int line_ = 0;
};
