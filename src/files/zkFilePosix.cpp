// POSIX file descriptors for zkFile.
//
// Sharing. The mode words carry Windows-style sharing: who else may open the
// file while we hold it. POSIX has no mandatory equivalent; we take an advisory
// flock() lock instead:
//   - an opener that may write and shares with nobody (and every create) takes
//     an exclusive lock: no other locking opener gets in beside it;
//   - every other opener takes a shared lock: it keeps exclusive openers out
//     (nobody truncates or rewrites a file we read) and lets the others in.
// A read-only opener never takes the exclusive lock even when its mode says
// "no sharing": that would only make two processes that read the same font at
// the same time fail each other, and guards nothing a shared lock does not.
// What POSIX cannot enforce:
//   - programs that do not call flock() are not stopped at all;
//   - read and write sharing cannot be told apart (a shared lock lets any
//     sharing opener in, whatever access it asks for);
//   - on file systems without flock support (some network mounts) the lock is
//     skipped and the file opens unguarded.
// Write-through maps to O_DSYNC. (On Windows the system enforces the sharing
// itself: zkFileWin32.cpp.)
//
// The folder and path operations below are plain POSIX.
#include "files/zkFileSys.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include <csignal>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zkfile_sys {

namespace {

// Takes the advisory lock; false only when another opener holds a lock that
// conflicts (the Windows sharing violation).
bool LockForSharing(int fd, Access access, Sharing sharing, bool create)
{
    const bool exclusive = create || (access != Access::Read && sharing == Sharing::None);
    const int kind = exclusive ? LOCK_EX : LOCK_SH;
    while (::flock(fd, kind | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        return errno != EWOULDBLOCK;
    }
    return true;
}

} // namespace

THandle Open(const std::string& name, Access access, Sharing sharing, bool writeThrough,
             bool create)
{
    int flags = O_CLOEXEC | O_NOCTTY;
    switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::Write: flags |= O_WRONLY; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
    }
    if (writeThrough)
        flags |= O_DSYNC;
    // No O_TRUNC here: a file that another opener holds unshared must not be
    // emptied before we learn that we may not have it.
    if (create)
        flags |= O_CREAT;
    else
        flags |= O_NONBLOCK; // opening a FIFO must not hang; cleared below

