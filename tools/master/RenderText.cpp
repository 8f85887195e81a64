// The drawing that the pictures and the PDFs share: fonts from files, text
// laid out and drawn, pictures written in their formats.
#include "RenderText.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cstdint>

namespace master {

// A QRawFont belongs to the thread that made it, so each thread keeps its
// own: per file one font read from the file, from which the sizes are made.
// The last files used stay; a page uses a few dozen.
struct FontCache::Fonts {
    struct File {
        QRawFont font;
        std::uint64_t used = 0;
    };
    // When a 49th file is asked for, the one used longest ago gives way; fonts already handed out
    // by Raw are copies and stay valid.
    static constexpr std::size_t Kept = 48;
    std::map<std::string, File> files;
    // Counts calls of Get rather than time, so the smallest stamp marks the file unused for
    // longest.
    std::uint64_t clock = 0;

    // The reference points into the map and holds only until that entry is evicted, so a caller
    // copies the font before the next call, as Raw does.
    const QRawFont& Get(const std::string& path)
    {
        auto it = files.find(path);
        if (it == files.end()) {
            // Room is made before inserting, so the map never grows past Kept and the new entry,
            // whose stamp is still 0, cannot be the one evicted.
            if (files.size() >= Kept)
                files.erase(std::min_element(files.begin(), files.end(), [](const auto& a, const auto& b) {
                    return a.second.used < b.second.used;
                }));
            it = files.emplace(path, File{FileFont(path), 0}).first;
        }
        it->second.used = ++clock;
        return it->second.font;
    }

