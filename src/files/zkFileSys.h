#pragma once
// The operating-system side of zkFile. zkFilePosix.cpp implements it with file
// descriptors; a Windows build supplies the same functions over HANDLEs.
#include "files/zkFile.h"

#include <cstdint>
#include <string>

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

} // namespace zkfile_sys
