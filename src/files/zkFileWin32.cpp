// Windows file handles for zkFile, and the folder and path operations, over
// the wide (UTF-16) functions of the Windows API. Names come in as UTF-8; a
// name that is no valid UTF-8 is refused, never guessed at.
//
// Sharing. Windows enforces the mode word's sharing itself: CreateFile gets it
// as its share mode, exactly as the word says (0 and 1 none, 2 read, 3 write,
// 4 read and write), and the system refuses a second opener whose access the
// first does not share, or who does not share the first one's access. Unlike
// the POSIX side (advisory locks between openers that lock), this holds
// against every program, and read and write sharing are told apart. Creating
// (fmCreate) shares nothing. No opener shares deletion, so a file that is
// open cannot be removed or replaced underneath it.
//
// Write-through is FILE_FLAG_WRITE_THROUGH. Positions are 64-bit
// (SetFilePointerEx). The size by name is a directory search (FindFirstFile).
//
// Errors are reported in a category of their own ("windows") whose codes are
// the system's and whose conditions are the portable std::errc, so that the
// callers compare them exactly as they do on POSIX.
#include "files/zkFileSys.h"

#include "core/Utf16.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include <windows.h>

namespace zkfile_sys {

namespace {

// --- text and errors -------------------------------------------------------------

class WindowsErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }

    std::string message(int code) const override
    {
        wchar_t* text = nullptr;
        const DWORD n = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
            reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::string message = n ? WideToUtf8(text) : "Windows error " + std::to_string(code);
        if (text)
            ::LocalFree(text);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                    message.back() == ' ' || message.back() == '.'))
            message.pop_back();
        return message;
    }

    std::error_condition default_error_condition(int code) const noexcept override
    {
        switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_INVALID_DRIVE: return std::errc::no_such_file_or_directory;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return std::errc::permission_denied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return std::errc::device_or_resource_busy;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return std::errc::file_exists;
        case ERROR_DIRECTORY: return std::errc::not_a_directory;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return std::errc::no_space_on_device;
        case ERROR_FILE_TOO_LARGE: return std::errc::file_too_large;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return std::errc::not_enough_memory;
        case ERROR_NO_UNICODE_TRANSLATION: return std::errc::illegal_byte_sequence;
        default: return {code, *this};
        }
    }
};

const std::error_category& WindowsCategory()
{
    static const WindowsErrorCategory category;
    return category;
}

// The user's disc quota is used up (not every SDK names it).
constexpr DWORD DiskQuotaExceeded = 1295; // ERROR_DISK_QUOTA_EXCEEDED

std::error_code ErrorOf(DWORD code) { return {static_cast<int>(code), WindowsCategory()}; }
std::error_code LastError() { return ErrorOf(::GetLastError()); }
std::error_code NotUtf8() { return ErrorOf(ERROR_NO_UNICODE_TRANSLATION); }

// Whether Path names a device: by the name Windows gives it in every folder
// (its last part "CON", "NUL.TTF", ...), or in the device namespace (\\.\).
bool IsDeviceName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/:");
    return IsWindowsDeviceName(path.substr(slash == std::string::npos ? 0 : slash + 1)) ||
           path.rfind(R"(\\.\)", 0) == 0 || path.rfind("//./", 0) == 0;
}

HANDLE AsHandle(THandle handle) { return reinterpret_cast<HANDLE>(handle); }
THandle FromHandle(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? InvalidFileHandle : reinterpret_cast<THandle>(handle);
}

// What is known of an entry, links followed: its attributes, and whether it
// is a file on a disc (not a device, pipe or console).
struct EntryInfo {
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    bool onDisc = false;
    bool Exists() const { return attributes != INVALID_FILE_ATTRIBUTES; }
    bool IsFolder() const { return Exists() && (attributes & FILE_ATTRIBUTE_DIRECTORY); }
};

