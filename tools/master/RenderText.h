#pragma once
// The drawing that the pictures and the PDFs of glyphora-master share.
//
// Text is laid out with QTextLayout on a QRawFont made from the very file that
// goes onto the CD, so a picture never shows another font of the same name and
// complex scripts are shaped. Characters a font lacks are left out rather
// than drawn from a fallback font.
#include "Master.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace master::render {

inline constexpr const char* LatinLines[] = {
    "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz", "0123456789 ÄÖÜäöüß&?!€",
};
inline constexpr const char* GermanSentence = "Franz jagt im komplett verwahrlosten Taxi quer durch Bayern.";
inline constexpr const char* EnglishSentence = "The quick brown fox jumps over the lazy dog.";
inline constexpr const char* StyleWord = "Hamburgefonstiv";

inline QString Q(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The font of a file at a size, always on a font engine of its own: an
// engine keeps what it has drawn, and a picture must not depend on what the
// thread drew before.
QRawFont Raw(const std::string& path, double pixels);
// The text without the characters the font cannot draw.
QString Supported(const QRawFont& font, const QString& text);

// Fonts for the PDFs. QPdfWriter embeds a font only when it knows the font's
// file, which a QRawFont made from a file does not tell it (the text would
// become outlines); so while a PDF is drawn, the same files are registered as
// application fonts and laid out as QFonts on the PDF device.
struct PdfFonts {
    QPaintDevice* device = nullptr;
    std::map<std::pair<QString, QString>, QFont> fonts; // (family, style) of the raw font
};
// The fonts of the PDF this thread draws; none while it draws pictures.
extern thread_local PdfFonts* CurrentPdfFonts;

// Where lines stand, in units of the font size: the first baseline below the
// top, and the distance of baselines.
constexpr double LineAscent = 1.0;
constexpr double LinePitch = 1.35;

struct Layout {
    QTextLayout layout;
    double height = 0;
    double width = 0;
};

// Lays out text in lines of the given width (0: one line).
void Prepare(Layout& l, const QRawFont& font, const QString& text, double width);
// Draws text with its top left at (x, y); returns the height used.
double Draw(QPainter& p, const QRawFont& font, const QString& text, double x, double y, const QColor& color,
            double width = 0);
// Draws one line of text with its baseline at y.
void DrawOnBaseline(QPainter& p, const QRawFont& font, const QString& text, double x, double baseline,
                    const QColor& color);
double TextWidth(const QRawFont& font, const QString& text);
// The font at the largest size (from `start` down to `least`) at which the
// text fits the width.
QRawFont Fitted(const std::string& path, const QString& text, double width, double start, double least);

std::vector<Rgb> Pixels(const QImage& image);
QColor GroupColor(Group group);
// The basic letters of a script that the font has (at most 60), a blank
// between them so that the line can wrap.
QString Alphabet(const Script& script, const QRawFont& font);
std::string SlotPath(const Family& f, int slot);
// Writes a QImage through the palette GIF writer.
void SaveGif(const QImage& image, const fs::path& path);
void StartPainter(QPainter& p);
// The four colour-depth variants of a picture: 4 and 8 bits with a palette,
// 16 and 24 bits.
void WriteVariants(const fs::path& root, const TPictureSet& set, const QImage& image);

} // namespace master::render
