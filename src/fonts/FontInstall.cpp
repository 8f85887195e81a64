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
    if (zkfile_sys::IsFileTooLarge(error))
        throw EFontInstallError(R::FileTooLarge, file, folder);
    throw EFontInstallError(R::FolderNotWritable, file, folder, error.message());
}

// The full name of the font in the copy; throws NotAFont or NoFullName naming
// File and From when it is no readable TrueType font or has no full name. It
// is read through the handle the copy is held by: what was written, whatever
// the copy's name may lead to by now. A copy without a name goes by the name
// of the CD file it was made from.
std::string ReadFullName(const zkfile_sys::THiddenCopy& copy, const std::string& file,
                         const std::string& from)
{
    std::string name;
    try {
        name = GetFontFullName(copy.Handle(), copy.Path().empty() ? from : copy.Path());
    } catch (const std::exception& e) {
        throw EFontInstallError(file, from, FontDefectOf(e), e.what());
    }
    if (name.empty())
        throw EFontInstallError(R::NoFullName, file, from);
    return name;
}

// Copies Source, a font file of the CD, into a hidden temporary file in Folder.
// The path is taken as it is written first; only when nothing is there is it
// looked up ignoring letter case (MediaPath), and Source then names what was
// found.
zkfile_sys::THiddenCopy CopyFromCd(std::string& source, const std::string& folder,
                                   const std::string& file)
{
    using Side = zkfile_sys::TCopyResult::Side;
    using F = zkfile_sys::CdFileFailure;
    zkfile_sys::TCopyResult copy =
        zkfile_sys::CopyToHiddenFile(source, zkfile_sys::CdFileKind::Font, folder);
    if (copy.failed == Side::Source && copy.sourceFailure == F::Missing) {
        if (std::string found = MediaPath(source); found != source) {
            source = std::move(found);
            copy = zkfile_sys::CopyToHiddenFile(source, zkfile_sys::CdFileKind::Font, folder);
        }
    }
    if (copy.failed == Side::Target)
        FailWriting(file, folder, copy.error);
    if (copy.failed == Side::Source) {
        switch (copy.sourceFailure) {
        case F::Missing: throw EFontInstallError(R::MissingSource, file, source);
        case F::Folder: throw EFontInstallError(R::SourceIsFolder, file, source);
        case F::NotRegular: throw EFontInstallError(R::SourceNotAFile, file, source);
        case F::TooLarge: throw EFontInstallError(R::SourceTooLarge, file, source);
        default:
            throw EFontInstallError(R::SourceUnreadable, file, source,
                                    copy.error ? copy.error.message() : std::string());
        }
    }
    return std::move(copy.copy);
}

// A failure to put the copy in place at Dest.
[[noreturn]] void FailPlacing(const std::error_code& ec, const std::string& dest,
                              const std::string& folder, const std::string& file)
{
    if (ec == std::errc::is_a_directory || ec == std::errc::directory_not_empty ||
        ec == std::errc::file_exists)
        throw EFontInstallError(R::DestinationIsFolder, file, dest);
    FailWriting(file, folder, ec);
}