EntryInfo InfoOf(const std::string& path)
{
    EntryInfo info;
    const std::optional<std::wstring> name = Utf8ToWide(path);
    if (path.empty() || !name)
        return info;
    if (IsDeviceName(path)) {
        info.attributes = FILE_ATTRIBUTE_NORMAL; // there, but never opened, and no file on a disc
        return info;
    }
    // Opened for its attributes only (no data access, everything shared), so
    // that links lead to what they name and devices are told apart.
    const HANDLE h = ::CreateFileW(name->c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // A file that somebody holds without any sharing still exists.
        if (::GetLastError() == ERROR_SHARING_VIOLATION) {
            info.attributes = ::GetFileAttributesW(name->c_str());
            info.onDisc = info.Exists();
        }
        return info;
    }
    BY_HANDLE_FILE_INFORMATION data;
    if (::GetFileInformationByHandle(h, &data)) {
        info.attributes = data.dwFileAttributes;
        info.onDisc = ::GetFileType(h) == FILE_TYPE_DISK;
    } else if (::GetFileType(h) != FILE_TYPE_DISK) {
        info.attributes = FILE_ATTRIBUTE_NORMAL; // a device: there, but no file on a disc
    }
    ::CloseHandle(h);
    return info;
}

} // namespace

// --- handles ------------------------------------------------------------------------

THandle Open(const std::string& name, Access access, Sharing sharing, bool writeThrough,
             bool create)
{
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    // A device is never a file of the program's (opening a serial port or the
    // console has effects of its own).
    if (name.empty() || !wide || IsDeviceName(name))
        return InvalidFileHandle;
    DWORD desired = 0;
    switch (access) {
    case Access::Read: desired = GENERIC_READ; break;
    case Access::Write: desired = GENERIC_WRITE; break;
    case Access::ReadWrite: desired = GENERIC_READ | GENERIC_WRITE; break;
    }
    DWORD share = 0;
    switch (sharing) {
    case Sharing::None: share = 0; break;
    case Sharing::Read: share = FILE_SHARE_READ; break;
    case Sharing::Write: share = FILE_SHARE_WRITE; break;
    case Sharing::ReadWrite: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    }
    // The share mode is checked before CREATE_ALWAYS empties anything, so a
    // file held by somebody else stays whole when creating is refused. A
    // folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS: refused.
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (writeThrough ? FILE_FLAG_WRITE_THROUGH : 0);
    const HANDLE h = ::CreateFileW(wide->c_str(), desired, share, nullptr,
                                   create ? CREATE_ALWAYS : OPEN_EXISTING, flags, nullptr);
    return FromHandle(h);
}

void Close(THandle handle)
{
    if (handle >= 0)
        ::CloseHandle(AsHandle(handle));
}

