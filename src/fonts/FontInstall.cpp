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

using R = EFontInstallError::Reason;

// Names in list files are Windows ANSI; paths are UTF-8.
std::string Shown(const std::string& name) { return Cp1252ToUtf8(name); }

// A failure to write into the fonts folder.
[[noreturn]] void FailWriting(const std::string& file, const std::string& folder,
                              const std::error_code& error)
{
    if (zkfile_sys::IsDiskFull(error))
        throw EFontInstallError(R::FolderFull, file, folder);
    throw EFontInstallError(R::FolderNotWritable, file, folder, error.message());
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

// The full name of the font in Path; throws NotAFont naming File and From
// when it is no readable TrueType font or has no full name.
std::string ReadFullName(const std::string& path, const std::string& file, const std::string& from)
{
    std::string name;
    try {
        name = GetFontFullName(path);
    } catch (const std::exception& e) {
        throw EFontInstallError(R::NotAFont, file, from, e.what());
    }
    if (name.empty())
        throw EFontInstallError(R::NotAFont, file, from);
    return name;
}

// Copies Source into a temporary file in Folder, checks that it is a readable
// font and renames it to Dest. Returns the font's full name. Nothing is left
// in Folder when it fails.
std::string CopyIntoPlace(const std::string& source, const std::string& dest,
                          const std::string& folder, const std::string& file)
{
    using Side = zkfile_sys::TCopyResult::Side;
    // Hidden while incomplete: fontconfig ignores names that start with ".".
    const zkfile_sys::TCopyResult copy = zkfile_sys::CopyToHiddenFile(source, folder);
    if (copy.failed == Side::Source) {
        if (copy.error == std::errc::no_such_file_or_directory ||
            copy.error == std::errc::not_a_directory || copy.error == std::errc::is_a_directory)
            throw EFontInstallError(R::MissingSource, file, source);
        throw EFontInstallError(R::SourceUnreadable, file, source, copy.error.message());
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

namespace {

// What went wrong, in a few words for the diagnosis.
const char* Summary(R reason)
{
    switch (reason) {
    case R::UnsafeName: return "not a plain file name";
    case R::NoFontsFolder: return "no fonts folder";
    case R::FolderNotWritable: return "fonts folder not writable";
    case R::FolderFull: return "fonts folder full";
    case R::MissingSource: return "not on the CD";
    case R::SourceUnreadable: return "unreadable";
    case R::NotAFont: return "no TrueType font with a full name";
    case R::FontsKeyUnavailable: return "list of fonts unavailable";
    case R::NotLoaded: return "not loaded";
    case R::NotAnnounced: return "not announced";
    case R::NotVisible: return "not listed after the announcement";
    }
    return "failed";
}

std::string Diagnosis(R reason, const std::string& file, const std::string& path,
                      const std::string& cause)
{
    std::string text = "cannot install font file \"" + Shown(file) + "\": " + Summary(reason);
    if (!path.empty())
        text += " (" + path + ")";
    if (!cause.empty())
        text += ": " + cause;
    return text;
}

} // namespace

EFontInstallError::EFontInstallError(Reason reason, std::string file, std::string path,
                                     std::string cause, std::vector<Unlisted> unlisted)
    : std::runtime_error(Diagnosis(reason, file, path, cause)), reason_(reason),
      file_(std::move(file)), path_(std::move(path)), cause_(std::move(cause)),
      unlisted_(std::move(unlisted))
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

namespace {

// The fonts folder without a trailing separator; "" when it cannot be determined.
std::string FontsFolderPath()
{
    std::string folder = GetSpecialFolderPath(nullptr, CsidlFonts);
    while (folder.size() > 1 && folder.back() == PathDelim)
        folder.pop_back();
    return folder;
}

} // namespace

TFontInstallRun::TFontInstallRun() = default;
TFontInstallRun::~TFontInstallRun() = default;

const std::string& TFontInstallRun::NeedFontsFolder()
{
    if (folderReady_)
        return fontsFolder_;
    const std::string folder = FontsFolderPath();
    if (folder.empty())
        throw EFontInstallError(R::NoFontsFolder, {});
    if (const std::error_code ec = zkfile_sys::CreateFolders(folder))
        throw EFontInstallError(R::FolderNotWritable, {}, folder, ec.message());
    fontsFolder_ = folder;
    folderReady_ = true;
    return fontsFolder_;
}

void TFontInstallRun::Install(const std::string& fileName, const std::string& folder)
{
    if (fileName.empty())
        return;
    // A name from the list must never decide where a file goes.
    if (!IsSafeFontFileName(fileName))
        throw EFontInstallError(R::UnsafeName, fileName);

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
            throw EFontInstallError(R::FontsKeyUnavailable, fileName, dest);
    }
    const std::string valueName = fullName + TrueTypeSuffix;
    platform.UnloadFontFile(dest);
    key_->DeleteValue(valueName);
    // Where the folder itself is the registration (fontconfig) there is
    // nothing to write; Finish checks that the system lists the font.
    key_->SetValue(valueName, dest);
    if (!platform.LoadFontFile(dest))
        throw EFontInstallError(R::NotLoaded, fileName, dest);
    installed_.push_back({fileName, dest, valueName});
}

void TFontInstallRun::Finish()
{
    Platform& platform = CurrentPlatform();
    key_.reset();
    if (!folderReady_) {
        // Nothing was installed: announce all the same when there is a folder.
        const std::string folder = FontsFolderPath();
        if (!folder.empty() && zkfile_sys::DirectoryExists(folder))
            platform.AnnounceFontChange(folder);
        return;
    }
    if (!platform.AnnounceFontChange(fontsFolder_) && !installed_.empty())
        throw EFontInstallError(R::NotAnnounced, installed_.front().file, fontsFolder_);
    if (installed_.empty())
        return;

    // Asked anew: the list as every program sees it now.
    std::unique_ptr<RegistryKey> key =
        platform.OpenRegistryKey(RegistryRoot::LocalMachine, FontsKeyFor(GetWindowsPlatform()));
    if (!key)
        throw EFontInstallError(R::FontsKeyUnavailable, installed_.front().file);
    std::vector<EFontInstallError::Unlisted> unlisted;
    std::string first;
    for (const Installed& font : installed_) {
        if (key->QueryValue(font.valueName, nullptr))
            continue;
        if (unlisted.empty())
            first = font.file;
        const std::string fullName =
            font.valueName.substr(0, font.valueName.size() - std::strlen(TrueTypeSuffix));
        unlisted.push_back({font.path, fullName});
    }
    if (!unlisted.empty())
        throw EFontInstallError(R::NotVisible, first, {}, {}, std::move(unlisted));
}
