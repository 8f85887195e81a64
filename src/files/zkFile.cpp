/*
 * Gives file access in layers: free functions that translate mode words for zkfile_sys, streams
 * that turn a failed open into an exception, and a buffered reader on top. In the reader, filePos_
 * is the file offset just behind the buffered block, and the bytes from bufPos_ to bufLen_ are
 * still unread. Fill loads the block at filePos_ and moves filePos_ behind it. Seek moves filePos_
 * and sets needRefill_, which leaves the loading to the next access.
 */
#include "files/zkFile.h"

#include "files/zkFileSys.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr const char* kUnit = "zkFile";
constexpr int kRetryDelayMs = 1000;
constexpr std::int32_t kCopyBlock = 2048;

// One hook serves the whole unit, so a new handler applies to every stream at once.
TMessageHook g_messages;

void ShowMessage(const std::string& text) { g_messages.Show(text); }

} // namespace

FileMessageHandler SetFileMessageHandler(FileMessageHandler handler)
{
    return g_messages.Set(std::move(handler));
}

// --- exceptions ------------------------------------------------------------------

EFOpenError::EFOpenError(const std::string& fileName)
    : std::runtime_error("Datei " + fileName + " kann nicht geöffnet werden")
{
}

EFCreateError::EFCreateError(const std::string& fileName)
    : std::runtime_error("Datei " + fileName + " kann nicht erstellt werden")
{
}

// --- free functions --------------------------------------------------------------

THandle OpenFileHandle(const std::string& fileName, std::uint16_t mode, bool writeThrough)
{
    // The low two bits hold the access and bits 4 to 7 the sharing; 0x42 means read and write
    // access with sharing 4. Other bits are ignored.
    const unsigned access = mode & 0x3;
    const unsigned sharing = (mode >> 4) & 0xF;
    if (access == 3 || sharing > 4)
        return InvalidFileHandle;

    using zkfile_sys::Access;
    using zkfile_sys::Sharing;
    const Access acc = access == 0 ? Access::Read : access == 1 ? Access::Write : Access::ReadWrite;
    Sharing share = Sharing::None; // 0 and 1
    if (sharing == 2)
        share = Sharing::Read;
    else if (sharing == 3)
        share = Sharing::Write;
    else if (sharing == 4)
        share = Sharing::ReadWrite;
    return zkfile_sys::Open(fileName, acc, share, writeThrough, false);
}

THandle CreateFileHandle(const std::string& fileName, bool writeThrough)
{
    return zkfile_sys::Open(fileName, zkfile_sys::Access::ReadWrite, zkfile_sys::Sharing::None,
                            writeThrough, true);
}

void CloseFileHandle(THandle handle)
{
    zkfile_sys::Close(handle);
}

std::int64_t FileSeek64(THandle handle, int origin, std::int64_t offset)
{
    return zkfile_sys::Seek(handle, origin, offset);
}

std::int64_t FilePosition64(THandle handle)
{
    return FileSeek64(handle, soFromCurrent, 0);
}

std::int64_t FileSize64(THandle handle)
{
    return zkfile_sys::Size(handle);
}

std::int64_t FileSizeByName(const std::string& fileName)
{
    return zkfile_sys::SizeByName(fileName);
}

// Reports nothing and throws nothing, so a caller that must know the outcome has to check the
// destination itself. A file of 5000 bytes goes over as 2048, 2048 and 904 bytes, and the read of
// 0 bytes after them ends the loop. A file that did not open counts as 0 bytes, which ends it too.
void FileCopy(const std::string& source, const std::string& dest) noexcept
{
    const THandle in = OpenFileHandle(source, fmOpenRead | fmShareDenyNone, false);
    const THandle out = CreateFileHandle(dest, false);
    char block[kCopyBlock];
    for (;;) {
        const std::int64_t n = in >= 0 ? zkfile_sys::Read(in, block, kCopyBlock) : 0;
        const std::int64_t w = out >= 0 ? zkfile_sys::Write(out, block, n) : 0;
        if (n == 0 || w != n)
            break;
    }
    CloseFileHandle(in);
    CloseFileHandle(out);
}

// --- THandleStream ----------------------------------------------------------------

THandleStream::THandleStream(THandle handle) : handle_(handle) {}

THandleStream::~THandleStream() = default;

std::int32_t THandleStream::Read(void* buffer, std::int32_t count)
{
    if (count <= 0 || handle_ < 0)
        return 0;
    return static_cast<std::int32_t>(zkfile_sys::Read(handle_, buffer, count));
}

std::int32_t THandleStream::Write(const void* buffer, std::int32_t count)
{
    if (count <= 0 || handle_ < 0)
        return 0;
    return static_cast<std::int32_t>(zkfile_sys::Write(handle_, buffer, count));
}

