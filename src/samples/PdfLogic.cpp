/*
 * Decides what the sample pages window shows and does, without touching a widget. List items count
 * from 0 and pages from 1, so 1 is added wherever an item becomes a page number, picture or
 * document. An accepted key is passed on to Click, so keys and clicks give the same outcome. No
 * state is kept between calls: the title and prompt follow the language passed in, the
 * missing-viewer message the current language and platform.
 */
#include "samples/PdfLogic.h"

#include "core/CdLayout.h"
#include "core/Texts.h"
#include "core/Vendor.h"
#include "platform/Platform.h"

namespace {

constexpr int ScreenReserve = 96; // of the screen's height, left free by the window
constexpr int ListBottomGap = 32; // between the list and the window's lower edge
constexpr char16_t Return = 13;

// The window's messages.
enum class T {
    NoAcrobat,   // Windows: no viewer registered; %1 the reader's download page
    NoPdfViewer, // elsewhere: no default application for PDF documents
};

const char* Text(T text)
{
    switch (text) {
    case T::NoAcrobat:
        return GermanOrEnglish("Der Adobe Acrobat Reader, der zur Anzeige dieses Dokuments "
                               "erforderlich ist, ist auf Ihrem System nicht installiert. Sie "
                               "können ihn unter %1 kostenlos herunterladen.",
                               "Adobe Acrobat Reader is required to display this document but "
                               "cannot be found on your computer. Please download a free copy "
                               "of Acrobat Reader at %1");
    case T::NoPdfViewer:
        return GermanOrEnglish("Zur Anzeige dieses Dokuments ist ein PDF-Betrachter "
                               "erforderlich, der auf Ihrem System nicht installiert ist. "
                               "Installieren Sie zum Beispiel das Debian-Paket evince "
                               "(sudo apt-get install evince).",
                               "A PDF viewer is required to display this document but none is "
                               "installed on your computer. Install one, for example the Debian "
                               "package evince (sudo apt-get install evince).");
    }
    return "";
}

} // namespace

// --- the list ---------------------------------------------------------------------

std::string PdfLogic::ItemText(int item) { return std::to_string(item + 1); }

TPictureSet PdfLogic::ItemPicture(int item) { return SamplePagePictures(item + 1); }

TPdfOutcome PdfLogic::Click(int current)
{
    // Catches -1, the value for no current item, as well as rows past the last page; the empty
    // outcome carries the action None.
    if (current < 0 || current >= ItemCount)
        return {};
    return {TPdfAction::OpenPage, SamplePageDocument(current + 1)};
}

TPdfOutcome PdfLogic::KeyPress(char16_t key, int current, bool selected)
{
    // A list can have a current item that is not selected, so the index alone is not enough. With
    // item 4 current, Return opens page 5 if the item is selected and does nothing otherwise.
    if ((key == Return || key == u' ') && selected)
        return Click(current);
    return {};
}

// --- the window on the screen -------------------------------------------------------

int PdfLogic::OuterHeight(int screenHeight) { return screenHeight - ScreenReserve; }

int PdfLogic::ListHeight(int outerHeight, int listTop)
{
    // On a screen 1080 high the window gets 1080 - 96 = 984; with the list's top at 32, the list
    // gets 984 - 32 - 32 = 920.
    return outerHeight - listTop - ListBottomGap;
}

// --- texts ----------------------------------------------------------------------------

std::string PdfLogic::Title(int language)
{
    return language != 0 ? "Glyphora Euro Edition: type samples" : "Schriftmuster";
}

std::string PdfLogic::Prompt(int language)
{
    return language != 0
               ? "Click on a sample page to view it:"
               : "Bitte klicken Sie auf die gewünschte Schriftmusterseite, um diese anzuzeigen:";
}

// The advice fits the system: the reader's download page on Windows, a
// package of the distribution elsewhere.
std::string PdfLogic::NoViewerText()
{
    // LinuxPlatform reports VerPlatformOther and so gets the package advice, which has no
    // placeholder to fill.
    if (CurrentPlatform().GetVersion().platformId == VerPlatformOther)
        return Text(T::NoPdfViewer);
    return FormatText(Text(T::NoAcrobat), {GermanOrEnglish(Vendor::PdfReaderDownloadGerman,
                                                           Vendor::PdfReaderWeb)});
}
