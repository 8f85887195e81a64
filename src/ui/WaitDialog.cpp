/*
 * Waits in two stages: first it blocks in the caller's `done`, then it shows a modal dialog while
 * a timer keeps asking. The timer and the Cancel button close the dialog with a result code, which
 * becomes the WaitOutcome. One clock, started first, measures the limit across both stages.
 */
#include "ui/WaitDialog.h"

#include "core/Texts.h"
#include "ui/Dialogs.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>

WaitOutcome WaitWithMessage(const WaitRequest& request, const std::function<bool(int)>& done)
{
    using std::chrono::milliseconds;
    QElapsedTimer clock;
    clock.start();
    // Most waits end before anything needs to show.
    if (done(static_cast<int>(std::min(request.showAfter, request.limit).count())))
        return WaitOutcome::Finished;
    if (milliseconds(clock.elapsed()) >= request.limit)
        return WaitOutcome::TimedOut;

    QProgressDialog dialog(QString::fromStdString(request.text),
                           QString::fromUtf8(GermanOrEnglish("Abbrechen", "Cancel")), 0, 0,
                           request.owner);
    dialog.setWindowTitle(QString::fromUtf8(ProgramTitle));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    // Cancelled equals QDialog::Rejected (0), so a plain rejection also counts as cancelling.
    enum : int { Cancelled = 0, Finished = 1, TimedOut = 2 };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        // Zero keeps the window thread from blocking. Asking before checking the limit lets work
        // that ends just in time count as finished.
        if (done(0))
            dialog.done(Finished);
        else if (milliseconds(clock.elapsed()) >= request.limit)
            dialog.done(TimedOut);
    });
    // Cancel rejects the dialog, as Escape and the window's close button do.
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] { dialog.done(Cancelled); });
    poll.start(50);
    const int result = ShowModal(&dialog);
    poll.stop();
    switch (result) {
    case Finished: return WaitOutcome::Finished;
    case TimedOut: return WaitOutcome::TimedOut;
    // The work may have ended since the last poll, up to about 50 ms ago, so it is asked once
    // more.
    default: return done(0) ? WaitOutcome::Finished : WaitOutcome::Cancelled;
    }
}
