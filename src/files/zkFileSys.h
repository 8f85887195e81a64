#pragma once
// The operating-system side of the file layer: the handles of zkFile, and the
// few folder and path operations the rest of the program needs. zkFilePosix.cpp
// implements it with file descriptors and POSIX calls, zkFileWin32.cpp with
// HANDLEs and the Win32 API; zkFileSys.cpp holds what both share. No other
// unit of the program calls the file system directly.
#include "files/zkFile.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace zkfile_sys {

enum class Access { Read, Write, ReadWrite };
enum class Sharing { None, Read, Write, ReadWrite };

// Opens an existing file (create = false) or creates/truncates one
// (create = true). Returns InvalidFileHandle on failure and for folders.
THandle Open(const std::string& name, Access access, Sharing sharing, bool writeThrough,
             bool create);
void Close(THandle handle);
// Bytes transferred (the whole count unless the end of the file or an error
// comes first); 0 when the first transfer fails.
std::int64_t Read(THandle handle, void* buffer, std::int64_t count);
std::int64_t Write(THandle handle, const void* buffer, std::int64_t count);
// Reads like Read, but at file offset Offset, without using the handle's own
// position (pread; ReadFile with an offset on Windows, where the position then
// stands after the bytes read).
std::int64_t ReadAt(THandle handle, std::int64_t offset, void* buffer, std::int64_t count);
// origin 0/1/2; -1 on failure or an unknown origin.
std::int64_t Seek(THandle handle, int origin, std::int64_t offset);
// Size of an open file, -1 when the system cannot tell.
std::int64_t Size(THandle handle);
// Whether an open file is a regular file, and its size (as Size gives it), in
// one question to the system.
struct TFileStatus {
    bool regular = false;
    std::int64_t size = -1;
};
TFileStatus Status(THandle handle);
bool Truncate(THandle handle, std::int64_t size);
// Size of a named non-folder, 0 otherwise.
std::int64_t SizeByName(const std::string& name);
void SleepMs(int milliseconds);

// --- paths and folders ---------------------------------------------------------
// Errors are the system's own codes (std::generic_category on POSIX; on
// Windows a category of their own whose conditions are the std::errc values).

// Whether anything exists at Path; a link counts even when it leads nowhere.
bool EntryExists(const std::string& path);
// Whether Path is an existing non-folder (links followed).
bool FileExists(const std::string& path);
// Whether Path is an existing regular file (links followed).
bool RegularFileExists(const std::string& path);
// Whether Path is an existing folder (links followed).
bool DirectoryExists(const std::string& path);
// The names in Folder ("" is the current folder) without "." and "..", in the
// order the system lists them; empty when the folder cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);
// Creates a folder and every missing folder above it; an existing folder is fine.
std::error_code CreateFolders(const std::string& path);
// The current folder; "" when the system cannot tell.
std::string CurrentFolder();
std::error_code ChangeFolder(const std::string& path);
// Renames From to To, replacing a file at To.
std::error_code RenameEntry(const std::string& from, const std::string& to);
// Renames From to To only where nothing (no file, folder or link) is at To
// yet; std::errc::file_exists when something is, and then both stay as they
// were.
std::error_code RenameToNewEntry(const std::string& from, const std::string& to);
// Removes a file; nothing when there is none.
void RemoveFile(const std::string& path) noexcept;
// Whether an error means that the disc or the user's quota is full.
bool IsDiskFull(const std::error_code& error);

// Whether Name (a file name, no folder) is one that Windows gives a device in
// every folder: CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 (also with the
// digits ¹ ² ³), CONIN$, CONOUT$, in any letter case, alone or before a dot
// ("nul.ttf"). On Windows such a path opens the device, never a file.
bool IsWindowsDeviceName(const std::string& name);

// Whether an error means that the file would grow beyond the size the system
// allows this process (EFBIG; the signal that would end the program for it is
// ignored, see CopyToHiddenFile).
bool IsFileTooLarge(const std::error_code& error);

// --- files taken from the CD ------------------------------------------------------
// Everything the program reads from the CD, or from a copy of its tree that
// anyone can make, is opened here: opening never blocks (a named pipe in place
// of a file), only regular files are taken (links are followed), and each kind
// of file has a bound on its size.

enum class CdFileKind { List, Picture, Font };

// The bounds, in bytes. A list file of 1200 entries has some 100 KB; the
// largest pictures, the 24-bit title and page BMPs, stay under 1 MB; the
// TrueType files of large families reach some 30 MB.
constexpr std::int64_t MaxListFileBytes = std::int64_t{4} << 20;
constexpr std::int64_t MaxPictureFileBytes = std::int64_t{32} << 20;
constexpr std::int64_t MaxFontFileBytes = std::int64_t{64} << 20;
std::int64_t MaxCdFileBytes(CdFileKind kind);

// Why a file of the CD was not taken.
enum class CdFileFailure {
    None,
    Missing,      // nothing there, or a folder on the way is missing
    AccessDenied, // the system refuses to open it
    Folder,       // a folder where a file should be
    NotRegular,   // a named pipe, a device, a socket (also behind a link)
    TooLarge,     // larger than the bound of its kind
    ReadFailed,   // the system reported an error while opening or reading
};

