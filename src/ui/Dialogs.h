#pragma once
// Message boxes, modal windows and the central error report. Every box and
// every modal showing goes through here, so that tests can answer them without
// a person (see SetMessageBoxHook and SetModalHook).
#include "core/Texts.h" // ProgramTitle
#include "ui/ErrorReport.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

class QWidget;
class QDialog;

// Message box styles and answers: the names and values of the Windows API.
// Where <windows.h> came first, its own definitions (macros of the same
// values) serve; it may also come after this header.
#ifndef MB_OK
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40,
};
#endif
#ifndef IDOK
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
#endif


struct MessageBoxRequest {
    QWidget* owner; // the window that owns the box; may be null
    std::string title;
    std::string text;
    unsigned style;
};

// Shows a message box and returns the answer (IDOK, IDYES, ...). With no owner
// the box belongs to the window that has the keyboard focus.
int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& title,
                   unsigned style);
// The program's message box: titled "Glyphora Starter Edition".
int ProgramMessageBox(QWidget* owner, const std::string& text, unsigned style);
// An error box: no owner, error icon, OK.
void ProgramErrorBox(const std::string& text);

// Shows a window modally and returns its result when it closes.
int ShowModal(QDialog* dialog);

// The application's standard error report: the exception's text
// (ErrorReport.h, where the windows set its wording) in an error box. The
// program goes on.
void ShowException(const std::exception& e);
void ShowCurrentException(); // call inside a catch block
// Runs a handler the way the event loop does: an escaping exception is reported.
void RunHandler(const std::function<void()>& handler);

// --- test hooks -------------------------------------------------------------
// When set, message boxes are not shown: the hook gets the request and returns the answer.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHook(MessageBoxHook hook);
// When set, the hook runs inside the modal loop of every ShowModal, once the
// window is up; it may act on the window and must close it in the end.
using ModalHook = std::function<void(QDialog*)>;
void SetModalHook(ModalHook hook);