std::int32_t THandleStream::Seek(std::int32_t offset, std::uint16_t origin)
{
    return static_cast<std::int32_t>(zkfile_sys::Seek(handle_, origin, offset));
}

std::int32_t THandleStream::Position()
{
    return Seek(0, soFromCurrent);
}

void THandleStream::SetPosition(std::int32_t position)
{
    Seek(position, soFromBeginning);
}

std::int32_t THandleStream::Size()
{
    // The position must be saved before the seek to the end, which would lose it.
    const std::int32_t pos = Seek(0, soFromCurrent);
    const std::int32_t size = Seek(0, soFromEnd);
    Seek(pos, soFromBeginning);
    return size;
}

void THandleStream::SetSize(std::int32_t size)
{
    // Leaves the position at the new end of the file.
    Seek(size, soFromBeginning);
    zkfile_sys::Truncate(handle_, size);
}

// --- TFileStream64 ----------------------------------------------------------------

namespace {
THandle OpenByMode(const std::string& fileName, std::uint16_t mode, bool writeThrough)
{
    // fmCreate is compared as a whole value, before OpenFileHandle would take the mode apart into
    // bits.
    if (mode == fmCreate) {
        const THandle h = CreateFileHandle(fileName, writeThrough);
        if (h < 0)
            throw EFCreateError(fileName);
        return h;
    }
    const THandle h = OpenFileHandle(fileName, mode, writeThrough);
    if (h < 0)
        throw EFOpenError(fileName);
    return h;
}
} // namespace

// OpenByMode throws before the base is built, so a constructed stream starts with a handle that
// passed the check. The third parameter has no effect.
TFileStream64::TFileStream64(const std::string& fileName, std::uint16_t mode,
                             std::int32_t /*ignored*/, bool writeThrough)
    : THandleStream(OpenByMode(fileName, mode, writeThrough))
{
}

TFileStream64::TFileStream64(const std::string& fileName, std::uint16_t mode, std::int32_t ignored)
    : TFileStream64(fileName, mode, ignored, false)
{
}

TFileStream64::~TFileStream64()
{
    // This class owns its handle, whereas the destructor of THandleStream leaves the handle open.
    if (handle_ >= 0)
        CloseFileHandle(handle_);
}

std::int32_t TFileStream64::Seek(std::int32_t /*offset*/, std::uint16_t /*origin*/)
{
    // 32-bit positions would silently wrap on large files: every caller must
    // use Seek64/Position64.
    ShowMessage("old .Seek used");
    AssertionFailed("TFileStream64.Seek (32 bit) used", kUnit, __LINE__);
}

std::int64_t TFileStream64::Seek64(std::int64_t offset, int origin)
{
    // The two functions take offset and origin in opposite order.
    return FileSeek64(handle_, origin, offset);
}

std::int64_t TFileStream64::Position64()
{
    return FilePosition64(handle_);
}

// --- TFileReader -------------------------------------------------------------------

TFileReader::TFileReader() = default;

TFileReader::~TFileReader()
{
    Close();
}

void TFileReader::Open(const std::string& fileName, int mode, std::int32_t bufferSize)
{
    // Checked before Close, so a bad buffer size leaves the file that is open now untouched. A
    // failure after Close leaves the reader closed.
    ZK_ASSERT(bufferSize > 0, "TFileReader.Open: BufferSize > 0", kUnit);
    Close();
    // Without this test the cast would cut 0x10002 to 2 and open the file in a mode nobody asked
    // for.
    if (mode < 0 || mode > 0xFFFF)
        throw EFOpenError(fileName);
    stream_ = std::make_unique<TFileStream64>(fileName, static_cast<std::uint16_t>(mode), 0);
    handle_ = stream_->Handle();
    Start(fileName, bufferSize);
    // Write modes start at the file's beginning with nothing to read.
    needRefill_ = !((mode & 1) != 0 || mode == fmCreate);
}

// The handle is only borrowed: no stream_ is made for it, so Close forgets it without closing it.
// Reading starts at offset 0, wherever the handle's own position stands.
void TFileReader::OpenHandle(THandle handle, const std::string& fileName, std::int32_t bufferSize)
{
    ZK_ASSERT(bufferSize > 0, "TFileReader.Open: BufferSize > 0", kUnit);
    Close();
    if (handle == InvalidFileHandle)
        throw EFOpenError(fileName);
    handle_ = handle;
    Start(fileName, bufferSize);
    needRefill_ = true;
}

