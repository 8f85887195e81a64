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
// Every failure throws EFontInstallError with a message in the current
// interface language that names the file and the reason; the run ends there.
// A file only ever appears in the fonts folder complete: it is copied into a
// hidden temporary file beside it, checked to be a readable font and renamed
// into place.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class RegistryKey;

class EFontInstallError : public std::runtime_error {
public:
    enum class Reason {
        UnsafeName,         // the list names a file that is not a plain file name
        NoFontsFolder,      // the fonts folder cannot be determined
        FolderNotWritable,  // the fonts folder cannot be created or written
        FolderFull,         // no space left in the fonts folder
        MissingSource,      // the font file is not on the CD
        SourceUnreadable,   // the font file on the CD cannot be read
        NotAFont,           // the file is no readable TrueType font
        FontsKeyUnavailable,// the system's list of fonts cannot be opened
        NotLoaded,          // the system refused to load the font
        NotAnnounced,       // the running programs could not be told
        NotVisible,         // the system does not list the font after the announcement
    };
    EFontInstallError(Reason reason, std::string file, const std::string& message);
    Reason reason() const { return reason_; }
    // The file the failure is about (for NotVisible: the first one).
    const std::string& file() const { return file_; }

private:
    Reason reason_;
    std::string file_;
};

// Whether a base file name from a list file may become part of a path: not
// empty, no path separator, no "..", no leading ".", no control character and
// none of the characters Windows forbids in file names (< > : " / \ | ? *).
bool IsSafeFontFileName(std::string_view name);

// The confirmation after a run in which every selected font was installed.
std::string InstalledConfirmation(int language);

class TFontInstallRun {
public:
    struct Installed {
        std::string file;      // base name as the list gives it
        std::string path;      // path in the fonts folder
        std::string valueName; // full name + " (TrueType)"
    };

    TFontInstallRun();
    ~TFontInstallRun();
    TFontInstallRun(const TFontInstallRun&) = delete;
    TFontInstallRun& operator=(const TFontInstallRun&) = delete;

    // Installs one style's file: FileName is its base name, Folder the source
    // folder below MediaRoot (FontFolder of core/CdLayout.h). The source extension
    // is FontExtension(UseBonusSet); the installed file is FileName + ".ttf". An empty
    // name does nothing. A destination that already holds a readable font is
    // kept; anything else there is replaced by a good copy.
    void Install(const std::string& fileName, const std::string& folder);

    // Tells the system once that the fonts changed, then checks that it lists
    // every font installed in this run under its full name. Runs also when
    // nothing was installed (the announcement then only happens when the fonts
    // folder is known and exists).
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
