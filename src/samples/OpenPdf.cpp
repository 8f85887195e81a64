/*
 * Looks up the registered PDF viewer first, so that without one neither the busy scope nor a
 * launch runs, then starts it on the document.
 */
#include "samples/OpenPdf.h"

#include "core/Globals.h"
#include "files/MediaPath.h"
#include "platform/Platform.h"

bool OpenPdfInViewer(const std::string& fileName, const TBusyScope& busy)
{
    Platform& platform = CurrentPlatform();
    const std::string viewer = platform.PdfViewer();
    if (viewer.empty())
        return false;
    const auto start = [&] { platform.StartPdfViewer(viewer, MediaPath(MediaRoot + fileName)); };
    if (busy)
        busy(start);
    else
        start();
    return true;
}