void TFileReader::Start(const std::string& fileName, std::int32_t bufferSize)
{
    fileName_ = fileName;
    bufferSize_ = bufferSize;
    buffer_.assign(static_cast<std::size_t>(bufferSize), 0);
    bufPos_ = 0;
    bufLen_ = 0;
    filePos_ = 0;
    const zkfile_sys::TFileStatus status = zkfile_sys::Status(handle_);
    fileSize_ = status.size;
    // Keeps the size at opening, while fileSize_ is brought up to date later.
    sizeAtOpen_ = status.size;
    regular_ = status.regular;
}

void TFileReader::Close()
{
    // Closes the file if Open made the stream; for a borrowed handle there is nothing to reset.
    stream_.reset();
    handle_ = InvalidFileHandle;
    buffer_.clear();
    buffer_.shrink_to_fit();
    bufPos_ = 0;
    bufLen_ = 0;
    needRefill_ = false;
    filePos_ = 0;
    fileSize_ = 0;
    // 0 is a possible file size, so -1 stands for no open file.
    sizeAtOpen_ = -1;
    regular_ = false;
}

void TFileReader::RequireOpen() const
{
    ZK_ASSERT(handle_ != InvalidFileHandle, "TFileReader used without an open file", kUnit);
}

// The buffer no longer matches anything; the next access refills.
void TFileReader::Invalidate()
{
    // filePos_ is left alone, because the refill starts from it.
    bufPos_ = 0;
    bufLen_ = 0;
    needRefill_ = true;
}

// The buffer's own reads: ReadDirect, counted in the reader's 32-bit sizes.
std::int32_t TFileReader::ReadAt(std::int64_t pos, void* dest, std::int32_t count)
{
    return static_cast<std::int32_t>(ReadDirect(pos, dest, count));
}

// Replaces the buffer with the block at filePos_, so unread bytes must be used up or given up
// before the call. With a 4096-byte buffer, a file of 10000 bytes is filled as 4096, 4096 and 1808
// bytes, then as an empty buffer.
void TFileReader::Fill()
{
    needRefill_ = false;
    const THandle h = handle_;
    const std::int64_t pos = filePos_;
    // The size known so far decides, unless the file seems to end here (it
    // may have grown) or delivers less than it should (it may have shrunk):
    // then the system is asked, and the fill decides anew with its answer.
    std::int64_t size = fileSize_;
    bool sizeAsked = false;
    auto askSize = [&] {
        // The size is asked for at most once per fill, so the loop below can start over only once.
        sizeAsked = true;
        const std::int64_t now = FileSize64(h);
        const bool changed = now != size;
        size = fileSize_ = now;
        return changed;
    };
    if (pos >= size)
        askSize();
    for (;;) {
        if (pos == size) {
            // An empty buffer is how Read recognises the end of the file.
            bufLen_ = 0;
            break;
        }
        const std::int64_t remaining = size - pos;
        if (bufferSize_ <= remaining) {
            std::int32_t got = ReadAt(pos, buffer_.data(), bufferSize_);
            if (got < bufferSize_) {
                if (!sizeAsked && askSize())
                    continue;
                // Network file systems sometimes deliver a short block once;
                // give the server a moment and try the same block again.
                zkfile_sys::SleepMs(kRetryDelayMs);
                got = ReadAt(pos, buffer_.data(), bufferSize_);
                if (got < bufferSize_) {
                    filePos_ = pos + got;
                    Invalidate();
                    throw EReadTooLittle("read too little (" + std::to_string(got) + " instead of " +
                                         std::to_string(bufferSize_) + ") in " + fileName_ +
                                         " (loc2)");
                }
            }
            bufLen_ = bufferSize_;
        } else if (remaining < 0) {
            // A seek may go past the end; the error appears here, at the next access. filePos_
            // stays, so the error returns until a seek from the beginning or the end sets a valid
            // position or the file grows.
            Invalidate();
            throw EReadBeyondEOF(
                "Tried to read beyond claimed EOF in file " + fileName_ +
                "\r\n\r\nApparent file size: " + std::to_string(size) +
                "\r\nFile size found by FindFirstFile: " + std::to_string(FileSizeByName(fileName_)) +
                "\r\nCurrent file position: " + std::to_string(pos) + "\r\n\r\n" +
                "This error should obviously never appear. If it does anyway and " +
                "the file is on a Samba file server, try turning off oplocks by putting " +
                "\"oplocks = false\" in the [global] section of smb.conf");
        } else {
            const auto want = static_cast<std::int32_t>(remaining);
            const std::int32_t got = ReadAt(pos, buffer_.data(), want);
            if (got != want) {
                // If a file of 10000 bytes shrank to 9000, a fill at 8192 wants 1808 bytes and
                // gets 808. The new size makes the second round want 808.
                if (!sizeAsked && askSize())
                    continue;
                filePos_ = pos + got;
                Invalidate();
                throw EReadTooLittle("read too little (" + std::to_string(got) + " instead of " +
                                     std::to_string(want) + ") in " + fileName_ + " (loc1)");
            }
            bufLen_ = want;
        }
        break;
    }
    filePos_ = pos + bufLen_;
    bufPos_ = 0;
}

