// The page helper and the print job against PDF printers (A4), read back with
// poppler's pdftotext and pdffonts. Print queues: test_cupsprint.cpp.
#include "order/PrintJob.h"
#include "order/zkPrint.h"
#include "ui/PrintDialog.h"

#include "PdfReadBack.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr double PointsPerPixel = 72.0 / PrintResolution;
constexpr double Tolerance = 0.13; // points: a little more than one device pixel

// A PDF printer as the print dialog leaves it after "Print to File (PDF)".
void ChoosePdf(QPrinter& printer, const std::string& file)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    SetPrintDialogHook([file](QPrinter&) { return ChoosePdfFile(file); });
    ASSERT_TRUE(ExecutePrintDialog(printer, nullptr));
    SetPrintDialogHook(nullptr);
}

struct Printout {
    std::string file;
    QRectF paint;   // the printable area on the page, in points
    int baseLine = 0; // Y advance of one line of the base font, device pixels
    int pages = 0;  // pages the helper began
};

// Prints one job through the helper into File and returns where things went.
Printout PrintPdf(const std::string& file, const std::function<void(TZkPrint&)>& body,
                  QPrinter::PrinterMode mode = QPrinter::HighResolution)
{
    QPrinter chosen(mode);
    ChoosePdf(chosen, file);
    TPrintJob job(chosen);
    Printout out{file, {}, 0, 0};
    if (!job.Begin()) {
        ADD_FAILURE() << "job not begun: " << job.Error().detail;
        return out;
    }
    EXPECT_EQ(job.Printer().logicalDpiX(), PrintResolution);
    out.paint = job.Printer().pageLayout().paintRect(QPageLayout::Point);
    TZkPrint page(job.Canvas(), job.Printer());
    page.Setup(false);
    const int y = page.Y;
    page.NewLine();
    out.baseLine = page.Y - y;
    page.Y = y;
    body(page);
    out.pages = page.Pages();
    EXPECT_TRUE(job.End()) << job.Error().detail;
    return out;
}

class PagePrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApp();
        ASSERT_TRUE(dir_.isValid());
    }
    std::string File(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(PagePrint, BaseLineIsAFifthOfAnInchAtEveryPrinterResolution)
{
    // Whatever resolution the printer comes with, the job is laid out at 600
    // dots per inch, so that the base line is about 120 device pixels.
    for (QPrinter::PrinterMode mode : {QPrinter::ScreenResolution, QPrinter::HighResolution}) {
        SCOPED_TRACE(mode);
        int charWidth = 0;
        const Printout out = PrintPdf(File("gap.pdf"), [&](TZkPrint& p) {
            charWidth = p.CharWidth;
            p.LineAt(420, "Eins");
            p.LineAt(420, "Zwei");
            p.TextAt(420, "Drei");
            p.TextAt(5500, "rechts");
            p.TimesFont(10);
            p.NewLine();
            p.TextAt(420, "zehn");
        }, mode);
        EXPECT_NEAR(out.baseLine, 120, 2);
        const PdfContent pdf = ReadPdf(out.file);
        ASSERT_EQ(pdf.pages.size(), 1u);
        EXPECT_NEAR(pdf.pages[0].width, 595.3, 0.5);
        const auto one = pdf.Find("Eins"), two = pdf.Find("Zwei"), three = pdf.Find("Drei");
        const auto right = pdf.Find("rechts"), ten = pdf.Find("zehn");
        ASSERT_EQ(one.size() + two.size() + three.size() + right.size() + ten.size(), 5u)
            << pdf.Joined();
        EXPECT_NEAR(two[0].yMin - one[0].yMin, out.baseLine * PointsPerPixel, 0.01);
        EXPECT_NEAR(three[0].yMin - two[0].yMin, 0.2 * 72, 2 * PointsPerPixel);
        EXPECT_NEAR(right[0].yMin, three[0].yMin, 0.01); // same line
        // Layout units: (30 + x) × width of "A" ÷ 150 device pixels from the printable edge.
        EXPECT_NEAR(one[0].xMin, out.paint.left() + (30 + 420) * charWidth / 150 * PointsPerPixel, Tolerance);
        EXPECT_NEAR(right[0].xMin, out.paint.left() + (30 + 5500) * charWidth / 150 * PointsPerPixel, Tolerance);
        // The new line of a 10-point font is about 100 device pixels.
        EXPECT_GT(ten[0].yMin - three[0].yMin, 95 * PointsPerPixel);
        EXPECT_LT(ten[0].yMin - three[0].yMin, 105 * PointsPerPixel);
    }
}

TEST_F(PagePrint, BackslashNCutsTheLastTwoCharactersAndAdvances)
{
    struct Case {
        bool lineAt;
        std::string text;
        std::string printed; // "" when nothing is drawn
        int lines;           // base lines advanced
    };
    const Case cases[] = {
        {true, "", "", 1},
        {false, "Ende\\n", "Ende", 1},
        {true, "Ende\\n", "Ende", 2},
        {false, "a\\nbc", "a\\n", 1},          // elsewhere than at the end: still the last two go
        {false, "Grüße\\nÄß", "Grüße\\n", 1}, // characters, not bytes
        {false, "Plain", "Plain", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Printout out = PrintPdf(File("bn" + std::to_string(n++) + ".pdf"), [&](TZkPrint& p) {
            if (c.lineAt)
                p.LineAt(420, c.text);
            else
                p.TextAt(420, c.text);
            p.TextAt(5500, "Marke");
        });
        const PdfContent pdf = ReadPdf(out.file);
        const auto mark = pdf.Find("Marke");
        ASSERT_EQ(mark.size(), 1u) << pdf.Joined();
        if (c.printed.empty()) {
            EXPECT_EQ(pdf.words.size(), 1u) << pdf.Joined();
            continue;
        }
        const auto printed = pdf.Find(c.printed);
        ASSERT_EQ(printed.size(), 1u) << pdf.Joined();
        EXPECT_EQ(pdf.words.size(), 2u) << pdf.Joined();
        EXPECT_NEAR(mark[0].yMin - printed[0].yMin, c.lines * out.baseLine * PointsPerPixel, 0.01);
    }
    // An empty line still advances: "Marke" one base line below the top line.
    const Printout top = PrintPdf(File("top.pdf"), [](TZkPrint& p) { p.TextAt(5500, "Marke"); });
    const Printout empty = PrintPdf(File("empty.pdf"), [](TZkPrint& p) {
        p.LineAt(420, "");
        p.TextAt(5500, "Marke");
    });
    EXPECT_NEAR(ReadPdf(empty.file).Find("Marke").at(0).yMin - ReadPdf(top.file).Find("Marke").at(0).yMin,
                top.baseLine * PointsPerPixel, 0.01);
}

TEST_F(PagePrint, AutomaticBreakOnlyWhenAsked)
{
    for (bool autoBreak : {false, true}) {
        SCOPED_TRACE(autoBreak);
        int topMargin = 0, yAfter = 0, linesToBreak = 0;
        const Printout out = PrintPdf(File("auto.pdf"), [&](TZkPrint& p) {
            p.AutoBreak = autoBreak;
            topMargin = p.TopMargin;
            // Lines until Y passes 6500 or a page begins (at most 100).
            while (linesToBreak < 100) {
                p.TextAt(420, "Zeile");
                p.NewLine();
                ++linesToBreak;
                if (p.Y > 6500 || p.Pages() > 1)
                    break;
            }
            yAfter = p.Y;
            p.TextAt(420, "Danach");
        });
        const PdfContent pdf = ReadPdf(out.file);
        const auto after = pdf.Find("Danach");
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(pdf.Find("Zeile").size(), static_cast<size_t>(linesToBreak));
        if (autoBreak) {
            // The first new line past 6500 starts page 2 and goes back to the top.
            EXPECT_EQ(yAfter, topMargin);
            EXPECT_EQ(out.pages, 2);
            ASSERT_EQ(pdf.pages.size(), 2u);
            EXPECT_EQ(after[0].page, 2);
            EXPECT_NEAR(after[0].yMin, pdf.Find("Zeile")[0].yMin, 0.01);
        } else {
            // Y grows past 6500 on the same page (A4 has room below it).
            EXPECT_GT(yAfter, 6500);
            EXPECT_EQ(out.pages, 1);
            ASSERT_EQ(pdf.pages.size(), 1u);
            EXPECT_EQ(after[0].page, 1);
        }
    }
}

TEST_F(PagePrint, FacesAndBoldKeepFaceAndSize)
{
    QFont arial, arialBold, arialAgain, timesBold;
    QPrinter chosen(QPrinter::HighResolution);
    ChoosePdf(chosen, File("faces2.pdf"));
    TPrintJob job(chosen);
    ASSERT_TRUE(job.Begin());
    TZkPrint p(job.Canvas(), job.Printer());
    p.Setup(false);
    p.TextAt(420, "Serifenschrift");
    p.NewLine();
    p.ArialFont(18);
    arial = job.Canvas().font();
    p.BoldOn();
    arialBold = job.Canvas().font();
    p.TextAt(420, "Fett");
    p.NewLine();
    p.BoldOff();
    arialAgain = job.Canvas().font();
    p.TextAt(420, "Serifenlos");
    p.NewLine();
    p.TimesFont(10);
    p.BoldOn();
    timesBold = job.Canvas().font();
    p.TextAt(420, "Times-fett");
    ASSERT_TRUE(job.End());

    EXPECT_EQ(arial.pixelSize(), 150); // 18 points at 600 dpi
    EXPECT_FALSE(arial.bold());
    EXPECT_TRUE(arialBold.bold());
    EXPECT_FALSE(arialBold.italic() || arialBold.underline() || arialBold.strikeOut());
    EXPECT_FALSE(arialAgain.bold());
    for (const QFont& f : {arialBold, arialAgain}) {
        EXPECT_EQ(f.family(), arial.family());
        EXPECT_EQ(f.pixelSize(), arial.pixelSize());
    }
    EXPECT_EQ(timesBold.family(), "Times New Roman");
    EXPECT_EQ(timesBold.pixelSize(), 83); // 10 points at 600 dpi, rounded
    EXPECT_TRUE(timesBold.bold());

    // The PDF really uses a serif face for Times New Roman and a sans face for
    // Arial (the metric-compatible substitutes), regular and bold.
    const std::vector<std::string> fonts = PdfFonts(File("faces2.pdf"));
    auto has = [&](const QString& pattern) {
        const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
        for (const std::string& f : fonts)
            if (re.match(QString::fromStdString(f)).hasMatch())
                return true;
        return false;
    };
    std::string all;
    for (const std::string& f : fonts)
        all += f + " ";
    EXPECT_TRUE(has("^(Tinos|LiberationSerif|TimesNewRoman|Times)(-Regular|$|MT$|PSMT$)")) << all;
    EXPECT_TRUE(has("^(Tinos|LiberationSerif|TimesNewRoman|Times).*Bold")) << all;
    EXPECT_TRUE(has("^(Arimo|LiberationSans|Arial)(-Regular|$|MT$)")) << all;
    EXPECT_TRUE(has("^(Arimo|LiberationSans|Arial).*Bold")) << all;
}

TEST_F(PagePrint, LinesThatWouldPassThePageBottomContinueOnTheNextPage)
{
    // Without automatic breaks a long printout still loses nothing: 70 lines
    // of the base font and a last line in a larger font need two A4 pages.
    const Printout out = PrintPdf(File("long.pdf"), [&](TZkPrint& p) {
        for (int i = 1; i <= 70; ++i)
            p.LineAt(420, "Zeile" + std::to_string(i));
        p.ArialFont(18);
        p.LineAt(420, "Schluss");
    });
    const PdfContent pdf = ReadPdf(out.file);
    ASSERT_EQ(pdf.pages.size(), 2u);
    EXPECT_EQ(out.pages, 2);
    int previousPage = 1;
    double previousY = 0;
    for (int i = 1; i <= 70; ++i) {
        const auto w = pdf.Find("Zeile" + std::to_string(i));
        ASSERT_EQ(w.size(), 1u) << "line " << i << " missing";
        // In order, and nothing cut at the bottom of the printable area.
        EXPECT_TRUE(w[0].page > previousPage || (w[0].page == previousPage && w[0].yMin > previousY)) << i;
        EXPECT_LE(w[0].yMax, out.paint.bottom()) << i;
        if (w[0].page != previousPage) { // a continued page starts at the top line
            EXPECT_NEAR(w[0].yMin, pdf.Find("Zeile1")[0].yMin, 0.01) << i;
        }
        previousPage = w[0].page;
        previousY = w[0].yMin;
    }
    const auto last = pdf.Find("Schluss");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].page, 2);
    EXPECT_LE(last[0].yMax, out.paint.bottom());
}

