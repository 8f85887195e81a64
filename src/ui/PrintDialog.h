#pragma once
// The print dialog: the desktop's choice of printer (on Linux the CUPS queues
// and "Print to File (PDF)"). Tests answer it through SetPrintDialogHook, the
// way message boxes and modal windows are answered (Dialogs.h).
#include <functional>
#include <string>
#include <utility>

class QPrinter;
class QWidget;

// Shows the print dialog for Printer, owned by Parent (may be null). True when
// the user chose to print; Printer then holds the choice: a queue
// (printerName) or a PDF file (outputFileName). False when cancelled.
bool ExecutePrintDialog(QPrinter& printer, QWidget* parent);

// --- test hook --------------------------------------------------------------
// What a test answers in place of the user.
struct PrintDialogChoice {
    enum Kind { Cancel, Queue, File };
    Kind kind = Cancel;
    std::string target; // the queue's name or the PDF file's path
};
inline PrintDialogChoice ChooseQueue(std::string name) { return {PrintDialogChoice::Queue, std::move(name)}; }
inline PrintDialogChoice ChoosePdfFile(std::string path) { return {PrintDialogChoice::File, std::move(path)}; }
inline PrintDialogChoice CancelPrinting() { return {}; }

// When set, the dialog is not shown: the hook sees the printer as the dialog
// would get it (it may change further settings, such as copies) and returns the
// choice, which is applied to the printer as the dialog would apply it. A queue
// that the print system does not list cannot be chosen (std::invalid_argument).
using PrintDialogHook = std::function<PrintDialogChoice(QPrinter&)>;
void SetPrintDialogHook(PrintDialogHook hook);
