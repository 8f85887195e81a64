#include "fonts/FontInstall.h"

#include "core/CdLayout.h"
#include "core/Globals.h"
#include "files/MediaPath.h"
#include "files/zkFileSys.h"
#include "files/zkTTF.h"
#include "fonts/FontList.h"
#include "platform/Platform.h"
#include "platform/Zkprgman.h"

#include <cstring>
#include <system_error>

namespace {

bool English() { return Language == 1; }

// Names in list files are Windows ANSI; paths and messages are UTF-8.
std::string Shown(const std::string& name) { return Cp1252ToUtf8(name); }

std::string Cannot(const std::string& file)
{
    return English() ? "The font file \"" + file + "\" cannot be installed: "
                     : "Die Schriftdatei \"" + file + "\" kann nicht installiert werden: ";
}

[[noreturn]] void Fail(EFontInstallError::Reason reason, const std::string& file,
                       const std::string& why)
{
    throw EFontInstallError(reason, file, Cannot(Shown(file)) + why);
}

// A failure to write into the fonts folder.
[[noreturn]] void FailWriting(const std::string& file, const std::string& folder,
                              const std::error_code& error)
{
    using R = EFontInstallError::Reason;
    if (zkfile_sys::IsDiskFull(error))
        Fail(R::FolderFull, file,
             English() ? "the fonts folder " + folder + " is full."
                       : "Der Schriftenordner " + folder + " ist voll.");
    Fail(R::FolderNotWritable, file,
         (English() ? "the fonts folder " + folder + " cannot be written ("
                    : "In den Schriftenordner " + folder + " kann nicht geschrieben werden (") +
             error.message() + ").");
}

// A source file of the CD that cannot be read.
[[noreturn]] void FailReading(const std::string& file, const std::string& source,
                              const std::error_code& error)
{
    Fail(EFontInstallError::Reason::SourceUnreadable, file,
         (English() ? "the file " + source + " cannot be read ("
                    : "Die Datei " + source + " kann nicht gelesen werden (") +
             error.message() + ").");
}

// A temporary file that is removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() { zkfile_sys::RemoveFile(path_); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }
    void Release() { path_.clear(); }

private:
    std::string path_;
};

// The full name of the font in Path; throws NotAFont naming File when it is
// no readable TrueType font or has no full name.
std::string ReadFullName(const std::string& path, const std::string& file, const std::string& from)
{
    using R = EFontInstallError::Reason;
    std::string name;
    try {
        name = GetFontFullName(path);
    } catch (const std::exception& e) {
        Fail(R::NotAFont, file,
             (English() ? from + " is not a readable TrueType font ("
                        : from + " ist keine lesbare TrueType-Schrift (") +
                 e.what() + ").");
    }
    if (name.empty())
        Fail(R::NotAFont, file,
             English() ? from + " has no full name." : from + " hat keinen vollständigen Namen.");
    return name;
}

// Copies Source into a temporary file in Folder, checks that it is a readable
// font and renames it to Dest. Returns the font's full name. Nothing is left
// in Folder when it fails.
std::string CopyIntoPlace(const std::string& source, const std::string& dest,
                          const std::string& folder, const std::string& file)
{
    using R = EFontInstallError::Reason;
    using Side = zkfile_sys::TCopyResult::Side;
    // Hidden while incomplete: fontconfig ignores names that start with ".".
    const zkfile_sys::TCopyResult copy = zkfile_sys::CopyToHiddenFile(source, folder);
    if (copy.failed == Side::Source) {
        if (copy.error == std::errc::no_such_file_or_directory ||
            copy.error == std::errc::not_a_directory || copy.error == std::errc::is_a_directory)
            Fail(R::MissingSource, file,
                 English() ? "the file " + source + " is not on the CD."
                           : "Die Datei " + source + " ist nicht auf der CD.");
        FailReading(file, source, copy.error);
    }
    if (copy.failed == Side::Target)
        FailWriting(file, folder, copy.error);
    TemporaryFile temp(copy.path);

    const std::string fullName = ReadFullName(temp.path(), file, source);
    if (const std::error_code ec = zkfile_sys::RenameEntry(temp.path(), dest))
        FailWriting(file, folder, ec);
    temp.Release();
    return fullName;
}

} // namespace

EFontInstallError::EFontInstallError(Reason reason, std::string file, const std::string& message)
    : std::runtime_error(message), reason_(reason), file_(std::move(file))
{
}

bool IsSafeFontFileName(std::string_view name)
{
    if (name.empty() || name.front() == '.' || name.find("..") != std::string_view::npos)
        return false;
    for (char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F)
            return false;
        // the bytes Windows ANSI leaves undefined decode to control characters
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            return false;
        if (std::strchr("<>:\"/\\|?*", ch))
            return false;
    }
    return true;
}

std::string InstalledConfirmation(int language)
{
    return language == 1 ? "The selected fonts have been installed"
                         : "Die Schrift(en) wurde(n) installiert";
}

TFontInstallRun::TFontInstallRun() = default;
TFontInstallRun::~TFontInstallRun() = default;