TEST_F(PagePrint, CancelledDialogChangesNothing)
{
    QPrinter printer(QPrinter::HighResolution);
    const QString file = printer.outputFileName();
    const QString name = printer.printerName();
    SetPrintDialogHook([](QPrinter&) { return CancelPrinting(); });
    EXPECT_FALSE(ExecutePrintDialog(printer, nullptr));
    SetPrintDialogHook(nullptr);
    EXPECT_EQ(printer.outputFileName(), file);
    EXPECT_EQ(printer.printerName(), name);
}

TEST_F(PagePrint, FailuresNameThePrinterAndTheReason)
{
    // An output file in a folder that does not exist: the job does not begin.
    {
        const std::string file = File("nirgends/bestellung.pdf");
        QPrinter printer(QPrinter::HighResolution);
        ChoosePdf(printer, file);
        TPrintJob job(printer);
        EXPECT_FALSE(job.Begin());
        EXPECT_EQ(job.Error().reason, PrintFailure::CannotOpen);
        EXPECT_EQ(job.Error().printer, file);
        EXPECT_FALSE(job.Error().detail.empty());
        EXPECT_FALSE(job.End());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    }
    // Neither a queue nor a file.
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString());
        TPrintJob job(printer);
        EXPECT_FALSE(job.Begin());
        EXPECT_EQ(job.Error().reason, PrintFailure::NoPrinter);
    }
}

TEST_F(PagePrint, AnUnfinishedJobLeavesTheFileAsItWas)
{
    const std::string file = File("alt.pdf");
    {
        QFile old(QString::fromStdString(file));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alter Inhalt");
    }
    {
        QPrinter printer(QPrinter::HighResolution);
        ChoosePdf(printer, file);
        TPrintJob job(printer);
        ASSERT_TRUE(job.Begin());
        TZkPrint page(job.Canvas(), job.Printer());
        page.Setup(false);
        page.LineAt(420, "halb fertig");
        // the job ends here without End (an error further up, say)
    }
    QFile old(QString::fromStdString(file));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "alter Inhalt");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"alt.pdf"}); // no leftovers
}
