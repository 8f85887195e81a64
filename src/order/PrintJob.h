#pragma once
// A print job on the printer that the user chose in the print dialog.
//
//   QPrinter printer;
//   if (!ExecutePrintDialog(printer, window)) return;   // ui/PrintDialog.h
//   TPrintJob job(printer);
//   if (!job.Begin()) { show job.Error(); return; }
//   TZkPrint page(job.Canvas(), job.Printer());          // zkPrint.h
//   page.Setup(false);
//   page.LineAt(420, "...");
//   if (!job.End()) { show job.Error(); return; }
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QSaveFile;

// Every job is laid out at this resolution, whatever the printer's own: the
// page helper advances lines in device pixels and its line pitch is designed
// for it.
constexpr int PrintResolution = 600;

// Why a print job failed.
enum class PrintFailure {
    None,
    NoPrinter,   // the printer names neither a queue nor a file
    CannotOpen,  // the output could not be opened (file not creatable, no temporary file)
    Rejected,    // the print service refused the job (unknown queue, not accepting, not reachable)
    WriteFailed, // the printout could not be written completely
};

struct PrintError {
    PrintFailure reason = PrintFailure::None;
    std::string printer; // the queue's name or the file's path
    bool toFile = false; // the printer is a PDF file
    std::string detail;  // the system's words, when it gave any
};

// One print job on the printer that the print dialog left. The printout is
// laid out on a PDF device of the chosen page layout at PrintResolution; at
// the end it goes to the chosen queue through the print service (whose answer
// is checked, see platform/CupsPrint.h) or, complete, to the chosen file. A job
// that is not ended leaves nothing behind: no job, no file, no temporary file.
class TPrintJob {
public:
    explicit TPrintJob(const QPrinter& chosen);
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    // Opens the output and begins the document. False: see Error().
    bool Begin();
    // The device and its canvas; valid between Begin and End.
    QPrinter& Printer() { return device_; }
    QPainter& Canvas() { return canvas_; }
    // Ends the document and delivers it. False: see Error().
    bool End();

    const PrintError& Error() const { return error_; }
    // The printer's name as the user knows it: the queue or the file.
    const std::string& PrinterName() const { return error_.printer; }

private:
    bool Fail(PrintFailure reason, const std::string& detail);

    QString queue_;      // the chosen queue, or empty
    QString outputFile_; // the chosen file, or empty
    QString title_;
    std::vector<std::pair<std::string, std::string>> options_; // job options for the queue
    QTemporaryDir work_;
    QPrinter device_;
    QPainter canvas_;
    std::unique_ptr<QSaveFile> output_;
    PrintError error_;
};