const std::string& TFontInstallRun::NeedFontsFolder()
{
    if (folderReady_)
        return fontsFolder_;
    using R = EFontInstallError::Reason;
    std::string folder = GetSpecialFolderPath(nullptr, CsidlFonts);
    while (folder.size() > 1 && folder.back() == PathDelim)
        folder.pop_back();
    if (folder.empty())
        throw EFontInstallError(
            R::NoFontsFolder, {},
            English() ? "No font was installed: the fonts folder cannot be determined "
                        "(neither XDG_DATA_HOME nor HOME names a folder)."
                      : "Es wurde keine Schrift installiert: Der Schriftenordner kann nicht "
                        "bestimmt werden (weder XDG_DATA_HOME noch HOME nennen einen Ordner).");
    if (const std::error_code ec = zkfile_sys::CreateFolders(folder))
        throw EFontInstallError(
            R::FolderNotWritable, {},
            (English() ? "No font was installed: the fonts folder " + folder +
                             " cannot be created ("
                       : "Es wurde keine Schrift installiert: Der Schriftenordner " + folder +
                             " kann nicht angelegt werden (") +
                ec.message() + ").");
    fontsFolder_ = folder;
    folderReady_ = true;
    return fontsFolder_;
}

void TFontInstallRun::Install(const std::string& fileName, const std::string& folder)
{
    using R = EFontInstallError::Reason;
    if (fileName.empty())
        return;
    // A name from the list must never decide where a file goes.
    if (!IsSafeFontFileName(fileName))
        throw EFontInstallError(
            R::UnsafeName, fileName,
            English() ? "The font list names the font file \"" + Shown(fileName) +
                            "\", which is not a plain file name. The font is not installed."
                      : "Die Schriftliste nennt die Schriftdatei \"" + Shown(fileName) +
                            "\", die kein einfacher Dateiname ist. Die Schrift wird nicht "
                            "installiert.");

    const std::string& fonts = NeedFontsFolder();
    const std::string name = Shown(fileName);
    const std::string dest = fonts + PathDelim + name + ".ttf";
    const std::string source =
        MediaPath(MediaRoot + folder + PathDelim + name + FontExtension(UseBonusSet));

    // A readable font already there stays; anything else is replaced.
    std::string fullName;
    if (zkfile_sys::RegularFileExists(dest)) {
        try {
            fullName = GetFontFullName(dest);
        } catch (const std::exception&) {
            fullName.clear();
        }
    }
    if (fullName.empty())
        fullName = CopyIntoPlace(source, dest, fonts, fileName);

    Platform& platform = CurrentPlatform();
    if (!key_) {
        key_ = platform.OpenRegistryKey(RegistryRoot::LocalMachine,
                                        FontsKeyFor(GetWindowsPlatform()));
        if (!key_)
            Fail(R::FontsKeyUnavailable, fileName,
                 English() ? "the system's list of installed fonts cannot be opened; " + dest +
                                 " was copied but not registered."
                           : "Die Liste der installierten Schriften kann nicht geöffnet werden; " +
                                 dest + " wurde kopiert, aber nicht angemeldet.");
    }
    const std::string valueName = fullName + TrueTypeSuffix;
    platform.UnloadFontFile(dest);
    key_->DeleteValue(valueName);
    // Where the folder itself is the registration (fontconfig) there is
    // nothing to write; Finish checks that the system lists the font.
    key_->SetValue(valueName, dest);
    if (!platform.LoadFontFile(dest))
        Fail(R::NotLoaded, fileName,
             English() ? "the system cannot load the font " + dest + "."
                       : "Das System kann die Schrift " + dest + " nicht laden.");
    installed_.push_back({fileName, dest, valueName});
}

void TFontInstallRun::Finish()
{
    using R = EFontInstallError::Reason;
    Platform& platform = CurrentPlatform();
    key_.reset();
    if (!folderReady_) {
        // Nothing was installed: announce all the same when there is a folder.
        std::string folder = GetSpecialFolderPath(nullptr, CsidlFonts);
        while (folder.size() > 1 && folder.back() == PathDelim)
            folder.pop_back();
        if (!folder.empty() && zkfile_sys::DirectoryExists(folder))
            platform.AnnounceFontChange(folder);
        return;
    }
    if (!platform.AnnounceFontChange(fontsFolder_) && !installed_.empty())
        Fail(R::NotAnnounced, installed_.front().file,
             English() ? "the running programs cannot be told about the new fonts (the font "
                         "cache of " + fontsFolder_ + " cannot be refreshed)."
                       : "Die laufenden Programme können nicht über die neuen Schriften "
                         "informiert werden (der Schriftencache von " + fontsFolder_ +
                             " kann nicht erneuert werden).");
    if (installed_.empty())
        return;

    // Asked anew: the list as every program sees it now.
    std::unique_ptr<RegistryKey> key =
        platform.OpenRegistryKey(RegistryRoot::LocalMachine, FontsKeyFor(GetWindowsPlatform()));
    if (!key)
        Fail(R::FontsKeyUnavailable, installed_.front().file,
             English() ? "the system's list of installed fonts cannot be opened."
                       : "Die Liste der installierten Schriften kann nicht geöffnet werden.");
    std::vector<const Installed*> missing;
    for (const Installed& font : installed_)
        if (!key->QueryValue(font.valueName, nullptr))
            missing.push_back(&font);
    if (missing.empty())
        return;
    std::string list;
    for (const Installed* font : missing) {
        const std::string fullName =
            font->valueName.substr(0, font->valueName.size() - std::strlen(TrueTypeSuffix));
        list += "\n" + font->path + " (\"" + fullName + "\")";
    }
    throw EFontInstallError(
        R::NotVisible, missing.front()->file,
        (English() ? "These fonts were copied but the system does not list them under their "
                     "full names after the font cache was refreshed:"
                   : "Diese Schriften wurden kopiert, aber das System führt sie nach dem "
                     "Erneuern des Schriftencaches nicht unter ihrem vollständigen Namen:") +
            list);
}
