#pragma once
// Opening a sample page's document: the viewer the system has registered for
// PDF documents, started on the document in the media root. Plain C++ on the
// platform's calls, so that the Qt window and the native Windows one open
// pages alike.
#include <functional>
#include <string>

// Runs Start while the window system shows that the program is busy (the wait
// cursor), and returns when Start has.
using TBusyScope = std::function<void(const std::function<void()>& start)>;

// Starts the viewer the system has registered for PDF documents on
// MediaRoot + FileName (its spelling on the disc) and does not wait for it,
// inside Busy when one is given. False when no viewer is registered (nothing
// is started); true otherwise, whether or not the viewer could really be
// started: what it or the system then shows is what the user sees.
bool OpenPdfInViewer(const std::string& fileName, const TBusyScope& busy = {});