// Discards what is buffered, so filePos_ must already be the offset to read next.
void TFileReader::ResetBuffer()
{
    bufPos_ = 0;
    bufLen_ = 0;
    Fill();
}

std::int32_t TFileReader::Read(void* dest, std::int32_t count)
{
    // Tested before RequireOpen, so an empty read is accepted even without an open file.
    if (count <= 0)
        return 0;
    RequireOpen();
    if (needRefill_)
        ResetBuffer();
    auto* out = static_cast<std::uint8_t*>(dest);

    // Fast path: one block copy while more than five bytes stay unread.
    if (static_cast<std::int64_t>(bufPos_) + count < static_cast<std::int64_t>(bufLen_) - 5) {
        // With bufLen_ 4096 and bufPos_ 4000, 90 bytes are copied here (4090 < 4091), but 91 are
        // not.
        std::memcpy(out, buffer_.data() + bufPos_, static_cast<std::size_t>(count));
        bufPos_ += count;
        return count;
    }

    // Large read: the buffered rest, then straight from the file.
    if (count > bufferSize_) {
        const std::int32_t have = bufLen_ - bufPos_;
        std::memcpy(out, buffer_.data() + bufPos_, static_cast<std::size_t>(have));
        bufPos_ = bufLen_;
        // filePos_ lies just behind the buffered bytes, so this read joins on without a gap. With
        // 96 bytes buffered, a request for 10000 reads 9904 here.
        const std::int32_t got = ReadAt(filePos_, out + have, count - have);
        filePos_ += got;
        // The buffer is used up and filePos_ has moved, so the next block is loaded at once.
        Fill();
        return have + got;
    }

    // Otherwise piece by piece, refilling as the buffer runs dry, until the
    // end of the file.
    std::int32_t done = 0;
    while (done < count) {
        if (bufPos_ >= bufLen_) {
            Fill();
            if (bufLen_ == 0)
                break;
        }
        const std::int32_t n = std::min(count - done, bufLen_ - bufPos_);
        std::memcpy(out + done, buffer_.data() + bufPos_, static_cast<std::size_t>(n));
        bufPos_ += n;
        done += n;
    }
    // Less than count only when the file ended first.
    return done;
}

std::int64_t TFileReader::Seek(std::int64_t offset, int origin)
{
    RequireOpen();
    // What lseek would answer, without asking the system: the new position,
    // or -1 for an unknown origin or a position before the start. A refused
    // seek changes nothing: the next read goes on where the last one stopped.
    // Relative seeks count from the next byte the caller would read.
    if (origin < soFromBeginning || origin > soFromEnd)
        return -1;
    std::int64_t base = 0;
    if (origin == soFromCurrent)
        base = Position64();
    else if (origin == soFromEnd)
        base = fileSize_ = FileSize64(handle_);
    // The limit is tested by subtraction because the sum itself could overflow, which is undefined
    // for signed values.
    if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) ||
        base + offset < 0)
        return -1;
    filePos_ = base + offset;
    // The old block stays in memory but no longer belongs to filePos_; this flag keeps it from
    // being read.
    needRefill_ = true;
    return filePos_;
}

std::int64_t TFileReader::Position64()
{
    RequireOpen();
    if (needRefill_)
        ResetBuffer();
    // After a fill of 4096 bytes at offset 0 and a read of 100, this is 4096 - 3996 = 100.
    return filePos_ - (bufLen_ - bufPos_);
}

std::int32_t TFileReader::Position()
{
    // Keeps the low 32 bits, so positions from 2 GB on can come out negative: 3000000000 gives
    // -1294967296.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Position64()));
}

// Uses neither the buffer nor filePos_, so it can be mixed with buffered reads without disturbing
// them.
std::int64_t TFileReader::ReadDirect(std::int64_t pos, void* dest, std::int64_t count)
{
    RequireOpen();
    if (count <= 0 || pos < 0)
        return 0;
    return zkfile_sys::ReadAt(handle_, pos, dest, count);
}

std::int64_t TFileReader::Size64()
{
    RequireOpen();
    // Asks the system at each call and stores the answer, so the next Fill works with the current
    // size.
    fileSize_ = FileSize64(handle_);
    return fileSize_;
}
