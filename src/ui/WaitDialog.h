#pragma once
// Waiting for something that runs outside the window thread (a print service,
// say) without freezing the window: a short wait first, then a message with a
// Cancel button, up to a limit.
#include <chrono>
#include <functional>
#include <string>

class QWidget;

enum class WaitOutcome { Finished, Cancelled, TimedOut };

struct WaitRequest {
    QWidget* owner = nullptr;   // the window the message belongs to
    std::string text;           // what is being waited for, in the user's language
    std::chrono::milliseconds showAfter{400}; // how long to wait before the message shows
    std::chrono::milliseconds limit{30000};   // when to give up, counted from the start
};

// Waits until Done(ms), which waits up to ms milliseconds, says the work has
// finished. Past ShowAfter a modal message shows (through ShowModal, so that
// tests can answer it); its Cancel button ends the wait with Cancelled, the
// limit with TimedOut.
WaitOutcome WaitWithMessage(const WaitRequest& request, const std::function<bool(int)>& done);
