#include "order/PrintJob.h"

#include "platform/Platform.h"
#include "ui/Dialogs.h"

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>

#include <condition_variable>
#include <mutex>
#include <thread>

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

// A printout is complete when it is a whole PDF: its header at the start and
// its end-of-file marker at the end.
bool CompletePdf(const QByteArray& document)
{
    return document.startsWith("%PDF-") && document.trimmed().endsWith("%%EOF");
}

// One document on its way to the print service, on a thread of its own: the
// window thread waits for it without blocking (a stalled print server must
// not freeze the window) and may stop waiting.
struct TSubmission {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    SpoolResult result;
    std::shared_ptr<SpoolHandover> handover = std::make_shared<SpoolHandover>();

    bool WaitFor(int milliseconds)
    {
        std::unique_lock<std::mutex> hold(lock);
        return finished.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] { return done; });
    }
};

} // namespace

WaitOutcome WaitUntilDone(const std::function<bool(int)>& done)
{
    while (!done(1000)) {
    }
    return WaitOutcome::Finished;
}

TPrintJob::TPrintJob(const QPrinter& chosen)
{
    outputFile_ = chosen.outputFileName();
    if (outputFile_.isEmpty())
        queue_ = chosen.printerName();
    error_.printer = (outputFile_.isEmpty() ? queue_ : outputFile_).toStdString();
    error_.toFile = !outputFile_.isEmpty();
    title_ = chosen.docName().isEmpty() ? QString::fromUtf8(ProgramTitle) : chosen.docName();
    if (!queue_.isEmpty())
        options_ = JobOptions(chosen);

    // The printout itself is always a PDF of the chosen page layout (its
    // margins and full-page mode included), laid out at the one resolution
    // the page helper is designed for. Its device is a plain PDF writer: a
    // second printer object would ask the print service again.
    device_.setPageLayout(chosen.pageLayout());
    device_.setResolution(PrintResolution);
    device_.setTitle(title_);
    device_.setCreator(chosen.creator());
}

TPrintJob::~TPrintJob()
{
    // An unfinished job: the rendering stays in memory, the unfinished output
    // file is discarded, nothing is sent.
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
    // The PDF writer does not open its device itself.
    if (!buffer_.open(QIODevice::WriteOnly) || !canvas_.begin(&device_))
        return Fail(PrintFailure::CannotOpen, "");
    return true;
}

bool TPrintJob::End(const PrintServiceWait& wait)
{
    if (!canvas_.isActive()) {
        if (error_.reason == PrintFailure::None)
            error_.reason = PrintFailure::CannotOpen;
        return false;
    }
    if (!canvas_.end() || !CompletePdf(document_))
        return Fail(PrintFailure::WriteFailed, "");

    if (output_) {
        // QSaveFile writes beside the file and renames only what was written
        // completely: a full disk or a file-size limit leaves the old file.
        const bool written = output_->write(document_) == document_.size() && output_->commit();
        const std::string why = output_->errorString().toStdString();
        output_.reset();
        return written ? true : Fail(PrintFailure::WriteFailed, why);
    }

    auto submission = std::make_shared<TSubmission>();
    SpoolRequest request{queue_.toStdString(), document_.toStdString(), title_.toStdString(), options_,
                         submission->handover};
    Platform* platform = &CurrentPlatform();
    // Detached: a print server that never answers keeps only this thread.
    std::thread([submission, platform, request = std::move(request)] {
        SpoolResult result = platform->SubmitPrintFile(request);
        {
            std::lock_guard<std::mutex> hold(submission->lock);
            submission->result = std::move(result);
            submission->done = true;
        }
        submission->finished.notify_all();
    }).detach();

    const WaitOutcome outcome = wait([submission](int ms) { return submission->WaitFor(ms); });
    if (outcome != WaitOutcome::Finished && submission->handover->Abandon())
        return Fail(outcome == WaitOutcome::TimedOut ? PrintFailure::NoAnswer : PrintFailure::Cancelled, "");
    // Finished, or committed by the service just before the window gave up:
    // the answer is on its way.
    while (!submission->WaitFor(1000)) {
    }
    if (!submission->result.Accepted())
        return Fail(PrintFailure::Rejected, submission->result.error);
    return true;
}