struct TCdFileResult {
    CdFileFailure failure = CdFileFailure::None;
    std::error_code error; // the system's code where it gave one
    explicit operator bool() const { return failure == CdFileFailure::None; }
};

// Reads a whole file of the CD (at most the bound of its kind) into Data.
// On failure Data is empty.
TCdFileResult ReadCdFile(const std::string& path, CdFileKind kind, std::string& data);
// Opens a file of the CD as ReadCdFile does, for reading it piece by piece
// (Read, ReadAt; the caller closes it with Close). `size` gets its size at the
// opening, beyond which nothing should be read. InvalidFileHandle on failure,
// with the result saying why.
THandle OpenCdFileHandle(const std::string& path, CdFileKind kind, std::int64_t& size,
                         TCdFileResult& result);
// Like ReadCdFile, but reads no more than the first MaxBytes of the file (the
// file as a whole is still checked against the bound of its kind); `size`
// gets the whole file's size.
TCdFileResult ReadCdFileStart(const std::string& path, CdFileKind kind, std::int64_t maxBytes,
                              std::string& data, std::int64_t& size);

// --- hidden copies ------------------------------------------------------------------

// A copy made by CopyToHiddenFile. While the object lives the file is held, so
// that RemoveStaleHiddenCopies (of this or another process) leaves it alone;
// when the object goes the file is removed, unless MoveTo put it in place. A
// copy without a name (see CopyToHiddenFile) is gone with its handle.
class THiddenCopy {
public:
    THiddenCopy() = default;
    THiddenCopy(std::string path, THandle hold);
    // A copy that has no name yet, made in Folder.
    static THiddenCopy Unnamed(std::string folder, THandle hold);
    THiddenCopy(THiddenCopy&& other) noexcept;
    THiddenCopy& operator=(THiddenCopy&& other) noexcept;
    ~THiddenCopy();

    // The hidden file's path; empty while the copy has no name.
    const std::string& Path() const { return path_; }
    // Whether the copy is held without a name (nothing to rename, only to link).
    bool Nameless() const { return path_.empty() && hold_ != InvalidFileHandle; }
    // The copy, open for reading (positioned reads: ReadAt, TFileReader's
    // OpenHandle) while the object holds it; the object keeps the handle.
    THandle Handle() const { return hold_; }
    // Renames the copy to Dest, replacing a file there; afterwards the copy is
    // no longer removed.
    std::error_code MoveTo(const std::string& dest);
    // The same where nothing is at Dest yet; std::errc::file_exists when
    // something is, and the copy stays held.
    std::error_code MoveToNew(const std::string& dest);
    // Removes the copy now.
    void Discard() noexcept;

private:
    std::error_code Placed(std::error_code renamed);

    std::string path_;
    std::string folder_; // of a copy without a name
    THandle hold_ = InvalidFileHandle;
};

// Makes a write beyond the process's file size limit fail with an error
// instead of ending the program (POSIX: SIGXFSZ is ignored for the whole
// process). The program calls it at start-up, so that neither a font copy
// nor a printout can end it with the customer's order; copies call it too.
void IgnoreFileSizeSignal();

struct TCopyResult {
    enum class Side { None, Source, Target };
    Side failed = Side::None;
    CdFileFailure sourceFailure = CdFileFailure::None;
    std::error_code error;
    THiddenCopy copy;
};
// Copies Source, a file of the CD of the given kind (opened as ReadCdFile
// does), into a new file in Folder, readable by everyone. Where the system and
// the folder's file system allow (Linux: O_TMPFILE), the new file has no name
// until it is moved into place, and a process killed meanwhile leaves nothing
// behind; otherwise (and always with CopyForm::Named) its name starts with "."
// (hidden: programs that scan the folder skip it). On success `copy` holds the
// complete copy; on failure nothing is left in Folder and `failed` tells which
// side the error is on (`sourceFailure` why the source was not taken). At most
// the size the source had when it was opened is copied. A write beyond the
// process's file size limit fails (see IgnoreFileSizeSignal) and the copy
// reports IsFileTooLarge.
enum class CopyForm { UnnamedWherePossible, Named };
TCopyResult CopyToHiddenFile(const std::string& source, CdFileKind kind,
                             const std::string& folder, CopyForm form = CopyForm::UnnamedWherePossible);
// An unnamed copy's file (its handle) given the name Dest, where nothing is
// yet (std::errc::file_exists when something is); and given a new hidden name
// in Folder, held as named copies are. Not on Windows, which makes no unnamed
// copies.
std::error_code LinkToNewEntry(THandle file, const std::string& dest);
std::error_code LinkToHiddenEntry(THandle file, const std::string& folder, std::string& path);

// Removes from Folder what copies that never finished left behind (a killed
// process): regular files named as CopyToHiddenFile names them that no living
// THiddenCopy holds. Nothing else is touched: no other name, no link, no folder.
void RemoveStaleHiddenCopies(const std::string& folder);
// Whether Name has the form of CopyToHiddenFile's names (".glyphora-XXXXXX").
bool IsHiddenCopyName(const std::string& name);
// The form: the prefix, then this many letters and digits.
constexpr char HiddenCopyPrefix[] = ".glyphora-";
constexpr std::size_t HiddenCopyRandom = 6;

} // namespace zkfile_sys
