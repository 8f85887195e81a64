#pragma once
// The operating-system side of the file layer: the handles of zkFile, and the
// few folder and path operations the rest of the program needs. zkFilePosix.cpp
// implements it with file descriptors and POSIX calls; a Windows build
// supplies the same functions over HANDLEs. No other unit of the program
// calls the file system directly.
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
// origin 0/1/2; -1 on failure or an unknown origin.
std::int64_t Seek(THandle handle, int origin, std::int64_t offset);
// Size of an open file, -1 when the system cannot tell.
std::int64_t Size(THandle handle);
bool Truncate(THandle handle, std::int64_t size);
// Size of a named non-folder, 0 otherwise.
std::int64_t SizeByName(const std::string& name);
void SleepMs(int milliseconds);

// --- paths and folders ---------------------------------------------------------
// Errors are the system's own codes (std::generic_category on POSIX).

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
// Removes a file; nothing when there is none.
void RemoveFile(const std::string& path) noexcept;
// Whether an error means that the disc or the user's quota is full.
bool IsDiskFull(const std::error_code& error);

// Copies Source into a new file in Folder whose name starts with "." (hidden:
// programs that scan the folder skip it), readable by everyone. On success
// `path` names the complete copy; on failure nothing is left in Folder and
// `failed` tells which side the error is on. A source that is a folder fails
// on the source side with is_a_directory.
struct TCopyResult {
    enum class Side { None, Source, Target };
    Side failed = Side::None;
    std::error_code error;
    std::string path;
};
TCopyResult CopyToHiddenFile(const std::string& source, const std::string& folder);

} // namespace zkfile_sys
