#pragma once
// The font window's texts: its captions in either language, and in the
// current language its messages and the sentences for failed installations.
#include <initializer_list>
#include <string>
#include <string_view>

class EFontInstallError;
class EFontListError;

// The window's ten captions (SetEnglish and SetGerman set them). "&" marks the
// accelerator of the next letter.
struct TFontWindowCaptions {
    std::string caption;   // the window's title
    std::string tabs[3];   // the notebook's tabs: main group, Serials, Printworks
    std::string install;   // the three install buttons
    std::string close;     // the three close buttons

    bool operator==(const TFontWindowCaptions&) const = default;
};
TFontWindowCaptions FontWindowCaptions(bool english);

enum class TFontWindowText {
    Installed,       // every selected font was installed
    Cancelled,       // %1 of %2 font files were installed
    NoFontFiles,     // the selected entries name no font files
    InstalledBefore, // heads the list of fonts a failed run installed
    ListTooLong, // the list %1 names %2 fonts; the first %3 are listed
    Installing,  // the progress line for file %1
    Cancel,      // the progress dialog's button
};
std::string FontWindowText(TFontWindowText text, std::initializer_list<std::string_view> args = {});

// What the user reads about a failed installation: the file, what went wrong
// and where.
std::string InstallErrorText(const EFontInstallError& error);

// What the user reads about a font list that cannot be read: the file and why.
std::string ListErrorText(const EFontListError& error);