    int fd;
    do {
        fd = ::open(name.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return InvalidFileHandle;

    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return InvalidFileHandle;
    }
    // O_NONBLOCK means nothing for regular files; others get blocking reads back.
    if (!create && !S_ISREG(st.st_mode))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    if (!LockForSharing(fd, access, sharing, create)) {
        ::close(fd);
        return InvalidFileHandle;
    }
    if (create && S_ISREG(st.st_mode) && st.st_size != 0 && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return InvalidFileHandle;
    }
    return fd;
}

void Close(THandle handle)
{
    if (handle >= 0)
        ::close(handle); // also releases the flock
}

namespace {

// Moves Count bytes through Op (::read or ::write) until they are done, the
// end of the file comes or the system fails.
template <class Byte, class Op>
std::int64_t Transfer(THandle handle, Byte* p, std::int64_t count, Op op)
{
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = op(handle, p + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

std::int64_t Read(THandle handle, void* buffer, std::int64_t count)
{
    return Transfer(handle, static_cast<char*>(buffer), count, ::read);
}

std::int64_t Write(THandle handle, const void* buffer, std::int64_t count)
{
    return Transfer(handle, static_cast<const char*>(buffer), count, ::write);
}

std::int64_t ReadAt(THandle handle, std::int64_t offset, void* buffer, std::int64_t count)
{
    auto* start = static_cast<char*>(buffer);
    return Transfer(handle, start, count, [start, offset](THandle h, char* p, size_t n) {
        return ::pread(h, p, n, static_cast<off_t>(offset + (p - start)));
    });
}

std::int64_t Seek(THandle handle, int origin, std::int64_t offset)
{
    int whence;
    switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    default: return -1;
    }
    return ::lseek(handle, static_cast<off_t>(offset), whence);
}

namespace {

// Devices and the like: the size by seeking to the end and back.
std::int64_t SizeBySeeking(THandle handle)
{
    const std::int64_t pos = ::lseek(handle, 0, SEEK_CUR);
    const std::int64_t size = ::lseek(handle, 0, SEEK_END);
    ::lseek(handle, static_cast<off_t>(pos), SEEK_SET);
    return size;
}

} // namespace

std::int64_t Size(THandle handle)
{
    struct stat st;
    if (::fstat(handle, &st) == 0 && S_ISREG(st.st_mode))
        return st.st_size;
    return SizeBySeeking(handle);
}

TFileStatus Status(THandle handle)
{
    TFileStatus status;
    struct stat st;
    if (::fstat(handle, &st) == 0 && S_ISREG(st.st_mode)) {
        status.regular = true;
        status.size = st.st_size;
        return status;
    }
    status.size = SizeBySeeking(handle);
    return status;
}

bool Truncate(THandle handle, std::int64_t size)
{
    return ::ftruncate(handle, static_cast<off_t>(size)) == 0;
}

std::int64_t SizeByName(const std::string& name)
{
    struct stat st;
    if (name.empty() || ::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return 0;
    return st.st_size;
}

void SleepMs(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// --- paths and folders ---------------------------------------------------------

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// A descriptor that is closed when it goes, unless Close took it first.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    // Closes now and reports the result (a full disc can show only here).
    int Close()
    {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

bool StatIs(const std::string& path, bool (*test)(mode_t))
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && test(st.st_mode);
}

} // namespace

bool EntryExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool FileExists(const std::string& path)
{
    return StatIs(path, [](mode_t m) { return !S_ISDIR(m); });
}

bool RegularFileExists(const std::string& path)
{
    return StatIs(path, [](mode_t m) { return S_ISREG(m); });
}

bool DirectoryExists(const std::string& path)
{
    return StatIs(path, [](mode_t m) { return S_ISDIR(m); });
}

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

std::error_code CreateFolders(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (!ec && !std::filesystem::is_directory(path, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    return ec;
}

std::string CurrentFolder()
{
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE)
            return {};
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

std::error_code ChangeFolder(const std::string& path)
{
    return ::chdir(path.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code RenameEntry(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code RenameToNewEntry(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return LastError();
    // A file system (or kernel) that cannot rename without replacing: looked
    // at first, then renamed.
    if (EntryExists(to))
        return std::make_error_code(std::errc::file_exists);
    return RenameEntry(from, to);
}

void RemoveFile(const std::string& path) noexcept
{
    if (!path.empty())
        ::unlink(path.c_str());
}

bool IsDiskFull(const std::error_code& error)
{
    return error == std::errc::no_space_on_device ||
           (error.category() == std::generic_category() && error.value() == EDQUOT);
}

bool IsFileTooLarge(const std::error_code& error)
{
    return error == std::errc::file_too_large;
}

// --- files taken from the CD ------------------------------------------------------

namespace {

CdFileFailure FailureOfErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: return CdFileFailure::Missing;
    case EACCES:
    case EPERM: return CdFileFailure::AccessDenied;
    case EISDIR: return CdFileFailure::Folder;
    case ENXIO: // a socket, or a device without its driver
    case ENODEV: return CdFileFailure::NotRegular;
    default: return CdFileFailure::ReadFailed;
    }
}

CdFileFailure FailureOfMode(mode_t mode)
{
    if (S_ISDIR(mode))
        return CdFileFailure::Folder;
    return S_ISREG(mode) ? CdFileFailure::None : CdFileFailure::NotRegular;
}

// Opens a file of the CD for reading: regular files within the bound only,
// never blocking. `size` gets the file's size.
Descriptor OpenCdFile(const std::string& path, CdFileKind kind, std::int64_t& size,
                      TCdFileResult& result)
{
    auto fail = [&result](CdFileFailure failure, int err) {
        result.failure = failure;
        result.error = err ? std::error_code(err, std::generic_category()) : std::error_code();
        return Descriptor(-1);
    };
    // Looked at before opening, so that no device is ever opened (opening
    // some has effects of its own) ...
    struct stat st;
    if (path.empty())
        return fail(CdFileFailure::Missing, ENOENT);
    if (::stat(path.c_str(), &st) != 0)
        return fail(FailureOfErrno(errno), errno);
    if (const CdFileFailure f = FailureOfMode(st.st_mode); f != CdFileFailure::None)
        return fail(f, 0);
    // ... and once more after, on what was opened: the name may have been
    // replaced meanwhile. O_NONBLOCK: opening a named pipe returns at once.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(FailureOfErrno(errno), errno);
    Descriptor file(fd);
    if (::fstat(fd, &st) != 0)
        return fail(CdFileFailure::ReadFailed, errno);
    if (const CdFileFailure f = FailureOfMode(st.st_mode); f != CdFileFailure::None)
        return fail(f, 0);
    if (st.st_size > MaxCdFileBytes(kind))
        return fail(CdFileFailure::TooLarge, 0);
    // Regular files never block; the flag goes all the same, reads wait as
    // usual. It is the only status flag the file was opened with.
    ::fcntl(fd, F_SETFL, 0);
    size = st.st_size;
    return file;
}

} // namespace

THandle OpenCdFileHandle(const std::string& path, CdFileKind kind, std::int64_t& size,
                         TCdFileResult& result)
{
    result = {};
    size = 0;
    Descriptor file = OpenCdFile(path, kind, size, result);
    return result ? file.Release() : InvalidFileHandle;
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
    Descriptor file = OpenCdFile(path, kind, size, result);
    if (!result)
        return result;
    // Never more than the size it had when it was opened, whatever it does meanwhile.
    const std::int64_t wanted = std::min(size, std::max<std::int64_t>(maxBytes, 0));
    data.resize(static_cast<std::size_t>(wanted));
    errno = 0;
    const std::int64_t got = Read(file.get(), data.data(), wanted);
    if (got < wanted && errno != 0) {
        data.clear();
        result.failure = CdFileFailure::ReadFailed;
        result.error = LastError();
        return result;
    }
    data.resize(static_cast<std::size_t>(got));
    return result;
}

// --- hidden copies ------------------------------------------------------------------

void IgnoreFileSizeSignal()
{
    static const bool ignored = [] {
        struct sigaction action{};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGXFSZ, &action, nullptr) == 0;
    }();
    (void)ignored;
}

namespace {

// Creates the hidden file and holds it (a shared flock, which readers of the
// copy may share and RemoveStaleHiddenCopies cannot take). When a cleaner of
// another process took the new file before it was held, it is made anew.
int CreateHeldHiddenFile(const std::string& folder, std::string& path)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        path = folder + "/" + HiddenCopyPrefix + std::string(HiddenCopyRandom, 'X');
        const int fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat st{};
        while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
        }
        if (::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd); // removed by a cleaner between creation and holding
    }
    errno = EEXIST;
    return -1;
}

// A new file in Folder without a name (O_TMPFILE), open for reading and
// writing; -1 where the kernel or the folder's file system makes none. It is
// named by linking it (LinkToNewEntry), which older kernels do only through
// /proc: without /proc none is made.
int CreateUnnamedFile(const std::string& folder)
{
#ifdef O_TMPFILE
    static const bool procThere = ::access("/proc/self/fd", X_OK) == 0;
    if (!procThere)
        return -1;
    return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#else
    (void)folder;
    return -1;
#endif
}

// Whether closing a file of Folder (open as FD) can report a failure that no
// write did: network file systems (NFS, SMB) write back when a file is closed.
// Only the local file systems named here are known to report nothing there;
// asked of the system once for the last folder.
bool CloseMayReport(int fd, const std::string& folder)
{
    static std::mutex mutex;
    static std::string lastFolder;
    static bool lastAnswer = true;
    const std::lock_guard<std::mutex> lock(mutex);
    if (folder == lastFolder)
        return lastAnswer;
    struct statfs fs{};
    bool reports = true;
    if (::fstatfs(fd, &fs) == 0) {
        switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53UL:     // ext2, ext3, ext4
        case 0x58465342UL: // xfs
        case 0x9123683EUL: // btrfs
        case 0x01021994UL: // tmpfs
            reports = false;
            break;
        default:
            break;
        }
    }
    lastFolder = folder;
    lastAnswer = reports;
    return reports;
}

// Six letters and digits for a hidden name, chosen at random.
std::string RandomTail()
{
    static constexpr char Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[HiddenCopyRandom] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // then the rest stays 0: a name that is taken is tried anew
        got += static_cast<std::size_t>(n);
    }
    std::string tail(HiddenCopyRandom, 'A');
    for (std::size_t i = 0; i < got; ++i)
        tail[i] = Chars[bytes[i] % (sizeof Chars - 1)];
    return tail;
}

} // namespace

std::error_code LinkToNewEntry(THandle file, const std::string& dest)
{
    // By the descriptor itself where the kernel allows it (newer kernels do
    // for the file's own opener); otherwise through its link in /proc, from
    // then on at once.
    static std::atomic<bool> byDescriptor{true};
    if (byDescriptor.load(std::memory_order_relaxed)) {
        if (::linkat(file, "", AT_FDCWD, dest.c_str(), AT_EMPTY_PATH) == 0)
            return {};
        if (errno != ENOENT && errno != EPERM)
            return LastError();
        byDescriptor.store(false, std::memory_order_relaxed);
    }
    const std::string self = "/proc/self/fd/" + std::to_string(file);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, dest.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return {};
    return LastError();
}

std::error_code LinkToHiddenEntry(THandle file, const std::string& folder, std::string& path)
{
    // Held before it has a name, as CreateHeldHiddenFile holds its files.
    while (::flock(file, LOCK_SH) != 0 && errno == EINTR) {
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = folder + "/" + HiddenCopyPrefix + RandomTail();
        const std::error_code ec = LinkToNewEntry(file, candidate);
        if (!ec) {
            path = candidate;
            return {};
        }
        if (ec != std::errc::file_exists)
            return ec;
    }
    return std::make_error_code(std::errc::file_exists);
}

void RemoveStaleHiddenCopies(const std::string& folder)
{
    for (const std::string& name : FolderEntries(folder)) {
        if (!IsHiddenCopyName(name))
            continue;
        const std::string path = folder + "/" + name;
        // Only regular files are opened at all (no device, no pipe); O_NOFOLLOW:
        // a link of that name is left alone, and so is what it leads to.
        struct stat seen{};
        if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode))
            continue;
        Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                                                 O_NOFOLLOW));
        struct stat opened{};
        if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
            continue;
        // Held by a copy that is still going on (here or in another process).
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Still the same file under that name: then it is ours to remove.
        struct stat named{};
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            ::unlink(path.c_str());
    }
}