    static QRawFont FileFont(const std::string& path)
    {
        return QRawFont(QString::fromStdString(path), 12, QFont::PreferDefaultHinting);
    }
};

namespace {

// Null while no FontCache lives on this thread; Raw then reads the file anew on each call.
thread_local FontCache::Fonts* ThreadFonts = nullptr;

} // namespace

// The cache that was current is remembered, so caches can nest on a thread. They must end in
// reverse order, on the thread that made them, for the destructor to put the right one back.
FontCache::FontCache() : fonts_(std::make_unique<Fonts>()), outer_(ThreadFonts)
{
    ThreadFonts = fonts_.get();
}

FontCache::~FontCache()
{
    ThreadFonts = outer_;
}

namespace render {

thread_local PdfFonts* CurrentPdfFonts = nullptr;

QRawFont Raw(const std::string& path, double pixels)
{
    // An empty path gives an invalid font, which Supported and Prepare accept: the text stays
    // unfiltered and is laid out in the default QFont.
    if (path.empty())
        return QRawFont();
    QRawFont font = ThreadFonts ? ThreadFonts->Get(path) : FontCache::Fonts::FileFont(path);
    // Setting the size a font already has does nothing in Qt and would leave the engine shared
    // with the cached font. For 12 pixels the size therefore goes to 13 and back to 12.
    if (qFuzzyCompare(font.pixelSize(), pixels))
        font.setPixelSize(pixels + 1);
    font.setPixelSize(pixels);
    return font;
}

QString Supported(const QRawFont& font, const QString& text)
{
    if (!font.isValid())
        return text;
    QString out;
    // Going by code points keeps characters outside the BMP whole, which are two QChars each.
    for (char32_t c : text.toUcs4()) {
        if (c == U' ' || font.supportsCharacter(c))
            out += QString::fromUcs4(&c, 1);
    }
    // Dropped characters can leave double or outer blanks; "A ? B" without its "?" becomes "A B".
    return out.simplified();
}

void Prepare(Layout& l, const QRawFont& font, const QString& text, double width)
{
    l.layout.setText(text);
    // The default-made iterator only gives both branches one type; the next condition repeats the
    // test, so it is never compared.
    auto pdfFont = CurrentPdfFonts && font.isValid()
                       ? CurrentPdfFonts->fonts.find({font.familyName(), font.styleName()})
                       : decltype(CurrentPdfFonts->fonts.end())();
    if (CurrentPdfFonts && font.isValid() && pdfFont != CurrentPdfFonts->fonts.end()) {
        QFont f = pdfFont->second;
        f.setPointSizeF(font.pixelSize()); // the PDF device has 72 dots per inch
        l.layout.setFont(f);
    } else if (font.isValid()) {
        l.layout.setRawFont(font);
    } else {
        l.layout.setFont(QFont());
    }
    QTextOption option;
    option.setWrapMode(width > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    l.layout.setTextOption(option);
    // Lines stand on a fixed pitch of the font size, whatever line height
    // the font declares (some declare three times their size).
    const bool fixedPitch = font.isValid();
    const double size = font.isValid() ? font.pixelSize() : 0;
    l.layout.beginLayout();
    double y = 0;
    int lines = 0;
    for (;; ++lines) {
        QTextLine line = l.layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width > 0 ? width : 100000);
        // Taking off the line's own ascent puts its baseline at size * (1 + 1.35 * lines): at 20
        // pixels the baselines are 20, 47 and 74.
        if (fixedPitch)
            line.setPosition(QPointF(0, size * (LineAscent + LinePitch * lines) - line.ascent()));
        else
            line.setPosition(QPointF(0, y));
        y += line.height();
        l.width = std::max(l.width, line.naturalTextWidth());
    }
    l.layout.endLayout();
    // Two lines at 20 pixels take 54, whatever the font declares; only the default font adds up
    // real line heights.
    l.height = fixedPitch ? (lines ? size * (LinePitch * lines) : 0) : y;
}

double Draw(QPainter& p, const QRawFont& font, const QString& text, double x, double y, const QColor& color,
            double width)
{
    if (text.isEmpty())
        return 0;
    Layout l;
    Prepare(l, font, text, width);
    p.setPen(color);
    l.layout.draw(&p, QPointF(x, y));
    return l.height;
}

void DrawOnBaseline(QPainter& p, const QRawFont& font, const QString& text, double x, double baseline,
                    const QColor& color)
{
    // Cancels the ascent that Prepare adds: for 30 pixels and baseline 40 the text starts at 10,
    // and its first baseline lands on 40.
    const double ascent = font.isValid() ? font.pixelSize() * LineAscent : QFontMetricsF(QFont()).ascent();
    Draw(p, font, text, x, baseline - ascent, color);
}

double TextWidth(const QRawFont& font, const QString& text)
{
    Layout l;
    Prepare(l, font, text, 0);
    return l.width;
}

QRawFont Fitted(const std::string& path, const QString& text, double width, double start, double least)
{
    QRawFont font = Raw(path, start);
    // From 30 down to 12 the sizes 30 to 13 are measured; 12 is taken unmeasured, so the text may
    // still be wider than asked.
    for (double size = start; size > least; size -= 1) {
        font.setPixelSize(size);
        if (TextWidth(font, text) <= width)
            return font;
    }
    font.setPixelSize(least);
    return font;
}

std::vector<Rgb> Pixels(const QImage& image)
{
    // With 32 bits per pixel each scan line can be read as QRgb values; the result runs row by row
    // from the top.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<Rgb> out;
    out.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            out.push_back({std::uint8_t(qRed(line[x])), std::uint8_t(qGreen(line[x])),
                           std::uint8_t(qBlue(line[x]))});
    }
    return out;
}

QColor GroupColor(Group group)
{
    switch (group) {
    case Group::Main: return QColor(20, 34, 120);
    case Group::Serials:
    case Group::Bonus: return QColor(118, 20, 24);
    case Group::Printworks: return QColor(0, 96, 56);
    case Group::Unlisted: break;
    }
    return QColor(60, 60, 60);
}

QString Alphabet(const Script& script, const QRawFont& font)
{
    QString out;
    int count = 0;
    // The limit counts letters, not the blanks between them.
    for (char32_t c = script.first; c <= script.last && count < 60; ++c)
        if (font.supportsCharacter(c)) {
            if (count++)
                out += ' ';
            out += QString::fromUcs4(&c, 1);
        }
    return out;
}

std::string SlotPath(const Family& f, int slot)
{
    // A style the family lacks gives an empty path, which callers use to skip it.
    return f.faces[slot] ? f.faces[slot]->path : std::string();
}

void SaveGif(const QImage& image, const fs::path& path)
{
    WriteGif(path, QuantizeMedianCut(Pixels(image), image.width(), image.height(), 256, false));
}

void StartPainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

void WriteVariants(const fs::path& root, const TPictureSet& set, const QImage& image)
{
    const std::vector<Rgb> pixels = Pixels(image);
    const std::pair<const std::string*, int> files[] = {
        {&set.name16, 4}, {&set.name256, 8}, {&set.nameHi, 16}, {&set.nameHix, 24}};
    for (const auto& [stem, depth] : files)
        WriteBmp(root / ColorPictureFile(*stem), pixels, image.width(), image.height(), depth);
}

} // namespace render

} // namespace master
