// Sample pictures, title pictures, sample page pictures and sample page PDFs.
//
// Text is laid out with QTextLayout on a QRawFont made from the very file that
// goes onto the CD, so a picture never shows another font of the same name and
// complex scripts are shaped. Characters a font lacks are left out rather
// than drawn from a fallback font.
#include "Master.h"

#include "fonts/FontList.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLinearGradient>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace master {

namespace {

const char* const LatinLines[] = {
    "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz", "0123456789 ÄÖÜäöüß&?!€",
};
const char* const GermanSentence = "Franz jagt im komplett verwahrlosten Taxi quer durch Bayern.";
const char* const EnglishSentence = "The quick brown fox jumps over the lazy dog.";
const char* const StyleWord = "Hamburgefonstiv";

QString Q(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// A QRawFont belongs to the thread that made it, so each thread keeps its
// own: per file one font read from the file, from which the sizes are made.
// The last files used stay; a page uses a few dozen.
struct FontCache::Fonts {
    struct File {
        QRawFont font;
        std::uint64_t used = 0;
    };
    static constexpr std::size_t Kept = 48;
    std::map<std::string, File> files;
    std::uint64_t clock = 0;

    const QRawFont& Get(const std::string& path)
    {
        auto it = files.find(path);
        if (it == files.end()) {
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

thread_local FontCache::Fonts* ThreadFonts = nullptr;

// The font of a file at a size, always on a font engine of its own: an
// engine keeps what it has drawn, and a picture must not depend on what the
// thread drew before.
QRawFont Raw(const std::string& path, double pixels)
{
    if (path.empty())
        return QRawFont();
    QRawFont font = ThreadFonts ? ThreadFonts->Get(path) : FontCache::Fonts::FileFont(path);
    if (qFuzzyCompare(font.pixelSize(), pixels))
        font.setPixelSize(pixels + 1);
    font.setPixelSize(pixels);
    return font;
}

// The text without the characters the font cannot draw.
QString Supported(const QRawFont& font, const QString& text)
{
    if (!font.isValid())
        return text;
    QString out;
    for (char32_t c : text.toUcs4()) {
        if (c == U' ' || font.supportsCharacter(c))
            out += QString::fromUcs4(&c, 1);
    }
    return out.simplified();
}

// Fonts for the PDFs. QPdfWriter embeds a font only when it knows the font's
// file, which a QRawFont made from a file does not tell it (the text would
// become outlines); so while a PDF is drawn, the same files are registered as
// application fonts and laid out as QFonts on the PDF device.
struct PdfFonts {
    QPaintDevice* device = nullptr;
    std::map<std::pair<QString, QString>, QFont> fonts; // (family, style) of the raw font
};
thread_local PdfFonts* CurrentPdfFonts = nullptr;

// Registering application fonts changes the process's font database, and
// the fonts registered decide how Qt resolves a family name; so files are
// registered in one fixed order before the PDFs are drawn (RegisterPdfFonts),
// and the drawing threads only look their families up.
std::mutex RegisteredMutex;
std::map<std::string, QStringList> Registered; // file -> its families; empty when refused

QStringList RegisteredFamilies(const std::string& path)
{
    const std::lock_guard<std::mutex> lock(RegisteredMutex);
    auto it = Registered.find(path);
    if (it == Registered.end()) {
        const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
        it = Registered.emplace(path, id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id)).first;
    }
    return it->second;
}

void AddPdfFont(PdfFonts& pdf, const std::string& path)
{
    const QStringList families = RegisteredFamilies(path);
    const QRawFont raw = Raw(path, 12);
    if (families.isEmpty() || !raw.isValid())
        return;
    QFont font(QFont(families.first()), pdf.device);
    font.setStyleName(raw.styleName());
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setPointSizeF(12);
    // Only when Qt resolves the name to this very face.
    if (QRawFont::fromFont(font).styleName() == raw.styleName() &&
        QRawFont::fromFont(font).familyName() == raw.familyName())
        pdf.fonts.emplace(std::make_pair(raw.familyName(), raw.styleName()), font);
}

// The files whose fonts sample page `page` embeds, title fonts first.
std::vector<std::string> PdfFontFiles(const Plan& plan, int page)
{
    std::vector<std::string> files;
    for (const std::string& path : {plan.titleSans, plan.titleSerifBold})
        if (!path.empty())
            files.push_back(path);
    for (const CdFamily* e : PageFamilies(plan, page))
        for (int s = 0; s < SlotCount; ++s)
            if (e->family->faces[s])
                files.push_back(e->family->faces[s]->path);
    return files;
}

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
void Prepare(Layout& l, const QRawFont& font, const QString& text, double width)
{
    l.layout.setText(text);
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
        if (fixedPitch)
            line.setPosition(QPointF(0, size * (LineAscent + LinePitch * lines) - line.ascent()));
        else
            line.setPosition(QPointF(0, y));
        y += line.height();
        l.width = std::max(l.width, line.naturalTextWidth());
    }
    l.layout.endLayout();
    l.height = fixedPitch ? (lines ? size * (LinePitch * lines) : 0) : y;
}

// Draws text with its top left at (x, y); returns the height used.
double Draw(QPainter& p, const QRawFont& font, const QString& text, double x, double y, const QColor& color,
            double width = 0)
{
    if (text.isEmpty())
        return 0;
    Layout l;
    Prepare(l, font, text, width);
    p.setPen(color);
    l.layout.draw(&p, QPointF(x, y));
    return l.height;
}

// Draws one line of text with its baseline at y.
void DrawOnBaseline(QPainter& p, const QRawFont& font, const QString& text, double x, double baseline,
                    const QColor& color)
{
    const double ascent = font.isValid() ? font.pixelSize() * LineAscent : QFontMetricsF(QFont()).ascent();
    Draw(p, font, text, x, baseline - ascent, color);
}

double TextWidth(const QRawFont& font, const QString& text)
{
    Layout l;
    Prepare(l, font, text, 0);
    return l.width;
}

// The font at the largest size (from `start` down to `least`) at which the
// text fits the width.
QRawFont Fitted(const std::string& path, const QString& text, double width, double start, double least)
{
    QRawFont font = Raw(path, start);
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

// The basic letters of a script that the font has (at most 60), a blank
// between them so that the line can wrap.
QString Alphabet(const Script& script, const QRawFont& font)
{
    QString out;
    int count = 0;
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
    return f.faces[slot] ? f.faces[slot]->path : std::string();
}

// Writes a QImage through the palette GIF writer.
void SaveGif(const QImage& image, const fs::path& path)
{
    WriteGif(path, QuantizeMedianCut(Pixels(image), image.width(), image.height(), 256, false));
}

void StartPainter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

} // namespace

// --- sample pictures ---------------------------------------------------------------

void RenderSamplePicture(const CdFamily& entry, const std::string& titleSans, const fs::path& gifPath)
{
    const Family& f = *entry.family;
    const Script& script = Scripts()[f.script];
    const std::string regular = SlotPath(f, Regular);
    const QColor ink(24, 24, 28), grey(110, 110, 118), rule(200, 200, 206);
    const double left = 14, width = 385 - 28;

    QImage image(385, 408, QImage::Format_RGB32);
    image.fill(QColor(252, 251, 247));
    QPainter p(&image);
    StartPainter(p);

    // Head: the family name on the group's colour.
    p.fillRect(QRectF(0, 0, 385, 58), GroupColor(entry.group));
    const QString name = Q(f.name);
    if (f.Latin()) {
        QRawFont font = Fitted(regular, Supported(Raw(regular, 30), name), width, 30, 12);
        DrawOnBaseline(p, font, Supported(font, name), left, 40, Qt::white);
    } else {
        // The font has no Latin letters for its name: the name in the title
        // font, the name of its script in the font itself.
        QRawFont font = Fitted(titleSans, name, width, 22, 10);
        DrawOnBaseline(p, font, name, left, 26, Qt::white);
        QRawFont label = Raw(titleSans, 12);
        DrawOnBaseline(p, label, Q(std::string(script.german) + " \u00b7 " + script.english), left, 46,
                       QColor(220, 224, 236));
    }
    double y = 68;
    p.save();
    p.setClipRect(QRectF(0, y, 385, 277 - y)); // above the styles

    if (f.Latin()) {
        QRawFont alpha = Raw(regular, 22);
        for (const char* line : LatinLines)
            y += Draw(p, alpha, Supported(alpha, Q(line)), left, y, ink) - 3;
        y += 8;
        p.fillRect(QRectF(left, y, width, 1), rule);
        y += 8;
        QRawFont body = Raw(regular, 15);
        y += Draw(p, body, Supported(body, Q(GermanSentence)), left, y, ink, width) + 4;
        QRawFont small = Raw(regular, 11);
        y += Draw(p, small, Supported(small, Q(EnglishSentence)), left, y, grey, width);
    } else {
        QRawFont big = Raw(regular, 34);
        y += Draw(p, big, Supported(big, Q(script.sample)), left, y, ink, width) + 6;
        QRawFont alpha = Raw(regular, 20);
        y += Draw(p, alpha, Alphabet(script, alpha), left, y, ink, width) + 6;
    }
    p.restore();
    y = 285;
    p.fillRect(QRectF(left, y - 6, width, 1), rule);

    // The styles of the family, each in its own file, with the style's name
    // at the right.
    const double rowHeight = 29;
    QRawFont labelFont = Raw(titleSans, 10);
    for (int s = 0; s < SlotCount; ++s) {
        const std::string path = SlotPath(f, s);
        if (path.empty())
            continue;
        const double baseline = y + rowHeight * 0.72;
        const QString label = SlotNames[s];
        const double labelWidth = TextWidth(labelFont, label);
        DrawOnBaseline(p, labelFont, label, left + width - labelWidth, baseline, grey);
        QRawFont font = Fitted(path, f.Latin() ? Q(StyleWord) : Supported(Raw(path, 22), Q(script.sample)),
                               width - labelWidth - 10, std::min(22.0, rowHeight - 6), 9);
        const QString word = f.Latin() ? Supported(font, Q(StyleWord)) : Supported(font, Q(script.sample));
        DrawOnBaseline(p, font, word, left, baseline, ink);
        y += rowHeight;
    }
    p.end();
    SaveGif(image, gifPath);
}

// --- title pictures -----------------------------------------------------------------

namespace {

QImage TitleImage(const Plan& plan, bool english)
{
    QImage image(620, 426, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    StartPainter(p);

    // Upper part: a calm dark blue field with big letters in the background.
    const double split = 206;
    QLinearGradient sky(0, 0, 0, split);
    sky.setColorAt(0, QColor(14, 28, 66));
    sky.setColorAt(1, QColor(32, 62, 116));
    p.fillRect(QRectF(0, 0, 620, split), sky);
    p.save();
    p.setClipRect(QRectF(0, 0, 620, split));
    QRawFont deco = Raw(plan.titleSerifBold, 250);
    Draw(p, deco, Supported(deco, "Ag"), 360, -40, QColor(44, 78, 134));
    QRawFont deco2 = Raw(plan.titleSerif, 130);
    Draw(p, deco2, Supported(deco2, "&"), 336, -10, QColor(36, 66, 120));
    p.restore();

    QRawFont title = Fitted(plan.titleSerifBold, "Glyphora", 340, 72, 30);
    Draw(p, title, Supported(title, "Glyphora"), 30, 26, Qt::white);
    QRawFont edition = Raw(plan.titleSans, 28);
    Draw(p, edition, Supported(edition, english ? "Starter Edition" : "Starter Edition"), 34, 114,
         QColor(236, 196, 96));
    QRawFont tagline = Raw(plan.titleSans, 15);
    const char* line = english ? "50 free typefaces to view and install" : "50 kostenlose Schriften zum Ansehen und Installieren";
    Draw(p, tagline, Supported(tagline, Q(line)), 34, 160, QColor(206, 216, 236));

    // A golden rule between the two parts.
    p.fillRect(QRectF(0, split, 620, 3), QColor(200, 160, 64));
    p.fillRect(QRectF(0, split + 3, 620, 1), QColor(120, 96, 40));

    // Lower left: a card with some of the CD's fonts; the right part stays
    // plain silver for the menu, the contact lines and the language switch.
    const QRectF card(22, 228, 252, 176);
    p.fillRect(card.translated(3, 3), QColor(128, 128, 128));
    p.fillRect(card, QColor(255, 255, 255));
    p.setPen(QColor(120, 120, 120));
    p.drawRect(card);
    QRawFont heading = Raw(plan.titleSans, 11);
    Draw(p, heading, Supported(heading, english ? "Type samples" : "Schriftproben"), card.left() + 12,
         card.top() + 8, QColor(120, 96, 40));
    double baseline = card.top() + 46;
    int shown = 0;
    for (const CdFamily* e : plan.InGroup(Group::Main)) {
        if (!e->shipped || !e->family->Latin() || shown == 6)
            continue;
        QRawFont font = Fitted(SlotPath(*e->family, Regular), Q(e->family->name), card.width() - 24, 19, 10);
        DrawOnBaseline(p, font, Supported(font, Q(e->family->name)), card.left() + 12, baseline,
                       QColor(30, 30, 34));
        baseline += 24;
        ++shown;
    }
    p.end();
    return image;
}

// The four colour-depth variants of a picture: 4 and 8 bits with a palette,
// 16 and 24 bits.
void WriteVariants(const fs::path& root, const TPictureSet& set, const QImage& image)
{
    const std::vector<Rgb> pixels = Pixels(image);
    const std::pair<const std::string*, int> files[] = {
        {&set.name16, 4}, {&set.name256, 8}, {&set.nameHi, 16}, {&set.nameHix, 24}};
    for (const auto& [stem, depth] : files)
        WriteBmp(root / ColorPictureFile(*stem), pixels, image.width(), image.height(), depth);
}

} // namespace

void RenderTitlePictures(const Plan& plan, bool english, const fs::path& root)
{
    const QImage image = TitleImage(plan, english);
    WriteVariants(root, TitlePictures(english), image);
}

// --- sample pages -----------------------------------------------------------------

std::vector<const CdFamily*> PageFamilies(const Plan& plan, int page)
{
    const std::vector<const CdFamily*> shipped = plan.Shipped();
    std::vector<const CdFamily*> out;
    if (shipped.empty())
        return out;
    const std::size_t perPage = std::max<std::size_t>(3, (shipped.size() + SamplePageCount - 1) / SamplePageCount);
    const std::size_t count = std::min(perPage, shipped.size());
    for (std::size_t j = 0; j < count; ++j)
        out.push_back(shipped[((page - 1) * perPage + j) % shipped.size()]);
    return out;
}

void RenderPagePictures(const Plan& plan, int page, const fs::path& root)
{
    QImage image(597, 146, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    StartPainter(p);

    // Left: the page number on a dark block.
    p.fillRect(QRectF(0, 0, 96, 146), QColor(20, 34, 120));
    QRawFont number = Raw(plan.titleSerifBold, 54);
    const QString n = QString::number(page);
    Draw(p, number, n, (96 - TextWidth(number, n)) / 2, 28, Qt::white);
    QRawFont label = Raw(plan.titleSans, 10);
    const QString pageLabel = "Seite / Page";
    Draw(p, label, pageLabel, (96 - TextWidth(label, pageLabel)) / 2, 104, QColor(236, 196, 96));

    // Right: the names of the page's fonts, each in itself.
    const std::vector<const CdFamily*> families = PageFamilies(plan, page);
    const std::size_t rows = std::min<std::size_t>(4, families.size());
    const double row = rows ? std::min(34.0, 128.0 / rows) : 34;
    for (std::size_t i = 0; i < rows; ++i) {
        const Family& f = *families[i]->family;
        const std::string path = SlotPath(f, Regular);
        const QString text = f.Latin() ? Q(f.name) : Q(Scripts()[f.script].sample);
        QRawFont font = Fitted(path, Supported(Raw(path, row - 8), text), 460, row - 8, 10);
        DrawOnBaseline(p, font, Supported(font, text), 112, 8 + row * i + row * 0.75, QColor(24, 24, 28));
    }
    QRawFont file = Raw(plan.titleSans, 10);
    const QString pdf = Q(SamplePageDocument(page));
    Draw(p, file, pdf, 597 - 10 - TextWidth(file, pdf), 128, QColor(130, 130, 136));
    p.fillRect(QRectF(96, 145, 501, 1), QColor(210, 210, 214));
    p.end();

    WriteVariants(root, SamplePagePictures(page), image);
}

namespace {

// QPdfWriter stamps the time of writing into the document information; the
// stamp is replaced by a fixed one of the same length so that the byte
// offsets of the cross-reference table stay right.
void FixCreationDate(QByteArray& pdf)
{
    const QByteArray tag = "/CreationDate (D:";
    const char fixed[] = "20000101000000"; // 2000-01-01 00:00:00
    for (qsizetype at = pdf.indexOf(tag); at >= 0; at = pdf.indexOf(tag, at + 1)) {
        int digit = 0;
        for (qsizetype pos = at + tag.size(); pos < pdf.size() && pdf[pos] != ')'; ++pos)
            if (pdf[pos] >= '0' && pdf[pos] <= '9')
                pdf[pos] = digit < 14 ? fixed[digit++] : '0';
    }
}

} // namespace

FontCache::FontCache() : fonts_(std::make_unique<Fonts>()), outer_(ThreadFonts)
{
    ThreadFonts = fonts_.get();
}

FontCache::~FontCache()
{
    ThreadFonts = outer_;
}

void RegisterPdfFonts(const Plan& plan)
{
    for (int page = 1; page <= SamplePageCount; ++page)
        for (const std::string& path : PdfFontFiles(plan, page))
            RegisteredFamilies(path);
}

void RenderPagePdf(const Plan& plan, int page, const fs::path& pdfPath)
{
    const QString temp = QString::fromStdString(pdfPath.string() + ".part");
    {
        QPdfWriter writer(temp);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(72);
        writer.setCreator("glyphora-master");
        writer.setTitle(QString("Glyphora Starter Edition - Schriftmuster %1").arg(page));
        PdfFonts pdfFonts;
        pdfFonts.device = &writer;
        for (const std::string& path : PdfFontFiles(plan, page))
            AddPdfFont(pdfFonts, path);
        CurrentPdfFonts = &pdfFonts;
        struct Reset {
            ~Reset() { CurrentPdfFonts = nullptr; }
        } reset;
        QPainter p;
        if (!p.begin(&writer))
            throw Failure("cannot write " + pdfPath.string());
        StartPainter(p);

        const double pageWidth = 595, pageHeight = 842, left = 50, width = pageWidth - 2 * left;
        const QColor ink(20, 20, 24), grey(110, 110, 118);
        int sheet = 1;
        auto header = [&] {
            QRawFont h = Raw(plan.titleSerifBold, 20);
            Draw(p, h, Supported(h, QString("Glyphora Starter Edition \u2013 Schriftmuster %1").arg(page)), left, 40,
                 QColor(20, 34, 120));
            QRawFont sub = Raw(plan.titleSans, 10);
            Draw(p, sub, QString("Type samples, page %1").arg(page), left, 68, grey);
            p.fillRect(QRectF(left, 86, width, 1.5), QColor(200, 160, 64));
            QRawFont foot = Raw(plan.titleSans, 8);
            Draw(p, foot, QString("%1  \u00b7  %2").arg(Q(SamplePageDocument(page))).arg(sheet), left,
                 pageHeight - 36, grey);
        };
        header();
        // One block per family; a dry run (no painter) measures it first so
        // that a block never breaks across sheets.
        auto block = [&](QPainter* painter, const CdFamily& e, double y) {
            auto put = [&](const QRawFont& font, const QString& text, double x, double top, const QColor& color,
                           double w = 0) {
                if (painter)
                    return Draw(*painter, font, text, x, top, color, w);
                Layout l;
                Prepare(l, font, text, w);
                return l.height;
            };
            const Family& f = *e.family;
            const Script& script = Scripts()[f.script];
            const std::string regular = SlotPath(f, Regular);
            const double top = y;
            QRawFont name = f.Latin() ? Fitted(regular, Q(f.name), width, 24, 10) : Raw(plan.titleSans, 20);
            y += put(name, Supported(name, Q(f.name)), left, y, ink);
            QRawFont info = Raw(plan.titleSans, 8);
            std::string files;
            for (int s = 0; s < SlotCount; ++s)
                if (!e.files[s].empty())
                    files += (files.empty() ? "" : ", ") + e.files[s] + FontExtension(e.group);
            y += put(info, Supported(info, Q(GroupTitle(e.group) + "  \u00b7  " + FontFolder(e.group) + ": " + files)),
                     left, y, grey, width) + 4;
            if (f.Latin()) {
                QRawFont alpha = Raw(regular, 14);
                y += put(alpha,
                         Supported(alpha, QString("%1%2 %3%4").arg(LatinLines[0], LatinLines[1], LatinLines[2],
                                                                 LatinLines[3])),
                         left, y, ink, width);
                y += put(alpha, Supported(alpha, LatinLines[4]), left, y, ink, width) + 2;
                for (double size : {9.0, 12.0}) {
                    QRawFont body = Raw(regular, size);
                    y += put(body, Supported(body, Q(GermanSentence) + " " + Q(EnglishSentence)), left, y, ink,
                             width) + 1;
                }
            } else {
                QRawFont alpha = Raw(regular, 16);
                y += put(alpha, Alphabet(script, alpha), left, y, ink, width) + 2;
                QRawFont body = Raw(regular, 18);
                y += put(body, Supported(body, Q(script.sample)), left, y, ink, width) + 2;
            }
            // The styles side by side, smaller when they do not fit the line.
            std::vector<std::pair<QRawFont, QString>> words;
            double total = 0;
            for (int s = 0; s < SlotCount; ++s) {
                const std::string path = SlotPath(f, s);
                if (path.empty())
                    continue;
                QRawFont style = Raw(path, 13);
                const QString word = Supported(style, f.Latin() ? Q(StyleWord) : Q(script.sample));
                total += TextWidth(style, word) + 18;
                words.emplace_back(style, word);
            }
            const double scale = total > width ? width / total : 1.0;
            double x = left, line = 0;
            for (auto& [style, word] : words) {
                style.setPixelSize(13 * scale);
                line = std::max(line, put(style, word, x, y, ink));
                x += (TextWidth(style, word) + 18) * scale;
            }
            y += line + 6;
            if (painter)
                painter->fillRect(QRectF(left, y, width, 0.5), QColor(210, 210, 214));
            return y + 12 - top;
        };

        double y = 100;
        for (const CdFamily* e : PageFamilies(plan, page)) {
            if (y + block(nullptr, *e, y) > pageHeight - 50 && y > 100) {
                writer.newPage();
                ++sheet;
                header();
                y = 100;
            }
            y += block(&p, *e, y);
        }
        p.end();
    }
    QFile file(temp);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure("cannot read back " + temp.toStdString());
    QByteArray pdf = file.readAll();
    file.close();
    QFile::remove(temp);
    FixCreationDate(pdf);
    WriteFile(pdfPath, pdf.toStdString());
}

} // namespace master
