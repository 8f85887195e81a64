/*
 * Records a printout as a list of items instead of drawing it. Whatever is placed passes through
 * Add, which stamps the item with the line and font in effect, so a font must be set before the
 * text it applies to.
 */
#include "order/PrintPage.h"

#include "core/Utf8.h"

TPrintPageWriter::TPrintPageWriter(bool autoBreak) { page_.AutoBreak = autoBreak; }

void TPrintPageWriter::SetFont(const std::string& face, int points)
{
    font_.Face = face;
    font_.Points = points;
}

void TPrintPageWriter::Add(TPrintItem::TKind kind, int pos, const std::string& text)
{
    page_.Items.push_back({kind, line_, pos, text, font_});
}

void TPrintPageWriter::TextAt(int pos, const std::string& text)
{
    if (text.find("\\n") == std::string::npos) {
        EntryAt(pos, text);
        return;
    }
    std::vector<std::string> chars = SplitUtf8Chars(text);
    // Cut by characters, not bytes, so that a multi-byte one goes whole. "Total\n" has seven
    // characters here, keeps "Total" and then ends the line.
    chars.resize(chars.size() - 2); // holds at least the two
    std::string line;
    for (const std::string& c : chars)
        line += c;
    EntryAt(pos, line);
    NewLine();
}

void TPrintPageWriter::LineAt(int pos, const std::string& text)
{
    TextAt(pos, text);
    NewLine();
}

void TPrintPageWriter::EntryAt(int pos, const std::string& text)
{
    if (!text.empty()) // nothing to print; the line stays where it is
        Add(TPrintItem::TKind::Text, pos, text);
}

void TPrintPageWriter::EntryLineAt(int pos, const std::string& text)
{
    EntryAt(pos, text);
    NewLine();
}

void TPrintPageWriter::RuleAt(int pos, int length)
{
    Add(TPrintItem::TKind::Rule, pos, std::string(static_cast<std::size_t>(length), '_'));
}

void TPrintPageWriter::RuleLineAt(int pos, int length)
{
    RuleAt(pos, length);
    NewLine();
}

void TPrintPageWriter::NewLine(int count)
{
    for (int i = 0; i < count; ++i) {
        Add(TPrintItem::TKind::NewLine, 0, {});
        ++line_;
    }
}