TCopyResult CopyToHiddenFile(const std::string& source, CdFileKind kind, const std::string& folder,
                             CopyForm form)
{
    using Side = TCopyResult::Side;
    IgnoreFileSizeSignal();
    TCopyResult result;
    auto fail = [&result](Side side, std::error_code error) {
        result.failed = side;
        result.error = error;
        return std::move(result);
    };

    TCdFileResult opened;
    std::int64_t remaining = 0;
    Descriptor in = OpenCdFile(source, kind, remaining, opened);
    if (!opened) {
        result.sourceFailure = opened.failure;
        return fail(Side::Source, opened.error);
    }

    // Without a name where possible: nobody sees it, and nothing of it stays
    // when the process ends before it is in place. Otherwise a hidden name.
    std::string path;
    const int unnamed = form == CopyForm::UnnamedWherePossible ? CreateUnnamedFile(folder) : -1;
    Descriptor out(unnamed >= 0 ? unnamed : CreateHeldHiddenFile(folder, path));
    if (out.get() < 0)
        return fail(Side::Target, LastError());
    // A second descriptor holds the file from here on, and beyond the end of
    // the writing, so that closing the first one can tell of a failure; the
    // copy is removed again unless it succeeds. Where closing tells nothing,
    // a copy without a name is held by the one it is written through.
    const bool closeTells = !path.empty() || CloseMayReport(out.get(), folder);
    const int hold = closeTells ? ::fcntl(out.get(), F_DUPFD_CLOEXEC, 0) : out.Release();
    if (hold < 0) {
        const std::error_code error = LastError();
        if (!path.empty())
            ::unlink(path.c_str());
        return fail(Side::Target, error);
    }
    THiddenCopy copy = path.empty() ? THiddenCopy::Unnamed(folder, hold) : THiddenCopy(path, hold);
    const int target = closeTells ? out.get() : hold;

    // The kernel copies without a trip through this process where it can;
    // otherwise (other file systems, older kernels) block by block.
    bool kernelCopy = true;
    std::vector<char> buffer;
    while (remaining > 0) {
        ssize_t n;
        if (kernelCopy) {
            const auto chunk = static_cast<size_t>(std::min<std::int64_t>(remaining, 1 << 30));
            n = ::copy_file_range(in.get(), nullptr, target, nullptr, chunk, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                          errno == EOPNOTSUPP || errno == EBADF)) {
                kernelCopy = false; // nothing was copied by the failed call
                continue;
            }
            if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
                return fail(Side::Target, LastError());
        } else {
            if (buffer.empty())
                buffer.resize(64 * 1024);
            const auto chunk = static_cast<size_t>(
                std::min<std::int64_t>(remaining, static_cast<std::int64_t>(buffer.size())));
            n = ::read(in.get(), buffer.data(), chunk);
            if (n > 0) {
                errno = 0;
                if (Write(target, buffer.data(), n) != n)
                    return fail(Side::Target, errno ? LastError()
                                                    : std::make_error_code(std::errc::io_error));
            }
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(Side::Source, LastError());
        }
        if (n == 0)
            break; // the source became shorter meanwhile
        remaining -= n;
    }
    // Readable for everyone, like a file copied by hand.
    ::fchmod(target, 0644);
    if (closeTells && out.Close() != 0)
        return fail(Side::Target, LastError());
    result.copy = std::move(copy);
    return result;
}

} // namespace zkfile_sys
