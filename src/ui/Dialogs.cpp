/*
 * Shows message boxes and modal windows, and reports exceptions that escape a handler. The
 * program's own boxes and the exception reports all end in ShowMessageBox, so one box hook can
 * answer for them. RunHandler catches, ErrorReport supplies the wording, and the error box shows
 * it. Both hooks are shared by the whole program and stay in force until they are replaced.
 */
#include "ui/Dialogs.h"

#include "core/Texts.h"

#include <QApplication>
#include <QPushButton>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {
MessageBoxHook g_boxHook;
ModalHook g_modalHook;

// The buttons speak the program's language, like the text above them; Qt's
// own names would stay English in a German window.
void NameButtons(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, const char*> names[] = {
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, GermanOrEnglish("Abbrechen", "Cancel")},
        {QMessageBox::Yes, GermanOrEnglish("&Ja", "&Yes")},
        {QMessageBox::No, GermanOrEnglish("&Nein", "&No")},
    };
    // button() gives null for a button the box does not have, so the standard buttons must be set
    // before this runs.
    for (const auto& [which, name] : names)
        if (QAbstractButton* b = box.button(which))
            b->setText(QString::fromUtf8(name));
}

QWidget* FocusedWindow()
{
    if (QWidget* w = QApplication::focusWidget())
        return w->window();
    return QApplication::activeWindow();
}
} // namespace

void SetMessageBoxHook(MessageBoxHook hook) { g_boxHook = std::move(hook); }
void SetModalHook(ModalHook hook) { g_modalHook = std::move(hook); }

int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& title,
                   unsigned style)
{
    if (g_boxHook)
        return g_boxHook(MessageBoxRequest{owner, title, text, style});

    QMessageBox box(owner ? owner : FocusedWindow());
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    // The style packs two choices: 0x34 gives 0x30 here, the warning icon, and 0x04 in the switch
    // below, Yes and No. Names sharing a value, such as MB_ICONERROR and MB_ICONHAND, need only
    // one case.
    switch (style & 0xF0) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (style & 0x0F) {
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    NameButtons(box);
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDCANCEL;
    }
}

int ProgramMessageBox(QWidget* owner, const std::string& text, unsigned style)
{
    return ShowMessageBox(owner, text, ProgramTitle, style);
}

void ProgramErrorBox(const std::string& text)
{
    ShowMessageBox(nullptr, text, ProgramTitle, MB_ICONERROR | MB_OK);
}

int ShowModal(QDialog* dialog)
{
    // exec() blocks until the window closes, so the hook is queued beforehand and runs from the
    // loop that exec() starts. It is copied, so replacing g_modalHook in the meantime does not
    // affect this showing.
    if (g_modalHook) {
        QPointer<QDialog> guard(dialog);
        ModalHook hook = g_modalHook;
        QTimer::singleShot(0, dialog, [guard, hook] {
            if (guard)
                hook(guard.data());
        });
    }
    return dialog->exec();
}

void ShowException(const std::exception& e) { ProgramErrorBox(ExceptionText(e)); }

void ShowCurrentException() { ProgramErrorBox(CurrentExceptionText()); }

void RunHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        // Must stay inside the catch block, because the text is found by rethrowing the current
        // exception.
        ShowCurrentException();
    }
}
