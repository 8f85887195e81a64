#pragma once
// zkFile: the program's own file library.
//   TFileStream64   a stream over an operating-system file handle, positioned
//                   with 64-bit offsets (its 32-bit Seek is disabled)
//   TFileReader     a buffered, forward-reading reader that checks every fill
//                   of its buffer against the file's size
//   free functions  open/create by mode word, 64-bit seek, position and size,
//                   size by name, and the silent block-wise FileCopy
//
// The operating-system calls sit behind files/zkFileSys.h; this unit itself is
// free of them.
#include "core/zkAssert.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// --- handles and mode words --------------------------------------------------

#ifdef _WIN32
using THandle = std::intptr_t; // a HANDLE value
#else
using THandle = int; // a file descriptor
#endif
// Negative handles mean "no file".
constexpr THandle InvalidFileHandle = -1;

// Mode word: 0xFFFF creates the file; otherwise bits 0-1 give the access and
// bits 4-7 the sharing with other openers.
constexpr std::uint16_t fmCreate = 0xFFFF;
constexpr std::uint16_t fmOpenRead = 0x0000;
constexpr std::uint16_t fmOpenWrite = 0x0001;
constexpr std::uint16_t fmOpenReadWrite = 0x0002;
constexpr std::uint16_t fmShareCompat = 0x0000;    // no sharing
constexpr std::uint16_t fmShareExclusive = 0x0010; // no sharing
constexpr std::uint16_t fmShareDenyWrite = 0x0020; // others may read
constexpr std::uint16_t fmShareDenyRead = 0x0030;  // others may write
constexpr std::uint16_t fmShareDenyNone = 0x0040;  // others may read and write

// Seek origins.
constexpr int soFromBeginning = 0;
constexpr int soFromCurrent = 1;
constexpr int soFromEnd = 2;

// --- messages ------------------------------------------------------------------

// The library shows a few messages to the user ("old .Seek used"). It has no
// user interface of its own: the text goes to a replaceable handler, by
// default standard error. Returns the previous handler; an empty one restores
// the default.
using FileMessageHandler = LibraryMessageHandler;
FileMessageHandler SetFileMessageHandler(FileMessageHandler handler);

// --- exceptions ------------------------------------------------------------------

// "Datei %s kann nicht geöffnet werden"
class EFOpenError : public std::runtime_error {
public:
    explicit EFOpenError(const std::string& fileName);
};

// "Datei %s kann nicht erstellt werden"
class EFCreateError : public std::runtime_error {
public:
    explicit EFCreateError(const std::string& fileName);
};

// A fill of the reader's buffer got fewer bytes than the file's size promised.
class EReadTooLittle : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A fill found the file position beyond the file's size.
class EReadBeyondEOF : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- free functions --------------------------------------------------------------

// Opens an existing file (never creates one) with the access and sharing of the
// mode word. Returns InvalidFileHandle when the mode is invalid (access 3,
// sharing above 4) or the system refuses; folders are refused too.
THandle OpenFileHandle(const std::string& fileName, std::uint16_t mode, bool writeThrough);
// Creates or truncates a file: read and write access, no sharing.
THandle CreateFileHandle(const std::string& fileName, bool writeThrough);
void CloseFileHandle(THandle handle);

// The new position as the system reports it (-1 on failure); no error test.
std::int64_t FileSeek64(THandle handle, int origin, std::int64_t offset);
std::int64_t FilePosition64(THandle handle);
// The file's size; the position is left where it was.
std::int64_t FileSize64(THandle handle);
// Size of the named file, 0 when there is none or the name is a folder.
std::int64_t FileSizeByName(const std::string& fileName);

// Copies Source to Dest (replacing Dest) in 2048-byte blocks. Reports nothing:
// every failure is swallowed. A Source that cannot be opened leaves Dest empty
// (if Dest could be created).
void FileCopy(const std::string& source, const std::string& dest) noexcept;

// --- streams ----------------------------------------------------------------------

// A stream over a file handle it does not own. Read and Write return the number
// of bytes transferred, 0 on failure. Position and Size go through the virtual
// 32-bit Seek.
class THandleStream {
public:
    explicit THandleStream(THandle handle);
    virtual ~THandleStream();
    THandleStream(const THandleStream&) = delete;
    THandleStream& operator=(const THandleStream&) = delete;

    THandle Handle() const { return handle_; }

    std::int32_t Read(void* buffer, std::int32_t count);
    std::int32_t Write(const void* buffer, std::int32_t count);

