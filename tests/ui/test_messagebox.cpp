/*
 * Opens real Qt message boxes through ShowMessageBox and checks their button texts and return
 * values in two languages. For each table row the test sets the global Language, and ShowAndPress
 * opens the box, reads it and answers it from a timer. Language outlives the test, so its former
 * value is put back at the end.
 */
#include "core/Globals.h"
#include "ui/Dialogs.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct ShownBox {
    QStringList buttons;
    int result = -1;
};

// Shows a real message box (no hook), notes its button texts and presses the
// button whose text is `press`.
ShownBox ShowAndPress(unsigned style, const QString& press)
{
    ShownBox shown;
    // Queued before the call below, because that call blocks until the box closes. The timer fires
    // inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        QAbstractButton* hit = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            shown.buttons << b->text();
            if (b->text() == press)
                hit = b;
        }
        // An unknown button text still closes the box, so the blocked call can return.
        if (hit)
            hit->click();
        else
            box->done(QMessageBox::Cancel);
    });
    shown.result = ShowMessageBox(nullptr, "Text", "Title", style);
    // The button order differs between platform styles. Sorting puts "&" before letters, hence
    // "&Ja|&Nein|Abbrechen".
    std::sort(shown.buttons.begin(), shown.buttons.end());
    return shown;
}

TEST(MessageBox, ButtonsSpeakTheProgramsLanguage)
{
    TestApp();
    const int before = Language;
    struct Case {
        int language;
        unsigned style;
        std::string buttons; // sorted, joined by "|"
        QString press;
        int result;
    };
    const Case cases[] = {
        {0, MB_YESNOCANCEL, "&Ja|&Nein|Abbrechen", "&Nein", IDNO},
        {1, MB_YESNOCANCEL, "&No|&Yes|Cancel", "&Yes", IDYES},
        {0, MB_OKCANCEL, "Abbrechen|OK", "OK", IDOK},
        {1, MB_YESNO, "&No|&Yes", "&No", IDNO},
        {0, MB_OK, "OK", "OK", IDOK},
    };
    for (const Case& c : cases) {
        Language = c.language;
        const ShownBox shown = ShowAndPress(c.style, c.press);
        EXPECT_EQ(shown.buttons.join("|").toStdString(), c.buttons) << "language " << c.language << " style " << c.style;
        EXPECT_EQ(shown.result, c.result) << "language " << c.language << " style " << c.style;
    }
    Language = before;
}

} // namespace
