#include "ui/PrintDialog.h"

#include <QPrintDialog>
#include <QPrinter>

#include <stdexcept>

namespace {
PrintDialogHook g_printHook;

void ApplyChoice(QPrinter& printer, const PrintDialogChoice& choice)
{
    const QString target = QString::fromStdString(choice.target);
    if (choice.kind == PrintDialogChoice::File) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
    } else {
        // As the dialog does for a queue: no file, then the queue. The dialog
        // offers only queues the print system lists; Qt ignores other names.
        printer.setOutputFileName(QString());
        printer.setPrinterName(target);
        if (printer.printerName() != target)
            throw std::invalid_argument("print queue not listed by the print system: " + choice.target);
    }
}
} // namespace

void SetPrintDialogHook(PrintDialogHook hook) { g_printHook = std::move(hook); }

bool ExecutePrintDialog(QPrinter& printer, QWidget* parent)
{
    if (g_printHook) {
        const PrintDialogChoice choice = g_printHook(printer);
        if (choice.kind == PrintDialogChoice::Cancel)
            return false;
        ApplyChoice(printer, choice);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
