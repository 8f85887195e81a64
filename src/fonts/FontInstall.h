#pragma once
// Installing font files from the CD into the user's fonts folder.
//
// One press of an install button is one TFontInstallRun:
//
//     TFontInstallRun run;
//     for each selected entry, for each style file in the order regular,
//         italic, bold, bold italic:   run.Install(file, "TTFONTS");
//     run.Finish();   // tells the system once, then checks every font is known
//
// InstallFonts below is that whole press as one call, with the progress and
// the cancelling of a window, reporting what happened instead of throwing.
//
// Every failure throws EFontInstallError with the reason and what it is about;
// the run ends there. The font window turns it into the sentence the user
// reads (InstallErrorText in FontInstTexts.h).
// A file only ever appears in the fonts folder complete: it is copied into a
// hidden temporary file beside it, checked to be a readable font and renamed
// into place. What copies killed in the middle left behind is removed by the
// next run that installs into the folder.
#include "files/zkTTF.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class RegistryKey;
struct TFontEntry;

// A failed installation: the reason, the file (its base name as the list
// gives it, Windows ANSI; for NotVisible the first one), the path the failure
// is about and the cause in the system's or the font reader's words. Which of
// them a reason fills stands beside it; what() is a short English diagnosis.
class EFontInstallError : public std::runtime_error {
public:
    enum class Reason {
        UnsafeName,         // the list names a file that is not a plain file name
        NoFontsFolder,      // the fonts folder cannot be determined; no file yet
        FolderNotWritable,  // path: the fonts folder, cause; no file when it cannot be created
        FolderFull,         // path: the fonts folder
        FileTooLarge,       // path: the fonts folder; the copy ran into the file size limit
        MissingSource,      // path: the font file on the CD
        SourceUnreadable,   // path: the font file on the CD, cause
        SourceIsFolder,     // path: the font file on the CD, which is a folder
        SourceNotAFile,     // path: the font file on the CD, a pipe, device or the like
        SourceTooLarge,     // path: the font file on the CD, larger than MaxFontFileBytes
        NotAFont,           // path: the font file on the CD; defect; cause: the reader's words
        NoFullName,         // path: the font file on the CD, a font without a full name
        DestinationIsFolder,// path: the destination in the fonts folder, a folder
        NameClash,          // path: the destination, which holds another font (otherFontName)
                            // than the CD's (fontName); the file there is kept
        FontsKeyUnavailable,// the system's list of fonts cannot be opened; path: the copied
                            // font, "" when the list is asked after the announcement
        NotLoaded,          // path: the copied font the system refused to load
        NotAnnounced,       // path: the fonts folder whose programs could not be told
        NotVisible,         // unlisted: the fonts the system does not list afterwards
    };
    struct Unlisted {
        std::string path;     // in the fonts folder
        std::string fullName; // the name it should be listed under
    };

    EFontInstallError(Reason reason, std::string file, std::string path = {},
                      std::string cause = {}, std::vector<Unlisted> unlisted = {});
    // NotAFont: what the reader found wrong.
    EFontInstallError(std::string file, std::string path, TFontDefect defect, std::string cause);
    // NameClash: the fonts folder holds another font under the destination name.
    static EFontInstallError NameClash(std::string file, std::string path, std::string fontName,
                                       std::string otherFontName);

    Reason reason() const { return reason_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const std::string& cause() const { return cause_; }
    const std::vector<Unlisted>& unlisted() const { return unlisted_; }
    TFontDefect defect() const { return defect_; }
    const std::string& fontName() const { return fontName_; }
    const std::string& otherFontName() const { return otherFontName_; }

private:
    Reason reason_;
    std::string file_;
    std::string path_;
    std::string cause_;
    std::vector<Unlisted> unlisted_;
    TFontDefect defect_ = TFontDefect::Unreadable;
    std::string fontName_;
    std::string otherFontName_;
};

// Whether a base file name from a list file may become part of a path: not
// empty, no path separator, no "..", no leading ".", no control character,
// none of the characters Windows forbids in file names (< > : " / \ | ? *) and
// none of the names of Windows devices (CON, NUL, COM1, ...).
bool IsSafeFontFileName(std::string_view name);

class TFontInstallRun {
public:
    struct Installed {
        std::string file;      // base name as the list gives it
        std::string path;      // path in the fonts folder
        std::string fullName;  // the font's full name
        std::string valueName; // full name + " (TrueType)"
    };

    TFontInstallRun();
    ~TFontInstallRun();
    TFontInstallRun(const TFontInstallRun&) = delete;
    TFontInstallRun& operator=(const TFontInstallRun&) = delete;

    // Installs one style's file: FileName is its base name, Folder the source
    // folder below MediaRoot (FontFolder of core/CdLayout.h). The source extension
    // is FontExtension(UseBonusSet); the installed file is FileName + ".ttf". An empty
    // name does nothing. A destination that already holds the same font (the
    // same full name) is kept; one that holds another font is kept too and the
    // installation fails with NameClash; anything else there is replaced by a
    // good copy.
    void Install(const std::string& fileName, const std::string& folder);

    // Tells the system once that the fonts changed, then checks that it lists
    // every font installed in this run under its full name. Runs also when
    // nothing was installed (the announcement then only happens when the fonts
    // folder is known and exists), and after an Install that failed, for the
    // fonts installed before it.
    void Finish();

    const std::vector<Installed>& InstalledFonts() const { return installed_; }
    // The fonts folder without a trailing separator; "" until it was needed.
    const std::string& FontsFolder() const { return fontsFolder_; }

private:
    const std::string& NeedFontsFolder();
    std::string fontsFolder_;
    bool folderReady_ = false;
    std::unique_ptr<RegistryKey> key_;
    std::vector<Installed> installed_;
};

// --- one press of an install button ------------------------------------------------

// The style files of Entries in the order they are installed: entry by entry,
// regular, italic, bold, bold italic; a style without a file is left out.
std::vector<std::string> StyleFiles(const std::vector<const TFontEntry*>& entries);

// How a window follows an installation run and stops it. Every hook may be
// left empty.
struct TFontInstallHooks {
    // Asked before each file: true ends the run there (the user cancelled).
    std::function<bool()> cancelRequested;
    // Before each file: its base name (Windows ANSI), the files done, the total.
    std::function<void(const std::string& file, std::size_t done, std::size_t total)> beginFile;
    // After each file: the files done, the total.
    std::function<void(std::size_t done, std::size_t total)> fileDone;
};

// What an installation run came to.
struct TFontInstallOutcome {
    bool selected = false;  // an entry was given (even one that names no file)
    std::size_t total = 0;  // the style files of the entries
    std::size_t done = 0;   // the files installed before the run ended
    bool cancelled = false; // cancelRequested ended the run before its last file
    std::optional<EFontInstallError> failure;       // the file whose failure ended the run
    std::optional<EFontInstallError> finishFailure; // telling the system, or its check afterwards
    std::vector<TFontInstallRun::Installed> installed; // the fonts installed, in order

    // Every file arrived and the system knows them.
    bool Complete() const { return !failure && !finishFailure && !cancelled; }
};

// Installs the style files of Entries from Folder (below MediaRoot) in one
// TFontInstallRun and finishes it. The run is finished on every call: also
// when no entry is given, after cancelling, and after a failure (for the
// fonts installed before it). Entries are read before the first hook is
// called. Failures of the installation come back in the outcome; other
// exceptions pass through.
TFontInstallOutcome InstallFonts(const std::vector<const TFontEntry*>& entries,
                                 const std::string& folder, const TFontInstallHooks& hooks = {});
