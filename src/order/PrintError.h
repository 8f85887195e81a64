#pragma once
// Why a print job failed, as the print job reports it and the order form
// window words it (OrderTexts.h).
#include <string>

enum class PrintFailure {
    None,
    NoPrinter,   // the printer names neither a queue nor a file
    CannotOpen,  // the output could not be opened (file not creatable, no temporary file)
    Rejected,    // the print service refused the job (unknown queue, not accepting, not reachable)
    WriteFailed, // the printout could not be written completely
    NoAnswer,    // the print service did not answer in time
    Cancelled,   // the user stopped waiting for the print service
};

struct PrintError {
    PrintFailure reason = PrintFailure::None;
    std::string printer; // the queue's name or the file's path
    bool toFile = false; // the printer is a PDF file
    std::string detail;  // the system's words, when it gave any
};
