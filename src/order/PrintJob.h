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
//   if (!job.End(wait)) { show job.Error(); return; }
#include "order/PrintError.h"
#include "ui/WaitDialog.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPrinter;
class QSaveFile;

// Every job is laid out at this resolution, whatever the printer's own: the
// page helper advances lines in device pixels and its line pitch is designed
// for it.
constexpr int PrintResolution = 600;

// How the window waits for the print service. Done(ms) waits up to ms
// milliseconds and says whether the service has answered; the wait returns
// Finished only once Done has said so.
using PrintServiceWait = std::function<WaitOutcome(const std::function<bool(int)>& done)>;
// Waits as long as it takes, showing nothing.
WaitOutcome WaitUntilDone(const std::function<bool(int)>& done);

// One print job on the printer that the print dialog left. The printout is
// laid out in memory as a PDF of the chosen page layout at PrintResolution,
// without asking the print service anything more; at the end the complete
// document goes to the chosen queue through the print service (on a thread of
// its own, whose answer is checked, see platform/CupsPrint.h) or to the chosen
// file. A job that is not ended leaves nothing behind: no job, no file.
class TPrintJob {
public:
    explicit TPrintJob(const QPrinter& chosen);
    ~TPrintJob();
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;

    // Opens the output and begins the document. False: see Error().
    bool Begin();
    // The device and its canvas; valid between Begin and End.
    QPagedPaintDevice& Printer() { return device_; }
    QPainter& Canvas() { return canvas_; }
    // Ends the document and delivers it; Wait decides how long the window
    // waits for the print service. False: see Error(); nothing was printed,
    // and a job the service creates after a wait that gave up is cancelled.
    bool End(const PrintServiceWait& wait = WaitUntilDone);

    const PrintError& Error() const { return error_; }
    // The printer's name as the user knows it: the queue or the file.
    const std::string& PrinterName() const { return error_.printer; }

private:
    bool Fail(PrintFailure reason, const std::string& detail);

    QString queue_;      // the chosen queue, or empty
    QString outputFile_; // the chosen file, or empty
    QString title_;
    std::vector<std::pair<std::string, std::string>> options_; // job options for the queue
    QByteArray document_; // the printout, laid out in memory
    QBuffer buffer_{&document_};
    QPdfWriter device_{&buffer_};
    QPainter canvas_;
    std::unique_ptr<QSaveFile> output_; // the chosen file, written at the end
    PrintError error_;
};