// Puts the checked copy in place at Dest, replacing what is there.
void MoveIntoPlace(zkfile_sys::THiddenCopy& copy, const std::string& dest,
                   const std::string& folder, const std::string& file)
{
    if (const std::error_code ec = copy.MoveTo(dest))
        FailPlacing(ec, dest, folder, file);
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
    case R::FileTooLarge: return "file too large";
    case R::MissingSource: return "not on the CD";
    case R::SourceUnreadable: return "unreadable";
    case R::SourceIsFolder: return "a folder, not a file";
    case R::SourceNotAFile: return "not a regular file";
    case R::SourceTooLarge: return "larger than a font file may be";
    case R::NotAFont: return "no readable TrueType font";
    case R::NoFullName: return "font without a full name";
    case R::DestinationIsFolder: return "a folder is in the way";
    case R::NameClash: return "another font has that name in the fonts folder";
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

EFontInstallError::EFontInstallError(std::string file, std::string path, TFontDefect defect,
                                     std::string cause)
    : EFontInstallError(R::NotAFont, std::move(file), std::move(path), std::move(cause))
{
    defect_ = defect;
}

EFontInstallError EFontInstallError::NameClash(std::string file, std::string path,
                                               std::string fontName, std::string otherFontName)
{
    EFontInstallError error(R::NameClash, std::move(file), std::move(path),
                            "\"" + otherFontName + "\" instead of \"" + fontName + "\"");
    error.fontName_ = std::move(fontName);
    error.otherFontName_ = std::move(otherFontName);
    return error;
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
    // On Windows "CON.ttf" in the fonts folder is the console, not a file.
    return !zkfile_sys::IsWindowsDeviceName(Shown(std::string(name)));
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
    zkfile_sys::RemoveStaleHiddenCopies(folder);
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
    std::string source = MediaRoot + folder + PathDelim + name + FontExtension(UseBonusSet);

    // The copy comes first: only a font that is readable from start to end,
    // with a full name, may replace or stand beside what is there.
    zkfile_sys::THiddenCopy copy = CopyFromCd(source, fonts, fileName);
    const std::string fullName = ReadFullName(copy, fileName, source);
    // Where nothing is yet the copy goes in place at once; nothing that
    // appears there meanwhile is replaced unseen.
    if (const std::error_code ec = copy.MoveToNew(dest)) {
        if (ec != std::errc::file_exists)
            FailPlacing(ec, dest, fonts, fileName);
        std::string existing;
        if (zkfile_sys::RegularFileExists(dest)) {
            try {
                existing = GetFontFullName(dest);
            } catch (const std::exception&) {
                existing.clear(); // no font, or a broken one: replaced
            }
        }
        if (existing.empty())
            MoveIntoPlace(copy, dest, fonts, fileName);
        else if (existing != fullName)
            // The user's file stays; it is not ours to replace.
            throw EFontInstallError::NameClash(fileName, dest, fullName, existing);
        // else the same font is there already: it stays, the copy goes.
    }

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
    installed_.push_back({fileName, dest, fullName, valueName});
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
        unlisted.push_back({font.path, font.fullName});
    }
    if (!unlisted.empty())
        throw EFontInstallError(R::NotVisible, first, {}, {}, std::move(unlisted));
}

std::vector<std::string> StyleFiles(const std::vector<const TFontEntry*>& entries)
{
    std::vector<std::string> files;
    for (const TFontEntry* entry : entries)
        for (const std::string* file :
             {&entry->RegularFile, &entry->ItalicFile, &entry->BoldFile, &entry->BoldItalicFile})
            if (!file->empty())
                files.push_back(*file);
    return files;
}

TFontInstallOutcome InstallFonts(const std::vector<const TFontEntry*>& entries,
                                 const std::string& folder, const TFontInstallHooks& hooks)
{
    const std::vector<std::string> files = StyleFiles(entries);
    TFontInstallOutcome outcome;
    outcome.selected = !entries.empty();
    outcome.total = files.size();

    TFontInstallRun run;
    try {
        for (const std::string& file : files) {
            if (hooks.cancelRequested && hooks.cancelRequested()) {
                outcome.cancelled = true;
                break;
            }
            if (hooks.beginFile)
                hooks.beginFile(file, outcome.done, outcome.total);
            run.Install(file, folder);
            ++outcome.done;
            if (hooks.fileDone)
                hooks.fileDone(outcome.done, outcome.total);
        }
    } catch (const EFontInstallError& e) {
        outcome.failure = e;
    }
    // What was installed before a failure or the cancelling stays installed,
    // so it is announced all the same.
    try {
        run.Finish();
    } catch (const EFontInstallError& e) {
        outcome.finishFailure = e;
    }
    outcome.installed = run.InstalledFonts();
    return outcome;
}
