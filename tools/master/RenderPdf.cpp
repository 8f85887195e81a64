// The sample pages as PDF documents, with the fonts of the page embedded.
#include "RenderText.h"

#include <QFile>
#include <QFontDatabase>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>
#include <mutex>

namespace master {

using namespace render;

namespace {

// Registering application fonts changes the process's font database, and
// the fonts registered decide how Qt resolves a family name; so files are
// registered in one fixed order before the PDFs are drawn (RegisterPdfFonts),
// and the drawing threads only look their families up.
std::mutex RegisteredMutex;
std::map<std::string, QStringList> Registered; // file -> its families; empty when refused

// Lookup and registration happen under one lock, so two threads asking for the same file cannot
// both register it. A refused file is remembered too and not tried again. The list is returned by
// value, so the caller reads its own copy after the lock is released.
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

// Adds an entry to pdf.fonts under the family and style name of the face, or quietly adds none
// when the file was refused, cannot be loaded, or resolves to another face. pdf.device must be set
// before the call.
void AddPdfFont(PdfFonts& pdf, const std::string& path)
{
    const QStringList families = RegisteredFamilies(path);
    const QRawFont raw = Raw(path, 12);
    if (families.isEmpty() || !raw.isValid())
        return;
    // Built for the PDF device, so that the point size below is turned into pixels at the writer's
    // resolution and not the screen's.
    QFont font(QFont(families.first()), pdf.device);
    // Several files can share one family name; the style name is what picks this file's face among
    // them.
    font.setStyleName(raw.styleName());
    // Without this Qt may fill missing glyphs from other fonts.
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
    // The order is fixed by the plan and the page. A path may occur twice, for instance when a
    // title font is also a shipped one; that is harmless, as registration is cached and emplace
    // keeps the first entry.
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

// QPdfWriter stamps the time of writing into the document information; the
// stamp is replaced by a fixed one of the same length so that the byte
// offsets of the cross-reference table stay right.
void FixCreationDate(QByteArray& pdf)
{
    // Only digits are overwritten, up to the closing bracket; signs and quotes stay where they
    // are. The first 14 digits take the fixed stamp and later ones become 0, so a zone of +02'00'
    // turns into +00'00'.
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

// Walks the pages in order with the same file lists that RenderPagePdf uses, so that with the same
// plan its lookups find every file already entered and leave the font database alone.
void RegisterPdfFonts(const Plan& plan)
{
    for (int page = 1; page <= SamplePageCount; ++page)
        for (const std::string& path : PdfFontFiles(plan, page))
            RegisteredFamilies(path);
}

void RenderPagePdf(const Plan& plan, int page, const fs::path& pdfPath)
{
    // Qt writes to this side file; the final path only receives the bytes after the creation date
    // has been replaced.
    const QString temp = QString::fromStdString(pdfPath.string() + ".part");
    {
        // The enclosing block ends the writer's life, and with it its hold on the side file,
        // before the file is read back.
        QPdfWriter writer(temp);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dots per inch one unit is one point, so the coordinates below are points and A4
        // measures 595 by 842.
        writer.setResolution(72);
        writer.setCreator("glyphora-master");
        writer.setTitle(QString("Glyphora Starter Edition - Schriftmuster %1").arg(page));
        PdfFonts pdfFonts;
        pdfFonts.device = &writer;
        for (const std::string& path : PdfFontFiles(plan, page))
            AddPdfFont(pdfFonts, path);
        // This points at a local object. Reset is declared after pdfFonts and so runs before it is
        // destroyed, also when an exception leaves the block.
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
        // Draws the footer as well as the heading. The sheet number is captured by reference, so
        // it must be raised before the call.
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
            // Both branches have to yield the same height for the same font, text and width, or
            // the measured block would differ from the drawn one and sheets would break in the
            // wrong place.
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
            // A Latin family is named in its own regular face; the others are named in the title
            // font.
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
            // Widths are summed at size 13, with 18 units of space counted after each word.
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
            // Only ever shrinks: a total of 660 against the width of 495 gives 0.75, hence a pixel
            // size of 9.75.
            const double scale = total > width ? width / total : 1.0;
            double x = left, line = 0;
            for (auto& [style, word] : words) {
                style.setPixelSize(13 * scale);
                line = std::max(line, put(style, word, x, y, ink));
                x += (TextWidth(style, word) + 18) * scale;
            }
            y += line + 6;
            // The rule takes no part in the height, so the dry run can leave it out.
            if (painter)
                painter->fillRect(QRectF(left, y, width, 0.5), QColor(210, 210, 214));
            // The height includes the 12 units of space below the rule, so the caller just adds it
            // to y.
            return y + 12 - top;
        };

        double y = 100;
        for (const CdFamily* e : PageFamilies(plan, page)) {
            // The limit is 842 - 50 = 792: a block of 200 at y = 600 would end at 800 and moves to
            // a new sheet. The test for y > 100 keeps a block too tall for any sheet from leaving
            // an empty one before it.
            if (y + block(nullptr, *e, y) > pageHeight - 50 && y > 100) {
                writer.newPage();
                ++sheet;
                header();
                y = 100;
            }
            y += block(&p, *e, y);
        }
        // Ending the painter completes the document while the writer still exists.
        p.end();
    }
    QFile file(temp);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure("cannot read back " + temp.toStdString());
    QByteArray pdf = file.readAll();
    // Closed before removal, as some platforms refuse to delete an open file.
    file.close();
    QFile::remove(temp);
    FixCreationDate(pdf);
    WriteFile(pdfPath, pdf.toStdString());
}

} // namespace master