    virtual std::int32_t Seek(std::int32_t offset, std::uint16_t origin);
    std::int32_t Position();
    void SetPosition(std::int32_t position);
    std::int32_t Size();
    void SetSize(std::int32_t size);

protected:
    THandle handle_;
};

// A stream that opens or creates its file by mode word and owns the handle.
// All positioning goes through Seek64/Position64; the inherited 32-bit Seek
// (and with it Position, Size, SetSize of the base) shows "old .Seek used" and
// throws EAssertionFailed without moving the file.
class TFileStream64 : public THandleStream {
public:
    // Mode fmCreate creates the file, any other mode opens an existing one.
    // The third argument is accepted and not used. Throws EFCreateError or
    // EFOpenError when the system refuses.
    TFileStream64(const std::string& fileName, std::uint16_t mode, std::int32_t ignored,
                  bool writeThrough);
    TFileStream64(const std::string& fileName, std::uint16_t mode, std::int32_t ignored);
    ~TFileStream64() override;

    std::int32_t Seek(std::int32_t offset, std::uint16_t origin) override;
    std::int64_t Seek64(std::int64_t offset, int origin);
    std::int64_t Position64();
};

// --- buffered reader ----------------------------------------------------------------

// Reads a file forward through a buffer of BufferSize bytes. Every fill
// compares the file position with the file's size: a short fill throws
// EReadTooLittle ("loc1" for the last partial block, "loc2" for a full block
// still short after a one-second retry), a position beyond the size throws
// EReadBeyondEOF. Reading at the end of the file is no failure: Read stops
// there and leaves the rest of Dest as it was.
//
// The reader keeps the file position and the size itself instead of asking
// the system at every fill: it reads at its own position (pread), so that
// seeking costs no call, and it asks for the size when it opens the file and
// again only when the file seems to end or delivers less than that size
// promised (so that a file that grew or shrank meanwhile is read as it is
// now).
class TFileReader {
public:
    TFileReader();
    ~TFileReader(); // closes the file if the owner did not
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;

    // Opens the file with TFileStream64(fileName, mode, 0). A reader that is
    // already open releases its previous file first. Mode values outside a
    // 16-bit word are refused like invalid mode words (EFOpenError).
    void Open(const std::string& fileName, int mode, std::int32_t bufferSize);
    // Reads a file that the caller holds open, through Handle, which must
    // allow reading and stay open while the reader is; the reader neither
    // closes it nor moves its file position. FileName names the file in
    // messages.
    void OpenHandle(THandle handle, const std::string& fileName, std::int32_t bufferSize);
    void Close();
    bool IsOpen() const { return handle_ != InvalidFileHandle; }
    const std::string& FileName() const { return fileName_; }

    // Copies the next `count` bytes to dest; returns how many were copied
    // (fewer only at the end of the file).
    std::int32_t Read(void* dest, std::int32_t count);
    // Origin 0 start, 1 the logical position (the next byte to read), 2 end.
    // Returns the new file position, as lseek would: -1 for an unknown origin
    // or a position before the start, and then the position stays as it was.
    std::int64_t Seek(std::int64_t offset, int origin);
    // Logical position (the low 32 bits for Position).
    std::int32_t Position();
    std::int64_t Position64();
    std::int64_t Size64();
    // Copies up to `count` bytes at file offset `pos` straight from the file,
    // past the buffer; the buffer and the logical position stay as they were.
    // Returns how many bytes arrived (fewer at the end of the file, or when
    // the file delivers less).
    std::int64_t ReadDirect(std::int64_t pos, void* dest, std::int64_t count);
    // Whether the open file is a regular file (not a pipe, a device, ...).
    bool IsRegularFile() const { return regular_; }
    // Its size when it was opened (-1 when the system could not tell), without
    // asking the system again as Size64 does.
    std::int64_t SizeAtOpen() const { return sizeAtOpen_; }

private:
    void RequireOpen() const;
    std::int32_t ReadAt(std::int64_t pos, void* dest, std::int32_t count);
    void Fill();
    void ResetBuffer();
    void Invalidate();
    void Start(const std::string& fileName, std::int32_t bufferSize);

    std::unique_ptr<TFileStream64> stream_; // the file Open opened, null for OpenHandle's
    THandle handle_ = InvalidFileHandle;
    std::string fileName_;
    std::int32_t bufferSize_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::int32_t bufPos_ = 0;
    std::int32_t bufLen_ = 0;
    bool needRefill_ = false;
    std::int64_t filePos_ = 0;  // where the next fill reads: just past the buffered block
    std::int64_t fileSize_ = 0; // the size as last asked
    std::int64_t sizeAtOpen_ = -1;
    bool regular_ = false;
};
