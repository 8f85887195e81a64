#include "order/PrintJob.h"

#include "platform/Platform.h"
#include "ui/Dialogs.h"

#include <QFile>
#include <QPageLayout>
#include <QPrintEngine>
#include <QSaveFile>

namespace {

// The print engine property in which Qt's CUPS support keeps the job options
// the print dialog collected (name, value, name, value, ...). Qt declares it
// only in a private header (qcups_p.h: PPK_CupsOptions).
constexpr auto CupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The job options the print service gets for a printout on Printer: the same
// ones Qt's own CUPS printing passes (paper, copies, sides, orientation), then
// what the print dialog's options added.
std::vector<std::pair<std::string, std::string>> JobOptions(const QPrinter& printer)
{
    std::vector<std::pair<std::string, std::string>> options;
    const QPageLayout layout = printer.pageLayout();
    options.emplace_back("media", layout.pageSize().key().toStdString());
    const int copies = printer.copyCount();
    if (copies > 1) {
        options.emplace_back("copies", std::to_string(copies));
        if (printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
    }
    if (landscape)
        options.emplace_back("landscape", "");
    if (QPrintEngine* engine = printer.printEngine()) {
        const QStringList pairs = engine->property(CupsOptionsProperty).toStringList();
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
            options.emplace_back(pairs[i].toStdString(), pairs[i + 1].toStdString());
    }
    return options;
}

} // namespace

TPrintJob::TPrintJob(const QPrinter& chosen) : device_(QPrinter::HighResolution)
{
    outputFile_ = chosen.outputFileName();
    if (outputFile_.isEmpty())
        queue_ = chosen.printerName();
    error_.printer = (outputFile_.isEmpty() ? queue_ : outputFile_).toStdString();
    error_.toFile = !outputFile_.isEmpty();
    title_ = chosen.docName().isEmpty() ? QString::fromUtf8(ProgramTitle) : chosen.docName();
    if (!queue_.isEmpty())
        options_ = JobOptions(chosen);

    // The printout itself is always a PDF of the chosen page layout, laid out
    // at the one resolution the page helper is designed for.
    device_.setOutputFormat(QPrinter::PdfFormat);
    device_.setPageLayout(chosen.pageLayout());
    device_.setFullPage(chosen.fullPage());
    device_.setColorMode(chosen.colorMode());
    device_.setDocName(title_);
    device_.setCreator(chosen.creator());
    device_.setResolution(PrintResolution);
}

TPrintJob::~TPrintJob()
{
    // An unfinished job: the rendering goes with the temporary folder, the
    // unfinished output file is discarded, nothing is sent.
    if (canvas_.isActive())
        canvas_.end();
}

bool TPrintJob::Fail(PrintFailure reason, const std::string& detail)
{
    error_.reason = reason;
    error_.detail = detail;
    return false;
}

bool TPrintJob::Begin()
{
    if (queue_.isEmpty() && outputFile_.isEmpty())
        return Fail(PrintFailure::NoPrinter, "");
    if (!work_.isValid())
        return Fail(PrintFailure::CannotOpen, work_.errorString().toStdString());
    if (!outputFile_.isEmpty()) {
        // Opened now so that a file that cannot be written stops the job
        // before anything is laid out; it gets its content only at the end.
        output_ = std::make_unique<QSaveFile>(outputFile_);
        if (!output_->open(QIODevice::WriteOnly)) {
            const std::string why = output_->errorString().toStdString();
            output_.reset();
            return Fail(PrintFailure::CannotOpen, why);
        }
    }
    device_.setOutputFileName(work_.filePath("printout.pdf"));
    if (!canvas_.begin(&device_))
        return Fail(PrintFailure::CannotOpen, "");
    return true;
}

bool TPrintJob::End()
{
    if (!canvas_.isActive()) {
        if (error_.reason == PrintFailure::None)
            error_.reason = PrintFailure::CannotOpen;
        return false;
    }
    const bool rendered = canvas_.end();
    const QString pdfPath = work_.filePath("printout.pdf");
    QFile pdf(pdfPath);
    if (!rendered || !pdf.open(QIODevice::ReadOnly) || pdf.size() == 0)
        return Fail(PrintFailure::WriteFailed, pdf.errorString().toStdString());

    if (output_) {
        const QByteArray bytes = pdf.readAll();
        if (output_->write(bytes) != bytes.size() || !output_->commit()) {
            const std::string why = output_->errorString().toStdString();
            output_.reset();
            return Fail(PrintFailure::WriteFailed, why);
        }
        output_.reset();
        return true;
    }

    pdf.close();
    const SpoolResult sent = CurrentPlatform().SubmitPrintFile(
        SpoolRequest{queue_.toStdString(), pdfPath.toStdString(), title_.toStdString(), options_});
    QFile::remove(pdfPath);
    if (!sent.Accepted())
        return Fail(PrintFailure::Rejected, sent.error);
    return true;
}
