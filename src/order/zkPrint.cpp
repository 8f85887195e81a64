#include "order/zkPrint.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>

namespace {

constexpr int LayoutUnitsPerChar = 150; // layout units in the width of one "A"
constexpr int AutoBreakAt = 6500;       // Y beyond which automatic breaks start a page

// Cuts the last N characters (code points, not UTF-16 units) off Text.
void DropLastCharacters(QString& text, int n)
{
    for (; n > 0 && !text.isEmpty(); --n) {
        const qsizetype size = text.size();
        const bool pair = size >= 2 && text[size - 1].isLowSurrogate() && text[size - 2].isHighSurrogate();
        text.chop(pair ? 2 : 1);
    }
}

// Number × Numerator ÷ Denominator, rounded to the nearest whole number.
int MulDiv(int number, int numerator, int denominator)
{
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

TZkPrint::TZkPrint(QPainter& canvas, QPagedPaintDevice& printer) : canvas_(canvas), printer_(printer) {}

void TZkPrint::Setup(bool autoBreak)
{
    TimesFont(12);
    const QFontMetrics metrics(canvas_.font(), &printer_);
    CharWidth = metrics.horizontalAdvance(QStringLiteral("A"));
    BaseHeight = metrics.height();
    Y = 2 * BaseHeight;
    LeftMargin = 30;
    AutoBreak = autoBreak;
    TopMargin = Y;
}

void TZkPrint::SetSize(int points)
{
    // The size in points at the printer's resolution, as a character height
    // in device pixels; the same resolution serves both directions.
    QFont font = canvas_.font();
    font.setPixelSize(std::max(1, MulDiv(points, printer_.logicalDpiX(), 72)));
    canvas_.setFont(font);
}

void TZkPrint::SetFont(const std::string& face, int points)
{
    QFont font = canvas_.font();
    font.setFamily(QString::fromStdString(face));
    canvas_.setFont(font);
    SetSize(points);
}

void TZkPrint::TimesFont(int points) { SetFont("Times New Roman", points); }

void TZkPrint::ArialFont(int points) { SetFont("Arial", points); }

void TZkPrint::BoldOn()
{
    QFont font = canvas_.font();
    font.setWeight(QFont::Bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    canvas_.setFont(font);
}

void TZkPrint::BoldOff()
{
    QFont font = canvas_.font();
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    canvas_.setFont(font);
}

void TZkPrint::TextAt(int pos, std::string text)
{
    QString line = QString::fromStdString(text);
    const bool thenNewLine = line.contains(QLatin1String("\\n"));
    if (thenNewLine)
        DropLastCharacters(line, 2);
    DrawAt(pos, line);
    if (thenNewLine)
        NewLine();
}

void TZkPrint::EntryAt(int pos, const std::string& text) { DrawAt(pos, QString::fromStdString(text)); }

void TZkPrint::EntryLineAt(int pos, const std::string& text)
{
    EntryAt(pos, text);
    NewLine();
}

void TZkPrint::DrawAt(int pos, const QString& line)
{
    X = pos;
    if (line.isEmpty())
        return;
    const QFontMetrics metrics(canvas_.font(), &printer_);
    // Never cut a line at the bottom of the printable area: it goes to the
    // next page instead (unless it is already the first line there).
    if (Y > TopMargin && Y + metrics.height() > PageBottom())
        NewPage();
    const int x = (LeftMargin + X) * CharWidth / LayoutUnitsPerChar;
    canvas_.drawText(x, Y + metrics.ascent(), line);
}

void TZkPrint::NewLine()
{
    const int height = TextHeight();
    const int advance = ((height * 12) / 10) * 100 / BaseHeight;
    Y += advance;
    if (AutoBreak && Y > AutoBreakAt)
        NewPage();
}

void TZkPrint::LineAt(int pos, const std::string& text)
{
    TextAt(pos, text);
    NewLine();
}

void TZkPrint::NewPage()
{
    printer_.newPage();
    ++pages_;
    Y = TopMargin;
}

int TZkPrint::TextHeight() const
{
    return QFontMetrics(canvas_.font(), &printer_).height();
}

int TZkPrint::PageBottom() const
{
    const QPageLayout layout = printer_.pageLayout();
    const QRect paint = layout.paintRectPixels(printer_.logicalDpiY());
    return layout.mode() == QPageLayout::FullPageMode ? paint.bottom() + 1 : paint.height();
}

void TZkPrint::Print(const TPrintPage& page)
{
    Setup(page.AutoBreak);
    TPrintFont current{"Times New Roman", 12, false}; // what Setup leaves
    for (const TPrintItem& item : page.Items) {
        if (item.Font.Face != current.Face || item.Font.Points != current.Points)
            SetFont(item.Font.Face, item.Font.Points);
        if (item.Font.Bold != current.Bold)
            item.Font.Bold ? BoldOn() : BoldOff();
        current = item.Font;
        if (item.Kind == TPrintItem::TKind::NewLine)
            NewLine();
        else
            EntryAt(item.X, item.Text);
    }
}
