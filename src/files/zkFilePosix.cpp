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
// Write-through maps to O_DSYNC.
#include "files/zkFileSys.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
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

std::int64_t Read(THandle handle, void* buffer, std::int64_t count)
{
    auto* p = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(handle, p + done, static_cast<size_t>(count - done));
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

std::int64_t Write(THandle handle, const void* buffer, std::int64_t count)
{
    const auto* p = static_cast<const char*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(handle, p + done, static_cast<size_t>(count - done));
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

std::int64_t Size(THandle handle)
{
    struct stat st;
    if (::fstat(handle, &st) == 0 && S_ISREG(st.st_mode))
        return st.st_size;
    // Devices and the like: ask by seeking to the end and back.
    const std::int64_t pos = ::lseek(handle, 0, SEEK_CUR);
    const std::int64_t size = ::lseek(handle, 0, SEEK_END);
    ::lseek(handle, static_cast<off_t>(pos), SEEK_SET);
    return size;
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

} // namespace zkfile_sys