std::int64_t Read(THandle handle, void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::int64_t>(count - done, 1 << 30));
        DWORD n = 0;
        if (!::ReadFile(AsHandle(handle), p + done, chunk, &n, nullptr) || n == 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t ReadAt(THandle handle, std::int64_t offset, void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::int64_t>(count - done, 1 << 30));
        OVERLAPPED at{};
        const std::uint64_t where = static_cast<std::uint64_t>(offset + done);
        at.Offset = static_cast<DWORD>(where & 0xFFFFFFFFu);
        at.OffsetHigh = static_cast<DWORD>(where >> 32);
        DWORD n = 0;
        if (!::ReadFile(AsHandle(handle), p + done, chunk, &n, &at) || n == 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t Write(THandle handle, const void* buffer, std::int64_t count)
{
    std::int64_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::int64_t>(count - done, 1 << 30));
        DWORD n = 0;
        if (!::WriteFile(AsHandle(handle), p + done, chunk, &n, nullptr) || n == 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t Seek(THandle handle, int origin, std::int64_t offset)
{
    DWORD method;
    switch (origin) {
    case 0: method = FILE_BEGIN; break;
    case 1: method = FILE_CURRENT; break;
    case 2: method = FILE_END; break;
    default: return -1;
    }
    LARGE_INTEGER distance, position;
    distance.QuadPart = offset;
    if (!::SetFilePointerEx(AsHandle(handle), distance, &position, method))
        return -1;
    return position.QuadPart;
}

std::int64_t Size(THandle handle)
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(AsHandle(handle), &size))
        return -1;
    return size.QuadPart;
}

TFileStatus Status(THandle handle)
{
    TFileStatus status;
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileType(AsHandle(handle)) == FILE_TYPE_DISK &&
        ::GetFileInformationByHandle(AsHandle(handle), &info) &&
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        status.regular = true;
        status.size = (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        return status;
    }
    status.size = Size(handle);
    return status;
}

bool Truncate(THandle handle, std::int64_t size)
{
    // SetEndOfFile cuts at the file position; the position is put back after.
    const std::int64_t position = Seek(handle, 1, 0);
    if (position < 0 || Seek(handle, 0, size) != size)
        return false;
    const bool done = ::SetEndOfFile(AsHandle(handle)) != 0;
    Seek(handle, 0, position);
    return done;
}

std::int64_t SizeByName(const std::string& name)
{
    const std::optional<std::wstring> wide = Utf8ToWide(name);
    // A search pattern would match other names: only a name that can mean
    // one entry is searched.
    if (name.empty() || !wide || wide->find_first_of(L"*?") != std::wstring::npos)
        return 0;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW(wide->c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    ::FindClose(search);
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0;
    return (static_cast<std::int64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
}

void SleepMs(int milliseconds) { ::Sleep(static_cast<DWORD>(milliseconds)); }

// --- paths and folders ---------------------------------------------------------

bool EntryExists(const std::string& path)
{
    const std::optional<std::wstring> wide = Utf8ToWide(path);
    // The link itself counts: its attributes are there even when it leads nowhere.
    return !path.empty() && wide && ::GetFileAttributesW(wide->c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FileExists(const std::string& path)
{
    const EntryInfo info = InfoOf(path);
    return info.Exists() && !info.IsFolder();
}

bool RegularFileExists(const std::string& path)
{
    const EntryInfo info = InfoOf(path);
    return info.Exists() && !info.IsFolder() && info.onDisc;
}

bool DirectoryExists(const std::string& path) { return InfoOf(path).IsFolder(); }

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/')
        pattern += '\\';
    const std::optional<std::wstring> wide = Utf8ToWide(pattern + "*");
    if (!wide)
        return names;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileExW(wide->c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = WideToUtf8(found.cFileName);
        if (name != "." && name != "..")
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

std::error_code CreateFolders(const std::string& path)
{
    const std::optional<std::wstring> wide = Utf8ToWide(path);
    if (!wide)
        return NotUtf8();
    std::error_code ec;
    const std::filesystem::path folder(*wide);
    std::filesystem::create_directories(folder, ec);
    if (!ec && !std::filesystem::is_directory(folder, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    return ec;
}

std::string CurrentFolder()
{
    const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    if (n == 0)
        return {};
    std::vector<wchar_t> buffer(n + 1);
    if (::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data()) == 0)
        return {};
    return WideToUtf8(buffer.data());
}

std::error_code ChangeFolder(const std::string& path)
{
    const std::optional<std::wstring> wide = Utf8ToWide(path);
    if (!wide)
        return NotUtf8();
    return ::SetCurrentDirectoryW(wide->c_str()) ? std::error_code() : LastError();
}

std::error_code RenameEntry(const std::string& from, const std::string& to)
{
    const std::optional<std::wstring> source = Utf8ToWide(from), target = Utf8ToWide(to);
    if (!source || !target)
        return NotUtf8();
    // Replaces a file at To in one step; a folder there is never replaced.
    if (InfoOf(to).IsFolder())
        return std::make_error_code(std::errc::is_a_directory);
    return ::MoveFileExW(source->c_str(), target->c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? std::error_code()
               : LastError();
}

std::error_code RenameToNewEntry(const std::string& from, const std::string& to)
{
    const std::optional<std::wstring> source = Utf8ToWide(from), target = Utf8ToWide(to);
    if (!source || !target)
        return NotUtf8();
    if (::MoveFileExW(source->c_str(), target->c_str(), MOVEFILE_WRITE_THROUGH))
        return {};
    const std::error_code error = LastError();
    // Whatever the system answers for a folder in the way, it is in the way.
    if (error != std::errc::file_exists && EntryExists(to))
        return std::make_error_code(std::errc::file_exists);
    return error;
}

void RemoveFile(const std::string& path) noexcept
{
    if (const std::optional<std::wstring> wide = Utf8ToWide(path); !path.empty() && wide)
        ::DeleteFileW(wide->c_str());
}

bool IsDiskFull(const std::error_code& error)
{
    return error == std::errc::no_space_on_device ||
           (error.category() == WindowsCategory() && error.value() == static_cast<int>(DiskQuotaExceeded));
}

bool IsFileTooLarge(const std::error_code& error)
{
    return error == std::errc::file_too_large;
}

// --- files taken from the CD ------------------------------------------------------

namespace {

// A handle that is closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept
    {
        std::swap(h_, other.h_);
        return *this;
    }
    ~Handle()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    HANDLE Release() { return std::exchange(h_, INVALID_HANDLE_VALUE); }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // Closes now and reports the result (a full disc can show only here).
    bool Close() { return ::CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE h_;
};

CdFileFailure FailureOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
    case ERROR_NO_UNICODE_TRANSLATION: return CdFileFailure::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return CdFileFailure::AccessDenied;
    case ERROR_PIPE_BUSY: return CdFileFailure::NotRegular;
    default: return CdFileFailure::ReadFailed;
    }
}

// Opens a file of the CD for reading: files on a disc within the bound only,
// never a device, a pipe or a console. Others may read it meanwhile, nobody
// writes it. `size` gets the file's size.
Handle OpenCdFile(const std::string& path, CdFileKind kind, std::int64_t& size,
                  TCdFileResult& result)
{
    auto fail = [&result](CdFileFailure failure, std::error_code error = {}) {
        result.failure = failure;
        result.error = error;
        return Handle();
    };
    const std::optional<std::wstring> name = Utf8ToWide(path);
    if (path.empty() || !name)
        return fail(CdFileFailure::Missing, path.empty() ? ErrorOf(ERROR_FILE_NOT_FOUND) : NotUtf8());
    // Looked at before opening, so that no device is ever opened (opening a
    // console waits for input, a pipe talks to its server) ...
    if (IsDeviceName(path))
        return fail(CdFileFailure::NotRegular);
    const DWORD attributes = ::GetFileAttributesW(name->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return fail(FailureOf(error), ErrorOf(error));
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return fail(CdFileFailure::Folder);
    // ... and once more after, on what was opened: the name may have been
    // replaced meanwhile.
    Handle file(::CreateFileW(name->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        return fail(FailureOf(error), ErrorOf(error));
    }
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return fail(CdFileFailure::NotRegular);
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file.get(), &info))
        return fail(CdFileFailure::ReadFailed, LastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return fail(CdFileFailure::Folder);
    const std::int64_t bytes =
        (static_cast<std::int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (bytes > MaxCdFileBytes(kind))
        return fail(CdFileFailure::TooLarge);
    size = bytes;
    return file;
}

} // namespace

THandle OpenCdFileHandle(const std::string& path, CdFileKind kind, std::int64_t& size,
                         TCdFileResult& result)
{
    result = {};
    size = 0;
    Handle file = OpenCdFile(path, kind, size, result);
    return result ? FromHandle(file.Release()) : InvalidFileHandle;
}

TCdFileResult ReadCdFile(const std::string& path, CdFileKind kind, std::string& data)
{
    std::int64_t size = 0;
    return ReadCdFileStart(path, kind, MaxCdFileBytes(kind), data, size);
}

TCdFileResult ReadCdFileStart(const std::string& path, CdFileKind kind, std::int64_t maxBytes,
                              std::string& data, std::int64_t& size)
{
    data.clear();
    size = 0;
    TCdFileResult result;
    Handle file = OpenCdFile(path, kind, size, result);
    if (!result)
        return result;
    // Never more than the size it had when it was opened, whatever it does meanwhile.
    const std::int64_t wanted = std::min(size, std::max<std::int64_t>(maxBytes, 0));
    data.resize(static_cast<std::size_t>(wanted));
    ::SetLastError(ERROR_SUCCESS);
    const std::int64_t got = Read(FromHandle(file.get()), data.data(), wanted);
    if (got < wanted && ::GetLastError() != ERROR_SUCCESS) {
        data.clear();
        result.failure = CdFileFailure::ReadFailed;
        result.error = LastError();
        return result;
    }
    data.resize(static_cast<std::size_t>(got));
    return result;
}

// --- hidden copies ------------------------------------------------------------------
//
// Windows knows the fonts through the registry, not by scanning the folder:
// the copy keeps the POSIX side's name but no hidden attribute, which would
// stay with the file once it is renamed into place. While the copy is made,
// its writing handle keeps every cleaner out (a cleaner opens without any
// sharing); afterwards a read-only handle holds it, sharing reading (the
// font's name is read from it) and deletion (it is renamed into place or
// removed while held).

namespace {

// Six letters and digits from the clock, the process and the attempt; a name
// that exists already is simply tried again with the next attempt.
std::string UniqueTail(unsigned attempt)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    std::uint64_t mix = (static_cast<std::uint64_t>(now.QuadPart) + attempt) * 0x9E3779B97F4A7C15ull ^
                        (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 20);
    std::string tail;
    for (std::size_t i = 0; i < HiddenCopyRandom; ++i, mix /= 62)
        tail += letters[mix % 62];
    return tail;
}

} // namespace

void RemoveStaleHiddenCopies(const std::string& folder)
{
    for (const std::string& name : FolderEntries(folder)) {
        if (!IsHiddenCopyName(name))
            continue;
        const std::optional<std::wstring> path = Utf8ToWide(folder + "\\" + name);
        if (!path)
            continue;
        // Without any sharing: a copy that is still going on (here or in
        // another process) holds it, and then this open fails. A link is
        // opened as itself, never what it leads to.
        Handle file(::CreateFileW(path->c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file.valid())
            continue;
        BY_HANDLE_FILE_INFORMATION info;
        if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
            !::GetFileInformationByHandle(file.get(), &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        // Removed through this very handle: whatever the name holds by now is untouched.
        FILE_DISPOSITION_INFO disposition{TRUE};
        ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                     sizeof disposition);
    }
}

// Windows has no signal for a file size limit: a failed write is an error already.
void IgnoreFileSizeSignal() {}

// Windows makes no unnamed copies: there is nothing to link.
std::error_code LinkToNewEntry(THandle, const std::string&)
{
    return std::make_error_code(std::errc::operation_not_supported);
}

std::error_code LinkToHiddenEntry(THandle, const std::string&, std::string&)
{
    return std::make_error_code(std::errc::operation_not_supported);
}

// Always with a hidden name: the form asked for does not matter here.
TCopyResult CopyToHiddenFile(const std::string& source, CdFileKind kind, const std::string& folder,
                             CopyForm)
{
    using Side = TCopyResult::Side;
    TCopyResult result;
    auto fail = [&result](Side side, std::error_code error) {
        result.failed = side;
        result.error = error;
        return std::move(result);
    };

    TCdFileResult opened;
    std::int64_t remaining = 0;
    Handle in = OpenCdFile(source, kind, remaining, opened);
    if (!opened) {
        result.sourceFailure = opened.failure;
        return fail(Side::Source, opened.error);
    }

    std::string path;
    Handle out;
    for (unsigned attempt = 0; attempt < 100 && !out.valid(); ++attempt) {
        path = folder + "\\" + HiddenCopyPrefix + UniqueTail(attempt);
        const std::optional<std::wstring> target = Utf8ToWide(path);
        if (!target)
            return fail(Side::Target, NotUtf8());
        out = Handle(::CreateFileW(target->c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.valid() && ::GetLastError() != ERROR_FILE_EXISTS)
            return fail(Side::Target, LastError());
    }
    if (!out.valid())
        return fail(Side::Target, ErrorOf(ERROR_FILE_EXISTS));
    // The holding handle, from here on and beyond the end of the writing; the
    // copy is removed again unless it succeeds.
    const HANDLE hold = ::CreateFileW(Utf8ToWide(path)->c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hold == INVALID_HANDLE_VALUE) {
        const std::error_code error = LastError();
        out.Close();
        RemoveFile(path);
        return fail(Side::Target, error);
    }
    THiddenCopy copy(path, FromHandle(hold));

    std::vector<char> buffer(64 * 1024);
    while (remaining > 0) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::int64_t>(remaining, static_cast<std::int64_t>(buffer.size())));
        DWORD n = 0;
        if (!::ReadFile(in.get(), buffer.data(), chunk, &n, nullptr))
            return fail(Side::Source, LastError());
        if (n == 0)
            break; // the source became shorter meanwhile
        DWORD written = 0;
        if (!::WriteFile(out.get(), buffer.data(), n, &written, nullptr))
            return fail(Side::Target, LastError());
        if (written != n)
            return fail(Side::Target, std::make_error_code(std::errc::io_error));
        remaining -= n;
    }
    if (!out.Close())
        return fail(Side::Target, LastError());
    result.copy = std::move(copy);
    return result;
}

} // namespace zkfile_sys
